// The start-up bench's anchor: the least a render process on the CEF layer does that also
// starts Foundation and looks up the host as the engine does (a Cocoa pool, the connection by
// the server id's name, its root proxy with the host protocol), and then runs CEF with an
// application object of no work of its own.
#import <Foundation/Foundation.h>

#include "include/cef_app.h"
#include "mac/src/TAVHtmlEngineIpcServerProtocol.h"

namespace {

class MinimalApp : public CefApp {
  IMPLEMENT_REFCOUNTING(MinimalApp);
};

}  // namespace

int main(int argc, char* argv[]) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  CefRefPtr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
  commandLine->InitFromArgv(argc, argv);
  NSString* name = [NSString
      stringWithUTF8String:commandLine->GetSwitchValue("params_serverid").ToString().c_str()];
  NSConnection* connection = [NSConnection connectionWithRegisteredName:name host:nil];
  id root = [[connection rootProxy] retain];
  [root setProtocolForProxy:@protocol(TAVHtmlEngineIpcServerProtocol)];
  CefMainArgs mainArgs(argc, argv);
  const int exitCode = CefExecuteProcess(mainArgs, new MinimalApp(), nullptr);
  [root release];
  [pool release];
  return exitCode;
}
