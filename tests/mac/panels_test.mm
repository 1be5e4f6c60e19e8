// The open and save panel natives and the user-name and password dialog, with real panels on the
// X display, driven from the modal run loop; pictures of the panels are kept under
// build/<preset>/artefacts/panels/.
#import <AppKit/AppKit.h>
#include <objc/runtime.h>

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/src/TAVEngine_extensions.h"
#include "fixtures/appkit/ModalUser.h"
#include "fixtures/appkit/PanelFolder.h"
#include "fixtures/x11/FrontWindow.h"
#include "fixtures/x11/XUser.h"
#include "mac/src/utils/fs_util_dialogs.h"
#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using qorl::tavhtmlengine::util::fs::ExecuteGetAuthCredentials;
using qorl::tavhtmlengine::util::fs::PanelFileTypes;
using qorl::tavhtmlengine::util::fs::WildcardTypes;
using tav::cef::InProcessRenderer;
using tav::cef::test::TestApp;
using tav::testing::ClickButton;
using tav::testing::FindViews;
using tav::testing::FrontWindow;
using tav::testing::ModalUser;
using tav::testing::PanelFolder;
using tav::testing::Text;
using tav::testing::XUser;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string JoinedTypes(NSArray* types) {
  if (types == nil) return "(all)";
  std::string joined;
  for (NSUInteger i = 0; i < [types count]; ++i) {
    joined += (i == 0 ? "" : "|") + Text([types objectAtIndex:i]);
  }
  return joined;
}

struct TypesCase {
  const char* text;
  const char* open;  // the open panels' filter, "(all)" for none
  const char* save;  // the save panel's
};

TEST(PanelFileTypes, SplitAtEveryBlankUnlessAWildcardLiftsTheFilter) {
  const TypesCase cases[] = {
      {"", "(all)", "(all)"},
      {"txt", "txt", "txt"},
      {"jpg png", "jpg|png", "jpg|png"},  // the last type stays
      {"txt  js", "txt||js", "txt||js"},  // two blanks: an empty type between
      {"*", "(all)", "(all)"},
      {"*.*", "(all)", "(all)"},
      {"**.", "(all)", "(all)"},
      {".", "(all)", "(all)"},
      {".*", "(all)", "(all)"},
      {"txt *", "(all)", "txt|*"},  // only the save panel's first type is tested
      {"* txt", "(all)", "(all)"},
      {"*txt", "*txt", "*txt"},
      {"t*", "t*", "t*"},
      {"*.txt", "*.txt", "*.txt"},
  };
  NSAutoreleasePool* pool = [NSAutoreleasePool new];
  for (const TypesCase& c : cases) {
    EXPECT_EQ(JoinedTypes(PanelFileTypes(c.text, WildcardTypes::kAny)), c.open) << Quoted(c.text);
    EXPECT_EQ(JoinedTypes(PanelFileTypes(c.text, WildcardTypes::kFirst)), c.save) << Quoted(c.text);
  }
  [pool release];
}

// Where the test's pictures go; the folder is made when needed.
std::string Artefact(const std::string& name) {
  std::filesystem::create_directories(TAV_ARTEFACT_DIR);
  return std::string(TAV_ARTEFACT_DIR) + "/" + name;
}

// Clicks the middle of a view as the mouse would, through the X server.
void ClickView(XUser& user, NSWindow* window, NSView* view) {
  const NSRect rect = [view convertRect:[view bounds] toView:nil];
  const NSRect content = [[window contentView] frame];
  const std::optional<unsigned long> x = user.FindWindow(Text([window title]));
  ASSERT_TRUE(x) << Text([window title]);
  user.Click(*x, static_cast<int>(NSMidX(rect)),
             static_cast<int>(NSHeight(content) - NSMidY(rect)));
}

// The names the panel's browser offers in its last column.
std::vector<std::string> OfferedNames(NSWindow* panel) {
  std::vector<std::string> names;
  std::vector<NSView*> browsers = FindViews(panel, "NSBrowser");
  if (browsers.empty()) return names;
  NSBrowser* browser = (NSBrowser*)browsers.front();
  NSMatrix* matrix = [browser matrixInColumn:[browser lastColumn]];
  for (NSInteger row = 0; row < [matrix numberOfRows]; ++row) {
    names.push_back(Text([[matrix cellAtRow:row column:0] stringValue]));
  }
  return names;
}

