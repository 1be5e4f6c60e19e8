// The open and save panels, as the panel natives show them.
#import <AppKit/AppKit.h>

#include "cocoa/AppKitAdditions.h"
#include "mac/src/utils/appkit_dialogs.h"

#ifdef GNUSTEP
// Newer than GNUstep's panels; only sent when the panel answers it.
@interface NSSavePanel (TAVTagField)
- (void)setShowsTagField:(BOOL)shows;
@end
#endif

namespace qorl::tavhtmlengine::util::fs {

namespace {

const NSApplicationActivationOptions kGiveFrontBack =
    NSApplicationActivateAllWindows | NSApplicationActivateIgnoringOtherApps;

}  // namespace

NSArray* RunOpenPanel(const OpenPanelOptions& options) {
  [NSApplication sharedApplication];
  NSOpenPanel* panel = [NSOpenPanel openPanel];
  [panel setCanChooseFiles:!options.chooseDirectories];
  [panel setCanChooseDirectories:options.chooseDirectories];
  [panel setCanCreateDirectories:options.chooseDirectories];
  [panel setAllowsMultipleSelection:options.allowMultiple];
  [panel setTitle:options.title];
  if (options.prompt != nil) [panel setPrompt:options.prompt];
  if (options.directory != nil) [panel setDirectoryURL:options.directory];
  [panel setAllowedFileTypes:options.types];

  NSArray* chosen = nil;
  if ([panel runModal] == NSModalResponseOK) chosen = options.ex ? [panel URLs] : [panel filenames];
  return chosen;
}

NSString* RunSavePanel(const SavePanelOptions& options) {
  [NSApplication sharedApplication];
  NSSavePanel* panel = [NSSavePanel savePanel];
  [panel setCanCreateDirectories:YES];
  if (options.title != nil) [panel setTitle:options.title];
  if ([panel respondsToSelector:@selector(setShowsTagField:)]) [panel setShowsTagField:NO];
  if (options.prompt != nil) [panel setPrompt:options.prompt];
  if (options.directory != nil) [panel setDirectoryURL:options.directory];
  if (options.nameFieldLabel != nil) [panel setNameFieldLabel:options.nameFieldLabel];
  if (options.types != nil) {
    [panel setAllowedFileTypes:options.types];
    [panel setAllowsOtherFileTypes:NO];
    [panel setExtensionHidden:NO];
  }
  if (options.defaultName != nil) [panel setNameFieldStringValue:options.defaultName];

  NSString* chosen = nil;
  if ([panel runModal] == NSModalResponseOK) chosen = [[panel URL] path];
  return chosen;
}

NSRunningApplication* TakeFront() {
  [NSApplication sharedApplication];
  NSRunningApplication* front = [[NSWorkspace sharedWorkspace] menuBarOwningApplication];
  [NSApp activateIgnoringOtherApps:YES];
  return front;
}

void GiveFrontBack(NSRunningApplication* front) { [front activateWithOptions:kGiveFrontBack]; }

}  // namespace qorl::tavhtmlengine::util::fs
