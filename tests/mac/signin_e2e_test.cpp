// The sign-in service and application manager calls end to end: a page of the real executable
// calls the bridge object, the test host receives the calls and answers them (or not).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/engine_session.h"
#include "common/private_home.h"

namespace {

using tav::testing::Described;
using tav::testing::EngineSession;
using tav::testing::RunWithPrivateHome;

// Calls the sign-in functions from page script and compares the typed answer the script gets with
// the selector and arguments the host receives. Functions that take arguments check their count
// first, and a call that fails this check never reaches the host. After that a usable host answer
// decides the result, while nil, an exception or a missing host leaves the function's preset. Host
// answers stay in force until they are replaced, and reading HostMessagesSoFar empties the list,
// so every comparison covers only the calls since the last one.
const char kConnect[] = "yroConnect";
const char kDisconnect[] = "yroDisconnect:";
const char kFetchAccounts[] = "yroFetchAccounts:clientId:";
// Six colons mean six arguments, and the host gets all six even when the script leaves out the
// last two.
const char kFetchAccessToken[] =
    "yroFetchAccessToken:clientId:clientSecret:userAccountGuid:serviceAccountGuid:scope:";
const char kSetProxyCredentials[] = "yroSetProxyCredentials:proxyPassword:";
const char kShowDLM[] =
    "showDLM:clientSecret:redirectUrl:userAccountGuid:serviceAccountGuid:scope:";
const char kUserId[] = "getCurrentYroUserId";

// What the script got from the bridge function, with its type ("string:x", "boolean:true").
std::string Answer(EngineSession& engine, const std::string& call) {
  return engine.TypedText("__zemra_tav__." + call);
}

// The type in the expected answer matters: a wrong argument count gives undefined from
// yroFetchAccessToken and showDLM, whereas a host failure gives them a boolean false.
TEST(SignInTest, EachCallTakesItsArgumentCountAndPassesTheTexts) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.host().AnswerText(kConnect, "connected");
    // The text is JSON, but the script has to receive it as a string and not as an array.
    engine.host().AnswerText(kFetchAccounts, "[\"account\"]");
    engine.host().AnswerText(kUserId, "user-1");
    // The status calls answer 0 unless told otherwise.
    engine.Text("var owner = {toString: function () { return 'object text'; }};");
    // Functions without parameters ignore extra arguments, the others count theirs strictly.
    // yroFetchAccessToken accepts four to six and fills the missing ones with empty texts, so four
    // arguments reach the host as six, while three or seven stop before it. showDLM accepts
    // exactly six.
    const struct {
      std::string call;
      std::string answer;
      std::string selector;  // empty: the host is not called
      // The argument list as Described writes it, in JSON form without spaces between the values.
      std::string args;
    } cases[] = {
        {"yroConnect()", "string:connected", kConnect, "[]"},
        {"yroConnect('ignored', 1)", "string:connected", kConnect, "[]"},
        {"getCurrentYroUserId()", "string:user-1", kUserId, "[]"},
        {"getCurrentYroUserId(null)", "string:user-1", kUserId, "[]"},

        {"yroDisconnect('account')", "undefined:undefined", kDisconnect, "[\"account\"]"},
        {"yroDisconnect()", "undefined:undefined", "", ""},
        {"yroDisconnect('a', 'b')", "undefined:undefined", "", ""},

        {"yroFetchAccounts('account', 'client')", "string:[\"account\"]", kFetchAccounts,
         "[\"account\",\"client\"]"},
        {"yroFetchAccounts()", "string:invalidParam", "", ""},
        {"yroFetchAccounts('account')", "string:invalidParam", "", ""},
        {"yroFetchAccounts('account', 'client', 'x')", "string:invalidParam", "", ""},

        {"yroFetchAccessToken('a', 'client', 'secret', 'user')", "boolean:true", kFetchAccessToken,
         "[\"a\",\"client\",\"secret\",\"user\",\"\",\"\"]"},
        {"yroFetchAccessToken('a', 'client', 'secret', 'user', 'service')", "boolean:true",
         kFetchAccessToken, "[\"a\",\"client\",\"secret\",\"user\",\"service\",\"\"]"},
        {"yroFetchAccessToken('a', 'client', 'secret', 'user', 'service', 'scope')", "boolean:true",
         kFetchAccessToken, "[\"a\",\"client\",\"secret\",\"user\",\"service\",\"scope\"]"},
        {"yroFetchAccessToken('a', 'client', 'secret')", "undefined:undefined", "", ""},
        {"yroFetchAccessToken('a', 'b', 'c', 'd', 'e', 'f', 'g')", "undefined:undefined", "", ""},

        {"yroSetProxyCredentials('proxy', 'password')", "undefined:undefined", kSetProxyCredentials,
         "[\"proxy\",\"password\"]"},
        {"yroSetProxyCredentials('proxy')", "undefined:undefined", "", ""},
        {"yroSetProxyCredentials('proxy', 'password', 'x')", "undefined:undefined", "", ""},

        {"showDLM('a', 'secret', 'https://example.com/back', 'user', 'service', 'scope')",
         "boolean:true", kShowDLM,
         "[\"a\",\"secret\",\"https://example.com/back\",\"user\",\"service\",\"scope\"]"},
        {"showDLM('a', 'secret', 'url', 'user', 'service')", "undefined:undefined", "", ""},
        {"showDLM('a', 'b', 'c', 'd', 'e', 'f', 'g')", "undefined:undefined", "", ""},

        // Values that are no strings go to the host as the empty text, never as an error.
        {"yroDisconnect(42)", "undefined:undefined", kDisconnect, "[\"\"]"},
        {"yroFetchAccounts(owner, ['client'])", "string:[\"account\"]", kFetchAccounts,
         "[\"\",\"\"]"},
        {"yroFetchAccessToken(1, null, undefined, true, 2.5, function () {})", "boolean:true",
         kFetchAccessToken, "[\"\",\"\",\"\",\"\",\"\",\"\"]"},
        {"showDLM(new String('boxed'), 'secret', 3, 'user', {}, 'scope')", "boolean:true", kShowDLM,
         "[\"\",\"secret\",\"\",\"user\",\"\",\"scope\"]"},
    };
    for (const auto& c : cases) {
      // The owner object has a toString that would give "object text", yet its row expects an
      // empty text at the host: values are not converted, and no page code runs to convert them.
      EXPECT_EQ(Answer(engine, c.call), c.answer) << c.call;
      // A refused call expects an empty list. Any other expects exactly one entry, such as
      // yroDisconnect: ["account"], so a second call to the host would fail as well.
      const std::vector<std::string> expected =
          c.selector.empty() ? std::vector<std::string>{}
                             : std::vector<std::string>{c.selector + " " + c.args};
      EXPECT_EQ(Described(engine.HostMessagesSoFar()), expected) << c.call;
    }
    EXPECT_TRUE(engine.Finish());
  });
}

