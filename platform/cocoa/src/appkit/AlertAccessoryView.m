// Cocoa's NSAlert can carry an accessory view (text fields for a user name and a password, say)
// between its informative text and its buttons; GNUstep's has no such property. The view is kept
// for the alert here and put into the alert's panel whenever the panel has laid itself out (its
// -sizePanelToFit, which GNUstep calls when the alert builds the panel and again before it runs),
// growing it to hold the view: everything above the buttons moves up by the view's height and a
// margin, and a view wider than the panel widens it, with the buttons staying at the right.
#import <AppKit/AppKit.h>

#include "MethodReplacement.h"
#include "cocoa/AppKitAdditions.h"

const int TAVAlertAccessoryViewLinked = 1;

static const CGFloat kMargin = 8;

// Alert, and the alert's panel, (not retained) to the accessory view (retained); AppKit's objects
// live on the main thread only. Made on first use: +load runs under the runtime's lock, where
// Foundation, which takes locks of its own and then the runtime's, must not be called.
static NSMapTable* ViewTable(NSMapTable** table) {
  if (*table == NULL) {
    *table = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks, NSObjectMapValueCallBacks, 4);
  }
  return *table;
}

static NSMapTable* AccessoryViews(void) {
  static NSMapTable* views;
  return ViewTable(&views);
}

static NSMapTable* PanelAccessoryViews(void) {
  static NSMapTable* views;
  return ViewTable(&views);
}

static IMP originalSetupPanel;
static IMP originalDealloc;
static IMP originalSizePanelToFit;

// GNUstep's alert panel, which NSAlert builds.
@interface GSAlertPanel : NSPanel
- (void)sizePanelToFit;
@end

static BOOL IsAlertButton(NSView* view) {
  return [view isKindOfClass:[NSButton class]] && [(NSButton*)view tag] >= NSAlertFirstButtonReturn;
}

static void PlaceAccessoryView(NSWindow* panel, NSView* accessory) {
  NSView* content = [panel contentView];
  if (accessory == nil || content == nil) return;
  // Laid out again from scratch: the view goes where the panel's new layout leaves room.
  [accessory removeFromSuperview];
  NSArray* subviews = [[[content subviews] copy] autorelease];
  CGFloat buttonsTop = kMargin;
  for (NSUInteger i = 0; i < [subviews count]; ++i) {
    NSView* view = [subviews objectAtIndex:i];
    if (IsAlertButton(view)) buttonsTop = MAX(buttonsTop, NSMaxY([view frame]));
  }
  const NSSize before = [content frame].size;
  const NSSize size = [accessory frame].size;
  const CGFloat grow = size.height + kMargin;
  const CGFloat widen = MAX(0, size.width + 2 * kMargin - before.width);

  [content setAutoresizesSubviews:NO];
  // The panel keeps a fixed size, as GNUstep gave it.
  NSRect frame =
      [panel frameRectForContentRect:NSMakeRect(0, 0, before.width + widen, before.height + grow)];
  [panel setMinSize:frame.size];
  [panel setMaxSize:frame.size];
  [panel setContentSize:NSMakeSize(before.width + widen, before.height + grow)];
  for (NSUInteger i = 0; i < [subviews count]; ++i) {
    NSView* view = [subviews objectAtIndex:i];
    NSRect frame = [view frame];
    if (IsAlertButton(view)) {
      frame.origin.x += widen;
    } else if (NSMinY(frame) >= buttonsTop) {
      frame.origin.y += grow;
      if (NSWidth(frame) >= before.width) {
        frame.size.width += widen;  // a separator across the panel
      } else {
        frame.origin.x += widen / 2;
      }
    }
    [view setFrame:frame];
  }
  [accessory setFrameOrigin:NSMakePoint(floor((before.width + widen - size.width) / 2),
                                        buttonsTop + kMargin)];
  [content addSubview:accessory];
  [content setAutoresizesSubviews:YES];
  [panel center];
}

@implementation NSAlert (TAVAccessoryView)

+ (void)load {
  originalSetupPanel = TAVReplacedImplementation(self, @selector(_setupPanel));
  originalDealloc = TAVReplacedImplementation(self, @selector(dealloc));
}

// Where GNUstep's alert builds its panel, before it is shown.
- (void)_setupPanel {
  NSView* accessory = [self accessoryView];
  NSWindow* panel = [self window];
  if (panel != nil) NSMapRemove(PanelAccessoryViews(), panel);
  TAV_ORIGINAL(void (*)(id, SEL), originalSetupPanel)(self, _cmd);
  panel = [self window];
  if (accessory != nil && panel != nil) {
    NSMapInsert(PanelAccessoryViews(), panel, accessory);
    PlaceAccessoryView(panel, accessory);
  }
}

- (void)dealloc {
  NSMapRemove(AccessoryViews(), self);
  if ([self window] != nil) NSMapRemove(PanelAccessoryViews(), [self window]);
  TAV_ORIGINAL(void (*)(id, SEL), originalDealloc)(self, _cmd);
  // NSAlert's own -dealloc, called above, goes on to NSObject's; gcc only wants to see the call.
  if (0) [super dealloc];
}

- (void)setAccessoryView:(NSView*)view {
  if (view != nil) {
    NSMapInsert(AccessoryViews(), self, view);
  } else {
    NSMapRemove(AccessoryViews(), self);
  }
}

- (NSView*)accessoryView {
  return (NSView*)NSMapGet(AccessoryViews(), self);
}

@end

@implementation GSAlertPanel (TAVAccessoryView)

+ (void)load {
  originalSizePanelToFit = TAVReplacedImplementation(self, @selector(sizePanelToFit));
}

- (void)sizePanelToFit {
  TAV_ORIGINAL(void (*)(id, SEL), originalSizePanelToFit)(self, _cmd);
  PlaceAccessoryView(self, (NSView*)NSMapGet(PanelAccessoryViews(), self));
}

@end
