// The method factory: its name table, the commands it makes and the functions it puts on an
// object, in a render process inside the test process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/src/ScriptableMethod.h"
#include "common/src/ScriptableMethodFactory.h"
#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using qorl::tavhtmlengine::IScriptableMethod;
using qorl::tavhtmlengine::IScriptableMethodFactory;
using qorl::tavhtmlengine::IServerProxy;
using qorl::tavhtmlengine::ScriptableMethod;
using qorl::tavhtmlengine::ScriptableMethodFactory;
using tav::cef::InProcessRenderer;
using tav::cef::test::FunctionHandler;
using tav::cef::test::TestApp;

// A command that answers what it was made with, and counts how many of its kind live.
template <int Tag>
class Probe : public ScriptableMethod {
 public:
  // Each Tag makes a class of its own, with its own ID and its own alive, so the three probes
  // stand for three different commands. SetUp gives the IDs their texts before it builds the table
  // from these types.
  static std::string ID;
  static int alive;

  Probe(IServerProxy* serverProxy, scoped_refptr<CefV8Value> object,
        const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval)
      : ScriptableMethod(serverProxy, object, arguments, retval) {
    ++alive;
  }
  ~Probe() override { --alive; }

  bool Execute() override {
    // For alpha called with 'x' and 'y' the text begins "alpha:2:x:y"; what follows tells whether
    // the command has a this-object and a proxy, and how many of its kind live.
    std::string text = ID + ":" + std::to_string(arguments_.size());
    for (const auto& argument : arguments_) text += ":" + argument->GetStringValue().ToString();
    text += object_ && object_->IsObject() ? ":this" : ":none";
    text += serverProxy_ == nullptr ? ":noproxy" : ":proxy";
    // The running command counts itself, so 1 is the lowest value here; 2 would mean that an
    // earlier command of the same Tag was still alive.
    text += ":alive" + std::to_string(alive);
    retval_ = CefV8Value::CreateString(text);
    return true;
  }
};
template <int Tag>
std::string Probe<Tag>::ID;
template <int Tag>
int Probe<Tag>::alive = 0;

class MethodFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names sort differently from the order of the entries: by byte 'M' (0x4D) comes before
    // 'a' (0x61) and 'z' (0x7A), while the table gets zeta, alpha, Mid.
    Probe<0>::ID = "zeta";
    Probe<1>::ID = "alpha";
    Probe<2>::ID = "Mid";
    factory_ =
        std::make_unique<ScriptableMethodFactory>(std::vector<ScriptableMethodFactory::Entry>{
            ScriptableMethodFactory::EntryOf<Probe<0>>(ScriptableMethodFactory::EVAL_SCRIPT),
            ScriptableMethodFactory::EntryOf<Probe<1>>(ScriptableMethodFactory::SHOW_DLM),
            ScriptableMethodFactory::EntryOf<Probe<2>>(
                ScriptableMethodFactory::REGISTER_KEY_EVENTS_INTEREST),
        });
    // The bridge's handler in small: a command per call, run and deleted.
    handler_ = new FunctionHandler([this](const CefString& name, CefRefPtr<CefV8Value> object,
                                          const CefV8ValueList& arguments,
                                          CefRefPtr<CefV8Value>& retval, CefString& exception) {
      // CreateMethod answers a raw pointer that the caller owns. The unique_ptr keeps the command
      // alive through Execute and deletes it when the handler returns.
      std::unique_ptr<IScriptableMethod> method(
          factory_->CreateMethod(name, object, arguments, retval, exception, nullptr));
      // A name that is not in the table gives null; the handler then returns false, which tells
      // CEF that the call was not handled.
      return method && method->Execute();
    });
    // The hook has to be in place before CreateFrame below, or the context of "main" would come up
    // without its bridge.
    app_->on_context_created = [this](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                      CefRefPtr<CefV8Context> context) {
      CefRefPtr<CefV8Value> bridge = CefV8Value::CreateObject(nullptr, nullptr);
      context->GetGlobal()->SetValue("bridge", bridge, V8_PROPERTY_ATTRIBUTE_NONE);
      factory_->RegisterMethods(bridge, handler_);
    };
    renderer_ = std::make_unique<InProcessRenderer>(app_);
    frame_ = renderer_->CreateFrame("main");
  }

  std::string Eval(const std::string& code) {
    tav::cef::ScriptResult result = renderer_->Eval(frame_, code);
    EXPECT_TRUE(result.ok) << code << ": " << result.exception;
    return result.text;
  }

  // Members go in reverse order of declaration: the frame and the renderer are destroyed before
  // the handler and the factory, whose pointers the lambdas reach through this.
  CefRefPtr<TestApp> app_ = new TestApp();
  std::unique_ptr<ScriptableMethodFactory> factory_;
  CefRefPtr<CefV8Handler> handler_;
  std::unique_ptr<InProcessRenderer> renderer_;
  CefRefPtr<CefFrame> frame_;
};

TEST_F(MethodFactoryTest, KnowsExactlyItsNames) {
  for (const char* name : {"zeta", "alpha", "Mid"}) EXPECT_TRUE(factory_->HasMethod(name)) << name;
  for (const char* name : {"Zeta", "mid", "", "alpha ", "evalScript"}) {
    EXPECT_FALSE(factory_->HasMethod(name)) << name;
  }
}

TEST_F(MethodFactoryTest, PutsOneFunctionPerNameInAscendingByteOrder) {
  // Object.keys lists names like these in the order they were added, so the result shows the order
  // in which RegisterMethods went through the table.
  EXPECT_EQ(Eval("Object.keys(bridge).join()"), "Mid,alpha,zeta");
  EXPECT_EQ(Eval("Object.keys(bridge).map(function (k) { return typeof bridge[k]; }).join()"),
            "function,function,function");
  EXPECT_EQ(Eval("bridge.zeta.name"), "zeta");
}

TEST_F(MethodFactoryTest, EachCallGetsItsOwnCommandWithItsArgumentsAndThis) {
  EXPECT_EQ(Eval("bridge.alpha('x', 'y')"), "alpha:2:x:y:this:noproxy:alive1");
  EXPECT_EQ(Eval("bridge.zeta()"), "zeta:0:this:noproxy:alive1");
  // Every call has its own command, deleted when the call ends.
  EXPECT_EQ(Eval("[bridge.Mid(bridge.alpha('in')), bridge.Mid('2')].join('|')"),
            "Mid:1:alpha:1:in:this:noproxy:alive1:this:noproxy:alive1|Mid:1:2:this:noproxy:alive1");
  // The counters are static and outlive the calls; a command that was not deleted would leave its
  // counter above 0.
  EXPECT_EQ(Probe<0>::alive + Probe<1>::alive + Probe<2>::alive, 0);
}

TEST_F(MethodFactoryTest, AnUnknownNameMakesNothing) {
  CefV8ValueList arguments;
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  // The name differs from "alpha" in one letter's case. The null object and proxy do not matter,
  // as no command is made, and the checks below show that the caller's slots stay as they were.
  EXPECT_EQ(factory_->CreateMethod("Alpha", nullptr, arguments, retval, exception, nullptr),
            nullptr);
  EXPECT_FALSE(factory_->HasMethod("Alpha"));
  EXPECT_EQ(retval, nullptr);
  EXPECT_TRUE(exception.empty());
}

}  // namespace
