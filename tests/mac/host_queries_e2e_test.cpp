// Host queries, the extension id, the scale factor and the interface version end to end: a page
// of the real executable asks the bridge object, the test host answers, and scale-factor changes
// come back from the browser side as "ScaleFactorChanged".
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

// The functions that answer one host text, called as a page would, with the host message each
// one sends and the answer that stands when the host gives none.
struct TextQuery {
  std::string call;
  std::string selector;
  std::string hostArguments;
  std::string preset;
};

const std::vector<TextQuery>& TextQueries() {
  static const std::vector<TextQuery> queries = {
      {"getHostEnvironment()", "getHostEnvironment", "[]", ""},
      // Arguments are never read.
      {"getHostCapabilities('ignored', 1, {})", "getHostCapabilities", "[]", ""},
      {"getNetworkPreferences()", "getNetworkPreferences", "[]", ""},
      {"initResourceBundle(null)", "initResourceBundle", "[]", ""},
      {"dumpInstallationInfo()", "dumpInstallationInfo", "[]", ""},
      {"getSystemPath('userData')", "getSystemPath:", "[\"userData\"]", "invalidParam"},
      {"getExtensions('com.example.*')", "getExtensions:", "[\"com.example.*\"]", "invalidParam"},
  };
  return queries;
}

// The answer as the page sees it: "undefined" or its type and value.
std::string Answer(EngineSession& engine, const std::string& call) {
  return engine.Text(
      "(function (v) { return v === undefined ? 'undefined' : typeof v + ' ' + v; })"
      "(__zemra_tav__." +
      call + ")");
}

TEST(HostQueryTest, EachAnswersTheHostsTextOrItsPreset) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    for (const char* behaviour : {"text", "nil", "raise"}) {
      for (const TextQuery& query : TextQueries()) {
        const std::string text = query.selector + " says gr\xC3\xBC\xC3\x9F";
        const std::string what = std::string(behaviour) + " " + query.call;
        if (std::string(behaviour) == "text") engine.host().AnswerText(query.selector, text);
        if (std::string(behaviour) == "nil") engine.host().AnswerNil(query.selector);
        if (std::string(behaviour) == "raise") {
          engine.host().Raise(query.selector, "NSInternalInconsistencyException", "not now");
        }
        EXPECT_EQ(Answer(engine, query.call),
                  "string " + (std::string(behaviour) == "text" ? text : query.preset))
            << what;
        EXPECT_EQ(Described(engine.HostMessagesSoFar()),
                  std::vector<std::string>{query.selector + " " + query.hostArguments})
            << what;
      }
    }
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(HostQueryTest, WithoutAHostEachAnswersItsPresetAndTheOwnAnswersStand) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine(EngineSession::Options::WithoutHost());
    for (const TextQuery& query : TextQueries()) {
      EXPECT_EQ(Answer(engine, query.call), "string " + query.preset) << query.call;
    }
    EXPECT_EQ(Answer(engine, "getSystemPath()"), "string invalidParam");
    EXPECT_EQ(Answer(engine, "getExtensions()"), "string invalidParam");
    EXPECT_EQ(Answer(engine, "getScaleFactor()"), "number -1");
    EXPECT_EQ(Answer(engine, "getExtensionId()"), "string ext");
    EXPECT_EQ(Answer(engine, "getCurrentApiVersion()"),
              "string {\"minor\":0,\"micro\":0,\"major\":8}");
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(HostQueryTest, GetSystemPathNeedsAKindAndGetExtensionsAlwaysAsks) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.host().AnswerText("getSystemPath:", "/Users/me/Library");
    engine.host().AnswerText("getExtensions:", "[]");
    const struct {
      std::string call;
      std::string answer;
      std::vector<std::string> hostMessages;
    } cases[] = {
        {"getSystemPath('userData')", "/Users/me/Library", {"getSystemPath: [\"userData\"]"}},
        {"getSystemPath('')", "/Users/me/Library", {"getSystemPath: [\"\"]"}},
        {"getSystemPath('temp', 42)", "/Users/me/Library", {"getSystemPath: [\"temp\"]"}},
        // No kind: no question.
        {"getSystemPath()", "invalidParam", {}},
        {"getSystemPath(42)", "invalidParam", {}},
        {"getSystemPath(null)", "invalidParam", {}},
        {"getSystemPath(undefined, 'temp')", "invalidParam", {}},
        {"getSystemPath({})", "invalidParam", {}},
        {"getSystemPath(new String('temp'))", "invalidParam", {}},
        // A filter that is no string is the empty filter; the host is asked all the same.
        {"getExtensions('com.example.*')", "[]", {"getExtensions: [\"com.example.*\"]"}},
        {"getExtensions('', 'extra')", "[]", {"getExtensions: [\"\"]"}},
        {"getExtensions()", "[]", {"getExtensions: [\"\"]"}},
        {"getExtensions(42)", "[]", {"getExtensions: [\"\"]"}},
        {"getExtensions(null)", "[]", {"getExtensions: [\"\"]"}},
        {"getExtensions(['a'])", "[]", {"getExtensions: [\"\"]"}},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(engine.Text("__zemra_tav__." + c.call), c.answer) << c.call;
      EXPECT_EQ(Described(engine.HostMessagesSoFar()), c.hostMessages) << c.call;
    }
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(HostQueryTest, TheExtensionIdIsTheOneStartUpGotWithOrWithoutAHost) {
  RunWithPrivateHome([](const std::string&) {
    const struct {
      bool withoutHost;
      std::vector<std::string> switches;
      std::string id;
    } cases[] = {
        {false, {}, "ext"},
        {true, {}, "ext"},
        // The last switch of a name is the one start-up reads.
        {false, {tav::cef::Switch("params_extensionid", "")}, ""},
        {false,
         {tav::cef::Switch("params_extensionid", "com.example.\xC3\xA9")},
         "com.example.\xC3\xA9"},
    };
    for (const auto& c : cases) {
      EngineSession::Options options;
      options.withoutHost = c.withoutHost;
      options.switches = c.switches;
      EngineSession engine(options);
      EXPECT_EQ(Answer(engine, "getExtensionId('ignored')"), "string " + c.id) << c.id;
      if (!c.withoutHost) {
        EXPECT_TRUE(engine.HostMessagesSoFar().empty());
      }
      EXPECT_TRUE(engine.Finish());
    }
  });
}

