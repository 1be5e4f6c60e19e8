// What the server proxy keeps for the host, seen from plain C++ as the platform-neutral engine
// sees it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "mac/src/IPCManager.h"

namespace {

using qorl::tavhtmlengine::IIPCManager;
using qorl::tavhtmlengine::IServerProxy;
using qorl::tavhtmlengine::LogInfo;

// Reads and sets values on a server proxy whose link has no server behind it. Both tests get their
// link from one helper, which puts the process id into the server id so that parallel runs do not
// share a name. The proxy is a plain pointer obtained from the link, so a test has to hold the
// link for as long as it uses the proxy.
std::unique_ptr<IIPCManager> UnconnectedLink() {
  std::string serverId = "tav-nobody-" + std::to_string(getpid());
  return std::unique_ptr<IIPCManager>(IIPCManager::Create(serverId.c_str(), "client"));
}

TEST(ServerProxyKeptValues, StartEmpty) {
  std::unique_ptr<IIPCManager> link = UnconnectedLink();
  IServerProxy* proxy = link->GetServerProxy();
  // A window type that was never set reads as this large number and not as zero, so a check for
  // zero would not detect it.
  EXPECT_EQ(proxy->GetExtensionWindowType(), static_cast<TandemWindowType>(2147483647));
  EXPECT_EQ(proxy->GetScaleFactorChangedHandlerId(), "");
  LogInfo info = proxy->GetLogInfo();
  EXPECT_EQ(info.first + info.second + info.third, "");
  for (auto get : std::initializer_list<void (IServerProxy::*)(std::string&)>{
           &IServerProxy::GetExtensionRootPath, &IServerProxy::GetExtensionId,
           &IServerProxy::GetCommandLine, &IServerProxy::GetHostApplicationId}) {
    // The preset text shows that a getter overwrites its argument with the empty string instead of
    // leaving it alone.
    std::string value = "preset";
    (proxy->*get)(value);
    EXPECT_EQ(value, "");
  }
}

TEST(ServerProxyKeptValues, GiveBackWhatWasSet) {
  using Setter = void (IServerProxy::*)(const std::string&);
  using Getter = void (IServerProxy::*)(std::string&);
  struct Case {
    Setter set;
    Getter get;
  };
  const Case cases[] = {
      {&IServerProxy::SetExtensionRootPath, &IServerProxy::GetExtensionRootPath},
      {&IServerProxy::SetExtensionId, &IServerProxy::GetExtensionId},
      {&IServerProxy::SetCommandLine, &IServerProxy::GetCommandLine},
      {&IServerProxy::SetHostApplicationId, &IServerProxy::GetHostApplicationId},
  };
  std::unique_ptr<IIPCManager> link = UnconnectedLink();
  IServerProxy* proxy = link->GetServerProxy();
  int n = 0;
  for (const Case& c : cases) {
    // The counter makes every value different, and the bytes C3 A9 check that UTF-8 text comes
    // back unchanged.
    std::string text = "value \xc3\xa9 " + std::to_string(++n);
    (proxy->*c.set)(text);
    std::string out;
    (proxy->*c.get)(out);
    EXPECT_EQ(out, text);
  }
  // Each setter has its own field.
  std::string id;
  // The extension id was the second case, hence the 2. Had a later setter written to the same
  // field, this would read 3 or 4.
  proxy->GetExtensionId(id);
  EXPECT_EQ(id, "value \xc3\xa9 2");

  proxy->SetScaleFactorChangedHandlerId("cb-1");
  proxy->SetScaleFactorChangedHandlerId("cb-2");
  EXPECT_EQ(proxy->GetScaleFactorChangedHandlerId(), "cb-2");
  proxy->SetExtensionWindowType(static_cast<TandemWindowType>(3));
  EXPECT_EQ(proxy->GetExtensionWindowType(), static_cast<TandemWindowType>(3));
  proxy->SetLogInfo(LogInfo{"a", "b", "c", -5});
  LogInfo info = proxy->GetLogInfo();
  EXPECT_EQ(info.first, "a");
  EXPECT_EQ(info.second, "b");
  EXPECT_EQ(info.third, "c");
  EXPECT_EQ(info.number, -5);
}

}  // namespace
