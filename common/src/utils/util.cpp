#include "common/src/utils/util.h"

#include <sys/stat.h>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <cstring>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/encoding_util.h"
#include "common/src/utils/xml_nesting.h"
#include "foundation/base/IKTException.h"
#include "foundation/base/KTBadCast.h"
#include "foundation/data/IKTData.h"
#include "foundation/data/IKTIterator.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/io/IKTFile.h"
#include "foundation/posix/Posix.h"
#include "foundation/util/KTJson.h"
#include "foundation/util/KTLog.h"
#include "foundation/util/UTF8.h"
#include "include/cef_cookie.h"

using ktfoundation::IKTType;
using ktfoundation::base::IKTException;
using ktfoundation::base::KTBadCast;
using ktfoundation::data::IKTData;
using ktfoundation::data::IKTIterator;
using ktfoundation::data::IKTList;
using ktfoundation::data::IKTString;
using ktfoundation::io::IKTFile;
using ktfoundation::posix::Posix;
using ktfoundation::util::KTJson;
using ktfoundation::util::KTLog;
using ktfoundation::util::UTF8;
using qorl::tavhtmlengine::ScopedAutoReleasePool;
using qorl::tavhtmlengine::util::encoding::DecodeBase64;

std::string g_invalidCertificateCallbackId;

const std::string JS_CODE_PARAMETER_FLAG = "PARAMETER_FLAG";
// One line, tabs and blanks as they stand: pages and the browser side see exactly this text.
const std::string JS_CODE_PARSE_JSON_STRING =
    "function parseJSONStr(str) \t\t\t\t\t\t\t\t\t\t\t  { \tvar eventObject = JSON.parse(str); "
    "\tvar dataStr = eventObject.data; \ttry \t{ \t\tif (-1 == dataStr.indexOf('<data><payload>')) "
    "\t\t{ \t\t\tdataStr = tav.encoding.convertion.b64_to_utf8(dataStr); \t\t\teventObject.data = "
    "JSON.parse(dataStr); \t\t} \t} \tcatch (e) \t{ \t\teventObject.data = dataStr; \t} \treturn "
    "eventObject; } var _tav_result=parseJSONStr(PARAMETER_FLAG); parseJSONStr=null; _tav_result;";
const std::string JS_CODE_CLEAN_TEMP_RESULT = "_tav_result = null;";

// The focus scripts: one line each, with their tabs and runs of blanks exactly as they stand.
const std::string JS_CODE_BLOCK_CHECK_IS_EDITABLE =
    "function isEditableElement(element) { \tif (element.hasAttribute('readonly') && "
    "element.getAttribute('readonly')) \t{ \t\treturn false; \t}     return true; }";
const std::string JS_CODE_BLOCK_CHECK_IS_TEXT =
    "function isTextEditElement(element) {     if (element.isContentEditable)     {         return "
    "true;     }     if (element.tagName == 'TEXTAREA')     {         return true;     } \tif "
    "(element.tagName == 'INPUT' && (!element.hasAttribute('type'))) \t{ \t   return true; \t}     "
    "if (element.tagName == 'INPUT' && ((element.getAttribute('type') == 'text')     "
    "||                                        "
    "(element.getAttribute('type') == 'number')   ||                                        "
    "(element.getAttribute('type') == 'time')     ||                                        "
    "(element.getAttribute('type') == 'datetime') ||                                        "
    "(element.getAttribute('type') == 'date')     ||                                        "
    "(element.getAttribute('type') == 'datetime-local') ||                                        "
    "(element.getAttribute('type') == 'email')    ||                                        "
    "(element.getAttribute('type') == 'month')    ||                                        "
    "(element.getAttribute('type') == 'password') ||                                        "
    "(element.getAttribute('type') == 'search')   ||                                        "
    "(element.getAttribute('type') == 'week')     ||                                        "
    "(element.getAttribute('type') == 'tel')      ||                                        "
    "(element.getAttribute('type') == 'url')))     {         return true;     }     return false; "
    "}";
const std::string JS_CODE_CHECK_IS_TEXT =
    JS_CODE_BLOCK_CHECK_IS_TEXT +
    "var _tav_result = isTextEditElement(document.activeElement); isTextEditElement = null; "
    "_tav_result;";