// Selects rows of the browser's last column as clicks with Shift would, and lets the panel know.
void SelectRows(NSWindow* panel, NSInteger from, NSInteger to) {
  NSBrowser* browser = (NSBrowser*)FindViews(panel, "NSBrowser").front();
  NSMatrix* matrix = [browser matrixInColumn:[browser lastColumn]];
  [matrix selectCellAtRow:from column:0];
  if (to != from) [matrix setSelectionFrom:from to:to anchor:from highlight:YES];
  [matrix sendAction];
}

class PanelNativesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_->on_webkit_initialized = [] { InitTAVEngineExtensions(); };
    renderer_ = std::make_unique<InProcessRenderer>(app_);
    main_ = renderer_->CreateFrame("main");
  }
  void TearDown() override {
    renderer_.reset();
    [pool_ release];
  }

  // The script's value with its type, then the last error: "string:[...] 0".
  std::string Call(const std::string& call) {
    tav::cef::ScriptResult result = renderer_->Eval(
        main_,
        "(function (v) { return typeof v + ':' + v + ' ' + tav.GetLastError(); })(" + call + ")");
    EXPECT_TRUE(result.ok) << call << ": " << result.exception;
    return result.text;
  }

  NSAutoreleasePool* pool_ = [NSAutoreleasePool new];
  CefRefPtr<TestApp> app_ = new TestApp();
  std::unique_ptr<InProcessRenderer> renderer_;
  CefRefPtr<CefFrame> main_;
  PanelFolder folder_;
};

TEST_F(PanelNativesTest, WrongArgumentsShowNoPanel) {
  const char* const calls[] = {
      "tav.ShowOpenDialog()",
      "tav.ShowOpenDialog(false, false, 'title', '', '', 'sixth')",
      "tav.ShowOpenDialog(false, false, 1, '', '')",
      "tav.ShowOpenDialog(false, false, 'title', null, '')",
      "tav.ShowOpenDialog(false, false, 'title', '', ['txt'])",
      "tav.ShowOpenDialogEx(false, false, 'title', '', '', '')",
      "tav.ShowOpenDialogEx(false, false, 'title', '', '', 2, 'prompt')",
      "tav.ShowOpenDialogEx(false, false, 'title', '', '', '', undefined)",
      "tav.ShowSaveDialogEx('title', '', '', '', '', '')",
      "tav.ShowSaveDialogEx('title', '', '', '', '', '', '', '')",
      "tav.ShowSaveDialogEx(true, '', '', '', '', '', '')",
      "tav.ShowSaveDialogEx('title', '', '', '', '', '', {})",
  };
  ModalUser user({});
  for (const char* call : calls) EXPECT_EQ(Call(call), "undefined:undefined 2") << call;
  EXPECT_EQ(user.ModalWindowsSeen(), 0);
}

// The user clicks into the panel, types a file's name and presses Return.
TEST_F(PanelNativesTest, OpenOneFileByTypingItsName) {
  std::string title;
  bool canChooseFiles = false, canChooseDirectories = true;
  XUser user;
  ModalUser driver(
      {[&](NSWindow* panel) {
         title = Text([panel title]);
         canChooseFiles = [(NSOpenPanel*)panel canChooseFiles];
         canChooseDirectories = [(NSOpenPanel*)panel canChooseDirectories];
         EXPECT_TRUE(user.SavePicture(*user.FindWindow("Pick a file"), Artefact("open-panel.png")));
         ClickView(user, panel, FindViews(panel, "NSForm").front());
         return true;
       },
       [&](NSWindow* panel) { return [panel isKeyWindow]; },
       [&](NSWindow*) {
         user.Type("c.js");
         user.Press("Return");
         return true;
       }});
  EXPECT_EQ(Call("tav.ShowOpenDialog(false, false, 'Pick a file', " +
                 Quoted("file://" + folder_.path()) + ", '')"),
            "string:[\"" + folder_ / "c.js" + "\"] 0");
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(title, "Pick a file");
  EXPECT_TRUE(canChooseFiles);
  EXPECT_FALSE(canChooseDirectories);
}

