// The user-name and password dialog: a modal alert with the two fields.
#import <AppKit/AppKit.h>

#include <boost/locale/encoding_utf.hpp>

#include <string>
#include <vector>

#include "cocoa/AppKitAdditions.h"
#include "mac/src/utils/appkit_dialogs.h"

namespace qorl::tavhtmlengine::util::fs {

namespace {

NSTextField* Label(NSString* text, NSRect frame) {
  NSTextField* label = [[[NSTextField alloc] initWithFrame:frame] autorelease];
  [label setStringValue:text];
  [[label cell] setBordered:NO];
  [[label cell] setBezeled:NO];
  [label setEditable:NO];
  [label setSelectable:NO];
  [label setBackgroundColor:[NSColor clearColor]];
  [label setFont:[NSFont systemFontOfSize:11]];
  return label;
}

template <typename Field>
Field* InputField(NSRect frame) {
  Field* field = [[[Field alloc] initWithFrame:frame] autorelease];
  [field setFont:[NSFont systemFontOfSize:11]];
  return field;
}

// Overwrites a copy of a secret before its memory is given back; volatile, so that the stores
// are not left out as dead.
template <typename Char>
void Wipe(std::basic_string<Char>& text) {
  volatile Char* units = text.data();
  for (size_t i = 0; i < text.size(); ++i) units[i] = 0;
}

// A copy of a secret, wiped however its scope ends (an exception of the alert included). An
// aggregate, so that a text answered by a function is made in place: moving a short text would
// leave its units behind in the string it empties.
template <typename Char>
struct Secret {
  std::basic_string<Char> text;
  ~Secret() { Wipe(text); }
};

// The field's text as a wide string, invalid sequences (a lone surrogate) skipped. Its UTF-16
// units are copied into memory of our own, wiped before it is freed (no platform buffer of the
// text is made on the way), and the field is emptied, so that a password stays nowhere but in the
// answer.
std::wstring TakeText(NSTextField* field) {
  NSString* value = [field stringValue];
  Secret<char16_t> units{std::u16string([value length], u'\0')};
  static_assert(sizeof(unichar) == sizeof(char16_t));
  [value getCharacters:reinterpret_cast<unichar*>(units.text.data())
                 range:NSMakeRange(0, units.text.size())];
  [field setStringValue:@""];
  return boost::locale::conv::utf_to_utf<wchar_t>(units.text, boost::locale::conv::skip);
}

// One alert; answers whether the user chose "OK", with the two texts.
bool AskOnce(NSString* informative, std::wstring& user, std::wstring& password) {
  NSAlert* alert = [[[NSAlert alloc] init] autorelease];
  [[NSRunningApplication currentApplication] activateWithOptions:0];
  [alert setMessageText:@"Authentication"];
  [alert setInformativeText:informative];
  [[alert addButtonWithTitle:@"Cancel"] setKeyEquivalent:@"\033"];
  [[alert addButtonWithTitle:@"OK"] setKeyEquivalent:@"\r"];
  [alert setAlertStyle:NSCriticalAlertStyle];
  [[NSRunningApplication currentApplication]
      activateWithOptions:NSApplicationActivateIgnoringOtherApps];

  NSView* fields = [[[NSView alloc] initWithFrame:NSMakeRect(0, 0, 321, 52)] autorelease];
  [fields addSubview:Label(@"Username:", NSMakeRect(0, 32, 71, 17))];
  [fields addSubview:Label(@"Password:", NSMakeRect(2, 2, 69, 17))];
  NSTextField* userField = InputField<NSTextField>(NSMakeRect(77, 30, 206, 22));
  NSSecureTextField* passwordField = InputField<NSSecureTextField>(NSMakeRect(77, 0, 206, 22));
  [fields addSubview:userField];
  [fields addSubview:passwordField];
  [alert setAccessoryView:fields];

  const bool ok = [alert runModal] == NSAlertSecondButtonReturn;
  if (ok) user = TakeText(userField);
  // Emptied whatever the answer, so that a cancelled password does not stay in the field either.
  const Secret<wchar_t> typed{TakeText(passwordField)};
  if (ok) {
    Wipe(password);  // an earlier round's
    password.assign(typed.text);
  }
  return ok;
}

}  // namespace

void AskCredentials(NSString* informative, std::vector<std::wstring>& answer) {
  [NSApplication sharedApplication];
  std::wstring user;
  Secret<wchar_t> password;
  while (AskOnce(informative, user, password.text)) {
    if (user.empty()) continue;
    answer.reserve(2);  // copied in place, never moved about
    answer.push_back(user);
    answer.push_back(password.text);
    return;
  }
}

}  // namespace qorl::tavhtmlengine::util::fs
