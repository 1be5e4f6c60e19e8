// The panel natives end to end: a page script of the real executable calls each one, a person at
// the X display answers the panel the executable shows, and the page receives the chosen paths.
// Pictures of the panels are kept under build/<preset>/artefacts/panels/.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "common/engine_session.h"
#include "common/private_home.h"
#include "fixtures/appkit/PanelFolder.h"
#include "fixtures/x11/FrontWindow.h"
#include "fixtures/x11/XUser.h"

namespace {

using tav::testing::EngineSession;
using tav::testing::FrontWindow;
using tav::testing::PanelFolder;
using tav::testing::XUser;

// How long the person waits for a panel to come up or to take the keyboard; the page's call
// waits for the person (a panel answers only when it is closed), so its limit is longer.
constexpr std::chrono::seconds kWait{30};
constexpr std::chrono::seconds kPanelCall{90};

// A person at the display, in a thread of their own while the page waits for its native: what
// they do runs at once, and they are done (joined) before the test goes on, however it goes on.
class Person {
 public:
  explicit Person(std::function<void(XUser&)> actions)
      : thread_([actions = std::move(actions)] {
          XUser user;
          actions(user);
        }) {}
  ~Person() { thread_.join(); }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

 private:
  std::thread thread_;
};

// Waits until the window has the keyboard focus.
bool WaitForFocus(XUser& user, unsigned long window) {
  const auto end = std::chrono::steady_clock::now() + kWait;
  while (user.FocusedWindow() != window) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::string Artefact(const std::string& name) {
  std::filesystem::create_directories(TAV_ARTEFACT_DIR);
  return std::string(TAV_ARTEFACT_DIR) + "/" + name;
}

// The native's answer and the last error, as the page has them: "<answer> <status>".
std::string CallFromThePage(EngineSession& engine, const std::string& call) {
  const tav::cef::ScriptResult result = engine.driver().Eval(
      engine.main(), "[" + call + ", tav.GetLastError()].join(' ')", kPanelCall);
  EXPECT_TRUE(result.ok) << call << ": " << result.exception;
  return result.text;
}

// Whether the process has GNUstep's AppKit loaded, which it loads with its first panel only.
bool HasAppKit(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("libgnustep-gui") != std::string::npos) return true;
  }
  return false;
}

struct PanelCase {
  std::string call;
  std::string title;
  // The open panel that is not an "Ex" one does not take the front: the person clicks it first.
  bool click;
  std::string typed;
  std::string picture;
  std::string answer;
};

TEST(PanelsEndToEndTest, APageReceivesWhatThePersonChoseInEachPanel) {
  tav::testing::RunWithPrivateHome([](const std::string&) {
    PanelFolder folder;
    EngineSession engine;
    const PanelCase cases[] = {
        {"tav.ShowOpenDialog(false, false, 'Open from the page', 'file://" + folder.path() +
             "', 'txt js')",
         "Open from the page", true, "a.txt", "e2e-open-panel.png",
         "[\"" + folder / "a.txt" + "\"]"},
        {"tav.ShowOpenDialogEx(true, false, 'Open more from the page', '" + folder.path() +
             "', '', '', 'Take')",
         "Open more from the page", false, "c.js", "e2e-open-ex-panel.png",
         "[\"" + folder / "c.js" + "\"]"},
        {"tav.ShowSaveDialogEx('Save from the page', '" + folder.path() +
             "', 'txt', '', '', 'Keep', 'Save as:')",
         "Save from the page", false, "notes.txt", "e2e-save-panel.png", folder / "notes.txt"},
    };
    EXPECT_FALSE(HasAppKit(engine.driver().pid())) << "AppKit was loaded before any panel";
    for (const PanelCase& c : cases) {
      Person person([&c](XUser& user) {
        const std::optional<unsigned long> panel = user.WaitForWindow(c.title, kWait);
        ASSERT_TRUE(panel) << "no panel titled " << c.title;
        EXPECT_TRUE(user.SavePicture(*panel, Artefact(c.picture)));
        if (c.click) user.Click(*panel, 40, 20);  // on its title, away from its controls
        ASSERT_TRUE(WaitForFocus(user, *panel)) << c.title << " never took the keyboard";
        // The name field may hold a name the panel put there (the folder's, say): emptied first.
        for (int i = 0; i < 64; ++i) user.Press("BackSpace");
        user.Type(c.typed);
        user.Press("Return");
        EXPECT_TRUE(user.WaitUntilGone(c.title, kWait));
      });
      EXPECT_EQ(CallFromThePage(engine, c.call), c.answer + " 0") << c.call;
    }
    EXPECT_TRUE(HasAppKit(engine.driver().pid()));
    EXPECT_TRUE(engine.Finish());
  });
}

// The other application, in front when the page asks, is in front again when the panel is done.
TEST(PanelsEndToEndTest, TheFrontGoesBackToTheApplicationThatHadIt) {
  tav::testing::RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    XUser user;
    FrontWindow other("In front of the panel");
    ASSERT_EQ(user.FocusedWindow(), other.window());
    {
      Person person([](XUser& user) {
        const std::optional<unsigned long> panel = user.WaitForWindow("Cancel me", kWait);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(WaitForFocus(user, *panel)) << "the panel never came to the front";
        user.Press("Escape");
      });
      EXPECT_EQ(
          CallFromThePage(engine, "tav.ShowSaveDialogEx('Cancel me', '', '', '', '', '', '')"),
          " 0");
    }
    EXPECT_EQ(user.FocusedWindow(), other.window());
    EXPECT_TRUE(engine.Finish());
  });
}

}  // namespace