const std::string JS_CODE_CHECK_IS_TEXT_EDITABLE =
    "function isTextEditableElement() { \tvar element = document.activeElement;" +
    JS_CODE_BLOCK_CHECK_IS_EDITABLE + JS_CODE_BLOCK_CHECK_IS_TEXT +
    "return isEditableElement(element) && isTextEditElement(element); } var _tav_result = "
    "isTextEditableElement(); isTextEditableElement = null; _tav_result;";
const std::string JS_CODE_CUSTOMIZE_TAB_KEY =
    "     function focusNext() \t{         var isShiftTab = PARAMETER_FLAG; \t\tvar "
    "tabbableControls = []; \t\tvar j = 0;" +
    JS_CODE_BLOCK_CHECK_IS_EDITABLE + JS_CODE_BLOCK_CHECK_IS_TEXT +
    "function initEditableControlsArray(document) \t\t{ \t\t\tvar inputList = "
    "document.querySelectorAll('input, textarea, iframe, [contenteditable=true]'); \t\t\tfor (var "
    "i = 0; i < inputList.length; ++i) \t\t\t{ \t\t\t\tif (isEditableElement(inputList[i]) && "
    "isTextEditElement(inputList[i])) \t\t\t\t{ \t\t\t\t\ttabbableControls[j++] = "
    "inputList[i]; \t\t\t\t} \t\t\t\telse if (inputList[i].tagName == 'IFRAME') \t\t\t\t"
    "{ \t\t\t\t\tvar innerDoc = (inputList[i].contentDocument) ? inputList[i].contentDocument : "
    "inputList[i].contentWindow.document; \t\t\t\t\tinitEditableControlsArray(innerDoc); \t\t\t\t"
    "} \t\t\t} \t\t} \t\tinitEditableControlsArray(window.top.document); \t\ttry \t\t{\t\t\tfor "
    "(var i = 0; i < tabbableControls.length; ++i) \t\t\t{ \t\t\t\tif "
    "(tabbableControls[i].isSameNode(document.activeElement)) \t\t\t\t{ \t\t\t\t\tvar "
    "previousFocusElement = document.activeElement;                     if (isShiftTab) \t\t\t\t\t"
    "{                         for (var k = (i + tabbableControls.length - 1) % "
    "tabbableControls.length; k != i; k = (k + tabbableControls.length - 1) % "
    "tabbableControls.length) \t\t\t\t\t\t{                             "
    "tabbableControls[k].focus();                             if "
    "(!previousFocusElement.isSameNode(document.activeElement)) \t\t\t\t\t\t\t"
    "{                                 break;                             "
    "}                         }                     }                    else \t\t\t\t\t"
    "{                         for (var k = (i + 1) % tabbableControls.length; k != i; k = (k + 1) "
    "% tabbableControls.length) \t\t\t\t\t\t{ \t\t\t\t\t\t\t"
    "tabbableControls[k].focus(); \t\t\t\t\t\t\tif "
    "(!previousFocusElement.isSameNode(document.activeElement)) \t\t\t\t\t\t\t{ \t\t\t\t\t\t\t\t"
    "break; \t\t\t\t\t\t\t}                         } \t\t\t\t\t} \t\t\t\t\tbreak; \t\t\t\t} \t\t\t"
    "} \t\t}\t\tcatch (e) {} \t} \tfocusNext();     focusNext=null;";

namespace {

// The switch text, trimmed; an element that is not a string raises KTBadCast.
std::string SwitchText(IKTType* element) {
  IKTString* text = dynamic_cast<IKTString*>(element);
  if (text == nullptr) KTBadCast::Throw(typeid(IKTString), element);
  return text->MutableString()->TrimWhitespace()->Trim(KTSTR("--"))->UTF8String();
}

}  // namespace