TEST_F(PanelNativesTest, OpenSeveralFiles) {
  bool several = false;
  ModalUser driver({[&](NSWindow* panel) {
    several = [(NSOpenPanel*)panel allowsMultipleSelection];
    SelectRows(panel, 0, 1);  // a.txt and b.png
    ClickButton(panel, "OK");
    return true;
  }});
  EXPECT_EQ(Call("tav.ShowOpenDialog(true, false, 'Several', " +
                 Quoted("file://" + folder_.path()) + ", '')"),
            "string:[\"" + folder_ / "a.txt" + "\", \"" + folder_ / "b.png" + "\"] 0");
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(several);
}

TEST_F(PanelNativesTest, OpenAFolder) {
  bool canChooseFiles = true, canCreateDirectories = false;
  std::vector<std::string> offered;
  ModalUser driver({[&](NSWindow* panel) {
    canChooseFiles = [(NSOpenPanel*)panel canChooseFiles];
    canCreateDirectories = [(NSOpenPanel*)panel canCreateDirectories];
    offered = OfferedNames(panel);
    SelectRows(panel, 0, 0);
    ClickButton(panel, "OK");
    return true;
  }});
  EXPECT_EQ(Call("tav.ShowOpenDialog(false, true, 'A folder', " +
                 Quoted("file://" + folder_.path()) + ", '')"),
            "string:[\"" + folder_ / "sub" + "\"] 0");
  EXPECT_TRUE(driver.Done());
  EXPECT_FALSE(canChooseFiles);
  EXPECT_TRUE(canCreateDirectories);
  EXPECT_EQ(offered, std::vector<std::string>{"sub"});
}

TEST_F(PanelNativesTest, ACancelledPanelAnswersTheEmptyText) {
  for (const char* call :
       {"tav.ShowOpenDialog(true, false, 'Cancel me', '', '')",
        "tav.ShowOpenDialogEx(true, false, 'Cancel me', '', '', '', 'Take')",
        "tav.ShowSaveDialogEx('Cancel me', '', '', 'name.txt', '', 'Keep', 'Call it:')"}) {
    XUser user;
    ModalUser driver({[&](NSWindow* panel) {
                        // The plain panel does not take the front: the user clicks it first.
                        ClickView(user, panel, FindViews(panel, "NSBrowser").front());
                        return true;
                      },
                      [&](NSWindow* panel) { return [panel isKeyWindow]; },
                      [&](NSWindow*) {
                        user.Press("Escape");
                        return true;
                      }});
    EXPECT_EQ(Call(call), "string: 0") << call;
    EXPECT_TRUE(driver.Done()) << call;
  }
}

struct FilterCase {
  const char* types;
  std::vector<std::string> offered;
};

// What the filter lets the panel offer: folders always, files of the allowed types only.
TEST_F(PanelNativesTest, TheFilterLimitsWhatTheOpenPanelOffers) {
  const FilterCase cases[] = {
      {"", {"a.txt", "b.png", "c.js", "sub"}},
      {"txt js", {"a.txt", "c.js", "sub"}},
      {"png", {"b.png", "sub"}},
      {"*", {"a.txt", "b.png", "c.js", "sub"}},
      {"txt *", {"a.txt", "b.png", "c.js", "sub"}},
  };
  for (const FilterCase& c : cases) {
    std::vector<std::string> offered;
    ModalUser driver({[&](NSWindow* panel) {
      offered = OfferedNames(panel);
      ClickButton(panel, "Cancel");
      return true;
    }});
    EXPECT_EQ(Call("tav.ShowOpenDialogEx(false, false, 'Filter', " + Quoted(folder_.path()) +
                   ", '" + c.types + "', '', 'Take')"),
              "string: 0");
    EXPECT_EQ(offered, c.offered) << Quoted(c.types);
  }
}

