// The native script extension "tav": file, panel and child-process natives for extension pages.
// Every native answers a status that the handler keeps as the last error, which scripts read
// back with "GetLastError"; no native raises a script exception.
#pragma once

#include <cstdint>

#include "common/src/utils/AtomicRefCounted.h"
#include "include/cef_v8.h"

enum NativeStatus : int32_t {
  StatusOk = 0,
  StatusFailed = 1,
  StatusBadArguments = 2,
  StatusNotFound = 3,
  StatusReadDenied = 4,
  StatusBadEncoding = 5,
  StatusWriteDenied = 6,
  StatusDiskFull = 7,
  StatusIsDirectory = 8,
  StatusTargetExists = 10,
  StatusTooManyProcesses = 101,
  StatusNoSuchProcess = 102,
};

// What every native is: it reads the arguments, may set the result (left unset, the script
// receives undefined) and answers its status.
typedef NativeStatus (*NativeFunction)(const CefV8ValueList& arguments,
                                       scoped_refptr<CefV8Value>& retval, CefString& exception);

// Registers "tav" from the application bundle's resource "TAVEngine_extensions.js"; without the
// resource (or with one that is not UTF-8) nothing is registered. Only possible while WebKit is
// being initialised.
void InitTAVEngineExtensions();

// The one handler of the extension's natives, shared by every context of the render process.
class TAVEngineExtensionHandler : public qorl::tavhtmlengine::AtomicRefCounted<CefV8Handler> {
 public:
  // Handled when the name is one of the natives (exact, case-sensitive).
  bool Execute(const CefString& name, scoped_refptr<CefV8Value> object,
               const CefV8ValueList& arguments, scoped_refptr<CefV8Value>& retval,
               CefString& exception) override;

 protected:
  ~TAVEngineExtensionHandler() override = default;

 private:
  // Renderer thread only, like every call of Execute.
  int32_t lastError_ = StatusOk;
};
