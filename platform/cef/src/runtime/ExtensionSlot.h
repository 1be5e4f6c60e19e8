// One CefRegisterExtension registration: its handler and the native functions of its code.
//
// V8 keeps registered extensions for the life of the process, while render processes (in tests,
// several one after another) come and go; so V8's extension object only points to this slot,
// which its render process empties when it ends.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_EXTENSIONSLOT_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_EXTENSIONSLOT_H_

#include <v8-persistent-handle.h>
#include <v8-template.h>

#include <map>
#include <memory>
#include <string>

#include "include/cef_v8.h"

namespace tav::cef {

class ExtensionSlot {
 public:
  // Registers the extension with V8 under a name unique in the process; |v8_name()| is what
  // contexts ask for.
  static std::shared_ptr<ExtensionSlot> Register(const CefString& name, const CefString& code,
                                                 CefRefPtr<CefV8Handler> handler);

  const std::string& name() const { return name_; }
  const char* v8_name() const { return v8_name_.c_str(); }

  // The template of a declared native function, for V8 while it installs the extension.
  v8::Local<v8::FunctionTemplate> NativeTemplate(v8::Isolate* isolate, v8::Local<v8::String> name);

  // The render process has ended (renderer thread, isolate alive): drop the handler and the
  // templates.
  void Close();

 private:
  struct Native {
    ExtensionSlot* slot;
    CefString name;
    v8::Global<v8::FunctionTemplate> function;
  };

  ExtensionSlot(std::string name, std::string v8_name, CefRefPtr<CefV8Handler> handler)
      : name_(std::move(name)), v8_name_(std::move(v8_name)), handler_(std::move(handler)) {}

  static void CallNative(const v8::FunctionCallbackInfo<v8::Value>& info) noexcept;

  const std::string name_;
  const std::string v8_name_;
  CefRefPtr<CefV8Handler> handler_;
  std::map<std::u16string, std::unique_ptr<Native>> natives_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_EXTENSIONSLOT_H_