// yroFetchAccessToken and showDLM turn a status number into a boolean: 0 gives true, while 1, -1,
// 40 and 2147483647 give false. An exception must not be mistaken for status 0, since that would
// report a failed call as a success.
TEST(SignInTest, OnlyStatusZeroIsTrueAndAHostFailureLeavesThePreset) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const std::string fetch = "yroFetchAccessToken('a', 'client', 'secret', 'user')";
    const std::string show = "showDLM('a', 'secret', 'url', 'user', 'service', 'scope')";
    const struct {
      const char* outcome;
      double status;  // for "status"
      const char* statusAnswer;
    } outcomes[] = {
        {"status", 0, "boolean:true"},           {"status", 1, "boolean:false"},
        {"status", -1, "boolean:false"},         {"status", 40, "boolean:false"},
        {"status", 2147483647, "boolean:false"}, {"raise", 0, "boolean:false"},
    };
    for (const auto& o : outcomes) {
      const std::string what = std::string(o.outcome) + " " + std::to_string(o.status);
      // The two calls without a result get the same outcomes, to show that neither a status nor an
      // exception changes their undefined.
      for (const char* selector :
           {kFetchAccessToken, kShowDLM, kDisconnect, kSetProxyCredentials}) {
        if (std::string(o.outcome) == "raise") {
          engine.host().Raise(selector, "NSGenericException", "the service is down");
        } else {
          engine.host().AnswerNumber(selector, o.status);
        }
      }
      EXPECT_EQ(Answer(engine, fetch), o.statusAnswer) << what;
      EXPECT_EQ(Answer(engine, show), o.statusAnswer) << what;
      EXPECT_EQ(Answer(engine, "yroDisconnect('a')"), "undefined:undefined") << what;
      EXPECT_EQ(Answer(engine, "yroSetProxyCredentials('a', 'b')"), "undefined:undefined") << what;
      // Four script calls make four records, so a call that raised was recorded too and none was
      // repeated.
      EXPECT_EQ(engine.HostMessagesSoFar().size(), 4u) << what;
    }

    // Texts: nil and a raise leave the preset.
    for (const char* outcome : {"nil", "raise"}) {
      for (const char* selector : {kConnect, kFetchAccounts, kUserId}) {
        if (std::string(outcome) == "nil") {
          engine.host().AnswerNil(selector);
        } else {
          engine.host().Raise(selector, "NSGenericException", "no");
        }
      }
      EXPECT_EQ(Answer(engine, "yroConnect()"), "string:") << outcome;
      EXPECT_EQ(Answer(engine, "getCurrentYroUserId()"), "string:") << outcome;
      // The argument count is right here, but "invalidParam" is the preset of this function, so
      // the page cannot tell a host failure from a wrong count.
      EXPECT_EQ(Answer(engine, "yroFetchAccounts('a', 'b')"), "string:invalidParam") << outcome;
      EXPECT_EQ(engine.HostMessagesSoFar().size(), 3u) << outcome;
    }
    for (const char* selector : {kConnect, kFetchAccounts, kUserId}) {
      engine.host().AnswerText(selector, "");
    }
    // An empty text is an answer and replaces the preset, whereas nil would have left
    // "invalidParam" in place.
    EXPECT_EQ(Answer(engine, "yroFetchAccounts('a', 'b')"), "string:");
    EXPECT_TRUE(engine.Finish());
  });
}