// The save panel: its texts, the preset name, the filter, and a name the user types.
TEST_F(PanelNativesTest, SaveUnderATypedName) {
  std::string title, prompt, label, preset;
  std::vector<std::string> offered;
  bool othersAllowed = true;
  XUser user;
  NSForm* form = nil;
  ModalUser driver({[&](NSWindow* panel) {
                      NSSavePanel* save = (NSSavePanel*)panel;
                      title = Text([save title]);
                      prompt = Text([save prompt]);
                      label = Text([save nameFieldLabel]);
                      preset = Text([save nameFieldStringValue]);
                      othersAllowed = [save allowsOtherFileTypes];
                      offered = OfferedNames(panel);
                      EXPECT_TRUE(user.SavePicture(*user.FindWindow("Save the notes"),
                                                   Artefact("save-panel.png")));
                      form = (NSForm*)FindViews(panel, "NSForm").front();
                      [[form cellAtIndex:0] setStringValue:@""];  // as the user clears it
                      // The field takes the keyboard as a click into it would give it: in a
                      // process whose first window is this panel, shown by an application that
                      // was activated for it, GNUstep's modal loop stalls on such a click.
                      [form selectTextAtIndex:0];
                      return true;
                    },
                    [&](NSWindow* panel) { return [panel isKeyWindow]; },
                    [&](NSWindow*) {
                      user.Type("typed.txt");
                      user.Press("Return");
                      return true;
                    }});
  EXPECT_EQ(Call("tav.ShowSaveDialogEx('Save the notes', " + Quoted(folder_.path()) +
                 ", 'txt js', 'notes.txt', 'ignored', 'Keep', 'Call it:')"),
            "string:" + folder_ / "typed.txt" + " 0");
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(title, "Save the notes");
  EXPECT_EQ(prompt, "Keep");
  EXPECT_EQ(label, "Call it:");
  EXPECT_EQ(preset, "notes.txt");
  EXPECT_FALSE(othersAllowed);
  EXPECT_EQ(offered, (std::vector<std::string>{"a.txt", "c.js", "sub"}));
}

TEST_F(PanelNativesTest, SaveThePresetName) {
  ModalUser driver({[&](NSWindow* panel) {
    ClickButton(panel, "Keep");
    return true;
  }});
  EXPECT_EQ(Call("tav.ShowSaveDialogEx('', " + Quoted(folder_.path()) +
                 ", '', 'preset.txt', '', 'Keep', '')"),
            "string:" + folder_ / "preset.txt" + " 0");
  EXPECT_TRUE(driver.Done());
}

// Each call's panel shows what that call asked for and nothing of the call before. An empty title
// leaves the save panel its own, and gives the open panel that is not an "Ex" one no title.
TEST_F(PanelNativesTest, APanelShowsNothingOfTheLastCall) {
  struct Shown {
    std::string title, prompt, name;
  };
  std::vector<Shown> shown;
  for (const char* call : {"tav.ShowSaveDialogEx('Named', '', '', 'last.txt', '', 'Keep', '')",
                           "tav.ShowSaveDialogEx('', '', '', '', '', '', '')",
                           "tav.ShowOpenDialogEx(false, false, 'Named', '', '', '', 'Take')",
                           "tav.ShowOpenDialog(false, false, '', '', '')"}) {
    ModalUser driver({[&](NSWindow* panel) {
      NSSavePanel* asked = (NSSavePanel*)panel;
      shown.push_back(
          {Text([asked title]), Text([asked prompt]), Text([asked nameFieldStringValue])});
      ClickButton(panel, "Cancel");
      return true;
    }});
    EXPECT_EQ(Call(call), "string: 0") << call;
  }
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].title, "Named");
  EXPECT_EQ(shown[0].prompt, "Keep");
  EXPECT_EQ(shown[0].name, "last.txt");
  EXPECT_NE(shown[1].title, "Named");
  EXPECT_NE(shown[1].title, "");
  EXPECT_NE(shown[1].prompt, "Keep");
  EXPECT_EQ(shown[1].name, "");
  EXPECT_EQ(shown[2].prompt, "Take");
  EXPECT_EQ(shown[3].title, "");
  EXPECT_NE(shown[3].prompt, "Take");
}

