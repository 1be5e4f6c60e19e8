// The open and save panel natives of "tav", and the user-name and password dialog, which no
// native shows. Each panel blocks the renderer thread in its modal loop until the user closes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/src/TAVEngine_extensions.h"

#ifdef __OBJC__
@class NSArray;
#else
typedef struct objc_object NSArray;
#endif

namespace qorl::tavhtmlengine::util::fs {

// Which types of a file-types text may lift the filter: any of them (open panels) or only the
// first (the save panel).
enum class WildcardTypes { kAny, kFirst };

// The allowed file types of a panel for a file-types text such as "jpg png": the text split at
// every single blank (two blanks in a row give an empty type, which stays), or nil (every type)
// when the text is empty or a type that may lift the filter is only asterisks and dots: "*",
// "*.*", ".", ".*" and the like. Autoreleased.
NSArray* PanelFileTypes(const std::string& fileTypes, WildcardTypes wildcards);

// "ShowOpenDialog": allow several, choose directories, title, initial directory as URL text, file
// types. The result is the JSON array text of the chosen paths, "" when cancelled.
NativeStatus ExecuteShowOpenDialog(const CefV8ValueList& arguments,
                                   scoped_refptr<CefV8Value>& retval, CefString& exception);
// "ShowOpenDialogEx": as "ShowOpenDialog" with the initial directory as a path, an ignored text
// and the default button's title; the own application comes to the front for the panel and the
// one that was in front gets it back afterwards.
NativeStatus ExecuteShowOpenDialogEx(const CefV8ValueList& arguments,
                                     scoped_refptr<CefV8Value>& retval, CefString& exception);
// "ShowSaveDialogEx": title, initial directory path, file types, default file name, an ignored
// text, the default button's title, the name field's label. The result is the chosen path, ""
// when cancelled; the front application as for "ShowOpenDialogEx".
NativeStatus ExecuteShowSaveDialogEx(const CefV8ValueList& arguments,
                                     scoped_refptr<CefV8Value>& retval, CefString& exception);

// Asks for a user name and a password for host:port in a modal alert, again as long as the user
// name is left empty. Answers both, or nothing when the user cancels. The password is answered
// only: it is never logged and nothing of it stays behind in the dialog.
std::vector<std::wstring> ExecuteGetAuthCredentials(const CefString& host, int32_t port);

}  // namespace qorl::tavhtmlengine::util::fs
