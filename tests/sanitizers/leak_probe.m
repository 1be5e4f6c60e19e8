// A Foundation program for the leak checker: "clean" uses Foundation as a program starts to
// (strings, arrays, a Distributed Objects lookup) and frees what it made; "leak" also drops
// objects it made.
#import <Foundation/Foundation.h>

#include <string.h>

// Not inlined, and its frame overwritten afterwards, so that no stale pointer keeps what it
// dropped.
__attribute__((noinline)) static void DropObjects(void) {
  for (int i = 0; i < 16; ++i) {
    NSMutableArray* dropped = [[NSMutableArray alloc] initWithCapacity:4];
    [dropped addObject:[NSString stringWithFormat:@"dropped %d", i]];
  }
}

__attribute__((noinline)) static void ClobberStack(void) {
  volatile char scratch[16384];
  memset((char*)scratch, 0, sizeof scratch);
}

int main(int argc, char** argv) {
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  NSString* text = [NSString stringWithFormat:@"%s", argc > 1 ? argv[1] : "clean"];
  NSArray* words = [text componentsSeparatedByString:@" "];
  (void)[NSConnection connectionWithRegisteredName:@"tav-leak-probe-nobody" host:nil];
  if ([[words objectAtIndex:0] isEqualToString:@"leak"]) DropObjects();
  [pool release];
  ClobberStack();
  return 0;
}
