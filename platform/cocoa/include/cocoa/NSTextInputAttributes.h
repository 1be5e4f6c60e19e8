// The marked-text attribute names that GNUstep's AppKit defines but does not declare.
#pragma once

#import <AppKit/AppKit.h>

// A clause of the composition, as an NSNumber index.
APPKIT_EXPORT NSString* NSMarkedClauseSegmentAttributeName;
// The range a composition replaces, as an NSValue of NSRange.
APPKIT_EXPORT NSString* NSTextInputReplacementRangeAttributeName;
