// The focus-state word's tests and the scripts that tell text-editing elements apart, run against
// the small DOM of a render process inside the test process.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/src/utils/util.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using tav::cef::InProcessRenderer;

TEST(FocusStateTest, WordTests) {
  const struct {
    unsigned int word;
    bool important;
    bool importantAndEditable;
    bool textAndEditable;
  } cases[] = {
      {0, false, false, false},
      {focus_state::kDisabled, false, false, false},
      {focus_state::kSelect, true, true, false},
      {focus_state::kTextEdit, true, true, true},
      {focus_state::kTextEdit | focus_state::kReadOnly, true, false, false},
      {focus_state::kTextEdit | focus_state::kDisabled, true, false, false},
      {focus_state::kSelect | focus_state::kReadOnly, true, false, false},
      {focus_state::kReadOnly, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsImportantNode(c.word), c.important) << c.word;
    EXPECT_EQ(IsImportantNodeAndEditable(c.word), c.importantAndEditable) << c.word;
    EXPECT_EQ(IsTextNodeAndEditable(c.word), c.textAndEditable) << c.word;
  }
}

TEST(FocusScriptsTest, TheBlocksAreSingleLinesOfTheirFixedLength) {
  EXPECT_EQ(JS_CODE_BLOCK_CHECK_IS_EDITABLE.size(), 153u);
  EXPECT_EQ(JS_CODE_BLOCK_CHECK_IS_TEXT.size(), 1452u);
  for (const std::string* script :
       {&JS_CODE_BLOCK_CHECK_IS_EDITABLE, &JS_CODE_BLOCK_CHECK_IS_TEXT, &JS_CODE_CHECK_IS_TEXT,
        &JS_CODE_CHECK_IS_TEXT_EDITABLE, &JS_CODE_CUSTOMIZE_TAB_KEY}) {
    EXPECT_EQ(script->find_first_of("\r\n"), std::string::npos) << *script;
  }
}

class FocusedElementTest : public ::testing::Test {
 protected:
  void SetUp() override { frame_ = renderer_.CreateFrame("main"); }

  std::string Eval(const std::string& code, CefRefPtr<CefFrame> frame = nullptr) {
    const tav::cef::ScriptResult result = renderer_.Eval(frame ? frame : frame_, code);
    EXPECT_TRUE(result.ok) << code << ": " << result.exception;
    return result.text;
  }

  // Adds an element with the attributes (a script object) and the id "e", which the element
  // that had it gives up, and focuses it.
  void FocusNew(const std::string& tag, const std::string& attributes,
                CefRefPtr<CefFrame> frame = nullptr) {
    const std::string make = "var e = document.createElement('" + tag + "'), a = " + attributes;
    Eval("var old = document.getElementById('e'); if (old) old.removeAttribute('id');" + make +
             "; for (var k in a) e.setAttribute(k, a[k]); e.setAttribute('id', 'e');"
             "var holder = document.createElement('div'); holder.appendChild(e);"
             "document.body.appendChild(holder);",
         frame);
    ASSERT_TRUE(renderer_.Focus(frame ? frame : frame_, "e"));
  }

  InProcessRenderer renderer_;
  CefRefPtr<CefFrame> frame_;
};

TEST_F(FocusedElementTest, TellsTextEditingElementsAndWhetherTheyTakeTyping) {
  const struct {
    const char* tag;
    const char* attributes;
    bool text;
    bool editable;
  } cases[] = {
      {"input", "{}", true, true},
      {"input", "{type: 'text'}", true, true},
      {"input", "{type: 'number'}", true, true},
      {"input", "{type: 'time'}", true, true},
      {"input", "{type: 'datetime'}", true, true},
      {"input", "{type: 'date'}", true, true},
      {"input", "{type: 'datetime-local'}", true, true},
      {"input", "{type: 'email'}", true, true},
      {"input", "{type: 'month'}", true, true},
      {"input", "{type: 'password'}", true, true},
      {"input", "{type: 'search'}", true, true},
      {"input", "{type: 'week'}", true, true},
      {"input", "{type: 'tel'}", true, true},
      {"input", "{type: 'url'}", true, true},
      // The type is compared as it stands.
      {"input", "{type: 'checkbox'}", false, false},
      {"input", "{type: 'TEXT'}", false, false},
      {"input", "{type: ''}", false, false},
      {"input", "{type: 'button'}", false, false},
      {"textarea", "{}", true, true},
      // Only a "readonly" with a value makes it read-only; "disabled" does not count here.
      {"textarea", "{readonly: 'readonly'}", true, false},
      {"input", "{type: 'text', readonly: 'x'}", true, false},
      {"input", "{readonly: ''}", true, true},
      {"div", "{contenteditable: 'true'}", true, true},
      {"span", "{contenteditable: ''}", true, true},
      {"div", "{contenteditable: 'true', readonly: 'yes'}", true, false},
      // Elements that take the focus only with a tabindex.
      {"div", "{contenteditable: 'false', tabindex: '0'}", false, false},
      {"div", "{tabindex: '0'}", false, false},
      {"select", "{}", false, false},
      {"button", "{}", false, false},
  };
  for (const auto& c : cases) {
    FocusNew(c.tag, c.attributes);
    bool editable = !c.editable;
    EXPECT_EQ(IsTextEditNodeFocused(renderer_.browser(), editable), c.text)
        << c.tag << " " << c.attributes;
    EXPECT_EQ(editable, c.editable) << c.tag << " " << c.attributes;
  }
  // A disabled control never takes the focus, so the scripts never see one.
  FocusNew("input", "{}");
  for (const char* tag : {"input", "textarea", "button"}) {
    Eval(std::string("var off = document.createElement('") + tag +
         "'); off.id = 'off'; off.setAttribute('disabled', ''); document.body.appendChild(off);");
    EXPECT_FALSE(renderer_.Focus(frame_, "off")) << tag;
    EXPECT_EQ(Eval("document.activeElement === e"), "true") << tag;
    Eval("off.removeAttribute('id')");
  }
  // Nothing is left behind in the page.
  EXPECT_EQ(Eval("String(_tav_result) + ' ' + isTextEditElement + ' ' + isTextEditableElement"),
            "null null null");
}

