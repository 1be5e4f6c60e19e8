#import <Foundation/Foundation.h>

#include <stdio.h>
#include <stdlib.h>

#include "cocoa/ObjCExceptionGuard.h"

NSException* TAVCatchNSException(void (*body)(void* context), void* context) {
  @try {
    body(context);
  } @catch (NSException* exception) {
    return [[exception retain] autorelease];
  }
  return nil;
}

static void AbortOnUncaughtException(NSException* exception) {
  fprintf(stderr, "uncaught NSException %s: %s\n", [[exception name] UTF8String],
          [[exception reason] UTF8String]);
  fflush(stderr);
  abort();
}

void TAVInstallAbortingUncaughtExceptionHandler(void) {
  NSSetUncaughtExceptionHandler(AbortOnUncaughtException);
}
