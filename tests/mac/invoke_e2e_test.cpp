// Invoke calls and context menus end to end: a page of the real executable calls "invokeSync"
// and "invokeAsync", the test host receives what goes to the host, the driver what goes to the
// browser process, and answers, events and menu choices come back as process messages.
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
using tav::testing::IsCallbackId;
using tav::testing::Record;
using tav::testing::RunWithPrivateHome;

// Runs page script through `invokeSync` and `invokeAsync` in a fresh session per test and compares
// what comes out on four sides: the value the script gets back, the calls the host receives, the
// process messages and the console lines. The host side and the browser side are then played by
// the test, which delivers answers, events and menu choices. The link between the two halves is
// the callback id, the third argument of an asynchronous host call: handing it to `CallJavaScript`
// with a text reaches the page function behind it. Reading host calls, process messages or console
// lines also empties them, so each expectation covers only what came since the last read. Each
// test ends with `Finish`, after its last expectation.
const char kInvokeSync[] = "invokeSync:withParams:";
// One colon for each argument: two in the selector above, three here, where the last is the
// callback id.
const char kInvokeAsync[] = "invokeAsync:withParams:callbackId:";

// A page helper that tells undefined from a text: "undefined" or "string <text>".
const char kDescribe[] =
    "function describe(v) { return v === undefined ? 'undefined' : typeof v + ' ' + v; }";

// The host is given one answer for every synchronous call, so a result of "undefined" shows that
// the host's answer was not used, and the two message lists show where the call went, if anywhere.
TEST(InvokeSyncTest, TheExactNameDecidesBetweenTheHostAndTheBrowserProcess) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    // The bytes are UTF-8 for two letters outside ASCII, so the answer also checks the conversion
    // on its way to the page.
    engine.host().AnswerText(kInvokeSync, "gr\xC3\xBC\xC3\x9F from the host");
    // Declared once: the function stays a global of the main frame, where all the cases below run.
    engine.Text(kDescribe);
    // `Described` writes a host call as the selector, a space and the arguments as a JSON array,
    // so quotes inside a parameter appear escaped: {"id":1} becomes "{\"id\":1}".
    const std::string host = std::string(kInvokeSync) + " ";
    const std::string answered = "string gr\xC3\xBC\xC3\x9F from the host";
    const struct {
      // The whole argument list with its parentheses, pasted directly behind the function's name,
      // so a case can pass any number and type of arguments.
      std::string arguments;
      // What `describe` makes of the result; an empty text would read "string " and so differs
      // from "undefined".
      std::string answer;
      // Empty means that the host must hear nothing, which is checked as strictly as a call.
      std::vector<std::string> hostMessages;
      std::vector<ProcessMessage> processMessages;
    } cases[] = {
        {"('getUser', '{\"id\":1}')", answered, {host + "[\"getUser\",\"{\\\"id\\\":1}\"]"}, {}},
        {"('', '')", answered, {host + "[\"\",\"\"]"}, {}},
        {"('caf\\u00e9', '\\u00fc')", answered, {host + "[\"caf\xC3\xA9\",\"\xC3\xBC\"]"}, {}},
        // Only this name, exactly, goes to the browser process, and answers undefined.
        {"('updateContextMenuItem', '{\"id\":\"cut\"}')",
         "undefined",
         {},
         {{"UpdateContextMenuItem", {"{\"id\":\"cut\"}"}}}},
        {"('updateContextMenuItem', '')", "undefined", {}, {{"UpdateContextMenuItem", {""}}}},
        {"('UpdateContextMenuItem', 'x')",
         answered,
         {host + "[\"UpdateContextMenuItem\",\"x\"]"},
         {}},
        {"('updateContextMenuItem ', 'x')",
         answered,
         {host + "[\"updateContextMenuItem \",\"x\"]"},
         {}},
        // Exactly two strings, or nothing happens.
        {"()", "undefined", {}, {}},
        {"('getUser')", "undefined", {}, {}},
        {"('getUser', 'p', 'extra')", "undefined", {}, {}},
        {"('getUser', 1)", "undefined", {}, {}},
        {"('getUser', null)", "undefined", {}, {}},
        {"('getUser', {})", "undefined", {}, {}},
        {"(1, 'p')", "undefined", {}, {}},
        {"(new String('getUser'), 'p')", "undefined", {}, {}},
        {"('updateContextMenuItem')", "undefined", {}, {}},
        {"('updateContextMenuItem', 5)", "undefined", {}, {}},
        {"('updateContextMenuItem', 'x', 'extra')", "undefined", {}, {}},
    };
    // All cases share one session, so both lists must be read in every round; a message left
    // unread would be counted against the next case.
    for (const auto& c : cases) {
      EXPECT_EQ(engine.Text("describe(__zemra_tav__.invokeSync" + c.arguments + ")"), c.answer)
          << c.arguments;
      EXPECT_EQ(engine.driver().TakeProcessMessages(), c.processMessages) << c.arguments;
      EXPECT_EQ(Described(engine.HostMessagesSoFar()), c.hostMessages) << c.arguments;
    }
    EXPECT_TRUE(engine.Finish());
  });
}

