#include "src/runtime/ExtensionSlot.h"

#include <v8-extension.h>
#include <v8-external.h>

#include <mutex>
#include <set>

#include "src/runtime/RenderProcess.h"
#include "src/runtime/V8ExceptionImpl.h"
#include "src/runtime/handler_calls.h"

namespace tav::cef {
namespace {

// The texts V8's extension keeps pointers to, made before the extension itself.
struct ExtensionTexts {
  std::string name;
  std::string code;
};

class V8Extension : private ExtensionTexts, public v8::Extension {
 public:
  V8Extension(std::string v8_name, std::string code, std::weak_ptr<ExtensionSlot> slot)
      : ExtensionTexts{std::move(v8_name), std::move(code)},
        v8::Extension(ExtensionTexts::name.c_str(), ExtensionTexts::code.c_str(), 0, nullptr,
                      static_cast<int>(ExtensionTexts::code.size())),
        slot_(std::move(slot)) {}

  v8::Local<v8::FunctionTemplate> GetNativeFunctionTemplate(v8::Isolate* isolate,
                                                            v8::Local<v8::String> name) override {
    std::shared_ptr<ExtensionSlot> slot = slot_.lock();
    if (!slot) return v8::Local<v8::FunctionTemplate>();
    return slot->NativeTemplate(isolate, name);
  }

 private:
  const std::weak_ptr<ExtensionSlot> slot_;
};

std::mutex g_names_mutex;
std::set<std::string>* g_v8_names = nullptr;  // guarded; every name given to V8 so far

std::string UniqueV8Name(const std::string& name) {
  std::lock_guard<std::mutex> lock(g_names_mutex);
  if (!g_v8_names) g_v8_names = new std::set<std::string>();
  std::string unique = name;
  for (int n = 2; g_v8_names->count(unique); ++n) unique = name + "#" + std::to_string(n);
  g_v8_names->insert(unique);
  return unique;
}

}  // namespace

std::shared_ptr<ExtensionSlot> ExtensionSlot::Register(const CefString& name, const CefString& code,
                                                       CefRefPtr<CefV8Handler> handler) {
  std::shared_ptr<ExtensionSlot> slot(
      new ExtensionSlot(name.ToString(), UniqueV8Name(name.ToString()), handler));
  v8::RegisterExtension(std::make_unique<V8Extension>(slot->v8_name_, code.ToString(), slot));
  return slot;
}

v8::Local<v8::FunctionTemplate> ExtensionSlot::NativeTemplate(v8::Isolate* isolate,
                                                              v8::Local<v8::String> name) {
  const CefString native_name = ToCefString(isolate, name);
  std::unique_ptr<Native>& native = natives_[native_name.ToString16()];
  if (!native) native.reset(new Native{this, native_name, {}});
  if (native->function.IsEmpty()) {
    native->function.Reset(isolate,
                           v8::FunctionTemplate::New(isolate, &ExtensionSlot::CallNative,
                                                     v8::External::New(isolate, native.get())));
  }
  return native->function.Get(isolate);
}

void ExtensionSlot::Close() {
  handler_ = nullptr;
  for (auto& entry : natives_) entry.second->function.Reset();
}

void ExtensionSlot::CallNative(const v8::FunctionCallbackInfo<v8::Value>& info) noexcept {
  auto* native = static_cast<Native*>(info.Data().As<v8::External>()->Value());
  // Held for the call, which may end in anything the handler does.
  CefRefPtr<CefV8Handler> handler = native->slot->handler_;
  if (handler) CallHandler(handler.get(), native->name, info);
}

}  // namespace tav::cef

bool CefRegisterExtension(const CefString& extension_name, const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler) {
  tav::cef::RenderProcess* process = tav::cef::RenderProcess::Require("CefRegisterExtension");
  return process && process->RegisterExtension(extension_name, javascript_code, handler);
}
