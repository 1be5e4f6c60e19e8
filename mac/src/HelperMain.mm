// The sub-process executable's entry point: CEF starts it for every sub-process it needs. It
// reads the engine's switches, sets up the log (render processes only), links to the host
// application and hands control to CefExecuteProcess, whose result is the exit code.
#import <Foundation/Foundation.h>

#include <cstdlib>
#include <string>

#include "cocoa/ObjCExceptionGuard.h"
#include "cocoa/ProcessArguments.h"
#include "common/src/utils/logging_utils.h"
#include "common/src/utils/util.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/data/IKTList.h"
#include "include/cef_app.h"
#include "mac/src/IPCManager.h"
#include "mac/src/TAVHtmlEngineApp.h"

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::data::IKTList;
using qorl::tavhtmlengine::IIPCManager;

namespace {

// The UTF-8 text of a string made from a switch; "" when the switch was no UTF-8 text.
const char* Utf8(NSString* text) {
  const char* utf8 = [text UTF8String];
  return utf8 != nullptr ? utf8 : "";
}

}  // namespace

int main(int argc, char* argv[]) {
  // GNUstep got the arguments mended where they were not UTF-8; CEF reads them as they came.
  argv = TAVArgumentsAsReceived(argc, argv);
  NSAutoreleasePool* cocoaPool = [[NSAutoreleasePool alloc] init];

  scoped_refptr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
  commandLine->InitFromArgv(argc, argv);
  const std::string serverId = commandLine->GetSwitchValue("params_serverid");
  const std::string clientId = commandLine->GetSwitchValue("params_clientid");
  const std::string extensionId = commandLine->GetSwitchValue("params_extensionid");
  const std::string extraSwitches = commandLine->GetSwitchValue("params_commandline");
  const std::string tdId = commandLine->GetSwitchValue("params_tdid");
  const std::string tdVersion = commandLine->GetSwitchValue("params_tdversion");
  const std::string logLevel = commandLine->GetSwitchValue("params_loglevel");
  const std::string processType = commandLine->GetSwitchValue("type");
  if (serverId.empty() || clientId.empty()) return -1;

  IKTAutoReleasePool* pool = IKTAutoReleasePool::Create();

  if (processType == "renderer") {
    const int level = atoi(logLevel.c_str());
    StartLogging(GetLogFilePath(tdId, tdVersion, extensionId + "-" + processType));
    SetLogLevel(ConvertToKTLogLevel(level));
  }

  NSString* nsServerId = [NSString stringWithUTF8String:serverId.c_str()];
  NSString* nsClientId = [NSString stringWithUTF8String:clientId.c_str()];
  NSString* nsExtensionId = [NSString stringWithUTF8String:extensionId.c_str()];
  NSString* nsExtraSwitches = [NSString stringWithUTF8String:extraSwitches.c_str()];

  IIPCManager* ipcManager = nullptr;
  NSException* raised = tav::cocoa::CatchNSException([&] {
    ipcManager = IIPCManager::Create(Utf8(nsServerId), Utf8(nsClientId));
    ipcManager->GetServerProxy()->SetExtensionId(Utf8(nsExtensionId));
  });
  if (raised != nil) {
    pool->Dispose();
    return -1;
  }

  IKTList* switches = ParseCEFCommandLine(Utf8(nsExtraSwitches));

  CefMainArgs mainArgs(argc, argv);
  scoped_refptr<ITAVHtmlEngineApp> app = ITAVHtmlEngineApp::Create(ipcManager, switches);
  scoped_refptr<CefApp> cefApp = app.get();
  const int exitCode = CefExecuteProcess(mainArgs, cefApp, nullptr);

  cefApp = nullptr;
  delete ipcManager;
  [cocoaPool release];
  app = nullptr;
  pool->Dispose();
  return exitCode;
}
