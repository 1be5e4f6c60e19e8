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
