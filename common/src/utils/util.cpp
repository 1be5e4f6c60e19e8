#include "common/src/utils/util.h"

#include <set>
#include <string>
#include <typeinfo>
#include <utility>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/encoding_util.h"
#include "foundation/base/KTBadCast.h"
#include "foundation/data/IKTIterator.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/util/KTJson.h"

using ktfoundation::IKTType;
using ktfoundation::base::KTBadCast;
using ktfoundation::data::IKTIterator;
using ktfoundation::data::IKTList;
using ktfoundation::data::IKTString;
using ktfoundation::util::KTJson;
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
    IKTString* string = IKTString::UTF8String(json.c_str());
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
    qorl::tavhtmlengine::ScopedAutoReleasePool pool;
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

void WriteEscapedString(const std::string& bytes, std::string& out) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  std::string literal;
  literal.reserve(bytes.size() + 2);
  literal += '\'';
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    switch (byte) {
      case '\\':
        literal += "\\\\";
        break;
      case '"':
        literal += "\\\"";
        break;
      case '\'':
        literal += "\\'";
        break;
      case '\t':
        literal += "\\t";
        break;
      case '\n':
        literal += "\\n";
        break;
      case '\r':
        literal += "\\r";
        break;
      default:
        if (byte >= 0x20 && byte <= 0x7E) {
          literal += c;
        } else {
          literal += "\\x";
          literal += kHexDigits[byte >> 4];
          literal += kHexDigits[byte & 0x0F];
        }
    }
  }
  literal += '\'';
  out = std::move(literal);
}

void CleanTempJavaScriptResult(scoped_refptr<CefV8Context> context) {
  scoped_refptr<CefV8Value> ignored;
  scoped_refptr<CefV8Exception> exception;
  context->Eval(JS_CODE_CLEAN_TEMP_RESULT, "", 0, ignored, exception);
}
