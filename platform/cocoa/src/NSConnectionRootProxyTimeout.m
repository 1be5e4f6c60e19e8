// -[NSConnection rootProxy] raises on Cocoa when the other side does not answer within the reply
// timeout (NSPortTimeoutException) or goes away before it answers. GNUstep raises too, but
// catches it inside and answers nil, which callers cannot tell from "no root object". This puts
// Cocoa's behaviour back: the original fetch runs unchanged, and a nil answer raises when it took
// the whole reply timeout, or when the connection died meanwhile (NSInvalidSendPortException).
#import <Foundation/Foundation.h>

#include <objc/runtime.h>
#include <time.h>

// Referenced from the link line of every user of tav_cocoa, so that this file, which nothing
// calls by name, is always linked in and its +load runs.
const int TAVConnectionRootProxyTimeoutLinked = 1;

static IMP originalRootProxy;

static double MonotonicSeconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static id RootProxyRaisingOnTimeout(NSConnection* self, SEL _cmd) {
  NSTimeInterval limit = [self replyTimeout];
  double start = MonotonicSeconds();
  id proxy = ((id(*)(id, SEL))originalRootProxy)(self, _cmd);
  // A connection whose ports are one and the same answers its own root object without asking.
  if (proxy != nil || [self receivePort] == [self sendPort]) return proxy;
  if (MonotonicSeconds() - start >= limit) {
    [NSException raise:NSPortTimeoutException format:@"timed out waiting for reply (rootproxy)"];
  }
  if (![self isValid]) {
    [NSException raise:NSInvalidSendPortException
                format:@"the connection died while the root object was fetched"];
  }
  return proxy;
}

@interface NSConnection (TAVRootProxyTimeout)
@end

@implementation NSConnection (TAVRootProxyTimeout)
+ (void)load {
  Method method = class_getInstanceMethod(self, @selector(rootProxy));
  originalRootProxy = method_setImplementation(method, (IMP)RootProxyRaisingOnTimeout);
}
@end
