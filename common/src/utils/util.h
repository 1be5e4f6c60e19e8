// The engine's small utilities: the host's extra Chromium switches (decoded at start-up, appended
// to every sub-process's command line) and the remembered certificate-callback id.
#pragma once

#include <string>

#include "foundation/data/IKTList.h"
#include "include/cef_command_line.h"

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
