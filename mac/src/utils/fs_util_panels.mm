#include "mac/src/utils/fs_util_dialogs.h"

#import <AppKit/AppKit.h>

#include "cocoa/AppKitAdditions.h"
#include "cocoa/ObjCExceptionGuard.h"
#include "foundation/util/KTLog.h"
#include "mac/src/utils/fs_util.h"

#ifdef GNUSTEP
// Newer than GNUstep's panels; only sent when the panel answers it.
@interface NSSavePanel (TAVTagField)
- (void)setShowsTagField:(BOOL)shows;
@end
#endif

using ktfoundation::util::KTLog;

namespace qorl::tavhtmlengine::util::fs {

namespace {

// A type made only of asterisks and dots, which stands for every type.
NSString* const kWildcardType = @"^\\*+\\.*\\**$|^\\.+\\**$";

const NSApplicationActivationOptions kGiveFrontBack =
    NSApplicationActivateAllWindows | NSApplicationActivateIgnoringOtherApps;

NSString* ToNSString(const std::string& text) {
  // By length: the platform string would end at a U+0000 otherwise.
  return [[[NSString alloc] initWithBytes:text.data()
                                   length:text.size()
                                 encoding:NSUTF8StringEncoding] autorelease];
}

std::string ToUTF8(NSString* text) {
  NSData* bytes = [text dataUsingEncoding:NSUTF8StringEncoding];
  return std::string(static_cast<const char*>([bytes bytes]), [bytes length]);
}

bool AreTexts(const CefV8ValueList& arguments, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    if (arguments[i] == nullptr || !arguments[i]->IsString()) return false;
  }
  return true;
}

std::string Text(const CefV8ValueList& arguments, size_t index) {
  return arguments[index]->GetStringValue().ToString();
}

struct OpenPanelRequest {
  bool allowMultiple;
  bool chooseDirectories;
  std::string title;
  std::string directory;
  std::string fileTypes;
  std::string prompt;
  // The "Ex" form: a directory path, the prompt, and the front application handed over.
  bool ex;
};

// The open panel's arguments: the two bools, the title, the initial directory and the file types,
// and for the "Ex" form, after an ignored text, the prompt.
OpenPanelRequest OpenRequest(const CefV8ValueList& arguments, bool ex) {
  return {arguments[0]->GetBoolValue(),
          arguments[1]->GetBoolValue(),
          Text(arguments, 2),
          Text(arguments, 3),
          Text(arguments, 4),
          ex ? Text(arguments, 6) : std::string(),
          ex};
}

// Runs the panel work with a Cocoa pool around it. Panels need the shared application (with
// its connection to the window server); when that cannot be had, or the panel work raises,
// nothing is chosen and the status says the native failed, instead of an exception tearing
// through the script engine.
template <typename Work>
NativeStatus RunPanel(const char* native, scoped_refptr<CefV8Value>& retval, Work&& work) {
  std::string result;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSException* raised = tav::cocoa::CatchNSException([&] {
    [NSApplication sharedApplication];
    work(result);
  });
  if (raised != nil) {
    result.clear();
    KTLog::Warn("%s: no panel could be shown: %s: %s", native, [[raised name] UTF8String],
                [[raised reason] UTF8String]);
  }
  [pool release];
  retval = CefV8Value::CreateString(result);
  return raised != nil ? StatusFailed : StatusOk;
}

NativeStatus ShowOpenPanel(const char* native, const OpenPanelRequest& request,
                           scoped_refptr<CefV8Value>& retval) {
  return RunPanel(native, retval, [&](std::string& result) {
    NSArray* types = PanelFileTypes(request.fileTypes, WildcardTypes::kAny);
    NSOpenPanel* panel = [NSOpenPanel openPanel];
    [panel setCanChooseFiles:!request.chooseDirectories];
    [panel setCanChooseDirectories:request.chooseDirectories];
    [panel setCanCreateDirectories:request.chooseDirectories];
    [panel setAllowsMultipleSelection:request.allowMultiple];
    [panel setTitle:ToNSString(request.title)];
    if (request.ex && !request.prompt.empty()) [panel setPrompt:ToNSString(request.prompt)];
    if (!request.directory.empty()) {
      NSString* directory = ToNSString(request.directory);
      [panel setDirectoryURL:request.ex ? [NSURL fileURLWithPath:directory]
                                        : [NSURL URLWithString:directory]];
    }
    [panel setAllowedFileTypes:types];

    NSRunningApplication* front = nil;
    if (request.ex) {
      front = [[NSWorkspace sharedWorkspace] menuBarOwningApplication];
      [NSApp activateIgnoringOtherApps:YES];
    }
    if ([panel runModal] == NSModalResponseOK) {
      if (request.ex) {
        NSArrayToJSONString([panel URLs], result, true);
      } else {
        NSArrayToJSONString([panel filenames], result, false);
      }
    }
    if (request.ex) [front activateWithOptions:kGiveFrontBack];
  });
}

}  // namespace