// Three results tell the routes apart: "string accepted" is the host's own answer, "string " is a
// valid call that the host was not asked about, and "undefined" is a call refused for its
// arguments.
TEST(InvokeAsyncTest, TheExactNameDecidesTheRouteAndBadCallsDoNothing) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    // This is the immediate return value of the call, not the later answer to the callback.
    engine.host().AnswerText(kInvokeAsync, "accepted");
    const FrameId child = engine.CreateFrame("child");
    // Each frame has its own globals, so the helper, the callback and the this-object must be
    // defined in the child frame that makes the calls.
    engine.Text(std::string(kDescribe) + "function f() {} var owner = {};", child);
    const struct {
      std::string arguments;
      std::string answer;
      // The host's name and parameters; its third argument must be a callback id.
      std::vector<std::string> host;
      // Filled only for the two menu names; for the other cases an empty list is expected.
      std::vector<ProcessMessage> processMessages;
    } cases[] = {
        {"('getUser', '{}', f)", "string accepted", {"getUser", "{}"}, {}},
        {"('getUser', '', f, owner, 'extra')", "string accepted", {"getUser", ""}, {}},
        {"('addEventListener', 'ev', f)", "string accepted", {"addEventListener", "ev"}, {}},
        {"('bramaAddMessageListener', 'm', f, owner)",
         "string accepted",
         {"bramaAddMessageListener", "m"},
         {}},
        // Removing what was never added asks nobody.
        {"('removeEventListener', 'ev', function () {})", "string ", {}, {}},
        {"('bramaRemoveMessageListener', 'm', f, {})", "string ", {}, {}},
        // The menus go to the browser process, never to the host.
        {"('setContextMenu', '<menu/>', f)", "string ", {}, {{"SetContextMenuByXML", {"<menu/>"}}}},
        {"('setContextMenuByJSON', '{\"items\":[]}', f, owner)",
         "string ",
         {},
         {{"SetContextMenuByJSON", {"{\"items\":[]}"}}}},
        // Names are compared whole, case and all: these are ordinary host functions.
        {"('SetContextMenu', 'x', f)", "string accepted", {"SetContextMenu", "x"}, {}},
        {"('setContextMenuByJson', 'x', f)", "string accepted", {"setContextMenuByJson", "x"}, {}},
        {"('AddEventListener', 'x', f)", "string accepted", {"AddEventListener", "x"}, {}},
        {"('removeEventListener ', 'x', f)", "string accepted", {"removeEventListener ", "x"}, {}},
        {"('updateContextMenuItem', 'x', f)",
         "string accepted",
         {"updateContextMenuItem", "x"},
         {}},
        // Bad calls.
        {"()", "undefined", {}, {}},
        {"('getUser', 'p')", "undefined", {}, {}},
        {"('getUser', 'p', 'f')", "undefined", {}, {}},
        {"('getUser', 'p', {})", "undefined", {}, {}},
        {"('getUser', 1, f)", "undefined", {}, {}},
        {"('getUser', null, f)", "undefined", {}, {}},
        {"(1, 'p', f)", "undefined", {}, {}},
        {"(new String('getUser'), 'p', f)", "undefined", {}, {}},
        {"('setContextMenu', '<menu/>')", "undefined", {}, {}},
        {"('setContextMenu', '<menu/>', null)", "undefined", {}, {}},
        {"('addEventListener', 'ev', 'f')", "undefined", {}, {}},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(engine.Text("describe(__zemra_tav__.invokeAsync" + c.arguments + ")", child),
                c.answer)
          << c.arguments;
      EXPECT_EQ(engine.driver().TakeProcessMessages(), c.processMessages) << c.arguments;
      const std::vector<Record> calls = engine.HostMessagesSoFar();
      // An empty `host` marks a case that must not reach the host, so there is no call whose
      // arguments could be checked.
      if (c.host.empty()) {
        // The streamed part is evaluated only if the expectation fails, and then `calls` has a
        // first element to describe.
        EXPECT_TRUE(calls.empty()) << c.arguments << ": " << Described(calls)[0];
        continue;
      }
      // An assertion and not an expectation, because the lines below index into `calls`; a failure
      // leaves the lambda at once.
      ASSERT_EQ(calls.size(), 1u) << c.arguments;
      EXPECT_EQ(calls[0].Selector(), kInvokeAsync);
      // Still three when the page passes more: for ('getUser', '', f, owner, 'extra') neither the
      // this-object nor the extra text is sent on.
      ASSERT_EQ(calls[0].ArgCount(), 3u) << c.arguments;
      EXPECT_EQ(calls[0].Text(0), c.host[0]) << c.arguments;
      EXPECT_EQ(calls[0].Text(1), c.host[1]) << c.arguments;
      // Only the form of the id can be checked, since its value is not known beforehand.
      EXPECT_TRUE(IsCallbackId(calls[0].Text(2))) << c.arguments;
    }
    EXPECT_TRUE(engine.Finish());
  });
}

