// The engine's end of its link to the host application: looks up the host's server object by
// its registered Distributed Objects name on this machine and owns the server proxy through
// which every engine-to-host call goes. Plain C++ code includes it too.
#pragma once

#include <objc/objc.h>

#include <string>

#include "mac/src/IServerProxy.h"

namespace qorl::tavhtmlengine {

class IIPCManager {
 public:
  // Connects to the server object registered under serverId; unconnected (every host call
  // skipped) when nothing is registered there. The client id is only kept. An NSException while
  // connecting (the host not answering the root-object fetch within 5 seconds) reaches the
  // caller. Both texts are UTF-8 and non-null; the caller owns and deletes the link.
  static IIPCManager* Create(const char* serverId, const char* clientId);

  virtual void InitServer() = 0;
  virtual ~IIPCManager() = default;
  // Made on the first call and owned by the link; callers never delete it.
  virtual IServerProxy* GetServerProxy() = 0;
  virtual id GetClientEndpoint() = 0;
  virtual const std::string& GetServerId() = 0;
  virtual const std::string& GetClientId() = 0;
};

}  // namespace qorl::tavhtmlengine