IKTList* ParseCEFCommandLine(const std::string& text) {
  if (text.empty()) return nullptr;
  try {
    // A command-line word ends at its first NUL, and so does the text that is decoded.
    const std::string json = DecodeBase64(std::string(text.c_str()));
    // Text that is not UTF-8 gives no list; the decoder would mend it instead.
    const size_t length = std::strlen(json.c_str());
    if (!UTF8::IsWellFormed(reinterpret_cast<const unsigned char*>(json.c_str()), length)) {
      return nullptr;
    }
    IKTString* string = IKTString::UTF8String(json.c_str(), length);
    if (string->IsEmpty()) return nullptr;
    IKTType* value = KTJson::Parse(string);
    if (value == nullptr) return nullptr;
    IKTList* list = dynamic_cast<IKTList*>(value);
    if (list == nullptr) KTBadCast::Throw(typeid(IKTList), value);
    return list;
  } catch (...) {
    return nullptr;
  }
}

void SetCefCommandLine(scoped_refptr<CefCommandLine> commandLine, IKTList* switches) {
  // The engine never lets these through, whatever the host sends.
  static const std::set<std::string> filterOutParameters = {"remote-debugging-port",
                                                            "ignore-certificate-errors"};
  try {
    ScopedAutoReleasePool pool;
    if (switches == nullptr || commandLine == nullptr) return;
    for (IKTIterator* it = switches->Iterator(); it->HasNext();) {
      IKTType* element = it->Next();
      try {
        if (element == nullptr) continue;
        const std::string text = SwitchText(element);
        if (text.empty()) continue;
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
          if (filterOutParameters.count(text) == 0) commandLine->AppendSwitch(text);
          continue;
        }
        const std::string name = text.substr(0, equals);
        if (filterOutParameters.count(name) == 0) {
          commandLine->AppendSwitchWithValue(name, text.substr(equals + 1));
        }
      } catch (...) {
        // A bad element is skipped; the walk goes on.
      }
    }
  } catch (...) {
    // Nothing escapes to CEF.
  }
}

namespace {

// For each byte, 0 when it stands for itself in the literal, else the letter after the backslash
// of its escape ('x' for the two hexadecimal digits).
struct LiteralEscapes {
  constexpr LiteralEscapes() : letter() {
    for (int byte = 0; byte < 256; ++byte) letter[byte] = byte >= 0x20 && byte <= 0x7E ? 0 : 'x';
    letter[static_cast<unsigned char>('\\')] = '\\';
    letter[static_cast<unsigned char>('"')] = '"';
    letter[static_cast<unsigned char>('\'')] = '\'';
    letter[static_cast<unsigned char>('\t')] = 't';
    letter[static_cast<unsigned char>('\n')] = 'n';
    letter[static_cast<unsigned char>('\r')] = 'r';
  }
  char letter[256];
};
constexpr LiteralEscapes kLiteralEscapes;

// Writes the literal from |at| on, in units of |Char|, and answers where it ends; room for four
// units a byte and the quotes must be there.
template <class Char>
Char* EscapeInto(const std::string& bytes, Char* at) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  *at++ = '\'';
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const char letter = kLiteralEscapes.letter[byte];
    if (letter == 0) {
      *at++ = static_cast<Char>(byte);
      continue;
    }
    *at++ = '\\';
    *at++ = static_cast<Char>(letter);
    if (letter == 'x') {
      *at++ = static_cast<Char>(kHexDigits[byte >> 4]);
      *at++ = static_cast<Char>(kHexDigits[byte & 0x0F]);
    }
  }
  *at++ = '\'';
  return at;
}

}  // namespace

void WriteEscapedString(const std::string& bytes, std::string& out) {
  // Room for the longest form, then cut to size.
  std::string literal(4 * bytes.size() + 2, '\0');
  literal.resize(static_cast<size_t>(EscapeInto(bytes, &literal[0]) - literal.data()));
  out = std::move(literal);
}

void AppendEscapedString(const std::string& bytes, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + 4 * bytes.size() + 2);
  out.resize(static_cast<size_t>(EscapeInto(bytes, &out[start]) - out.data()));
}

void CleanTempJavaScriptResult(scoped_refptr<CefV8Context> context) {
  // Converted once; it runs after every engine script.
  static const CefString script(JS_CODE_CLEAN_TEMP_RESULT);
  static const CefString noUrl;
  scoped_refptr<CefV8Value> ignored;
  scoped_refptr<CefV8Exception> exception;
  context->Eval(script, noUrl, 0, ignored, exception);
}

