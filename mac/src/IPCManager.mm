#include "mac/src/IPCManager.h"

#import <Foundation/Foundation.h>

#include "mac/src/ServerProxy.h"
#include "mac/src/TAVHtmlEngineIpcServerProtocol.h"

namespace qorl::tavhtmlengine {

class IPCManager : public IIPCManager {
 public:
  IPCManager(const char* serverId, const char* clientId)
      : serverId_(serverId), clientId_(clientId) {
    InitServer();
  }

  ~IPCManager() override {
    delete serverProxy_;
    serverProxy_ = nullptr;
    [rootProxy_ release];
    rootProxy_ = nil;
    if (clientConnection_ != nil) {
      [clientConnection_ invalidate];
      [clientConnection_ release];
      clientConnection_ = nil;
    }
  }

  IPCManager(const IPCManager&) = delete;
  IPCManager& operator=(const IPCManager&) = delete;

  // The root-object fetch alone is bounded: a host that is registered but never answers must not
  // hang start-up. Calls made later wait as long as the connection's own limit allows. The
  // connection itself is not kept: the root proxy holds it.
  void InitServer() override {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSString* name = [NSString stringWithUTF8String:serverId_.c_str()];
    NSConnection* connection = [NSConnection connectionWithRegisteredName:name host:nil];
    NSTimeInterval earlierTimeout = [connection replyTimeout];
    [connection setReplyTimeout:kRootProxyTimeout];
    rootProxy_ = (NSDistantObject<TAVHtmlEngineIpcServerProtocol>*)[[connection rootProxy] retain];
    [connection setReplyTimeout:earlierTimeout];
    // Knowing the protocol, the proxy never asks the host for a method's types.
    [rootProxy_ setProtocolForProxy:@protocol(TAVHtmlEngineIpcServerProtocol)];
    [pool release];
  }

  IServerProxy* GetServerProxy() override {
    if (serverProxy_ == nullptr) {
      serverProxy_ = new ServerProxy(rootProxy_);
    }
    return serverProxy_;
  }

  id GetClientEndpoint() override { return clientEndpoint_; }
  const std::string& GetServerId() override { return serverId_; }
  const std::string& GetClientId() override { return clientId_; }

 private:
  static constexpr NSTimeInterval kRootProxyTimeout = 5.0;

  std::string serverId_;
  std::string clientId_;
  id clientEndpoint_ = nil;
  NSDistantObject<TAVHtmlEngineIpcServerProtocol>* rootProxy_ = nil;
  ServerProxy* serverProxy_ = nullptr;
  NSConnection* clientConnection_ = nil;
};

IIPCManager* IIPCManager::Create(const char* serverId, const char* clientId) {
  // An NSException out of the constructor frees the half-made link on its way to the caller.
  return new IPCManager(serverId, clientId);
}

}  // namespace qorl::tavhtmlengine
