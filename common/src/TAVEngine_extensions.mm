#include "common/src/TAVEngine_extensions.h"

#import <Foundation/Foundation.h>

#include <cstddef>
#include <string>

#include "common/src/utils/process_util.h"
#include "mac/src/utils/fs_util.h"
#include "mac/src/utils/fs_util_dialogs.h"
#include "opener/url_opener.h"

namespace {

namespace fs = qorl::tavhtmlengine::util::fs;
namespace process = qorl::tavhtmlengine::util::process;

// The system's opener as a child like any other, with the URL as its one argument (no shell),
// recorded in the process table until a script waits for it, terminates it or asks for its end.
// Nobody talks to it: its standard streams are the null device.
NativeStatus OpenURLInDefaultBrowser(const CefV8ValueList& arguments,
                                     scoped_refptr<CefV8Value>& retval, CefString& /*exception*/) {
  if (arguments.empty() || !arguments[0]->IsString()) return StatusBadArguments;
  retval = CefV8Value::CreateInt(-1);
  const std::string url = arguments[0]->GetStringValue();
  // The opener would take it for one of its options.
  if (!url.empty() && url[0] == '-') return StatusBadArguments;
  int pid = -1;
  const NativeStatus status = process::LaunchProcess(tav::opener::DefaultBrowserOpenerPath(), {url},
                                                     process::Streams::kNullDevice, pid);
  retval = CefV8Value::CreateInt(pid);
  return status;
}

// A native of the extension. The one without a function is "GetLastError": the handler answers
// it from the last error, which it leaves as it was.
struct Native {
  const char* name;
  NativeFunction function;
};

// The natives, in the order names are matched. A new native is one line here, its function in
// its own unit and its declaration in TAVEngine_extensions.js.
const Native kNatives[] = {
    {"ShowOpenDialog", fs::ExecuteShowOpenDialog},
    {"ShowOpenDialogEx", fs::ExecuteShowOpenDialogEx},
    {"ShowSaveDialogEx", fs::ExecuteShowSaveDialogEx},
    {"ReadDir", fs::ExecuteReadDir},
    {"MakeDir", fs::ExecuteMakeDir},
    {"Rename", fs::ExecuteRename},
    {"IsDirectory", fs::ExecuteIsDirectory},
    {"ReadFile", fs::ExecuteReadFile},
    {"WriteFile", fs::ExecuteWriteFile},
    {"SetPosixPermissions", fs::ExecuteSetPosixPermissions},
    {"GetFileModificationTime", fs::ExecuteGetFileModificationTime},
    {"DeleteFileOrDirectory", fs::ExecuteDeleteFileOrDirectory},
    {"GetLastError", nullptr},
    {"CreateProcess", process::ExecuteCreateProcess},
    {"SetupStdOutHandler", process::ExecuteSetupStdOutHandler},
    {"SetupStdErrHandler", process::ExecuteSetupStdErrHandler},
    {"WriteStdIn", process::ExecuteWriteStdIn},
    {"GetWorkingDirectory", process::ExecuteGetWorkingDirectory},
    {"WaitFor", process::ExecuteWaitFor},
    {"OnQuit", process::ExecuteOnQuit},
    {"IsRunning", process::ExecuteIsRunning},
    {"Terminate", process::ExecuteTerminate},
    {"OpenURLInDefaultBrowser", OpenURLInDefaultBrowser},
};

bool IsName(const CefString& name, const char* ascii) {
  const CefString::char_type* units = name.c_str();
  size_t i = 0;
  for (; i < name.length(); ++i) {
    if (ascii[i] == '\0' || units[i] != static_cast<unsigned char>(ascii[i])) return false;
  }
  return ascii[i] == '\0';
}

}  // namespace

void InitTAVEngineExtensions() {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* path = [[NSBundle mainBundle] pathForResource:@"TAVEngine_extensions" ofType:@"js"];
  NSString* code = nil;
  if (path != nil) {
    code = [[NSString alloc] initWithContentsOfFile:path encoding:NSUTF8StringEncoding error:NULL];
  }
  if (code != nil) {
    scoped_refptr<TAVEngineExtensionHandler> handler = new TAVEngineExtensionHandler();
    CefRegisterExtension("tav", std::string([code UTF8String]), handler);
  }
  [code release];
  [pool release];
}

bool TAVEngineExtensionHandler::Execute(const CefString& name, scoped_refptr<CefV8Value> /*object*/,
                                        const CefV8ValueList& arguments,
                                        scoped_refptr<CefV8Value>& retval, CefString& exception) {
  for (const Native& native : kNatives) {
    if (!IsName(name, native.name)) continue;
    if (native.function == nullptr) {
      retval = CefV8Value::CreateInt(lastError_);
    } else {
      lastError_ = native.function(arguments, retval, exception);
    }
    return true;
  }
  return false;
}