bool IsImportantNode(unsigned int focusState) {
  return (focusState & (focus_state::kSelect | focus_state::kTextEdit)) != 0;
}

bool IsImportantNodeAndEditable(unsigned int focusState) {
  return IsImportantNode(focusState) &&
         (focusState & (focus_state::kReadOnly | focus_state::kDisabled)) == 0;
}

bool IsTextNodeAndEditable(unsigned int focusState) {
  return (focusState & focus_state::kTextEdit) != 0 &&
         (focusState & (focus_state::kReadOnly | focus_state::kDisabled)) == 0;
}

namespace {

// Runs the script in the focused frame and lets go of what it left in the page; true only when
// it gave the boolean true.
bool FocusedFrameAnswersTrue(scoped_refptr<CefBrowser> browser, const std::string& script) {
  scoped_refptr<CefFrame> frame = browser != nullptr ? browser->GetFocusedFrame() : nullptr;
  scoped_refptr<CefV8Context> context = frame != nullptr ? frame->GetV8Context() : nullptr;
  if (context == nullptr) return false;
  scoped_refptr<CefV8Value> result;
  scoped_refptr<CefV8Exception> exception;
  const bool evaluated = context->Eval(script, "", 0, result, exception);
  CleanTempJavaScriptResult(context);
  return evaluated && result != nullptr && result->IsBool() && result->GetBoolValue();
}

}  // namespace

bool IsTextEditNodeFocused(scoped_refptr<CefBrowser> browser, bool& editable) {
  editable = false;
  if (!FocusedFrameAnswersTrue(browser, JS_CODE_CHECK_IS_TEXT)) return false;
  editable = FocusedFrameAnswersTrue(browser, JS_CODE_CHECK_IS_TEXT_EDITABLE);
  return true;
}

std::map<std::string, std::map<std::string, int>> ports;

namespace {

const std::string EXTENSION_DEBUG_FILE_NAME = ".debug";
const std::string FOLDER_DIVIDER = "/";

// Ports below this one need privileges; 65535 is never handed out.
constexpr int kLowestDebugPort = 1024;
constexpr int kHighestDebugPort = 65534;

// Refuses what must not reach the reader whole: a file that is not a regular one (a pipe would
// block the open for ever) or one larger than the reader takes anyway.
void CheckDebugPortFile(IKTString* path) {
  const struct stat file = Posix::Stat(path->UTF8String());
  if (!S_ISREG(file.st_mode)) IKTException::Throw("'%@' is not a regular file", path);
  if (file.st_size > static_cast<off_t>(kDebugPortFileMaxBytes)) {
    IKTException::Throw("'%@' is too large (size=%lld)", path,
                        static_cast<long long>(file.st_size));
  }
}

// The stream's text from its read position; longer than `limit` raises.
std::string BoundedText(std::basic_stringstream<char>& data, size_t limit) {
  if (!data.good()) throw std::runtime_error("read error");
  std::string text;
  char chunk[4096];
  std::streambuf* buffer = data.rdbuf();
  for (std::streamsize got; (got = buffer->sgetn(chunk, sizeof chunk)) > 0;) {
    if (static_cast<size_t>(got) > limit - text.size()) {
      throw std::length_error("debug port file larger than " + std::to_string(limit) + " bytes");
    }
    text.append(chunk, static_cast<size_t>(got));
  }
  return text;
}

}  // namespace

int GetRemoteDebugPort(const std::string& folder, const std::string& extensionId,
                       const std::string& hostName) {
  ScopedAutoReleasePool pool;
  const std::string path = folder + FOLDER_DIVIDER + EXTENSION_DEBUG_FILE_NAME;
  try {
    IKTString* file = IKTString::UTF8String(path.data(), path.size());
    if (!IKTFile::Exists(file)) {
      ScopedAutoReleasePool logPool;
      KTLog::Warn("No debug port file found.");
      return 0;
    }
    CheckDebugPortFile(file);
    IKTData* data = IKTFile::Read(file, false);
    if (data != nullptr) {
      std::stringstream xml(
          std::string(reinterpret_cast<const char*>(data->BytePtr()), data->Length()));
      ParseXMLData(xml);
    }
  } catch (...) {
    // Entries of earlier reads still answer.
    ScopedAutoReleasePool logPool;
    KTLog::Error("Error occurs while getting debug port.");
  }
  int port = 0;
  const auto extension = ports.find(extensionId);
  if (extension != ports.end()) {
    const auto host = extension->second.find(hostName);
    if (host != extension->second.end()) port = host->second;
  }
  return port < kLowestDebugPort || port > kHighestDebugPort ? 0 : port;
}

