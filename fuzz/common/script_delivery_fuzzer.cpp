// The script literal of delivered texts and the delivery parser, in real V8 contexts of an
// in-process renderer whose page has the page library loaded. The literal of any bytes must
// evaluate to one character per byte with that byte's code, also inside a larger script; the
// parser must turn any text into the object the delivery rules give (compared with the rules
// written out in the page), leave nothing behind in the page and run nothing of the text.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/callback_util.h"
#include "common/src/utils/util.h"
#include "fuzz/common/delivery_rules.h"
#include "include/cef_v8.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using qorl::tavhtmlengine::CallbackUtility;

[[noreturn]] void Fail(const std::string& what, const std::string& input) {
  std::string shown;
  for (unsigned char c : input) {
    char hex[8];
    snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F && c != '\\' ? "%c" : "\\x%02X", c);
    shown += hex;
  }
  fprintf(stderr, "script_delivery_fuzzer: %s\n  input: \"%s\"\n", what.c_str(), shown.c_str());
  abort();
}

// Next to the page library and the delivery rules: `injected` turns true if any delivered text
// ever runs as code, and codes() gives the character codes of a text.
const char kPageRules[] = R"JS(
var injected = false;
function codes(text) {
  var out = [];
  for (var i = 0; i < text.length; ++i) out.push(text.charCodeAt(i));
  return out.join(',');
}
)JS";

struct Page {
  Page() : renderer(nullptr) {
    frame = renderer.CreateFrame("main");
    Run(ReadFile(TAV_PAGE_LIBRARY_PATH));
    Run(tav::fuzzing::kDeliveryRules);
    Run(kPageRules);
    context = frame->GetV8Context();
  }

  static std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) Fail(std::string("cannot read ") + path, "");
    return text.str();
  }

  std::string Run(const std::string& code) {
    const tav::cef::ScriptResult result = renderer.Eval(frame, code);
    if (!result.ok) Fail("page script failed: " + result.exception, code);
    return result.text;
  }

  tav::cef::InProcessRenderer renderer;
  CefRefPtr<CefFrame> frame;
  CefRefPtr<CefV8Context> context;
};

// Made for the first input and gone at exit, before the leak check looks.
Page& ThePage() {
  static const std::unique_ptr<Page> page = std::make_unique<Page>();
  return *page;
}

std::string ExpectedCodes(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(static_cast<unsigned char>(bytes[i]));
  }
  return out;
}

void FuzzLiteral(Page& page, const std::string& bytes) {
  std::string literal;
  WriteEscapedString(bytes, literal);
  if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'') {
    Fail("the literal is not single-quoted", bytes);
  }
  for (char c : literal) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
      Fail("the literal holds a character that is not printable ASCII", bytes);
    }
  }
  // In a statement of its own and inside an expression: the same characters, nothing run.
  if (page.Run("codes(" + literal + ")") != ExpectedCodes(bytes)) {
    Fail("the literal does not evaluate to the bytes", bytes);
  }
  if (page.Run("var s = " + literal + "; [s.length, typeof s].join()") !=
      std::to_string(bytes.size()) + ",string") {
    Fail("the literal inside a statement", bytes);
  }
}

void FuzzDelivery(Page& page, const std::string& text) {
  CefRefPtr<CefV8Context> context = page.context;
  if (!context->Enter()) Fail("cannot enter the page's context", text);
  CefRefPtr<CefV8Value> out = CefV8Value::CreateObject(nullptr, nullptr);
  CefRefPtr<CefV8Value> empty = out;
  CallbackUtility::SetCefObjAttrFromJsonString(text, context, out);
  if (!out || !out->IsObject()) Fail("the delivered value is no object", text);
  CefRefPtr<CefV8Value> global = context->GetGlobal();
  global->SetValue("delivered", out, V8_PROPERTY_ATTRIBUTE_NONE);
  context->Exit();

  std::string literal;
  WriteEscapedString(text, literal);
  const std::string got = page.Run("JSON.stringify(delivered)");
  const std::string expected = page.Run("JSON.stringify(expectedDelivery(" + literal + "))");
  if (got != expected) Fail("delivered " + got + ", the rules give " + expected, text);
  if (page.Run("String(_tav_result)") != "null") Fail("the parse left its result behind", text);
  if (page.Run("String(injected)") != "false") Fail("the delivered text ran as code", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Page& page = ThePage();
  qorl::tavhtmlengine::ScopedAutoReleasePool pool;
  FuzzedDataProvider in(data, size);
  const bool literal = in.ConsumeBool();
  const std::string text = in.ConsumeRemainingBytesAsString();
  if (literal) {
    FuzzLiteral(page, text);
  } else {
    FuzzDelivery(page, text);
  }
  return 0;
}
