// The AppKit half of the panel natives and of the user-name and password dialog. It is a module
// of its own (tavdialogs), loaded the first time a panel or the dialog is shown: GNUstep's AppKit
// brings some thirty libraries (image, font and X libraries among them) whose loading would
// otherwise lengthen the start-up of every render process, most of which never show a panel.
// Every function here may raise an NSException; the caller catches it.
#pragma once

#include <string>
#include <vector>

@class NSArray;
@class NSRunningApplication;
@class NSString;
@class NSURL;

namespace qorl::tavhtmlengine::util::fs {

struct OpenPanelOptions {
  bool allowMultiple;
  bool chooseDirectories;
  NSString* title;
  NSURL* directory;  // nil: the panel's own
  NSString* prompt;  // nil: the panel's own
  NSArray* types;    // nil: every type
  // The answer holds file URLs instead of file names (the "Ex" form).
  bool ex;
};

struct SavePanelOptions {
  NSString* title;           // nil: the panel's own
  NSURL* directory;          // nil: the panel's own
  NSString* prompt;          // nil: the panel's own
  NSString* nameFieldLabel;  // nil: the panel's own
  NSString* defaultName;     // nil: none
  NSArray* types;            // nil: every type
};

struct AppKitDialogs {
  // Brings this application to the front for a panel and answers the one that had it,
  // autoreleased (nil when none is known), for giveFrontBack, which the caller calls after the
  // panel whether or not the panel raised.
  NSRunningApplication* (*takeFront)();
  void (*giveFrontBack)(NSRunningApplication* front);
  // The chosen file URLs (the "Ex" form) or file names, autoreleased; nil when cancelled.
  NSArray* (*runOpenPanel)(const OpenPanelOptions& options);
  // The chosen path, autoreleased; nil when cancelled.
  NSString* (*runSavePanel)(const SavePanelOptions& options);
  // Asks until a user name is typed or the user cancels; on OK the answer gets the user name and
  // the password, and nothing of the password stays behind in the dialog.
  void (*askCredentials)(NSString* informative, std::vector<std::wstring>& answer);
};

// The module's functions, loaded on the first call; null, with the reason in error, when the
// module cannot be loaded. A process that links the module finds them in itself.
const AppKitDialogs* LoadAppKitDialogs(std::string& error);

}  // namespace qorl::tavhtmlengine::util::fs

// The module's one entry point.
extern "C" const qorl::tavhtmlengine::util::fs::AppKitDialogs* TAVAppKitDialogs();
