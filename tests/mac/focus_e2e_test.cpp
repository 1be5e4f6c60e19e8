// Focus changes end to end: the browser side moves the focus in a page of the real executable;
// the test host hears of every change, the browser process of changes to and from select and
// text-editing elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/engine_session.h"
#include "common/private_home.h"

namespace {

using tav::cef::FrameId;
using tav::cef::ProcessMessage;
using tav::testing::Described;
using tav::testing::EngineSession;
using tav::testing::RunWithPrivateHome;

const char kFocusChanged[] = "onFocusedNodeChange:attributesMap:";
const int kSelect = 0x10000;
const int kText = 0x20000;
const int kReadOnly = 2;
const int kDisabled = 1;

// Elements by id, each with its attributes. A disabled control never takes the focus in a
// browser; a link with a "disabled" attribute does, and counts as disabled for the focus word.
const char kPage[] =
    "function add(tag, attributes) {"
    "  var e = document.createElement(tag);"
    "  for (var k in attributes) e.setAttribute(k, attributes[k]);"
    "  document.body.appendChild(e);"
    "}"
    "add('input', {id: 'name'});"
    "add('textarea', {id: 'notes', readonly: 'readonly'});"
    "add('a', {id: 'send', href: '#send', disabled: 'disabled'});"
    "add('div', {id: 'plain', tabindex: '0'});"
    "add('input', {id: 'check', type: 'checkbox'});"
    "add('input', {id: 'check-off', type: 'checkbox', disabled: ''});"
    "add('div', {id: 'rich', contenteditable: 'true'});"
    "add('select', {id: 'choice'});"
    "add('input', {id: 'mail', type: 'email'});";

ProcessMessage Gained(int word) { return {"ImportantNodeGainedFocus", {word}}; }
ProcessMessage Lost(int word) { return {"ImportantNodeLostFocus", {word}}; }

struct Step {
  std::string focus;  // an element id; empty clears the focus
  std::vector<ProcessMessage> sent;
  std::string told;  // the host's two arguments; the boolean number arrives as 1 or 0; empty
                     // when the element does not take the focus and nobody hears anything
};

void RunSteps(EngineSession& engine, const std::vector<Step>& steps, FrameId frame = 0) {
  for (const Step& step : steps) {
    const std::string what = step.focus.empty() ? "(cleared)" : step.focus;
    if (step.focus.empty()) {
      engine.driver().ClearFocus();
    } else {
      ASSERT_EQ(engine.driver().Focus(frame != 0 ? frame : engine.main(), step.focus),
                !step.told.empty())
          << what;
    }
    EXPECT_EQ(engine.driver().TakeProcessMessages(), step.sent) << what;
    const std::vector<std::string> told =
        step.told.empty() ? std::vector<std::string>{}
                          : std::vector<std::string>{std::string(kFocusChanged) + " " + step.told};
    EXPECT_EQ(Described(engine.HostMessagesSoFar()), told) << what;
  }
}

TEST(FocusTest, TheBrowserProcessHearsOfImportantNodesAndTheHostOfEveryChange) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.Text(kPage);
    RunSteps(engine,
             {
                 {"name", {Gained(kText)}, R"(["INPUT",{"IS_EDITABLE":1}])"},
                 // From one important kind to another: gained again.
                 {"notes", {Gained(kText + kReadOnly)}, R"(["TEXTAREA",{"IS_EDITABLE":0}])"},
                 {"send", {Lost(kDisabled)}, R"(["A",{"IS_EDITABLE":0}])"},
                 // 1 to 0: neither is important.
                 {"plain", {}, R"(["DIV",{"IS_EDITABLE":0}])"},
                 {"", {}, R"(["EMPTY",{"IS_EDITABLE":0}])"},
                 // A check box is no text-editing element: word 0, or 1 when disabled.
                 {"check", {}, R"(["INPUT",{"IS_EDITABLE":0}])"},
                 {"rich", {Gained(kText)}, R"(["DIV",{"IS_EDITABLE":1}])"},
                 // A disabled control does not take the focus: nothing changes.
                 {"check-off", {}, ""},
                 {"send", {Lost(kDisabled)}, R"(["A",{"IS_EDITABLE":0}])"},
                 {"mail", {Gained(kText)}, R"(["INPUT",{"IS_EDITABLE":1}])"},
                 // The same word again: nothing new for the browser process.
                 {"rich", {}, R"(["DIV",{"IS_EDITABLE":1}])"},
                 {"choice", {Gained(kSelect)}, R"(["SELECT",{"IS_EDITABLE":0}])"},
                 {"check", {Lost(0)}, R"(["INPUT",{"IS_EDITABLE":0}])"},
                 {"choice", {Gained(kSelect)}, R"(["SELECT",{"IS_EDITABLE":0}])"},
                 {"", {Lost(0)}, R"(["EMPTY",{"IS_EDITABLE":0}])"},
             });
    EXPECT_EQ(engine.Text("String(_tav_result)"), "null");
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(FocusTest, FocusFromAPageScriptAndInAChildFrameIsReportedTheSame) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    engine.Text(kPage, child);
    // The page moves the focus itself, in the middle of its own script.
    EXPECT_EQ(
        engine.Text("document.getElementById('notes').focus(); document.activeElement.id", child),
        "notes");
    EXPECT_EQ(engine.driver().TakeProcessMessages(),
              std::vector<ProcessMessage>{Gained(kText + kReadOnly)});
    EXPECT_EQ(Described(engine.HostMessagesSoFar()),
              std::vector<std::string>{std::string(kFocusChanged) +
                                       R"( ["TEXTAREA",{"IS_EDITABLE":0}])"});
    // A "readonly" without a value leaves the field writable.
    engine.Text("document.getElementById('name').setAttribute('readonly', '');", child);
    RunSteps(engine,
             {
                 {"name", {Gained(kText)}, R"(["INPUT",{"IS_EDITABLE":1}])"},
                 {"plain", {Lost(0)}, R"(["DIV",{"IS_EDITABLE":0}])"},
             },
             child);
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(FocusTest, WithoutAHostTheBrowserProcessIsStillTold) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine(EngineSession::Options::WithoutHost());
    engine.Text(kPage);
    ASSERT_TRUE(engine.driver().Focus(engine.main(), "name"));
    ASSERT_TRUE(engine.driver().Focus(engine.main(), "send"));
    engine.driver().ClearFocus();
    EXPECT_EQ(engine.driver().TakeProcessMessages(),
              (std::vector<ProcessMessage>{Gained(kText), Lost(kDisabled)}));
    EXPECT_TRUE(engine.Finish());
  });
}

}  // namespace
