#include "mac/src/IPCManager.h"

#import <Foundation/Foundation.h>

#include "cocoa/ObjCExceptionGuard.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/util/KTLog.h"
#include "mac/src/ServerProxy.h"
#include "mac/src/TAVHtmlEngineIpcServerProtocol.h"

namespace qorl::tavhtmlengine {
namespace {

// One ERROR line for a link that broke for good: nobody registered under the name, or an
// exception while connecting again.
void LogReconnectFailure(NSException* exception) {
  ktfoundation::base::IKTAutoReleasePool* pool = nullptr;
  try {
    pool = ktfoundation::base::IKTAutoReleasePool::Create();
    if (exception == nil) {
      ktfoundation::util::KTLog::Error(
          "The host link broke, and nobody answers under its name any more");
    } else {
      const char* name = [[exception name] UTF8String];
      const char* reason = [[exception reason] UTF8String];
      ktfoundation::util::KTLog::Error("The host link broke and connecting again raised %s: %s",
                                       name != nullptr ? name : "(null)",
                                       reason != nullptr ? reason : "(null)");
    }
  } catch (...) {
  }
  if (pool != nullptr) pool->Dispose();
}

}  // namespace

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
      serverProxy_ = new ServerProxy(rootProxy_, [this] { return Reconnect(); });
    }
    return serverProxy_;
  }

  id GetClientEndpoint() override { return clientEndpoint_; }
  const std::string& GetServerId() override { return serverId_; }
  const std::string& GetClientId() override { return clientId_; }

 private:
  static constexpr NSTimeInterval kRootProxyTimeout = 5.0;

  // A connected link whose connection broke connects again as it first did, so that one message
  // the transport dropped, or a host that came back, does not end the link for good. A host that
  // is not there (or does not answer in time) leaves it unconnected.
  NSDistantObject<TAVHtmlEngineIpcServerProtocol>* Reconnect() {
    [rootProxy_ release];
    rootProxy_ = nil;
    NSException* failed = tav::cocoa::CatchNSException([this] { InitServer(); });
    if (failed != nil) {
      [rootProxy_ release];
      rootProxy_ = nil;
    }
    if (rootProxy_ == nil) LogReconnectFailure(failed);
    return rootProxy_;
  }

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