// Makes two calls with one function, then answers them in reverse order, so that only the id can
// decide which call an answer belongs to.
TEST(InvokeAsyncTest, AnOrdinaryCallIsAnsweredOnceAsTextWithoutItsThisObject) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    engine.Text(
        "var owner = {name: 'owner'};"
        "function report(result) {"
        "  console.log(typeof result, result, this === globalThis ? 'global' : this.name);"
        "}"
        "__zemra_tav__.invokeAsync('getUser', '1', report);"
        "__zemra_tav__.invokeAsync('getUser', '2', report, owner);",
        child);
    const std::vector<Record> calls = engine.HostMessagesSoFar();
    // Both ids are read from these records, so the test cannot go on with fewer.
    ASSERT_EQ(calls.size(), 2u);
    const std::string first = calls[0].Text(2);
    const std::string second = calls[1].Text(2);
    // The same function twice: two records, two ids.
    EXPECT_NE(first, second);

    // The text looks like JSON but arrives as a string, and `this` is the global object although
    // the second call passed `owner`.
    EXPECT_TRUE(engine.CallJavaScript(second, "{\"user\":2}"));
    EXPECT_TRUE(engine.CallJavaScript(first, "one"));
    // The first answer used the id up. Calling it again still succeeds, but nothing is logged, as
    // the two expected lines show.
    EXPECT_TRUE(engine.CallJavaScript(first, "again"));
    EXPECT_EQ(engine.ConsoleLines(),
              (std::vector<std::string>{"string {\"user\":2} global", "string one global"}));
    // Both were delivered and gone: the released context has nothing left to report.
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    // A record still waiting would be reported here with a "ContextReleased" message, as in the
    // last test of this file.
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