TEST_F(FocusedElementTest, AsksTheFocusedFrameAndItsActiveElement) {
  CefRefPtr<CefFrame> child = renderer_.CreateFrame("child", frame_);
  FocusNew("input", "{}", child);
  bool editable = false;
  EXPECT_TRUE(IsTextEditNodeFocused(renderer_.browser(), editable));
  EXPECT_TRUE(editable);

  // The page's view decides, not the node CEF reported: a changed attribute counts at once.
  Eval("document.getElementById('e').setAttribute('readonly', 'readonly')", child);
  EXPECT_TRUE(IsTextEditNodeFocused(renderer_.browser(), editable));
  EXPECT_FALSE(editable);
  Eval("document.getElementById('e').setAttribute('type', 'radio')", child);
  EXPECT_FALSE(IsTextEditNodeFocused(renderer_.browser(), editable));

  // No focused element: the body is active, which is no text-editing element.
  renderer_.ClearFocus();
  EXPECT_FALSE(IsTextEditNodeFocused(renderer_.browser(), editable));
  // A page that broke the DOM the scripts use makes the scripts fail: no text-editing element.
  FocusNew("input", "{}", child);
  Eval(
      "Object.defineProperty(document.getElementById('e'), 'tagName', {get: function () {"
      "  throw new Error('no'); }})",
      child);
  editable = true;
  EXPECT_FALSE(IsTextEditNodeFocused(renderer_.browser(), editable));
  EXPECT_FALSE(editable);

  // Without a frame to ask there is no text-editing element either.
  EXPECT_FALSE(IsTextEditNodeFocused(nullptr, editable));
  EXPECT_FALSE(editable);
}

TEST(TabKeyScriptTest, MovesTheFocusAmongTheEditableTextControlsBothWays) {
  InProcessRenderer renderer;
  CefRefPtr<CefFrame> frame = renderer.CreateFrame("main");
  // Stand-ins for a document with a frame: the small DOM has neither querySelectorAll nor frames.
  ASSERT_TRUE(renderer
                  .Eval(frame,
                        "var fake = {activeElement: null};"
                        "function control(name, tag, attributes, takesFocus) {"
                        "  return {name: name, tagName: tag, isContentEditable: false,"
                        "    hasAttribute: function (k) { return k in attributes; },"
                        "    getAttribute: function (k) { return attributes[k]; },"
                        "    isSameNode: function (other) { return other === this; },"
                        "    focus: function () { if (takesFocus) fake.activeElement = this; }};"
                        "}"
                        "var controls = {"
                        "  a: control('a', 'INPUT', {}, true),"
                        "  ro: control('ro', 'INPUT', {readonly: 'readonly'}, true),"
                        "  b: control('b', 'INPUT', {type: 'text'}, true),"
                        "  box: control('box', 'INPUT', {type: 'checkbox'}, true),"
                        "  frame: control('frame', 'IFRAME', {}, false),"
                        "  off: control('off', 'TEXTAREA', {}, false),"
                        "  inner: control('inner', 'TEXTAREA', {}, true)};"
                        "controls.frame.contentDocument = {querySelectorAll: function () {"
                        "  return [controls.inner]; }};"
                        "fake.querySelectorAll = function () { return ['a', 'ro', 'b', 'box',"
                        "  'frame', 'off'].map(function (name) { return controls[name]; }); };")
                  .ok);
  // The editable text controls in order are a, b, inner (in the frame) and off, which does not
  // take the focus; ro and box are none of them.
  const struct {
    const char* from;
    bool shift;
    const char* to;
  } cases[] = {
      {"a", false, "b"},    {"b", false, "inner"}, {"inner", false, "a"},
      {"a", true, "inner"}, {"b", true, "a"},      {"ro", false, "ro"},
  };
  for (const auto& c : cases) {
    std::string script = JS_CODE_CUSTOMIZE_TAB_KEY;
    script.replace(script.find(JS_CODE_PARAMETER_FLAG), JS_CODE_PARAMETER_FLAG.size(),
                   c.shift ? "true" : "false");
    const tav::cef::ScriptResult moved =
        renderer.Eval(frame, std::string("fake.activeElement = controls.") + c.from +
                                 "; (function (document, window) { " + script +
                                 " })(fake, {top: {document: fake}}); fake.activeElement.name");
    ASSERT_TRUE(moved.ok) << moved.exception;
    EXPECT_EQ(moved.text, c.to) << c.from << (c.shift ? " backwards" : "");
  }
}

}  // namespace
