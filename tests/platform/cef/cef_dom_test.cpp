// The small DOM of every context and the focus path to OnFocusedNodeChanged.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace tav::cef::test {
namespace {

struct FocusChange {
  CefRefPtr<CefFrame> frame;
  CefRefPtr<CefDOMNode> node;
  std::string focused_frame;  // the browser's focused frame during the call
};

class DomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_->on_focused_node_changed = [this](CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                           CefRefPtr<CefDOMNode> node) {
      changes_.push_back({frame, node, browser->GetFocusedFrame()->GetName().ToString()});
    };
    renderer_ = std::make_unique<InProcessRenderer>(app_);
    main_ = renderer_->CreateFrame("main");
  }

  std::string Run(const std::string& code, CefRefPtr<CefFrame> frame = nullptr) {
    const ScriptResult result = renderer_->Eval(frame ? frame : main_, code);
    EXPECT_TRUE(result.ok) << code << ": " << result.exception;
    return result.text;
  }

  CefRefPtr<TestApp> app_ = new TestApp();
  std::unique_ptr<InProcessRenderer> renderer_;
  CefRefPtr<CefFrame> main_;
  std::vector<FocusChange> changes_;
};

const char kPage[] =
    "function add(tag, id, attributes) {"
    "  var element = document.createElement(tag);"
    "  element.id = id;"
    "  for (var name in attributes || {}) element.setAttribute(name, attributes[name]);"
    "  document.body.appendChild(element);"
    "  return element;"
    "}"
    "add('input', 'name', {type: 'text'});"
    "add('textarea', 'notes', {readonly: 'readonly'});"
    "add('button', 'go', {disabled: ''});"
    "add('div', 'editor', {contenteditable: 'true'});"
    "add('select', 'choice');";

TEST_F(DomTest, ElementsHaveTagNamesAndAttributes) {
  const struct {
    const char* code;
    const char* text;
  } cases[] = {
      {"document.createElement('input').tagName", "INPUT"},
      {"document.createElement('Svg-Thing').tagName", "SVG-THING"},
      {"document.body.tagName", "BODY"},
      {"var e = document.createElement('a'); e.getAttribute('href')", "null"},
      {"e.setAttribute('HREF', 7); [e.getAttribute('href'), e.hasAttribute('Href')].join()",
       "7,true"},
      {"e.removeAttribute('href'); e.hasAttribute('href')", "false"},
      {"e.id = 'x'; [e.id, e.getAttribute('id')].join()", "x,x"},
      {"document.getElementById('x')", "null"},
      {"document.body.appendChild(e) === e && document.getElementById('x') === e", "true"},
      {"document.activeElement === document.body", "true"},
      {"window === this && window.document === document", "true"},
      {"try { document.body.appendChild(document.body) } catch (err) { err.name }", "TypeError"},
      {"try { document.body.appendChild({}) } catch (err) { err.name }", "TypeError"},
      {"try { e.getAttribute.call({}, 'x') } catch (err) { err.name }", "TypeError"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.code), c.text) << c.code;
}

TEST_F(DomTest, ContentEditableIsInheritedFromTheAttribute) {
  Run(kPage);
  Run("var inner = add('span', 'inner'); document.getElementById('editor').appendChild(inner);"
      "var off = add('p', 'off', {contenteditable: 'false'}); var deep = add('b', 'deep');"
      "off.appendChild(deep); document.getElementById('editor').appendChild(off);");
  EXPECT_EQ(Run("['editor', 'inner', 'off', 'deep', 'name'].map(function (id) {"
                "  return document.getElementById(id).isContentEditable; }).join()"),
            "true,true,false,false,false");
}

TEST_F(DomTest, FocusReachesTheHandlerWithTheSameElement) {
  Run(kPage);
  Run("document.getElementById('name').focus()");
  ASSERT_EQ(changes_.size(), 1u);
  CefRefPtr<CefDOMNode> node = changes_[0].node;
  ASSERT_TRUE(node);
  EXPECT_EQ(changes_[0].frame->GetIdentifier(), main_->GetIdentifier());
  EXPECT_EQ(node->GetElementTagName(), "INPUT");
  EXPECT_TRUE(node->IsElement());
  EXPECT_TRUE(node->IsEditable());
  EXPECT_EQ(node->GetFormControlElementType(), "text");
  EXPECT_TRUE(node->HasElementAttribute("type"));
  EXPECT_FALSE(node->HasElementAttribute("disabled"));
  EXPECT_EQ(node->GetElementAttribute("ID"), "name");
  EXPECT_EQ(Run("document.activeElement.id"), "name");

  // The same element again changes nothing; the browser side's focus gives the same node.
  Run("document.getElementById('name').focus()");
  EXPECT_EQ(changes_.size(), 1u);
  EXPECT_TRUE(renderer_->Focus(main_, "go"));
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_[1].node->GetElementTagName(), "BUTTON");
  EXPECT_TRUE(changes_[1].node->HasElementAttribute("disabled"));
  EXPECT_FALSE(changes_[1].node->IsSame(node));
  EXPECT_TRUE(renderer_->Focus(main_, "name"));
  EXPECT_TRUE(changes_[2].node->IsSame(node));
  EXPECT_FALSE(renderer_->Focus(main_, "missing"));
  EXPECT_EQ(changes_.size(), 3u);
}