// The "Ex" panels bring this application to the front and give the front back afterwards, to
// the window that had it, also after a cancel.
TEST_F(PanelNativesTest, TheExPanelsGiveTheFrontBack) {
  XUser user;
  FrontWindow other("The other application");
  for (const char* call : {"tav.ShowOpenDialogEx(false, false, 'In front', '', '', '', '')",
                           "tav.ShowSaveDialogEx('In front', '', '', '', '', '', '')"}) {
    user.Focus(other.window());
    ASSERT_EQ(user.FocusedWindow(), other.window());
    unsigned long focusedWhileUp = 0;
    ModalUser driver({[&](NSWindow*) {
                        if (user.FocusedWindow() != *user.FindWindow("In front")) return false;
                        focusedWhileUp = user.FocusedWindow();
                        return true;
                      },
                      [&](NSWindow* panel) {
                        ClickButton(panel, "Cancel");
                        return true;
                      }});
    EXPECT_EQ(Call(call), "string: 0") << call;
    EXPECT_TRUE(driver.Done()) << call;
    EXPECT_NE(focusedWhileUp, 0u) << call;
    EXPECT_EQ(user.FocusedWindow(), other.window()) << call;
  }
}

// Stands in for a panel's modal run: the panel comes up and takes the focus, then it raises.
XUser* gPanelUser = nullptr;
bool gPanelWasFocused = false;
NSInteger RaiseOnceFocused(id panel, SEL) {
  [panel makeKeyAndOrderFront:nil];
  for (int i = 0; i < 250 && !gPanelWasFocused; ++i) {
    [[NSRunLoop currentRunLoop] runUntilDate:[NSDate dateWithTimeIntervalSinceNow:0.02]];
    gPanelWasFocused = gPanelUser->FocusedWindow() == gPanelUser->FindWindow(Text([panel title]));
  }
  [NSException raise:@"TAVRaisedInThePanel" format:@"raised in the modal run"];
  return 0;
}

// An "Ex" panel that raises while it is up answers the failure status and still gives the front
// back. The raise leaves the shared panel behind, so each call runs in a process of its own.
TEST_F(PanelNativesTest, AnExPanelThatRaisesStillGivesTheFrontBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* call : {"tav.ShowOpenDialogEx(false, false, 'In front', '', '', '', '')",
                           "tav.ShowSaveDialogEx('In front', '', '', '', '', '', '')"}) {
    EXPECT_EXIT(
        {
          XUser user;
          gPanelUser = &user;
          FrontWindow other("The other application");
          user.Focus(other.window());
          for (Class panel : {[NSSavePanel class], [NSOpenPanel class]}) {
            method_setImplementation(
                class_getInstanceMethod(panel, @selector(runModal)),
                reinterpret_cast<IMP>(reinterpret_cast<void (*)()>(RaiseOnceFocused)));
          }
          const std::string answer = Call(call);
          if (!gPanelWasFocused) _exit(2);
          _exit(answer == "string: 1" && user.FocusedWindow() == other.window() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "TAVRaisedInThePanel")
        << call;
  }
}

// Without a window server there is no panel: nothing is chosen and the status says so.
TEST_F(PanelNativesTest, WithoutADisplayThePanelsFail) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("DISPLAY", ":4711", 1);
        const std::string answer = Call("tav.ShowOpenDialog(false, false, 't', '', '')");
        _exit(answer == "string: 1" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "no panel could be shown");
}

class CredentialsDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { [NSApplication sharedApplication]; }
  void TearDown() override { [pool_ release]; }

  NSAutoreleasePool* pool_ = [NSAutoreleasePool new];
};

// One answer of the dialog: what to put into the fields, then the button to press.
struct Answer {
  NSString* user;
  NSString* password;
  const char* button;
};

std::vector<ModalUser::Step> Answering(const std::vector<Answer>& answers,
                                       std::vector<std::string>& informative,
                                       std::vector<NSSecureTextField*>& passwordFields) {
  std::vector<ModalUser::Step> steps;
  for (const Answer& answer : answers) {
    steps.push_back([&, answer](NSWindow* alert) {
      std::vector<NSView*> fields = FindViews(alert, "NSTextField");
      NSTextField* user = nil;
      NSSecureTextField* password = nil;
      std::string text;
      for (NSView* view : fields) {
        NSTextField* field = (NSTextField*)view;
        if ([field isKindOfClass:[NSSecureTextField class]]) {
          password = (NSSecureTextField*)field;
        } else if ([field isEditable]) {
          user = field;
        } else if ([[field stringValue] hasSuffix:@"require username and password"]) {
          text = Text([field stringValue]);
        }
      }
      // A new alert comes up for every question; wait for the one not yet answered (the fields
      // answered are kept, so a new one is never at the same address).
      if (password == nil || (!passwordFields.empty() && passwordFields.back() == password)) {
        return false;
      }
      EXPECT_NE(user, nil);
      informative.push_back(text);
      [user setStringValue:answer.user];
      [password setStringValue:answer.password];
      passwordFields.push_back([password retain]);
      ClickButton(alert, answer.button);
      return true;
    });
  }
  return steps;
}

