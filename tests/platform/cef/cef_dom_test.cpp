// The small DOM of every context and the focus path to OnFocusedNodeChanged.
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"
#include "tav_cef/Misuse.h"

namespace tav::cef::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What the handler read from a node while the call lasted: nodes do not outlive it.
struct Node {
  std::string tag;  // empty for no node
  bool editable = false;
  bool form_control = false;
  std::string form_type;
  std::map<std::string, std::string> attributes;
};

Node Read(CefRefPtr<CefDOMNode> node) {
  Node read;
  if (!node) return read;
  read.tag = node->GetElementTagName();
  read.editable = node->IsEditable();
  read.form_control = node->IsFormControlElement();
  read.form_type = node->GetFormControlElementType();
  CefDOMNode::AttributeMap attributes;
  node->GetElementAttributes(attributes);
  for (const auto& attribute : attributes) {
    read.attributes[attribute.first.ToString()] = attribute.second.ToString();
  }
  return read;
}

struct FocusChange {
  CefRefPtr<CefFrame> frame;
  Node node;
  std::string focused_frame;  // the browser's focused frame during the call
};

class DomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_->on_focused_node_changed = [this](CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                           CefRefPtr<CefDOMNode> node) {
      changes_.push_back({frame, Read(node), browser->GetFocusedFrame()->GetName().ToString()});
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
    "add('button', 'go');"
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

TEST_F(DomTest, FocusReachesTheHandlerWithTheElement) {
  Run(kPage);
  EXPECT_FALSE(renderer_->browser()->GetFocusedFrame()) << "no frame has had the focus yet";
  Run("document.getElementById('name').focus()");
  ASSERT_EQ(changes_.size(), 1u);
  const Node& node = changes_[0].node;
  EXPECT_EQ(changes_[0].frame->GetIdentifier(), main_->GetIdentifier());
  EXPECT_EQ(node.tag, "INPUT");
  EXPECT_TRUE(node.editable);
  EXPECT_TRUE(node.form_control);
  EXPECT_EQ(node.form_type, "text");
  EXPECT_EQ(node.attributes,
            (std::map<std::string, std::string>{{"id", "name"}, {"type", "text"}}));
  EXPECT_EQ(Run("document.activeElement.id"), "name");

  // The same element again changes nothing; the browser side's focus gives the same element.
  Run("document.getElementById('name').focus()");
  EXPECT_EQ(changes_.size(), 1u);
  EXPECT_TRUE(renderer_->Focus(main_, "go"));
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_[1].node.tag, "BUTTON");
  EXPECT_FALSE(renderer_->Focus(main_, "missing"));
  EXPECT_EQ(changes_.size(), 2u);
}

// Only what the browser lets take the focus takes it; the rest leaves the focus where it was.
TEST_F(DomTest, OnlyFocusableElementsTakeTheFocus) {
  Run("function add(tag, attributes, parent) {"
      "  var element = document.createElement(tag);"
      "  for (var name in attributes) element.setAttribute(name, attributes[name]);"
      "  (parent || document.body).appendChild(element);"
      "  return element;"
      "}"
      "var off = add('fieldset', {disabled: ''}); var hidden = add('div', {hidden: ''});"
      "var editor = add('div', {contenteditable: 'true'});");
  const struct {
    const char* element;  // made by add(); "e" is the one focused
    bool focusable;
  } cases[] = {
      {"add('input', {})", true},
      {"add('input', {type: 'checkbox'})", true},
      {"add('input', {type: 'hidden'})", false},
      {"add('input', {disabled: ''})", false},
      {"add('input', {disabled: '', tabindex: '0'})", false},
      {"add('input', {}, off)", false},
      {"add('input', {}, hidden)", false},
      {"add('textarea', {readonly: ''})", true},
      {"add('textarea', {disabled: 'disabled'})", false},
      {"add('select', {})", true},
      {"add('button', {})", true},
      {"add('button', {disabled: ''})", false},
      {"add('iframe', {})", true},
      {"add('a', {href: '#'})", true},
      {"add('a', {})", false},
      {"add('div', {})", false},
      {"add('div', {tabindex: '-1'})", true},
      {"add('div', {tabindex: 'x'})", false},
      {"add('div', {tabindex: '0', disabled: ''})", true},
      {"add('span', {contenteditable: ''})", true},
      {"add('span', {contenteditable: 'false'})", false},
      {"add('span', {}, editor)", false},
      {"add('p', {tabindex: '0', hidden: ''})", false},
  };
  for (const auto& c : cases) {
    Run("var e = " + std::string(c.element) + "; e.id = 'e';");
    renderer_->ClearFocus();
    changes_.clear();
    EXPECT_EQ(renderer_->Focus(main_, "e"), c.focusable) << c.element;
    EXPECT_EQ(Run("document.activeElement === e"), c.focusable ? "true" : "false") << c.element;
    EXPECT_EQ(changes_.size(), c.focusable ? 1u : 0u) << c.element;
    Run("e.focus()");
    EXPECT_EQ(Run("document.activeElement === e"), c.focusable ? "true" : "false") << c.element;
    Run("e.removeAttribute('id')");
  }
  Run("var loose = document.createElement('input'); loose.focus();");
  EXPECT_EQ(Run("document.activeElement === loose"), "false") << "not in the document";
}

