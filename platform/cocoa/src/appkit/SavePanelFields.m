// Two ways GNUstep's save panel differs from Cocoa's:
// - -runModal empties the name field, so a file name set before it (-setNameFieldStringValue:)
//   never shows; here -runModal starts the panel with the name the field holds.
// - -setPrompt: sets the label in front of the name field, as OpenStep's panels did; in Cocoa the
//   prompt is the title of the default button, and -setNameFieldLabel: sets the label. GNUstep
//   itself sets the label that way while it makes a panel or resets the shared one for another
//   +savePanel or +openPanel, which is left as it is.
// The open panel, a save panel, gets the prompt too; its own -runModal keeps GNUstep's.
// +savePanel and +openPanel hand out one shared panel each, where Cocoa makes a new one: readied
// for another use, the shared panel gets back its default button's first title and an empty name
// field, so that one use's prompt and name do not show in the next one.
#import <AppKit/AppKit.h>

#include "MethodReplacement.h"

const int TAVSavePanelFieldsLinked = 1;

static IMP originalSaveInit;
static IMP originalInitWithoutModel;
static IMP originalSaveReset;
static IMP originalOpenInit;
static IMP originalOpenReset;
static IMP originalRunModal;
static IMP originalSetPrompt;
static Ivar okButton;
// How many panels GNUstep is making or resetting; AppKit's objects live on the main thread only.
static int panelsInSetUp;

static NSButton* OKButton(id panel) { return (NSButton*)object_getIvar(panel, okButton); }

// Panel class to the title its default button has when GNUstep has made the panel. Made on first
// use, not in +load (see AlertAccessoryView.m).
static NSMapTable* DefaultPrompts(void) {
  static NSMapTable* prompts;
  if (prompts == NULL) {
    prompts = NSCreateMapTable(NSNonOwnedPointerMapKeyCallBacks, NSObjectMapValueCallBacks, 2);
  }
  return prompts;
}

static id MakePanel(id panel, SEL _cmd, IMP init) {
  ++panelsInSetUp;
  panel = TAV_ORIGINAL(id(*)(id, SEL), init)(panel, _cmd);
  --panelsInSetUp;
  // The outermost init: an open panel's runs the save panel's inside it.
  if (panel != nil && panelsInSetUp == 0 && NSMapGet(DefaultPrompts(), [panel class]) == NULL) {
    NSMapInsert(DefaultPrompts(), [panel class], [[[OKButton(panel) title] copy] autorelease]);
  }
  return panel;
}

static void ResetPanel(id panel, SEL _cmd, IMP reset) {
  ++panelsInSetUp;
  TAV_ORIGINAL(void (*)(id, SEL), reset)(panel, _cmd);
  --panelsInSetUp;
  if (panelsInSetUp > 0) return;
  NSString* prompt = (NSString*)NSMapGet(DefaultPrompts(), [panel class]);
  if (prompt != nil) [OKButton(panel) setTitle:prompt];
  [panel setNameFieldStringValue:@""];
}

@implementation NSSavePanel (TAVCocoaFields)

+ (void)load {
  originalSaveInit = TAVReplacedImplementation(self, @selector(init));
  originalInitWithoutModel = TAVReplacedImplementation(self, @selector(_initWithoutGModel));
  originalSaveReset = TAVReplacedImplementation(self, @selector(_resetDefaults));
  originalRunModal = TAVReplacedImplementation(self, @selector(runModal));
  originalSetPrompt = TAVReplacedImplementation(self, @selector(setPrompt:));
  (void)TAVReplacedImplementation(self, @selector(prompt));
  okButton = class_getInstanceVariable(self, "_okButton");
  if (okButton == NULL) {
    fprintf(stderr, "tav_appkit: NSSavePanel has no _okButton\n");
    abort();
  }
}

- (id)init {
  return MakePanel(self, _cmd, originalSaveInit);
}

- (id)_initWithoutGModel {
  return MakePanel(self, _cmd, originalInitWithoutModel);
}

// Where +savePanel readies the shared panel.
- (void)_resetDefaults {
  ResetPanel(self, _cmd, originalSaveReset);
}

- (NSInteger)runModal {
  NSString* name = [self nameFieldStringValue];
  if ([name length] == 0) {
    return TAV_ORIGINAL(NSInteger(*)(id, SEL), originalRunModal)(self, _cmd);
  }
  return [self runModalForDirectory:[self directory] file:name];
}

- (void)setPrompt:(NSString*)prompt {
  if (panelsInSetUp > 0) {
    TAV_ORIGINAL(void (*)(id, SEL, id), originalSetPrompt)(self, _cmd, prompt);
  } else {
    [OKButton(self) setTitle:prompt != nil ? prompt : @""];
  }
}

- (NSString*)prompt {
  return [OKButton(self) title];
}

@end

@implementation NSOpenPanel (TAVCocoaFields)

+ (void)load {
  originalOpenInit = TAVReplacedImplementation(self, @selector(init));
  originalOpenReset = TAVReplacedImplementation(self, @selector(_resetDefaults));
}

- (id)init {
  return MakePanel(self, _cmd, originalOpenInit);
}

- (void)_resetDefaults {
  ResetPanel(self, _cmd, originalOpenReset);
}

@end