void ParseXMLData(std::basic_stringstream<char>& data) {
  try {
    const std::string text = BoundedText(data, kDebugPortFileMaxBytes);
    if (!XMLNestsWithin(text, kDebugPortFileMaxDepth)) {
      throw std::length_error("debug port file nested deeper than " +
                              std::to_string(kDebugPortFileMaxDepth) + " elements");
    }
    std::istringstream xml(text);
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(xml, tree);
    for (const auto& extension : tree.get_child("ExtensionList")) {
      const std::string id = extension.second.get<std::string>("<xmlattr>.Id", std::string());
      for (const auto& host : extension.second.get_child("HostList")) {
        const std::string name = host.second.get<std::string>("<xmlattr>.Name", std::string());
        const int port = host.second.get_optional<int>("<xmlattr>.Port").value_or(0);
        if (!name.empty()) ports[id][name] = port;
      }
    }
  } catch (const std::exception& e) {
    ScopedAutoReleasePool pool;
    KTLog::Error("Error occurs while getting debug port. %s", e.what());
  } catch (...) {
    ScopedAutoReleasePool pool;
    KTLog::Error("Error occurs while getting debug port.");
  }
}

void ConfigCookieSchemes() {
  CefRefPtr<CefCookieManager> manager = CefCookieManager::GetGlobalManager(nullptr);
  if (manager == nullptr) return;
  const std::vector<CefString> schemes = {"http", "https", "file", "ws", "wss"};
  manager->SetSupportedSchemes(schemes, nullptr);
}

bool HasParameter(IKTList* list, IKTString* text) {
  if (list == nullptr || text == nullptr) return false;
  ScopedAutoReleasePool pool;
  for (IKTIterator* it = list->Iterator(); it->HasNext();) {
    IKTType* item = it->Next();
    IKTString* parameter = dynamic_cast<IKTString*>(item);
    if (parameter == nullptr) KTBadCast::Throw(typeid(IKTString), item);
    if (parameter->Equals(text)) return true;
  }
  return false;
}

