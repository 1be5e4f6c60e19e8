// A process that vends one object under the Distributed Objects name given as its argument:
// it adds numbers and raises NSException on request. Prints "ready" once it is registered.
#import <Foundation/Foundation.h>

#include <stdio.h>

#include "cocoa/ObjCExceptionGuard.h"

@protocol TAVToolchainServer
- (int)add:(int)a to:(int)b;
- (void)raiseWithName:(NSString*)name reason:(NSString*)reason;
- (oneway void)quit;
@end

@interface TAVToolchainServer : NSObject <TAVToolchainServer>
@end

@implementation TAVToolchainServer
- (int)add:(int)a to:(int)b {
  return a + b;
}
- (void)raiseWithName:(NSString*)name reason:(NSString*)reason {
  [NSException raise:name format:@"%@", reason];
}
- (oneway void)quit {
  exit(0);
}
@end

int main(int argc, char** argv) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  TAVInstallAbortingUncaughtExceptionHandler();
  if (argc != 2) {
    fprintf(stderr, "usage: %s <name>\n", argv[0]);
    return 2;
  }
  NSConnection* connection = [NSConnection new];
  [connection setRootObject:[[TAVToolchainServer new] autorelease]];
  if (![connection registerName:[NSString stringWithUTF8String:argv[1]]]) {
    fprintf(stderr, "cannot register %s\n", argv[1]);
    return 1;
  }
  printf("ready\n");
  fflush(stdout);
  [[NSRunLoop currentRunLoop] run];
  [pool release];
  return 0;
}
