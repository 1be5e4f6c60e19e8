// The host's extra Chromium switches appended to a sub-process's command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/encoding_util.h"
#include "common/src/utils/util.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "include/cef_command_line.h"

namespace {

using ktfoundation::IKTType;
using ktfoundation::data::IKTList;
using ktfoundation::data::IKTMutableList;
using ktfoundation::data::IKTNumber;
using ktfoundation::data::IKTString;
using qorl::tavhtmlengine::util::encoding::EncodeBase64;

// The words the command line has after the program.
std::vector<std::string> Appended(IKTList* switches) {
  CefRefPtr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
  // A command line as a sub-process might get it: the program and one switch, there before
  // anything is appended.
  const char* argv[] = {"helper", "--type=renderer"};
  commandLine->InitFromArgv(2, argv);
  SetCefCommandLine(commandLine, switches);
  std::vector<CefString> words;
  commandLine->GetArgv(words);
  std::vector<std::string> appended;
  // Starts at 2 to leave out "helper" and "--type=renderer", so the result holds just what
  // SetCefCommandLine added.
  for (size_t i = 2; i < words.size(); ++i) appended.push_back(words[i].ToString());
  return appended;
}

// Nothing made here is released by hand; the tests that call it run under the fixture's pool.
IKTList* Texts(const std::vector<std::string>& texts) {
  IKTMutableList* list = IKTMutableList::List(0);
  for (const std::string& text : texts) list->Add(IKTString::UTF8String(text.c_str()));
  return list;
}

class SwitchesTest : public ::testing::Test {
 protected:
  // Being a member, the pool is there before the test body starts and lasts until it has ended, so
  // the lists stay usable throughout a test.
  qorl::tavhtmlengine::ScopedAutoReleasePool pool_;
};

TEST_F(SwitchesTest, TrimsSplitsAndFilters) {
  // Blanks and dashes go from both ends, then the item is split at its first '=' and written with
  // two dashes: "----z----" becomes "z" and then "--z", and "--x=a=b" keeps the value "a=b". An
  // item with nothing left after trimming adds no word.
  const struct {
    std::string item;
    std::vector<std::string> appended;
  } cases[] = {
      {" \t--disable-gpu \n", {"--disable-gpu"}},
      {"--lang=de", {"--lang=de"}},
      {"lang=de", {"--lang=de"}},
      {"--a=--", {"--a"}},  // trimmed to "a=": the switch a with an empty value
      {"--x=a=b", {"--x=a=b"}},
      {"--x=--y", {"--x=--y"}},
      {"----z----", {"--z"}},
      {"--", {}},
      {"  ", {}},
      {"", {}},
      {"remote-debugging-port=9222", {}},
      {"--remote-debugging-port", {}},
      {"--ignore-certificate-errors", {}},
      {"ignore-certificate-errors=1", {}},
      {"--REMOTE-DEBUGGING-PORT=9222", {"--REMOTE-DEBUGGING-PORT=9222"}},
      {"--Ignore-Certificate-Errors", {"--Ignore-Certificate-Errors"}},
      // Split after trimming; the name is not trimmed again.
      {"--remote-debugging-port =1", {"--remote-debugging-port =1"}},
  };
  for (const auto& c : cases) {
    // Appended builds a new command line for each case, so no case sees the switches of another.
    EXPECT_EQ(Appended(Texts({c.item})), c.appended) << "item \"" << c.item << "\"";
  }
}

TEST_F(SwitchesTest, AppendsTheGoodItemsInOrderAndSkipsTheRest) {
  // The array is of the base type so that a number can stand among the strings; the number is
  // skipped, not turned into a switch.
  IKTType* items[] = {
      IKTString::UTF8String(" --disable-gpu "),
      IKTString::UTF8String("--lang=de"),
      IKTString::UTF8String("remote-debugging-port=9222"),
      IKTString::UTF8String("--ignore-certificate-errors"),
      IKTNumber::Int(7),
      IKTString::UTF8String("--"),
  };
  // The count is given by hand and must match the six items above.
  IKTList* list = IKTList::List(6, items);
  EXPECT_EQ(Appended(list), (std::vector<std::string>{"--disable-gpu", "--lang=de"}));
}

TEST_F(SwitchesTest, NothingWithoutAListOrACommandLine) {
  EXPECT_TRUE(Appended(nullptr).empty());
  // There is no command line to look at afterwards; the call just has to return.
  SetCefCommandLine(nullptr, Texts({"--disable-gpu"}));
  EXPECT_TRUE(Appended(Texts({})).empty());
}

TEST_F(SwitchesTest, ParsesOnlyBase64OfAJsonArray) {
  const struct {
    std::string text;
    // An empty array gives a list with count 0, which is not the same as no list. Elements are
    // counted whatever their type, since the unusable ones are dropped later, by
    // SetCefCommandLine.
    int count;  // -1: no list
  } cases[] = {
      {"", -1},
      {"====", -1},
      {EncodeBase64(""), -1},
      {EncodeBase64("{}"), -1},
      {EncodeBase64("null"), -1},
      {EncodeBase64("42"), -1},
      {EncodeBase64("\"--disable-gpu\""), -1},
      {EncodeBase64("[\"a\","), -1},
      {"YWJj", -1},                    // "abc": not JSON
      {EncodeBase64("\xe2\x82"), -1},  // ends inside a UTF-8 sequence
      // Ill-formed UTF-8 inside the text: no list, though the text would decode with a
      // replacement.
      {EncodeBase64("[\"caf\xe9\"]"), -1},
      {EncodeBase64("[\"\xed\xa0\x80\"]"), -1},
      {EncodeBase64("[\"caf\xc3\xa9\"]"), 1},
      {EncodeBase64("[]"), 0},
      {EncodeBase64("[\"--disable-gpu\",\"lang=de\"]"), 2},
      {EncodeBase64(std::string("[\"a\"]\0[", 6)), 1},  // up to the first NUL
      {EncodeBase64("[\"a\",7,null,{\"x\":1},[\"b\"]]"), 5},
  };
  for (const auto& c : cases) {
    IKTList* list = ParseCEFCommandLine(c.text);
    if (c.count < 0) {
      EXPECT_EQ(list, nullptr) << c.text;
    } else {
      // ASSERT, because Count() is called on the list next.
      ASSERT_NE(list, nullptr) << c.text;
      EXPECT_EQ(list->Count(), c.count) << c.text;
    }
  }
}

TEST_F(SwitchesTest, TheHostsSwitchesReachTheCommandLine) {
  // The whole path from the encoded text to the command line. Six elements go in and two words
  // come out: two names are filtered, 7 is not a string, and "--" is empty once trimmed.
  IKTList* list = ParseCEFCommandLine(
      EncodeBase64(R"([" --disable-gpu ","--lang=de","remote-debugging-port=9222",)"
                   R"("--ignore-certificate-errors",7,"--"])"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Appended(list), (std::vector<std::string>{"--disable-gpu", "--lang=de"}));
}

}  // namespace