NSArray* PanelFileTypes(const std::string& fileTypes, WildcardTypes wildcards) {
  if (fileTypes.empty()) return nil;
  NSArray* types = [ToNSString(fileTypes) componentsSeparatedByString:@" "];
  const NSUInteger tested = wildcards == WildcardTypes::kFirst ? 1 : [types count];
  for (NSUInteger i = 0; i < tested; ++i) {
    NSRange wildcard = [[types objectAtIndex:i] rangeOfString:kWildcardType
                                                      options:NSRegularExpressionSearch];
    if (wildcard.location != NSNotFound) return nil;
  }
  return types;
}

NativeStatus ExecuteShowOpenDialog(const CefV8ValueList& arguments,
                                   scoped_refptr<CefV8Value>& retval, CefString& /*exception*/) {
  if (arguments.size() != 5 || !AreTexts(arguments, 2, 5)) return StatusBadArguments;
  return ShowOpenPanel("ShowOpenDialog", OpenRequest(arguments, false), retval);
}

NativeStatus ExecuteShowOpenDialogEx(const CefV8ValueList& arguments,
                                     scoped_refptr<CefV8Value>& retval, CefString& /*exception*/) {
  if (arguments.size() != 7 || !AreTexts(arguments, 2, 7)) return StatusBadArguments;
  return ShowOpenPanel("ShowOpenDialogEx", OpenRequest(arguments, true), retval);
}

NativeStatus ExecuteShowSaveDialogEx(const CefV8ValueList& arguments,
                                     scoped_refptr<CefV8Value>& retval, CefString& /*exception*/) {
  if (arguments.size() != 7 || !AreTexts(arguments, 0, 7)) return StatusBadArguments;
  const std::string title = Text(arguments, 0);
  const std::string directory = Text(arguments, 1);
  const std::string fileTypes = Text(arguments, 2);
  const std::string defaultName = Text(arguments, 3);
  const std::string prompt = Text(arguments, 5);
  const std::string nameFieldLabel = Text(arguments, 6);
  return RunPanel("ShowSaveDialogEx", retval, [&](std::string& result) {
    NSArray* types = PanelFileTypes(fileTypes, WildcardTypes::kFirst);
    NSSavePanel* panel = [NSSavePanel savePanel];
    [panel setCanCreateDirectories:YES];
    if (!title.empty()) [panel setTitle:ToNSString(title)];
    if ([panel respondsToSelector:@selector(setShowsTagField:)]) [panel setShowsTagField:NO];
    if (!prompt.empty()) [panel setPrompt:ToNSString(prompt)];
    if (!directory.empty()) [panel setDirectoryURL:[NSURL fileURLWithPath:ToNSString(directory)]];
    if (!nameFieldLabel.empty()) [panel setNameFieldLabel:ToNSString(nameFieldLabel)];
    if (types != nil) {
      [panel setAllowedFileTypes:types];
      [panel setAllowsOtherFileTypes:NO];
      [panel setExtensionHidden:NO];
    }
    if (!defaultName.empty()) [panel setNameFieldStringValue:ToNSString(defaultName)];

    NSRunningApplication* front = [[NSWorkspace sharedWorkspace] menuBarOwningApplication];
    [NSApp activateIgnoringOtherApps:YES];
    if ([panel runModal] == NSModalResponseOK) result = ToUTF8([[panel URL] path]);
    [front activateWithOptions:kGiveFrontBack];
  });
}

}  // namespace qorl::tavhtmlengine::util::fs
