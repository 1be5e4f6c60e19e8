// A tiny sub-process on the layer: it proves the runtime and the driver end to end. It tells the
// driver about its callbacks as process messages, and its page script "test" reaches natives.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_command_line.h"
#include "include/wrapper/cef_closure_task.h"

namespace {

const char kExtension[] =
    "var test; if (!test) test = {};"
    "(function () {"
    "  native function Echo(); native function Crash(); native function Send();"
    "  native function Env(); native function Misuse(); native function Raw();"
    "  test.echo = Echo; test.crash = Crash; test.send = Send; test.env = Env;"
    "  test.misuse = Misuse; test.raw = Raw;"
    "})();";

// Sends |args| as typed arguments; answers what SendProcessMessage answered.
bool Send(CefRefPtr<CefBrowser> browser, const CefString& name,
          std::vector<CefRefPtr<CefV8Value>> args) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  for (size_t i = 0; i < args.size(); ++i) {
    CefRefPtr<CefV8Value> arg = args[i];
    if (!arg || arg->IsNull()) {
      list->SetNull(i);
    } else if (arg->IsBool()) {
      list->SetBool(i, arg->GetBoolValue());
    } else if (arg->IsInt() && !arg->IsUInt()) {
      list->SetInt(i, arg->GetIntValue());
    } else if (arg->IsUInt() && arg->GetUIntValue() <= 0x7FFFFFFF) {
      list->SetInt(i, static_cast<int>(arg->GetUIntValue()));
    } else if (arg->IsDouble()) {
      list->SetDouble(i, arg->GetDoubleValue());
    } else {
      list->SetString(i, arg->GetStringValue());
    }
  }
  return browser->SendProcessMessage(PID_BROWSER, message);
}

class TestRenderer : public CefApp, public CefRenderProcessHandler, public CefV8Handler {
 public:
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override {
    command_line->AppendSwitchWithValue("appended-by-app", process_type);
  }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  void OnWebKitInitialized() override { CefRegisterExtension("test", kExtension, this); }

  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context>) override {
    Send(browser, "ContextCreated",
         {CefV8Value::CreateString(frame->GetName()), CefV8Value::CreateBool(frame->IsMain())});
  }
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override {
    Send(browser, "ContextReleased",
         {CefV8Value::CreateString(frame->GetName()), CefV8Value::CreateBool(context->IsValid())});
  }
  void OnFocusedNodeChanged(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefDOMNode> node) override {
    Send(browser, "FocusedNodeChanged",
         {node ? CefV8Value::CreateString(node->GetElementTagName()) : CefV8Value::CreateNull(),
          CefV8Value::CreateString(frame->GetName())});
  }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId source,
                                CefRefPtr<CefProcessMessage> message) override {
    const std::string name = message->GetName();
    if (name == "Echo") {
      // The same arguments back, and where they came from.
      CefRefPtr<CefProcessMessage> echo = message->Copy();
      CefRefPtr<CefListValue> list = echo->GetArgumentList();
      list->SetInt(list->GetSize(), source);
      browser->SendProcessMessage(PID_BROWSER, echo);
      return true;
    }
    if (name == "PostFromThreads") {
      PostFromThreads(browser);
      return true;
    }
    return false;
  }

  bool Execute(const CefString& name, CefRefPtr<CefV8Value>, const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval, CefString& exception) override {
    if (name == "Echo") {
      if (!arguments.empty()) retval = arguments[0];
    } else if (name == "Crash") {
      std::abort();
    } else if (name == "Send") {
      if (arguments.empty() || !arguments[0]->IsString()) {
        exception = "send needs a message name";
        return true;
      }
      std::vector<CefRefPtr<CefV8Value>> rest(arguments.begin() + 1, arguments.end());
      retval = CefV8Value::CreateBool(Send(CefV8Context::GetCurrentContext()->GetBrowser(),
                                           arguments[0]->GetStringValue(), rest));
    } else if (name == "Misuse") {
      // CEF refuses empty code.
      CefRefPtr<CefV8Value> value;
      CefRefPtr<CefV8Exception> thrown;
      CefV8Context::GetCurrentContext()->Eval("", "", 1, value, thrown);
    } else if (name == "Raw") {
      // A frame of the given payload straight onto the channel, past the runtime.
      const std::string payload =
          arguments.empty() ? "" : arguments[0]->GetStringValue().ToString();
      const int fd = std::atoi(CefCommandLine::GetGlobalCommandLine()
                                   ->GetSwitchValue("tav-cef-channel")
                                   .ToString()
                                   .c_str());
      const uint32_t size = static_cast<uint32_t>(payload.size());
      const unsigned char header[4] = {
          static_cast<unsigned char>(size), static_cast<unsigned char>(size >> 8),
          static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
      retval = CefV8Value::CreateBool(write(fd, header, 4) == 4 &&
                                      write(fd, payload.data(), payload.size()) ==
                                          static_cast<ssize_t>(payload.size()));
    } else if (name == "Env") {
      const char* value = arguments.empty()
                              ? nullptr
                              : std::getenv(arguments[0]->GetStringValue().ToString().c_str());
      retval = value ? CefV8Value::CreateString(value) : CefV8Value::CreateNull();
    } else {
      return false;
    }
    return true;
  }

 private:
  // Eight threads post in turn; every task checks where it runs and in which order.
  void PostFromThreads(CefRefPtr<CefBrowser> browser) {
    constexpr int kThreads = 8, kTasks = 100;
    next_.assign(kThreads, 0);
    in_order_ = on_renderer_ = true;
    ran_ = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([this, browser, t] {
        for (int n = 0; n < kTasks; ++n) {
          CefPostTask(TID_RENDERER, base::Bind(&TestRenderer::Ran, CefRefPtr<TestRenderer>(this),
                                               browser, t, n, kThreads * kTasks));
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
  }

  void Ran(CefRefPtr<CefBrowser> browser, int thread, int sequence, int total) {
    on_renderer_ = on_renderer_ && CefCurrentlyOn(TID_RENDERER);
    in_order_ = in_order_ && next_[static_cast<size_t>(thread)]++ == sequence;
    if (++ran_ == total) {
      Send(browser, "Posted",
           {CefV8Value::CreateBool(in_order_), CefV8Value::CreateBool(on_renderer_)});
    }
  }

  std::vector<int> next_;
  bool in_order_ = true, on_renderer_ = true;
  int ran_ = 0;

  IMPLEMENT_REFCOUNTING(TestRenderer);
};

}  // namespace

int main(int argc, char** argv) {
  CefMainArgs args(argc, argv);
  CefRefPtr<TestRenderer> app = new TestRenderer();
  return CefExecuteProcess(args, app, nullptr);
}