TEST_F(DomTest, ClearingTheFocusGivesANullNode) {
  Run(kPage);
  renderer_->Focus(main_, "notes");
  Run("document.getElementById('name').blur()");  // not focused: nothing happens
  ASSERT_EQ(changes_.size(), 1u);
  Run("document.activeElement.blur()");
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_FALSE(changes_[1].node);
  EXPECT_EQ(changes_[1].frame->GetIdentifier(), main_->GetIdentifier());
  EXPECT_EQ(Run("document.activeElement === document.body"), "true");
  renderer_->Focus(main_, "editor");
  renderer_->ClearFocus();
  ASSERT_EQ(changes_.size(), 4u);
  EXPECT_FALSE(changes_[3].node);
  renderer_->ClearFocus();
  EXPECT_EQ(changes_.size(), 4u);
}

TEST_F(DomTest, OnlyElementsInTheDocumentTakeTheFocus) {
  Run("var loose = document.createElement('input'); loose.focus();");
  EXPECT_TRUE(changes_.empty());
  EXPECT_EQ(Run("document.activeElement === document.body"), "true");
}

TEST_F(DomTest, FocusMovesBetweenFramesAndSetsTheFocusedFrame) {
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", main_);
  Run(kPage);
  Run(kPage, child);
  EXPECT_EQ(renderer_->browser()->GetFocusedFrame()->GetName(), "main");
  renderer_->Focus(child, "choice");
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].focused_frame, "child");
  EXPECT_EQ(changes_[0].frame->GetName(), "child");
  EXPECT_EQ(changes_[0].node->GetFormControlElementType(), "select-one");
  EXPECT_TRUE(child->IsFocused());
  EXPECT_EQ(Run("document.activeElement.id", child), "choice");

  Run("document.getElementById('editor').focus()");
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_[1].focused_frame, "main");
  EXPECT_TRUE(changes_[1].node->IsEditable());
  EXPECT_FALSE(changes_[1].node->IsFormControlElement());
  EXPECT_EQ(Run("document.activeElement === document.body", child), "true");
}

TEST_F(DomTest, FocusScriptsSeeTheFocusedElementDuringTheCallback) {
  std::vector<std::string> seen;
  app_->on_focused_node_changed = [&](CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>,
                                      CefRefPtr<CefDOMNode>) {
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    CefRefPtr<CefV8Context> context = browser->GetFocusedFrame()->GetV8Context();
    const bool ok = context->Eval(
        "var _r = document.activeElement.tagName + ':' +"
        " document.activeElement.hasAttribute('readonly'); _r",
        "", 0, value, exception);
    seen.push_back(ok ? value->GetStringValue().ToString() : "threw");
  };
  Run(kPage);
  Run("document.getElementById('notes').focus(); document.getElementById('name').focus();");
  EXPECT_EQ(seen, (std::vector<std::string>{"TEXTAREA:true", "INPUT:false"}));
}

TEST_F(DomTest, AReleasedContextDropsTheFocusQuietly) {
  Run(kPage);
  renderer_->Focus(main_, "name");
  renderer_->ReleaseContext(main_);
  EXPECT_EQ(changes_.size(), 1u);
  renderer_->ClearFocus();
  EXPECT_EQ(changes_.size(), 1u);
  // The node stays usable as data.
  EXPECT_EQ(changes_[0].node->GetElementTagName(), "INPUT");
}

TEST_F(DomTest, ConsoleLinesAreCollected) {
  Run("console.log('a', 1, {b: [2]}, null); console.error('bad'); console.debug();");
  const std::vector<ConsoleMessage> lines = renderer_->TakeConsoleMessages();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (ConsoleMessage{main_->GetIdentifier(), "log", "a 1 {\"b\":[2]} null"}));
  EXPECT_EQ(lines[1].level, "error");
  EXPECT_EQ(lines[1].text, "bad");
  EXPECT_EQ(lines[2].text, "");
  EXPECT_TRUE(renderer_->TakeConsoleMessages().empty());
}

}  // namespace
}  // namespace tav::cef::test