// Follows two listeners that share a function and differ only in their this-object, through
// adding, events and removal, to show that function and this-object together identify a listener.
TEST(InvokeAsyncTest, AListenerIsOneRecordThatHearsEveryEventUntilRemoved) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.host().AnswerText(kInvokeAsync, "ok");
    engine.Text(
        "var owner = {name: 'owner'};"
        "function listener(e) {"
        "  console.log(typeof e, e.n, this === globalThis ? 'global' : this.name);"
        "}"
        "function invoke(name, withOwner) {"
        "  return withOwner ? __zemra_tav__.invokeAsync(name, 'p', listener, owner)"
        "                   : __zemra_tav__.invokeAsync(name, 'p', listener);"
        "}");
    // Added again under either name, it is the same listener: the host hears the same id each
    // time. Without its this-object it is another listener.
    EXPECT_EQ(engine.Text("invoke('addEventListener', true)"), "ok");
    // Adding it again is not swallowed: the host is asked each time and its answer returned, only
    // the id stays the same.
    EXPECT_EQ(engine.Text("invoke('addEventListener', true)"), "ok");
    EXPECT_EQ(engine.Text("invoke('bramaAddMessageListener', true)"), "ok");
    EXPECT_EQ(engine.Text("invoke('addEventListener', false)"), "ok");
    const std::vector<Record> adds = engine.HostMessagesSoFar();
    ASSERT_EQ(adds.size(), 4u);
    const std::string id = adds[0].Text(2);
    // The fourth id is taken from the record itself, so this comparison cannot tell whether it is
    // new; the next expectation does.
    EXPECT_EQ(Described(adds),
              (std::vector<std::string>{
                  std::string(kInvokeAsync) + " [\"addEventListener\",\"p\",\"" + id + "\"]",
                  std::string(kInvokeAsync) + " [\"addEventListener\",\"p\",\"" + id + "\"]",
                  std::string(kInvokeAsync) + " [\"bramaAddMessageListener\",\"p\",\"" + id + "\"]",
                  std::string(kInvokeAsync) + " [\"addEventListener\",\"p\",\"" + adds[3].Text(2) +
                      "\"]"}));
    EXPECT_NE(adds[3].Text(2), id);

    // Kept, and the text arrives parsed into an object, on the this-object.
    EXPECT_TRUE(engine.CallJavaScript(id, "{\"n\":1}"));
    // The same id works a second time, unlike the id of an ordinary call, which is gone after one
    // answer.
    EXPECT_TRUE(engine.CallJavaScript(id, "{\"n\":2}"));
    EXPECT_EQ(engine.ConsoleLines(),
              (std::vector<std::string>{"object 1 owner", "object 2 owner"}));

    // Removed under the other name; the host hears the id it was added with.
    engine.host().AnswerText(kInvokeAsync, "removed");
    // The changed answer proves that the host was asked, since a removal that finds no listener
    // returns the empty text.
    EXPECT_EQ(engine.Text("invoke('bramaRemoveMessageListener', true)"), "removed");
    EXPECT_EQ(Described(engine.HostMessagesSoFar()),
              std::vector<std::string>{std::string(kInvokeAsync) +
                                       " [\"bramaRemoveMessageListener\",\"p\",\"" + id + "\"]"});
    // An event that comes after the removal is accepted but reaches no function.
    EXPECT_TRUE(engine.CallJavaScript(id, "{\"n\":3}"));
    EXPECT_TRUE(engine.ConsoleLines().empty());
    // The listener is already gone, so the host is not asked, although it would still answer
    // "removed".
    EXPECT_EQ(engine.Text("invoke('removeEventListener', true)"), "");
    EXPECT_TRUE(engine.HostMessagesSoFar().empty());
    // The one without a this-object is still there.
    EXPECT_TRUE(engine.CallJavaScript(adds[3].Text(2), "{\"n\":4}"));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"object 4 global"});
    EXPECT_TRUE(engine.Finish());
  });
}

