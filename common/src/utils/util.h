// The engine's small utilities: the host's extra Chromium switches (decoded at start-up, appended
// to every sub-process's command line), the remembered certificate-callback id, the scripts the
// engine evaluates in a page to hand it a delivered text, and the focus-state word with the
// scripts that tell text-editing elements apart. Also the browser process's helpers that the
// sub-process never calls: the per-extension debug-port file, the cookie schemes, the names of
// network errors and the nearest acceptable locale.
#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "foundation/data/IKTList.h"
#include "foundation/data/IKTString.h"
#include "include/cef_browser.h"
#include "include/cef_command_line.h"
#include "include/cef_v8.h"
#include "include/internal/cef_types.h"

// The switch list of "params_commandline" (Base64 text of a JSON array), owned by the current
// autorelease pool; null when the text is empty, does not decode to UTF-8 JSON or the JSON is not
// an array. The types of the elements are left to SetCefCommandLine. Never throws.
ktfoundation::data::IKTList* ParseCEFCommandLine(const std::string& text);

// Appends each switch text of the list: trimmed of white space, then of leading and trailing
// "--", split at its first "=" into name and value. "remote-debugging-port" and
// "ignore-certificate-errors" are never appended; elements that are not strings are skipped.
// Never throws.
void SetCefCommandLine(scoped_refptr<CefCommandLine> commandLine,
                       ktfoundation::data::IKTList* switches);

// The id of the callback record that receives certificate errors; the empty text while there is
// none. Renderer thread only.
extern std::string g_invalidCertificateCallbackId;

// The placeholder in a script block that is replaced before the block is evaluated.
extern const std::string JS_CODE_PARAMETER_FLAG;
// Turns the JSON text put in place of the placeholder into an object; a "data" field that is not
// an XML payload ("<data><payload>") is decoded with the page library's
// tav.encoding.convertion.b64_to_utf8 and parsed as JSON, and keeps the received text when the
// decoding fails, the decoded text when that is no JSON. Leaves the object in _tav_result.
extern const std::string JS_CODE_PARSE_JSON_STRING;
// Lets go of what the last engine script left in the page.
extern const std::string JS_CODE_CLEAN_TEMP_RESULT;

// A single-quoted JavaScript string literal of the bytes, one character per byte: printable
// ASCII as itself (quotes and backslash escaped), tab, line feed and carriage return as \t, \n
// and \r, every other byte as \xHH. Non-ASCII text therefore does not survive as text: it
// travels Base64-encoded for the page library to decode.
void WriteEscapedString(const std::string& bytes, std::string& out);
// The same literal appended to UTF-16 text, one unit per character (it is ASCII): a script put
// together in UTF-16, as CEF takes it, needs no second pass over the literal.
void AppendEscapedString(const std::string& bytes, std::u16string& out);

// Evaluates JS_CODE_CLEAN_TEMP_RESULT in the context; what it gives is ignored.
void CleanTempJavaScriptResult(scoped_refptr<CefV8Context> context);

// The focus-state word of the focused node: what kind of element it is, as far as keyboard input
// goes. 0 is no node, or one of no kind below that is not disabled either.
namespace focus_state {
inline constexpr uint32_t kSelect = 0x10000;    // a SELECT element
inline constexpr uint32_t kTextEdit = 0x20000;  // a text-editing element
inline constexpr uint32_t kReadOnly = 0x2;      // with kTextEdit: it does not accept typing
inline constexpr uint32_t kDisabled = 0x1;      // any other element with a "disabled" attribute
}  // namespace focus_state

// A select or text-editing element.
bool IsImportantNode(unsigned int focusState);
// Important, and neither read-only nor disabled.
bool IsImportantNodeAndEditable(unsigned int focusState);
// A text-editing element that accepts typing.
bool IsTextNodeAndEditable(unsigned int focusState);

// Whether the active element of the browser's focused frame is a text-editing element, by the
// page's own view of it (JS_CODE_CHECK_IS_TEXT); |editable| tells whether it also accepts typing.
// A frame without a context, or a script that fails, counts as no text-editing element.
bool IsTextEditNodeFocused(scoped_refptr<CefBrowser> browser, bool& editable);

// isEditableElement(element): false when it has a "readonly" attribute with a value that is not
// empty (a bare "readonly" does not count).
extern const std::string JS_CODE_BLOCK_CHECK_IS_EDITABLE;
// isTextEditElement(element): a content-editable element, a TEXTAREA, or an INPUT without a
// "type" or of a text-like type.
extern const std::string JS_CODE_BLOCK_CHECK_IS_TEXT;
// Leave in _tav_result whether document.activeElement is a text-editing element, and whether it
// is one that also accepts typing.
extern const std::string JS_CODE_CHECK_IS_TEXT;
extern const std::string JS_CODE_CHECK_IS_TEXT_EDITABLE;
// Moves the focus from the active element to the next editable text control of the top document
// and its frames, or to the previous one with JS_CODE_PARAMETER_FLAG replaced by true. Nothing in
// the engine runs it.
extern const std::string JS_CODE_CUSTOMIZE_TAB_KEY;

// The remote-debugging ports read from debug-port files: extension id, then host name, to the
// port as the file gives it. Entries of every file read so far stay; a later file replaces the
// port of a pair it names again. Unguarded: one thread at a time.
extern std::map<std::string, std::map<std::string, int>> ports;

// The port that the debug-port file ".debug" in the folder gives the extension on the host, or
// 0: when there is no such file (a WARN line; earlier entries are not consulted), when neither
// this file nor an earlier one names the pair, or when the port is outside 1024 to 65534. A file
// that cannot be examined or read gives an ERROR line and the answer of earlier entries. Files
// larger than kDebugPortFileMaxBytes, or that are no regular files, are not read.
int GetRemoteDebugPort(const std::string& folder, const std::string& extensionId,
                       const std::string& hostName);

// Adds the entries of a debug-port file to `ports`:
//   <ExtensionList>
//     <Extension Id="..."><HostList><Host Name="..." Port="..."/>...</HostList></Extension>...
//   </ExtensionList>
// Every child node of ExtensionList and of HostList counts, whatever its name (attributes and
// comments too); a host without a name is skipped, a port that is missing or no integer is 0. The
// first extension node without a HostList (an attribute or comment of ExtensionList among them)
// ends the reading with one ERROR line; what was stored before it stays. Malformed XML, text
// longer than kDebugPortFileMaxBytes and elements nested deeper than kDebugPortFileMaxDepth store
// nothing and give one ERROR line. Never throws.
void ParseXMLData(std::basic_stringstream<char>& data);

// What a debug-port file may hold. The reader recurses once per open element with no limit of
// its own; legitimate files nest four deep and stay far below the size.
inline constexpr size_t kDebugPortFileMaxBytes = 1 << 20;
inline constexpr size_t kDebugPortFileMaxDepth = 64;

// Lets the global cookie manager keep cookies for "http", "https", "file", "ws" and "wss".
void ConfigCookieSchemes();

// Whether the list holds a string with the same characters as the text; false when either is
// null. An item before the match that is not a string raises KTBadCast.
bool HasParameter(ktfoundation::data::IKTList* list, ktfoundation::data::IKTString* text);

// The enumerator name of a network error code ("ERR_CONNECTION_REFUSED"), "UNKNOWN" for codes
// without one here.
std::string GetErrorStringFromCefErrorCode(cef_errorcode_t code);

// The locale itself when the engine has resources for it; else the part before its first "-"
// (or, without one, before its first "_") when that is such a locale; else "en_US".
std::string GetAcceptableLanguageForLocale(const std::string& locale);