TEST(ScaleFactorTest, TheHostsFloatComesAsANumberAndMinusOneWhenItFails) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const char kSelector[] = "getScaleFactor";
    // What the host answers when nobody set an answer.
    EXPECT_EQ(engine.Text("__zemra_tav__.getScaleFactor()"), "0");
    const struct {
      double host;
      std::string answer;
    } cases[] = {
        {2.0, "2"},
        {1.5, "1.5"},
        // Widened from the 32-bit float, not rounded back to the host's decimal.
        {0.1, "0.10000000149011612"},
        {-3.25, "-3.25"},
    };
    for (const auto& c : cases) {
      engine.host().AnswerNumber(kSelector, c.host);
      EXPECT_EQ(engine.Text("__zemra_tav__.getScaleFactor('ignored')"), c.answer) << c.host;
    }
    engine.host().Raise(kSelector, "NSInternalInconsistencyException", "no screen");
    EXPECT_EQ(engine.Text("__zemra_tav__.getScaleFactor()"), "-1");
    EXPECT_EQ(engine.HostMessagesSoFar().size(), 6u);
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(ScaleFactorTest, OnlyTheNewestHandlerHearsTheChange) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const char kHandler[] =
        "function handler(name) {"
        "  return function (e) {"
        "    console.log(name, typeof e, JSON.stringify(e), this === globalThis ? 'global' : "
        "'other');"
        "  };"
        "}";
    const FrameId child = engine.CreateFrame("child");
    engine.Text(std::string(kHandler) + "var f = handler('f');", child);
    engine.Text(kHandler);

    // Nobody registered yet: handled, nobody called.
    EXPECT_TRUE(engine.Deliver("ScaleFactorChanged"));
    EXPECT_TRUE(engine.ConsoleLines().empty());

    // Set twice, set with a this-object it ignores: still one handler, called once on none.
    EXPECT_EQ(engine.Text("typeof __zemra_tav__.setScaleFactorChangedHandler(f)", child),
              "undefined");
    EXPECT_EQ(engine.Text("typeof __zemra_tav__.setScaleFactorChangedHandler(f, {})", child),
              "undefined");
    EXPECT_TRUE(engine.Deliver("ScaleFactorChanged"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"f object {} global"});

    // Calls without a function leave it in place.
    for (const char* arguments : {"()", "('f')", "({})", "(null)", "(undefined, f)"}) {
      EXPECT_EQ(
          engine.Text(std::string("typeof __zemra_tav__.setScaleFactorChangedHandler") + arguments,
                      child),
          "undefined")
          << arguments;
    }
    EXPECT_TRUE(engine.Deliver("ScaleFactorChanged"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"f object {} global"});

    // Another handler from another frame replaces it.
    engine.Text("__zemra_tav__.setScaleFactorChangedHandler(handler('g'))");
    EXPECT_TRUE(engine.Deliver("ScaleFactorChanged"));
    EXPECT_TRUE(engine.Deliver("ScaleFactorChanged"));
    EXPECT_EQ(engine.ConsoleLines(),
              (std::vector<std::string>{"g object {} global", "g object {} global"}));
    EXPECT_TRUE(engine.HostMessagesSoFar().empty());

    // The replaced one is still stored, until its context goes.
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    const std::vector<ProcessMessage> released = engine.driver().TakeProcessMessages();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].args.at(0).AsString(), "com.zemra.qorl.scalefactorchanged");
    // Once the newest one's context goes, a change finds nobody.
    ASSERT_TRUE(engine.driver().ReleaseContext(engine.main()));
    EXPECT_TRUE(engine.Deliver("ScaleFactorChanged"));
    EXPECT_TRUE(engine.ConsoleLines().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(ApiVersionTest, IsTheSameJsonTextOnEveryCallWithoutAHostCall) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const std::string version = "{\"minor\":0,\"micro\":0,\"major\":8}";
    ASSERT_EQ(version.size(), 31u);
    for (const char* arguments : {"()", "()", "('ignored', 2)"}) {
      EXPECT_EQ(engine.Text(std::string("__zemra_tav__.getCurrentApiVersion") + arguments),
                version);
    }
    EXPECT_EQ(engine.Text("var v = JSON.parse(__zemra_tav__.getCurrentApiVersion());"
                          "[v.major, v.minor, v.micro].join('.')"),
              "8.0.0");
    EXPECT_TRUE(engine.HostMessagesSoFar().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(AutoThemeColorChangeTest, AnswersUndefinedAndDoesNothing) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    for (const char* arguments : {"()", "('dark')", "(function () {}, {}, 1)"}) {
      EXPECT_EQ(engine.Text(std::string("typeof __zemra_tav__.autoThemeColorChange") + arguments),
                "undefined")
          << arguments;
    }
    EXPECT_TRUE(engine.HostMessagesSoFar().empty());
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    // Nothing was stored either.
    const FrameId child = engine.CreateFrame("child");
    engine.Text("__zemra_tav__.autoThemeColorChange(function () {})", child);
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

}  // namespace
