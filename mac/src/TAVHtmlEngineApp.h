// The CEF application object of every sub-process the executable runs, and in a render process
// its render-process handler; and the V8 handler behind every function of the bridge object.
#pragma once

#include "common/src/utils/AtomicRefCount.h"
#include "include/cef_app.h"
#include "mac/src/IPCManager.h"

// Serves every function of "__zemra_tav__" in every context: each call becomes one short-lived
// command of the method factory.
class V8ExtensionHandler : public CefV8Handler {
 public:
  // The host link is not owned and outlives every call.
  explicit V8ExtensionHandler(qorl::tavhtmlengine::IIPCManager* ipcManager)
      : ipcManager_(ipcManager) {}
  V8ExtensionHandler(const V8ExtensionHandler&) = delete;
  V8ExtensionHandler& operator=(const V8ExtensionHandler&) = delete;

  void AddRef() const override { refCount_.AddRef(); }
  bool Release() const override;
  bool HasOneRef() const override { return refCount_.HasOneRef(); }

  // Not handled for a name the factory does not know; never sets the exception text.
  bool Execute(const CefString& name, scoped_refptr<CefV8Value> object,
               const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
               CefString& exception) override;

 protected:
  ~V8ExtensionHandler() override = default;

 private:
  qorl::tavhtmlengine::IIPCManager* ipcManager_;
  qorl::tavhtmlengine::AtomicRefCount refCount_;
};
