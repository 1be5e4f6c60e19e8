#include "mac/src/utils/fs_util_dialogs.h"

#import <Foundation/Foundation.h>

#include "cocoa/ObjCExceptionGuard.h"
#include "foundation/util/KTLog.h"
#include "mac/src/utils/appkit_dialogs.h"
#include "mac/src/utils/fs_util.h"

using ktfoundation::util::KTLog;

namespace qorl::tavhtmlengine::util::fs {

namespace {

// A type made only of asterisks and dots, which stands for every type.
NSString* const kWildcardType = @"^\\*+\\.*\\**$|^\\.+\\**$";

NSString* ToNSString(const std::string& text) {
  // By length: the platform string would end at a U+0000 otherwise.
  return [[[NSString alloc] initWithBytes:text.data()
                                   length:text.size()
                                 encoding:NSUTF8StringEncoding] autorelease];
}

// nil for the empty text: the panel keeps its own.
NSString* ToNSStringOrNil(const std::string& text) { return text.empty() ? nil : ToNSString(text); }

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

// Runs the panel work with a Cocoa pool around it, given AppKit's half of it. Panels need the
// shared application (with its connection to the window server); when the module cannot be
// loaded, that cannot be had, or the panel work raises, nothing is chosen and the status says
// the native failed, instead of an exception tearing through the script engine. A panel that
// takes the front gives it back to the application that had it, also when it raised.
template <typename Work>
NativeStatus RunPanel(const char* native, bool takesFront, scoped_refptr<CefV8Value>& retval,
                      Work&& work) {
  std::string result;
  std::string failure;
  const AppKitDialogs* dialogs = LoadAppKitDialogs(failure);
  if (dialogs == nullptr) {
    KTLog::Warn("%s: no panel could be shown: %s", native, failure.c_str());
    retval = CefV8Value::CreateString(result);
    return StatusFailed;
  }
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSRunningApplication* front = nil;
  NSException* raised = tav::cocoa::CatchNSException([&] {
    if (takesFront) front = dialogs->takeFront();
    work(*dialogs, result);
  });
  if (takesFront) {
    NSException* notGivenBack =
        tav::cocoa::CatchNSException([&] { dialogs->giveFrontBack(front); });
    if (raised == nil) raised = notGivenBack;
  }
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
  return RunPanel(
      native, request.ex, retval, [&](const AppKitDialogs& dialogs, std::string& result) {
        OpenPanelOptions options{};
        options.allowMultiple = request.allowMultiple;
        options.chooseDirectories = request.chooseDirectories;
        options.title = ToNSString(request.title);
        if (!request.directory.empty()) {
          NSString* directory = ToNSString(request.directory);
          options.directory =
              request.ex ? [NSURL fileURLWithPath:directory] : [NSURL URLWithString:directory];
        }
        options.prompt = request.ex ? ToNSStringOrNil(request.prompt) : nil;
        options.types = PanelFileTypes(request.fileTypes, WildcardTypes::kAny);
        options.ex = request.ex;
        NSArray* chosen = dialogs.runOpenPanel(options);
        if (chosen != nil) NSArrayToJSONString(chosen, result, request.ex);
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
  return RunPanel("ShowSaveDialogEx", true, retval,
                  [&](const AppKitDialogs& dialogs, std::string& result) {
                    SavePanelOptions options{};
                    options.title = ToNSStringOrNil(title);
                    if (!directory.empty()) {
                      options.directory = [NSURL fileURLWithPath:ToNSString(directory)];
                    }
                    options.prompt = ToNSStringOrNil(prompt);
                    options.nameFieldLabel = ToNSStringOrNil(nameFieldLabel);
                    options.defaultName = ToNSStringOrNil(defaultName);
                    options.types = PanelFileTypes(fileTypes, WildcardTypes::kFirst);
                    NSString* chosen = dialogs.runSavePanel(options);
                    if (chosen != nil) result = ToUTF8(chosen);
                  });
}

}  // namespace qorl::tavhtmlengine::util::fs