TEST_F(DomTest, NodesTellEditabilityAsTheBrowserDoes) {
  Run("function add(tag, attributes) {"
      "  var element = document.createElement(tag); element.id = 'e' + (++add.n);"
      "  for (var name in attributes) element.setAttribute(name, attributes[name]);"
      "  document.body.appendChild(element);"
      "}"
      "add.n = 0;");
  const struct {
    const char* element;
    bool editable;
  } cases[] = {
      {"add('input', {type: 'search'})", true},
      {"add('input', {type: 'date'})", false},
      {"add('input', {type: 'checkbox'})", false},
      {"add('input', {readonly: ''})", true},
      {"add('textarea', {readonly: 'readonly'})", true},
      {"add('div', {tabindex: '0', role: 'TextBox'})", true},
      {"add('div', {tabindex: '0'})", false},
      {"add('div', {contenteditable: 'plaintext-only'})", true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Run(cases[i].element);
    changes_.clear();
    ASSERT_TRUE(renderer_->Focus(main_, "e" + std::to_string(i + 1))) << cases[i].element;
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0].node.editable, cases[i].editable) << cases[i].element;
  }
}

// CEF detaches the nodes of a focus change when the call returns; keeping one is a misuse, and
// so is every call on it afterwards.
TEST_F(DomTest, ANodeKeptPastTheCallIsAMisuse) {
  Run(kPage);
  CefRefPtr<CefDOMNode> kept;
  CefRefPtr<CefDOMNode> parent;
  app_->on_focused_node_changed = [&](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                      CefRefPtr<CefDOMNode> node) {
    kept = node;
    if (node) parent = node->GetParent();
  };
  MisuseRecorder recorder;
  ASSERT_TRUE(renderer_->Focus(main_, "name"));
  EXPECT_THAT(recorder.Take(), ElementsAre(HasSubstr("a CefDOMNode was kept past the call"),
                                           HasSubstr("a CefDOMNode was kept past the call")));
  EXPECT_EQ(kept->GetElementTagName(), "");
  EXPECT_FALSE(parent->HasElementAttribute("id"));
  EXPECT_THAT(recorder.Take(),
              ElementsAre(HasSubstr("CefDOMNode::GetElementTagName: the node was kept past"),
                          HasSubstr("CefDOMNode::HasElementAttribute: the node was kept past")));
}

TEST_F(DomTest, ClearingTheFocusGivesANullNode) {
  Run(kPage);
  renderer_->Focus(main_, "notes");
  Run("document.getElementById('name').blur()");  // not focused: nothing happens
  ASSERT_EQ(changes_.size(), 1u);
  Run("document.activeElement.blur()");
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_[1].node.tag, "");
  EXPECT_EQ(changes_[1].frame->GetIdentifier(), main_->GetIdentifier());
  EXPECT_EQ(Run("document.activeElement === document.body"), "true");
  renderer_->Focus(main_, "editor");
  renderer_->ClearFocus();
  ASSERT_EQ(changes_.size(), 4u);
  EXPECT_EQ(changes_[3].node.tag, "");
  renderer_->ClearFocus();
  EXPECT_EQ(changes_.size(), 4u);
}

TEST_F(DomTest, FocusMovesBetweenFramesAndSetsTheFocusedFrame) {
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", main_);
  Run(kPage);
  Run(kPage, child);
  renderer_->Focus(child, "choice");
  ASSERT_EQ(changes_.size(), 1u);
  EXPECT_EQ(changes_[0].focused_frame, "child");
  EXPECT_EQ(changes_[0].frame->GetName(), "child");
  EXPECT_EQ(changes_[0].node.form_type, "select-one");
  EXPECT_TRUE(child->IsFocused());
  EXPECT_EQ(Run("document.activeElement.id", child), "choice");

  Run("document.getElementById('editor').focus()");
  ASSERT_EQ(changes_.size(), 2u);
  EXPECT_EQ(changes_[1].focused_frame, "main");
  EXPECT_TRUE(changes_[1].node.editable);
  EXPECT_FALSE(changes_[1].node.form_control);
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