TEST_F(CredentialsDialogTest, OKAnswersTheNameAndThePassword) {
  std::vector<std::string> informative;
  std::vector<NSSecureTextField*> passwordFields;
  XUser user;
  std::vector<ModalUser::Step> steps =
      Answering({{@"anna", @"s3cret p\u00e4ss", "OK"}}, informative, passwordFields);
  steps.insert(steps.begin(), [&](NSWindow* alert) {
    EXPECT_TRUE(user.SavePicture(*user.FindWindow(Text([alert title])),
                                 Artefact("credentials-dialog.png")));
    return true;
  });
  ModalUser driver(steps);
  const std::vector<std::wstring> answer = ExecuteGetAuthCredentials("proxy.example", 8080);
  EXPECT_TRUE(driver.Done());
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_TRUE(answer[0] == L"anna");
  // Compared, never printed.
  EXPECT_TRUE(answer[1] == L"s3cret p\u00e4ss") << "the password came back changed";
  EXPECT_EQ(informative,
            std::vector<std::string>{"proxy.example:8080 require username and password"});
  for (NSSecureTextField* field : passwordFields) {
    EXPECT_EQ([[field stringValue] length], 0u) << "the password stayed in its field";
    [field release];
  }
}

// Return answers "OK" and Escape "Cancel", wherever the keyboard is in the dialog.
TEST_F(CredentialsDialogTest, TheKeysAnswerTheDialog) {
  struct Case {
    const char* key;
    size_t answered;
  };
  for (const Case& c : {Case{"Return", 2}, Case{"Escape", 0}}) {
    XUser user;
    ModalUser driver({[&](NSWindow* alert) { return [alert isKeyWindow]; },
                      [&](NSWindow* alert) {
                        for (NSView* view : FindViews(alert, "NSTextField")) {
                          NSTextField* field = (NSTextField*)view;
                          if ([field isEditable]) [field setStringValue:@"typed"];
                        }
                        user.Press(c.key);
                        return true;
                      }});
    const std::vector<std::wstring> answer = ExecuteGetAuthCredentials("h", 1);
    EXPECT_TRUE(driver.Done()) << c.key;
    EXPECT_EQ(answer.size(), c.answered) << c.key;
  }
}

TEST_F(CredentialsDialogTest, AnEmptyNameAsksAgain) {
  struct Case {
    std::vector<Answer> answers;
    bool answered;
    std::wstring name;
    std::wstring password;
  };
  using Answers = std::vector<Answer>;
  const Case cases[] = {
      // An empty password is taken.
      {Answers{{@"", @"pw", "OK"}, {@"", @"", "OK"}, {@"bob", @"", "OK"}}, true, L"bob", L""},
      {Answers{{@"", @"pw", "OK"}, {@"carl", @"pw", "Cancel"}}, false, L"", L""},
      {Answers{{@"dora", @"pw", "Cancel"}}, false, L"", L""},
      {Answers{{@"\u00e9mile \u6771", @"x", "OK"}}, true, L"\u00e9mile \u6771", L"x"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> informative;
    std::vector<NSSecureTextField*> passwordFields;
    ModalUser driver(Answering(c.answers, informative, passwordFields));
    const std::vector<std::wstring> answer = ExecuteGetAuthCredentials("h", -1);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(informative.size(), c.answers.size());
    ASSERT_EQ(answer.size(), c.answered ? 2u : 0u);
    if (c.answered) {
      EXPECT_EQ(answer[0], c.name);
      EXPECT_TRUE(answer[1] == c.password) << "the password came back changed";  // never printed
    }
    for (NSSecureTextField* field : passwordFields) {
      EXPECT_EQ([[field stringValue] length], 0u) << "the password stayed in its field";
      [field release];
    }
  }
}

}  // namespace
