// The host link against a real host process.
#import <Foundation/Foundation.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "cocoa/ObjCExceptionGuard.h"
#include "fixtures/test_host/TestHost.h"
#include "mac/src/IPCManager.h"

namespace {

using namespace std::chrono_literals;
using qorl::tavhtmlengine::IIPCManager;
using qorl::tavhtmlengine::IServerProxy;
using qorl::tavhtmlengine::LogInfo;
using tav::cocoa::CatchNSException;
using tav::testing::TestHost;

constexpr auto kWait = 10s;

NSString* ToNSString(const std::string& text) {
  return [NSString stringWithUTF8String:text.c_str()];
}

class IPCManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { pool_ = [NSAutoreleasePool new]; }
  void TearDown() override { [pool_ release]; }

  // Create, with an NSException it raises handed back instead.
  std::unique_ptr<IIPCManager> Connect(const std::string& serverId, NSException** raised) {
    IIPCManager* link = nullptr;
    *raised = CatchNSException([&] { link = IIPCManager::Create(serverId.c_str(), "client-7"); });
    return std::unique_ptr<IIPCManager>(link);
  }

  NSAutoreleasePool* pool_ = nil;
};

TEST_F(IPCManagerTest, NothingRegisteredGivesAnUnconnectedLink) {
  std::string serverId = "tav-nobody-" + std::to_string(getpid());
  NSException* raised = nil;
  std::unique_ptr<IIPCManager> link = Connect(serverId, &raised);
  ASSERT_EQ(raised, nil);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetServerId(), serverId);
  EXPECT_EQ(link->GetClientId(), "client-7");
  EXPECT_EQ(link->GetClientEndpoint(), nil);

  IServerProxy* proxy = link->GetServerProxy();
  ASSERT_NE(proxy, nullptr);
  EXPECT_EQ(link->GetServerProxy(), proxy);
  NSException* heartbeat = CatchNSException([&] { proxy->Heartbeat(); });
  ASSERT_NE(heartbeat, nil);
  EXPECT_STREQ([[heartbeat name] UTF8String], "Invalid Server Endpoint");
  EXPECT_STREQ([[heartbeat reason] UTF8String], "IPC with server endpoint unavailable");
}

TEST_F(IPCManagerTest, ConnectsBoundsOnlyTheRootFetchAndSetsTheProtocol) {
  TestHost host;
  // The connection the link will find under the name, with a limit of its own beforehand.
  NSConnection* connection = [NSConnection connectionWithRegisteredName:ToNSString(host.Name())
                                                                   host:nil];
  ASSERT_NE(connection, nil);
  [connection setReplyTimeout:30.0];

  NSException* raised = nil;
  std::unique_ptr<IIPCManager> link = Connect(host.Name(), &raised);
  ASSERT_EQ(raised, nil);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ([connection replyTimeout], 30.0);
  ASSERT_TRUE(host.WaitForMessage("rootProxy", kWait));

  EXPECT_EQ(CatchNSException([&] { link->GetServerProxy()->Heartbeat(); }), nil);
  ASSERT_TRUE(host.WaitForMessage("heartbeat", kWait));
  // The proxy knew the message's types without asking the host.
  EXPECT_TRUE(host.WaitForMessages("methodSignatureForSelector:", 1, 0ms).empty());
}

TEST_F(IPCManagerTest, DeletingTheLinkReleasesTheRootProxyOnceAndKeepsTheConnection) {
  TestHost host;
  NSException* raised = nil;
  std::unique_ptr<IIPCManager> link = Connect(host.Name(), &raised);
  ASSERT_EQ(raised, nil);
  link->GetServerProxy();
  NSConnection* connection = [NSConnection connectionWithRegisteredName:ToNSString(host.Name())
                                                                   host:nil];
  // The same proxy object the link holds: one per remote object and connection.
  NSAutoreleasePool* inner = [NSAutoreleasePool new];
  NSDistantObject* root = [[connection rootProxy] retain];
  [inner release];
  NSUInteger held = [root retainCount];
  link.reset();
  EXPECT_EQ([root retainCount], held - 1);
  EXPECT_TRUE([connection isValid]);
  [root release];
}

TEST_F(IPCManagerTest, RootObjectLaterThanFiveSecondsRaisesFromCreate) {
  TestHost host;
  host.Delay("rootProxy", 6500ms);
  NSException* raised = nil;
  std::unique_ptr<IIPCManager> link = Connect(host.Name(), &raised);
  ASSERT_NE(raised, nil);
  EXPECT_STREQ([[raised name] UTF8String], "NSPortTimeoutException");
  EXPECT_EQ(link, nullptr);
}

// Cocoa raises when the other side goes away before it answers; GNUstep answers nil, which
// would leave an unconnected link where there was a host.
TEST_F(IPCManagerTest, AHostThatDiesDuringTheRootFetchRaisesFromCreate) {
  TestHost host;
  host.Delay("rootProxy", 4s);
  std::thread stopper([&] {
    if (host.WaitForMessage("rootProxy", kWait)) host.Stop();
  });
  NSException* raised = nil;
  std::unique_ptr<IIPCManager> link = Connect(host.Name(), &raised);
  stopper.join();
  ASSERT_NE(raised, nil);
  EXPECT_STREQ([[raised name] UTF8String], "NSInvalidSendPortException");
  EXPECT_EQ(link, nullptr);
}

TEST_F(IPCManagerTest, RootObjectWithinFiveSecondsLeavesLaterCallsUnbounded) {
  TestHost host;
  host.Delay("rootProxy", 4s);
  host.Delay("heartbeat", 6s);
  NSException* raised = nil;
  std::unique_ptr<IIPCManager> link = Connect(host.Name(), &raised);
  ASSERT_EQ(raised, nil);
  ASSERT_NE(link, nullptr);
  NSException* heartbeat = CatchNSException([&] { link->GetServerProxy()->Heartbeat(); });
  EXPECT_EQ(heartbeat, nil) << [[heartbeat reason] UTF8String];
  EXPECT_TRUE(host.WaitForMessage("heartbeat", kWait));
}

}  // namespace
