#import <Foundation/Foundation.h>

#include <CoreGraphics/CGGeometry.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "cocoa/ObjCExceptionGuard.h"
#include "fixtures/registered_name.h"

extern char** environ;

@protocol TAVToolchainServer
- (int)add:(int)a to:(int)b;
- (void)raiseWithName:(NSString*)name reason:(NSString*)reason;
- (oneway void)quit;
@end

namespace {

using tav::cocoa::CatchNSException;

TEST(CoreGraphics, EncodingsAreDarwins) {
  EXPECT_STREQ(@encode(CGPoint), "{CGPoint=dd}");
  EXPECT_STREQ(@encode(CGSize), "{CGSize=dd}");
  EXPECT_STREQ(@encode(CGRect), "{CGRect={CGPoint=dd}{CGSize=dd}}");
  EXPECT_TRUE(CGRectIsNull(CGRectNull));
  EXPECT_FALSE(CGRectIsNull(CGRectZero));
}

struct Sentinel {
  int* destroyed;
  ~Sentinel() { ++*destroyed; }
};

TEST(CatchNSException, CatchesAndRunsDestructorsOnTheWay) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  int destroyed = 0;
  NSException* caught = CatchNSException([&] {
    Sentinel outer{&destroyed};
    [&] {
      Sentinel inner{&destroyed};
      [NSException raise:@"TAVTest" format:@"raised %d", 1];
    }();
  });
  ASSERT_NE(caught, nil);
  EXPECT_STREQ([[caught name] UTF8String], "TAVTest");
  EXPECT_STREQ([[caught reason] UTF8String], "raised 1");
  EXPECT_EQ(destroyed, 2);
  [pool release];
}

TEST(CatchNSException, AnswersNilWhenNothingIsRaised) {
  int ran = 0;
  EXPECT_EQ(CatchNSException([&] { ++ran; }), nil);
  EXPECT_EQ(ran, 1);
}

TEST(CatchNSException, LetsCppExceptionsThrough) {
  int destroyed = 0;
  try {
    CatchNSException([&] {
      Sentinel s{&destroyed};
      throw std::runtime_error("c++");
    });
    FAIL() << "the C++ exception was swallowed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "c++");
  }
  EXPECT_EQ(destroyed, 1);
}

// A real second process vending an object over Distributed Objects.
class DistantServer {
 public:
  DistantServer() : name_(tav::testing::UniqueRegisteredName("tav-toolchain")) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string path = TAV_DO_SERVER_PATH;
    char* argv[] = {path.data(), name_.data(), nullptr};
    int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) throw std::runtime_error("posix_spawn");
    FILE* out = fdopen(fds[0], "r");
    char line[32] = {};
    bool ready = fgets(line, sizeof line, out) != nullptr && std::string(line) == "ready\n";
    fclose(out);
    if (!ready) throw std::runtime_error("server did not start");
  }
  ~DistantServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  NSString* Name() const { return [NSString stringWithUTF8String:name_.c_str()]; }

 private:
  std::string name_;
  pid_t pid_ = -1;
};

TEST(CatchNSException, CatchesWhatADistantObjectRaises) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  DistantServer server;
  id proxy = [NSConnection rootProxyForConnectionWithRegisteredName:server.Name() host:nil];
  ASSERT_NE(proxy, nil);
  [proxy setProtocolForProxy:@protocol(TAVToolchainServer)];
  id<TAVToolchainServer> remote = proxy;
  EXPECT_EQ([remote add:2 to:40], 42);

  int destroyed = 0;
  NSException* caught = CatchNSException([&] {
    Sentinel s{&destroyed};
    [remote raiseWithName:@"TAVRemote" reason:@"from the other side"];
  });
  ASSERT_NE(caught, nil);
  EXPECT_STREQ([[caught name] UTF8String], "TAVRemote");
  EXPECT_STREQ([[caught reason] UTF8String], "from the other side");
  EXPECT_EQ(destroyed, 1);
  // The connection survives the exception.
  EXPECT_EQ([remote add:1 to:1], 2);
  [pool release];
}

}  // namespace