// Follows the single current menu callback as it is set, set again, replaced from another frame
// and finally lost with its context. The order matters, because each step starts from the callback
// that the step before left.
TEST(ContextMenuTest, ChoicesReachTheCallbackOfTheNewestMenu) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    const char kChooser[] =
        "function chooser(name) {"
        "  return function (item) {"
        "    console.log(name, typeof item, item, this === globalThis ? 'global' : this.name);"
        "  };"
        "}";
    // Defined in the main frame as well as in the child, because each of them later sets a menu
    // with a function made by its own `chooser`.
    engine.Text(kChooser);
    engine.Text(std::string(kChooser) + "var first = chooser('first'), owner = {name: 'owner'};",
                child);
    // A choice before any menu was set finds nobody, and is handled all the same.
    EXPECT_TRUE(engine.Deliver("ContextMenuCallback", {"early"}));
    EXPECT_TRUE(engine.ConsoleLines().empty());

    // Set twice, the first record goes: each choice reaches the function once.
    for (int i = 0; i < 2; ++i) {
      // Function and this-object are the same both times. Were both records kept, each choice
      // below would be logged twice.
      EXPECT_EQ(engine.Text("__zemra_tav__.invokeAsync('setContextMenu', '<menu id=\"1\"/>',"
                            "                           first, owner)",
                            child),
                "");
    }
    // Kept: every choice reaches it, as text, on its this-object.
    EXPECT_TRUE(engine.Deliver("ContextMenuCallback", {"cut"}));
    // A choice that looks like JSON stays a string, while the same kind of text reaches a listener
    // as an object.
    EXPECT_TRUE(engine.Deliver("ContextMenuCallback", {"{\"id\":\"copy\"}"}));
    EXPECT_EQ(engine.ConsoleLines(),
              (std::vector<std::string>{"first string cut owner",
                                        "first string {\"id\":\"copy\"} owner"}));

    // A menu set from another frame replaces it.
    EXPECT_EQ(engine.Text("__zemra_tav__.invokeAsync('setContextMenuByJSON', '[]',"
                          "                           chooser('second'))"),
              "");
    EXPECT_TRUE(engine.Deliver("ContextMenuCallback", {"paste"}));
    // No line from "first" appears, so the older callback no longer hears choices; `this` is
    // global because no owner was passed.
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"second string paste global"});
    const std::vector<ProcessMessage> menus = {
        {"SetContextMenuByXML", {"<menu id=\"1\"/>"}},
        {"SetContextMenuByXML", {"<menu id=\"1\"/>"}},
        {"SetContextMenuByJSON", {"[]"}},
    };
    // Nothing was read since the start, so all three are here in order. The two equal ones show
    // that a menu is sent again even when its text has not changed.
    EXPECT_EQ(engine.driver().TakeProcessMessages(), menus);
    // The replaced menus' records are gone: their frame has nothing to report.
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    // Releasing the frame of the replaced menu does not disturb the callback that belongs to the
    // main frame.
    EXPECT_TRUE(engine.Deliver("ContextMenuCallback", {"undo"}));
    EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{"second string undo global"});
    EXPECT_TRUE(engine.HostMessagesSoFar().empty());

    // Once the newest menu's context goes, a choice finds nobody.
    ASSERT_TRUE(engine.driver().ReleaseContext(engine.main()));
    // Handled as before, like the choice made before any menu was set, but no function is left to
    // log it.
    EXPECT_TRUE(engine.Deliver("ContextMenuCallback", {"redo"}));
    EXPECT_TRUE(engine.ConsoleLines().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

// Checks that a host that answers nil and one that raises look the same to the page: an empty text
// and no script exception.
TEST(InvokeTest, WithoutAnAnswerBothAnswerTheEmptyText) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    // An ordinary call and a listener are both included, since they keep their callbacks
    // differently.
    const std::vector<std::string> calls = {
        "__zemra_tav__.invokeSync('getUser', 'p')",
        "__zemra_tav__.invokeAsync('getUser', 'p', function () {})",
        "__zemra_tav__.invokeAsync('addEventListener', 'p', function () {})",
    };
    for (const char* behaviour : {"nil", "raise"}) {
      // Both selectors are prepared before any call, because the calls below use both.
      for (const char* selector : {kInvokeSync, kInvokeAsync}) {
        if (std::string(behaviour) == "nil") engine.host().AnswerNil(selector);
        if (std::string(behaviour) == "raise") {
          engine.host().Raise(selector, "NSInternalInconsistencyException", "busy");
        }
      }
      for (const std::string& call : calls) {
        // `JSON.stringify` makes the empty text visible as two quotes, so it cannot be mistaken
        // for undefined.
        EXPECT_EQ(engine.Text("JSON.stringify(" + call + ")"), "\"\"") << behaviour << " " << call;
      }
      // Every call did reach the host, so the empty text comes from the missing answer and not
      // from a refused call. Reading empties the list, so the second round counts three again.
      EXPECT_EQ(engine.HostMessagesSoFar().size(), calls.size()) << behaviour;
    }
    EXPECT_TRUE(engine.Finish());
  });
}

// Shows what does not depend on a host: the empty text as answer, the messages to the browser
// process and the keeping of callbacks.
TEST(InvokeTest, WithoutAHostRecordsAreStillKeptAndMenusStillSent) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine(EngineSession::Options::WithoutHost());
    const FrameId child = engine.CreateFrame("child");
    EXPECT_EQ(engine.Text("JSON.stringify([__zemra_tav__.invokeSync('getUser', 'p'),"
                          "  __zemra_tav__.invokeAsync('getUser', 'p', function () {})])",
                          child),
              "[\"\",\"\"]");
    // The result is undefined, as it is with a host, and not the empty text of an unanswered host
    // function.
    EXPECT_EQ(engine.Text("__zemra_tav__.invokeSync('updateContextMenuItem', 'item')", child),
              "undefined");
    EXPECT_EQ(
        engine.Text("__zemra_tav__.invokeAsync('setContextMenu', 'menu', function () {})", child),
        "");
    const std::vector<ProcessMessage> sent = {{"UpdateContextMenuItem", {"item"}},
                                              {"SetContextMenuByXML", {"menu"}}};
    // Also clears the list, so that what is read after the release was caused by the release
    // alone.
    EXPECT_EQ(engine.driver().TakeProcessMessages(), sent);
    // The unanswered call's record waits until its context goes.
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    const std::vector<ProcessMessage> released = engine.driver().TakeProcessMessages();
    // One message, although the frame handed over two callbacks, one with 'getUser' and one with
    // the menu.
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].name, "ContextReleased");
    EXPECT_EQ(released[0].args.at(0).AsString(), "com.zemra.qorl.callback");
    // With no host call to read the id from, only its form can be checked here.
    EXPECT_TRUE(IsCallbackId(released[0].args.at(1).AsString()));
    EXPECT_TRUE(engine.Finish());
  });
}

}  // namespace
