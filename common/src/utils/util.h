// The engine's small utilities: the host's extra Chromium switches (decoded at start-up, appended
// to every sub-process's command line), the remembered certificate-callback id, and the scripts
// the engine evaluates in a page to hand it a delivered text.
#pragma once

#include <string>

#include "foundation/data/IKTList.h"
#include "include/cef_command_line.h"
#include "include/cef_v8.h"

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

// Evaluates JS_CODE_CLEAN_TEMP_RESULT in the context; what it gives is ignored.
void CleanTempJavaScriptResult(scoped_refptr<CefV8Context> context);