std::string GetErrorStringFromCefErrorCode(cef_errorcode_t code) {
#define TAV_ERROR_NAME(name) \
  case name:                 \
    return #name;
  switch (code) {
    TAV_ERROR_NAME(ERR_NONE)
    TAV_ERROR_NAME(ERR_FAILED)
    TAV_ERROR_NAME(ERR_ABORTED)
    TAV_ERROR_NAME(ERR_INVALID_ARGUMENT)
    TAV_ERROR_NAME(ERR_INVALID_HANDLE)
    TAV_ERROR_NAME(ERR_FILE_NOT_FOUND)
    TAV_ERROR_NAME(ERR_TIMED_OUT)
    TAV_ERROR_NAME(ERR_FILE_TOO_BIG)
    TAV_ERROR_NAME(ERR_UNEXPECTED)
    TAV_ERROR_NAME(ERR_ACCESS_DENIED)
    TAV_ERROR_NAME(ERR_NOT_IMPLEMENTED)
    TAV_ERROR_NAME(ERR_CONNECTION_CLOSED)
    TAV_ERROR_NAME(ERR_CONNECTION_RESET)
    TAV_ERROR_NAME(ERR_CONNECTION_REFUSED)
    TAV_ERROR_NAME(ERR_CONNECTION_ABORTED)
    TAV_ERROR_NAME(ERR_CONNECTION_FAILED)
    TAV_ERROR_NAME(ERR_NAME_NOT_RESOLVED)
    TAV_ERROR_NAME(ERR_INTERNET_DISCONNECTED)
    TAV_ERROR_NAME(ERR_SSL_PROTOCOL_ERROR)
    TAV_ERROR_NAME(ERR_ADDRESS_INVALID)
    TAV_ERROR_NAME(ERR_ADDRESS_UNREACHABLE)
    TAV_ERROR_NAME(ERR_SSL_CLIENT_AUTH_CERT_NEEDED)
    TAV_ERROR_NAME(ERR_TUNNEL_CONNECTION_FAILED)
    TAV_ERROR_NAME(ERR_NO_SSL_VERSIONS_ENABLED)
    TAV_ERROR_NAME(ERR_SSL_VERSION_OR_CIPHER_MISMATCH)
    TAV_ERROR_NAME(ERR_SSL_RENEGOTIATION_REQUESTED)
    TAV_ERROR_NAME(ERR_CERT_COMMON_NAME_INVALID)
    TAV_ERROR_NAME(ERR_CERT_DATE_INVALID)
    TAV_ERROR_NAME(ERR_CERT_AUTHORITY_INVALID)
    TAV_ERROR_NAME(ERR_CERT_CONTAINS_ERRORS)
    TAV_ERROR_NAME(ERR_CERT_NO_REVOCATION_MECHANISM)
    TAV_ERROR_NAME(ERR_CERT_UNABLE_TO_CHECK_REVOCATION)
    TAV_ERROR_NAME(ERR_CERT_REVOKED)
    TAV_ERROR_NAME(ERR_CERT_INVALID)
    TAV_ERROR_NAME(ERR_CERT_END)
    TAV_ERROR_NAME(ERR_INVALID_URL)
    TAV_ERROR_NAME(ERR_DISALLOWED_URL_SCHEME)
    TAV_ERROR_NAME(ERR_UNKNOWN_URL_SCHEME)
    TAV_ERROR_NAME(ERR_TOO_MANY_REDIRECTS)
    TAV_ERROR_NAME(ERR_UNSAFE_REDIRECT)
    TAV_ERROR_NAME(ERR_UNSAFE_PORT)
    TAV_ERROR_NAME(ERR_INVALID_RESPONSE)
    TAV_ERROR_NAME(ERR_INVALID_CHUNKED_ENCODING)
    TAV_ERROR_NAME(ERR_METHOD_NOT_SUPPORTED)
    TAV_ERROR_NAME(ERR_UNEXPECTED_PROXY_AUTH)
    TAV_ERROR_NAME(ERR_EMPTY_RESPONSE)
    TAV_ERROR_NAME(ERR_RESPONSE_HEADERS_TOO_BIG)
    TAV_ERROR_NAME(ERR_CACHE_MISS)
    TAV_ERROR_NAME(ERR_INSECURE_RESPONSE)
    default:  // CEF's list is longer than the names kept here
      break;
  }
#undef TAV_ERROR_NAME
  return "UNKNOWN";
}

namespace {

// The locales the engine has resources for.
const char* const kAcceptableEngineLanguageList[] = {
    "am", "ar", "bg",  "bn", "ca", "cs", "da", "de", "el",    "en_GB", "en",   "es_419", "es", "et",
    "fa", "fi", "fil", "fr", "gu", "he", "hi", "hr", "hu",    "id",    "it",   "ja",     "kn", "ko",
    "lt", "lv", "ml",  "mr", "ms", "nb", "nl", "pl", "pt_BR", "pt_PT", "ro",   "ru",     "sk", "sl",
    "sr", "sv", "sw",  "ta", "te", "th", "tr", "uk", "vi",    "zh_CN", "zh_TW"};

}  // namespace

std::string GetAcceptableLanguageForLocale(const std::string& locale) {
  static const std::set<std::string> acceptable(std::begin(kAcceptableEngineLanguageList),
                                                std::end(kAcceptableEngineLanguageList));
  if (acceptable.count(locale) != 0) return locale;
  size_t cut = locale.find('-');
  if (cut == std::string::npos) cut = locale.find('_');
  if (cut != std::string::npos && cut > 0) {
    const std::string prefix = locale.substr(0, cut);
    if (acceptable.count(prefix) != 0) return prefix;
  }
  return "en_US";
}