// Every call has a valid argument count, so only the missing host decides the answer. The two
// status calls give false and not undefined, because they got past the argument check.
TEST(SignInTest, WithoutAHostEveryCallAnswersItsPreset) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine(EngineSession::Options::WithoutHost());
    const struct {
      const char* call;
      const char* answer;
    } cases[] = {
        {"yroConnect()", "string:"},
        {"getCurrentYroUserId()", "string:"},
        {"yroDisconnect('a')", "undefined:undefined"},
        {"yroFetchAccounts('a', 'b')", "string:invalidParam"},
        {"yroFetchAccessToken('a', 'b', 'c', 'd')", "boolean:false"},
        {"yroSetProxyCredentials('a', 'b')", "undefined:undefined"},
        {"showDLM('a', 'b', 'c', 'd', 'e', 'f')", "boolean:false"},
    };
    for (const auto& c : cases) EXPECT_EQ(Answer(engine, c.call), c.answer) << c.call;
    EXPECT_TRUE(engine.Finish());
  });
}

// An exception from each call that carries a secret makes the bridge write about that very call,
// which is when an argument could slip into the log.
TEST(SignInTest, SecretsNeverReachTheLog) {
  RunWithPrivateHome([](const std::string& home) {
    const std::string log = home + "/Library/Logs/QORL/TAVHtmlEngine8-A-1.0-ext-renderer.log";
    EngineSession::Options options;
    // Host failures are logged at this level, which the check for the three error lines depends
    // on.
    options.switches = {tav::cef::Switch("params_loglevel", "6")};
    EngineSession engine(options);
    for (const char* selector : {kFetchAccessToken, kShowDLM, kSetProxyCredentials}) {
      engine.host().Raise(selector, "NSGenericException", "refused");
    }
    engine.Text(
        "__zemra_tav__.yroFetchAccessToken('a', 'client', 'secret-one', 'user', 'svc', 'scope');"
        "__zemra_tav__.showDLM('a', 'secret-two', 'url', 'user', 'svc', 'scope');"
        "__zemra_tav__.yroSetProxyCredentials('proxy', 'password-three');");
    // Three records show that every call passed its argument check and handed its secret to the
    // host.
    EXPECT_EQ(engine.HostMessagesSoFar().size(), 3u);
    ASSERT_TRUE(engine.Finish());
    const std::string written = tav::testing::ReadWholeFile(log);
    // The error lines have to be found first, since an empty log would also contain no secrets and
    // would prove nothing.
    for (const char* line : {"YroFetchAccessToken caught NSGenericException: refused",
                             "ShowDLM caught NSGenericException: refused",
                             "YroSetProxyCredentials caught NSGenericException: refused"}) {
      EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;
    }
    // Each call uses a text of its own, so a match tells which function wrote its argument to the
    // log.
    for (const char* secret : {"secret-one", "secret-two", "password-three"}) {
      EXPECT_EQ(written.find(secret), std::string::npos) << secret << "\n" << written;
    }
  });
}

}  // namespace
