// Script evaluation and event listeners end to end: a page of the real executable calls the
// bridge object, the test host receives the calls, and the browser side delivers answers and
// events back as "CallJavaScript".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/engine_session.h"
#include "common/one_line_base64.h"
#include "common/private_home.h"

namespace {

using tav::cef::FrameId;
using tav::cef::ProcessMessage;
using tav::testing::EngineSession;
using tav::testing::IsCallbackId;
using tav::testing::OneLineBase64;
using tav::testing::Record;
using tav::testing::RunWithPrivateHome;

// Runs page script against the bridge object and checks both directions: what the recording host
// receives, and what the page logs when text is delivered under a callback id. The usual path is a
// script call through engine.Text, then the host's record with the id as argument 1, then
// CallJavaScript with that id and a look at ConsoleLines. Releasing a frame's context doubles as a
// probe for stored callbacks, because ContextReleased messages name what was still kept. Reading
// ConsoleLines or HostMessagesSoFar also empties them, so each check covers only what happened
// since the last read and the order of reads matters.
const char kEvalScript[] = "evalScript:internalID:";

// The callback logs a variable that exists only in the child frame and compares its this with
// globalThis, so one console line proves the context, the receiver, the type and the value
// together.
TEST(EvalScriptTest, TheHostsAnswerReachesTheCallbackOnceAsTextInItsContext) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    EXPECT_EQ(engine.Text("var where = 'child';"
                          "__zemra_tav__.evalScript('app.name', function (result) {"
                          "  console.log(where, typeof result, result, this === globalThis);"
                          "})",
                          child),
              "undefined");
    // Argument 0 is the script text as the page wrote it, and argument 1 is the id made for the
    // callback. The answer further down is addressed by that id alone, with no mention of the
    // frame.
    const Record call = engine.HostMessage(kEvalScript);
    ASSERT_EQ(call.ArgCount(), 2u);
    EXPECT_EQ(call.Text(0), "app.name");
    const std::string id = call.Text(1);
    EXPECT_TRUE(IsCallbackId(id)) << id;

    // The answer looks like JSON but has to arrive as a string. Unlike an event for a listener, an
    // evalScript result is not parsed, which the logged word "string" shows.
    EXPECT_TRUE(engine.CallJavaScript(id, "{\"name\": \"Host\"}"));
    EXPECT_EQ(engine.ConsoleLines(),
              std::vector<std::string>{"child string {\"name\": \"Host\"} true"});
    // The record went with the first answer.
    EXPECT_TRUE(engine.CallJavaScript(id, "second"));
    // CallJavaScript returns true for an id that is already used up, so its result says nothing
    // about whether a callback ran. Only the empty console shows that.
    EXPECT_TRUE(engine.ConsoleLines().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

// Both calls pass the same function and still get different ids, so evalScript does not merge
// equal callbacks the way addEventListener does with an equal listener. The surplus third argument
// of the second call is ignored.
TEST(EvalScriptTest, EveryCallHasItsOwnIdAndOnlyTheBrowserProcessAnswers) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    EXPECT_EQ(engine.Text("function report(result) { console.log('got', result); }"
                          "__zemra_tav__.evalScript('one', report);"
                          "__zemra_tav__.evalScript('two', report, 'ignored')"),
              "undefined");
    const std::vector<Record> calls = engine.host().WaitForMessages(kEvalScript, 2, engine.kWait);
    // Stops the test when a message is missing, since the indexing below needs both records.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Text(0), "one");
    EXPECT_EQ(calls[1].Text(0), "two");
    EXPECT_NE(calls[0].Text(1), calls[1].Text(1));

    // Another render process cannot answer for the browser process.
    EXPECT_FALSE(engine.CallJavaScript(calls[1].Text(1), "forged", PID_RENDERER));
    // The refused message must neither run the callback nor use up its record: the same id still
    // gets its answer on the next line.
    EXPECT_TRUE(engine.ConsoleLines().empty());
    // Answering in reverse order shows that the id picks the callback, not the order of the calls:
    // the second call logs "got 2" first, then the first one logs "got 1".
    EXPECT_TRUE(engine.CallJavaScript(calls[1].Text(1), "2"));
    EXPECT_TRUE(engine.CallJavaScript(calls[0].Text(1), "1"));
    EXPECT_EQ(engine.ConsoleLines(), (std::vector<std::string>{"got 2", "got 1"}));
    EXPECT_TRUE(engine.Finish());
  });
}

// The id is read from the host's record before the release, so that it can be compared with the
// one in the notification and then used for the late answer.
TEST(EvalScriptTest, AReleasedContextDropsTheCallbackAndALateAnswerDoesNothing) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    engine.Text("__zemra_tav__.evalScript('slow', function () { console.log('late'); })", child);
    const std::string id = engine.HostMessage(kEvalScript).Text(1);

    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    const std::optional<ProcessMessage> released = engine.driver().WaitForProcessMessage();
    // The optional is dereferenced below, so a message that never came must end the test here.
    ASSERT_TRUE(released);
    EXPECT_EQ(released->name, "ContextReleased");
    // The notification carries the callback type first and the id second. An evalScript callback
    // has no event type, so it is filed under this fixed name.
    EXPECT_EQ(released->args, (std::vector<tav::cef::MessageValue>{"com.zemra.qorl.callback", id}));
    // The late answer still counts as handled. A callback that ran in the released context would
    // show up as the console line "late".
    EXPECT_TRUE(engine.CallJavaScript(id, "too late"));
    EXPECT_TRUE(engine.ConsoleLines().empty());
    // The single notification was taken above, so anything found here would be a second report or
    // a message caused by the late answer.
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

// Each argument list breaks at least one condition: two arguments are needed, the first a
// primitive string and the second a function. A boxed new String('x') is an object and is refused
// like the number or null.
TEST(EvalScriptTest, WrongArgumentsAnswerUndefinedAndStoreAndSendNothing) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    const FrameId child = engine.CreateFrame("child");
    const std::vector<std::string> calls = {
        "()",           "('1+1')",
        "('1+1', 'f')", "(function () {}, '1+1')",
        "(1, print)",   "(null, function () {})",
        "('1+1', {})",  "(new String('x'), print)",
    };
    // The lists use print as a valid callback, so in (1, print) only the first argument is at
    // fault.
    engine.Text("function print() {}", child);
    for (const std::string& arguments : calls) {
      EXPECT_EQ(engine.Text("typeof __zemra_tav__.evalScript" + arguments, child), "undefined")
          << arguments;
    }
    // The release is the probe here: a stored callback would be reported by a ContextReleased
    // message. Those messages are sent before the release is answered, so an empty list right
    // afterwards is conclusive without waiting.
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty()) << "a callback was stored";
    EXPECT_TRUE(engine.HostMessagesSoFar().empty()) << "the host was called";
    EXPECT_TRUE(engine.Finish());
  });
}

// The page cannot tell that no host is there, since evalScript returns undefined as usual and
// keeps the callback. addEventListener behaves differently and gives up a listener that no host
// confirmed.
TEST(EvalScriptTest, WithoutAHostTheCallbackWaitsUntilItsContextGoes) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine(EngineSession::Options::WithoutHost());
    const FrameId child = engine.CreateFrame("child");
    EXPECT_EQ(engine.Text("typeof __zemra_tav__.evalScript('1', function () {})", child),
              "undefined");
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    const std::optional<ProcessMessage> released = engine.driver().WaitForProcessMessage();
    ASSERT_TRUE(released);
    // The vector's at() throws on a list that is too short, so a message without its arguments
    // fails the test instead of being read past its end.
    EXPECT_EQ(released->args.at(0).AsString(), "com.zemra.qorl.callback");
    EXPECT_TRUE(IsCallbackId(released->args.at(1).AsString()));
    EXPECT_TRUE(engine.Finish());
  });
}

// Host selectors as the records report them, where each colon stands for one argument. Adding and
// removing pass the event type and the listener's id, and dispatchEvent passes a single list of
// values.
const char kAddEventListener[] = "addEventListener:eventListener:";
const char kRemoveEventListener[] = "removeEventListener:eventListener:";
const char kDispatchEvent[] = "dispatchEvent:";

// A page listener that logs what it receives: its kind, its JSON form (undefined written out)
// and the type of its "data" field.
const char kLoggingListener[] =
    "function describe(e) {"
    "  return [Array.isArray(e) ? 'array' : typeof e,"
    "          JSON.stringify(e, function (k, v) { return v === undefined ? '(undefined)' : v; }),"
    "          'data' in e ? typeof e.data : 'no-data'].join(' ');"
    "}"
    "function listener(e) { console.log(describe(e)); }";

// One registration serves the whole table: a listener's record survives every delivery, unlike an
// evalScript callback, which goes with its first answer. All cases can therefore reuse the same
// id.
TEST(EventListenerTest, EventsArriveParsedWithTheirDataDecoded) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    // A listener is kept only when the host answers true. Without this line addEventListener would
    // return false and no text sent to the id would be logged.
    engine.host().AnswerBool(kAddEventListener, true);
    engine.Text(kLoggingListener);
    EXPECT_EQ(engine.Text("__zemra_tav__.addEventListener('com.example.ev', listener)"), "true");
    const Record added = engine.HostMessage(kAddEventListener);
    EXPECT_EQ(added.Text(0), "com.example.ev");
    const std::string id = added.Text(1);
    ASSERT_TRUE(IsCallbackId(id)) << id;

    const std::string tricky = "{\"k'\\\"\\\\\": \"v\\n\\t\\u0002'\\\"\"}";
    const struct {
      // Handed to CallJavaScript unchanged, so it stands for whatever the browser side may send,
      // valid JSON or not.
      std::string text;
      // The line that describe() builds: kind, JSON form, type of "data". For {"data":5} that is
      // "object", then {"data":5}, then "number". A null "data" gives "object", because that is
      // what typeof says of null. The "data" added to an array does not appear in the JSON form,
      // so only the last word, "undefined", reveals it.
      std::string logged;
    } cases[] = {
        // Not an object: the listener gets an empty object.
        {"hello", "object {} no-data"},
        {"", "object {} no-data"},
        {"null", "object {} no-data"},
        {"42", "object {} no-data"},
        {"\"text\"", "object {} no-data"},
        {"true", "object {} no-data"},
        {"'); console.log('injected'); ('", "object {} no-data"},
        // An array comes as it is, with an undefined "data" added.
        {"[1,\"b\"]", "array [1,\"b\"] undefined"},
        // "data" holds Base64 of JSON: decoded, as UTF-8, and parsed.
        {"{\"type\":\"t\",\"data\":\"" + OneLineBase64("{\"a\":1,\"s\":\"gr\xC3\xBC\xC3\x9F\"}") +
             "\"}",
         "object {\"type\":\"t\",\"data\":{\"a\":1,\"s\":\"gr\xC3\xBC\xC3\x9F\"}} object"},
        {"{\"data\":\"" + OneLineBase64("null") + "\"}", "object {\"data\":null} object"},
        // Base64 of something else: the decoded text.
        {"{\"data\":\"" + OneLineBase64("gr\xC3\xBC\xC3\x9F dich") + "\"}",
         "object {\"data\":\"gr\xC3\xBC\xC3\x9F dich\"} string"},
        {"{\"data\":\"\"}", "object {\"data\":\"\"} string"},
        // No Base64 (or none of UTF-8): the text as it came.
        {"{\"data\":\"not*base64\"}", "object {\"data\":\"not*base64\"} string"},
        {"{\"data\":\"" + OneLineBase64("\xFF\xFE") + "\"}",
         "object {\"data\":\"" + OneLineBase64("\xFF\xFE") + "\"} string"},
        // An XML payload stays as it is.
        {"{\"data\":\"<data><payload>" + OneLineBase64("{}") + "</payload></data>\"}",
         "object {\"data\":\"<data><payload>" + OneLineBase64("{}") +
             "</payload></data>\"} string"},
        // A "data" that is not text keeps its value; a missing one becomes undefined.
        {"{\"data\":5}", "object {\"data\":5} number"},
        {"{\"data\":null}", "object {\"data\":null} object"},
        {"{\"data\":{\"x\":[true]}}", "object {\"data\":{\"x\":[true]}} object"},
        {"{\"type\":\"t\"}", "object {\"type\":\"t\",\"data\":\"(undefined)\"} undefined"},
        // Quotes, backslashes and control characters in every field, white space between.
        {"{\r\n\t\"ty\\\"pe'\\\\\" : \"a\\\"b'c\\\\d\\n\\t\\u0001\",\n \"data\":\"" +
             OneLineBase64(tricky) + "\"}",
         "object "
         "{\"ty\\\"pe'\\\\\":\"a\\\"b'c\\\\d\\n\\t\\u0001\",\"data\":{\"k'\\\"\\\\\":\"v\\n\\t"
         "\\u0002'\\\"\"}} object"},
        {"{\"data\":\"it's \\\"quoted\\\" \\\\ here\"}",
         "object {\"data\":\"it's \\\"quoted\\\" \\\\ here\"} string"},
        // Outside "data" every byte becomes one character: non-ASCII text travels in Base64.
        {"{\"type\":\"\xC3\xBC\"}",
         "object {\"type\":\"\xC3\x83\xC2\xBC\",\"data\":\"(undefined)\"} "
         "undefined"},
    };
    // The last case worked through: the two bytes C3 BC of one letter become the characters U+00C3
    // and U+00BC, which the console line holds in UTF-8 as C3 83 C2 BC. The same letter inside
    // Base64 "data" stays one character.
    for (const auto& c : cases) {
      EXPECT_TRUE(engine.CallJavaScript(id, c.text)) << c.text;
      // Exactly one line is expected for each text. Text that was run as script instead of being
      // passed as data would add a line "injected" and fail the comparison.
      EXPECT_EQ(engine.ConsoleLines(), std::vector<std::string>{c.logged}) << c.text;
    }
    // After all deliveries the global exists but holds null, so the last event is not left
    // reachable through it. An undeclared name would have given "undefined" as the first word.
    EXPECT_EQ(engine.Text("typeof _tav_result + ' ' + _tav_result"), "object null");
    EXPECT_TRUE(engine.Finish());
  });
}

// All registrations share one function, so the name it logs from its this-object is what tells
// them apart in the console.
TEST(EventListenerTest, OneListenerIsItsTypeFunctionThisObjectAndContext) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.host().AnswerBool(kAddEventListener, true);
    // add() forwards its own arguments through apply, so a bare add() makes a call with two
    // arguments, while add(null) really passes a third one. The listener logs "none" whenever its
    // this has no name or an empty one.
    engine.Text(
        "var a = {name: 'a'}, b = {name: 'b'};"
        "function listener(e) { console.log((this && this.name) || 'none', e.n); }"
        "function add() {"
        "  var args = Array.prototype.slice.call(arguments);"
        "  return __zemra_tav__.addEventListener.apply(__zemra_tav__, ['ev', "
        "listener].concat(args));"
        "}");
    EXPECT_EQ(engine.Text("add()"), "true");
    EXPECT_EQ(engine.Text("add(a)"), "true");
    EXPECT_EQ(engine.Text("add(b)"), "true");
    // Again, or with a third argument that is no object: already there, the host is not asked.
    for (const char* again : {"add()", "add(a)", "add(b)", "add('a')", "add(5)", "add(null)"}) {
      EXPECT_EQ(engine.Text(again), "true") << again;
    }
    // Nine add calls were made, but only the three that created a listener reached the host: the
    // one without a this-object, the one for a and the one for b. This read also empties the list,
    // so the count for the child frame below starts at zero.
    const std::vector<Record> calls = engine.HostMessagesSoFar();
    ASSERT_EQ(calls.size(), 3u);
    std::vector<std::string> ids;
    for (const Record& call : calls) {
      EXPECT_EQ(call.Selector(), kAddEventListener);
      EXPECT_EQ(call.Text(0), "ev");
      ids.push_back(call.Text(1));
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);

    // Each id leads to one registration with its own this-object, although type and function are
    // the same for all three.
    for (const std::string& id : ids) EXPECT_TRUE(engine.CallJavaScript(id, "{\"n\":1}"));
    EXPECT_EQ(engine.ConsoleLines(), (std::vector<std::string>{"none 1", "a 1", "b 1"}));

    // The same listener in another frame is another listener.
    const FrameId child = engine.CreateFrame("child");
    // Type and function name equal those of the main frame, but this is a new function object in a
    // new context, so no existing record matches and the host is asked again.
    engine.Text("function listener() {} __zemra_tav__.addEventListener('ev', listener)", child);
    EXPECT_EQ(engine.HostMessagesSoFar().size(), 1u);
    EXPECT_TRUE(engine.Finish());
  });
}

// A missing answer, a false and an exception must look the same to the page: addEventListener
// returns false and leaves no record.
TEST(EventListenerTest, AListenerTheHostDoesNotConfirmIsNotKept) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.Text(
        "function listener() { console.log('called'); }"
        "function add() { return __zemra_tav__.addEventListener('ev', listener); }"
        "function remove() { return __zemra_tav__.removeEventListener('ev', listener); }");
    // The order matters. "nil" sets nothing up and depends on the host having no answer for this
    // selector yet, so it has to come first; the other two each install their own outcome.
    const std::vector<std::string> refusals = {"nil", "false", "raise"};
    for (const std::string& refusal : refusals) {
      if (refusal == "false") engine.host().AnswerBool(kAddEventListener, false);
      if (refusal == "raise") engine.host().Raise(kAddEventListener, "NSGenericException", "no");
      EXPECT_EQ(engine.Text("add()"), "false") << refusal;
      EXPECT_EQ(engine.Text("add()"), "false") << refusal;
      // Each call asked the host, and nothing was kept to remove or to call.
      EXPECT_EQ(engine.Text("remove()"), "false") << refusal;
      const std::vector<Record> calls = engine.HostMessagesSoFar();
      // Both records are adds. The remove call in between found no listener and therefore never
      // asked the host.
      ASSERT_EQ(calls.size(), 2u) << refusal;
      EXPECT_EQ(calls[0].Selector(), kAddEventListener);
      EXPECT_EQ(calls[1].Selector(), kAddEventListener);
      // An id whose listener was refused is still accepted by CallJavaScript, so the empty console
      // is the check that counts.
      EXPECT_TRUE(engine.CallJavaScript(calls[0].Text(1), "{}"));
      EXPECT_TRUE(engine.ConsoleLines().empty()) << refusal;
    }
    // The same function can be added once the host agrees, so earlier refusals leave no mark on
    // it.
    engine.host().AnswerBool(kAddEventListener, true);
    EXPECT_EQ(engine.Text("add()"), "true");
    // No answer was set up for the remove selector, and the result is still true: it reports that
    // a listener was found, not what the host said.
    EXPECT_EQ(engine.Text("remove()"), "true");
    EXPECT_TRUE(engine.Finish());
  });
}

// The page names a listener by type, function and this-object and never sees an id. The bridge has
// to turn that triple back into the id the host was given when the listener was added.
TEST(EventListenerTest, RemovingTakesTheSameListenerAndTellsTheHostItsId) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.host().AnswerBool(kAddEventListener, true);
    engine.Text(
        "var owner = {};"
        "function listener() { console.log('called'); }"
        "__zemra_tav__.addEventListener('ev', listener, owner)");
    const std::string id = engine.HostMessage(kAddEventListener).Text(1);
    // Drops the record of the add, so that the empty list expected after the loop speaks for the
    // failed removals alone.
    engine.host().ClearRecords();

    // Without its this-object, with another type or another function it is not that listener.
    for (const char* other : {"('ev', listener)", "('ev', listener, {})",
                              "('other', listener, owner)", "('ev', function () {}, owner)"}) {
      EXPECT_EQ(engine.Text(std::string("__zemra_tav__.removeEventListener") + other), "false")
          << other;
    }
    EXPECT_TRUE(engine.HostMessagesSoFar().empty());

    // The host's answer does not matter: the listener is gone.
    engine.host().AnswerBool(kRemoveEventListener, false);
    EXPECT_EQ(engine.Text("__zemra_tav__.removeEventListener('ev', listener, owner)"), "true");
    const Record removed = engine.HostMessage(kRemoveEventListener);
    EXPECT_EQ(removed.Text(0), "ev");
    EXPECT_EQ(removed.Text(1), id);
    // An event that the host sends after the removal ends up like this: the message is handled,
    // but there is nothing left to run.
    EXPECT_TRUE(engine.CallJavaScript(id, "{}"));
    EXPECT_TRUE(engine.ConsoleLines().empty());
    // A second removal finds nothing, which confirms that the first one dropped the record even
    // though the host answered false.
    EXPECT_EQ(engine.Text("__zemra_tav__.removeEventListener('ev', listener, owner)"), "false");
    EXPECT_TRUE(engine.Finish());
  });
}

// With no host there is no confirmation, so the add counts as refused and the removal after it
// finds nothing. The release at the end confirms it, as a kept listener would have been reported
// there.
TEST(EventListenerTest, WithoutAHostNoListenerIsKept) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine(EngineSession::Options::WithoutHost());
    const FrameId child = engine.CreateFrame("child");
    engine.Text("function listener() {}", child);
    EXPECT_EQ(engine.Text("__zemra_tav__.addEventListener('ev', listener)", child), "false");
    EXPECT_EQ(engine.Text("__zemra_tav__.removeEventListener('ev', listener)", child), "false");
    EXPECT_EQ(engine.Text("__zemra_tav__.dispatchEvent({type: 'ev'})", child), "false");
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(DispatchEventTest, SendsTheValuesInKeyOrderAndAnswersTheHost) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    // No answer has been set up yet, so the script gets false although the host did receive the
    // values.
    EXPECT_EQ(engine.Text("__zemra_tav__.dispatchEvent({type: 'ev', data: 'x'})"), "false");
    EXPECT_EQ(engine.HostMessage(kDispatchEvent).Texts(0), (std::vector<std::string>{"ev", "x"}));
    // Removes the first event's record, so that the next HostMessage for the same selector can
    // only find the new one.
    engine.host().ClearRecords();

    engine.host().AnswerBool(kDispatchEvent, true);
    // JavaScript lists integer keys first in ascending order and then the others as they were
    // created, which gives 2, 10, b, a, n, t, z, o, u, s, e. The expected list follows that order
    // and has eleven values.
    EXPECT_EQ(engine.Text("var event = {b: '2', a: '1', 10: 'ten', 2: 'two', n: 5, t: true,"
                          "  z: null, o: {}, u: undefined, s: new String('boxed'), e: ''};"
                          "Object.defineProperty(event, 'hidden', {value: 'h', enumerable: false});"
                          "__zemra_tav__.dispatchEvent(event)"),
              "true");
    // A value that is no primitive string, including the boxed one, is sent as the word
    // "undefined" and not skipped, so later values keep their positions. The empty string stays
    // empty, and the non-enumerable property is left out altogether.
    EXPECT_EQ(engine.HostMessage(kDispatchEvent).Texts(0),
              (std::vector<std::string>{"two", "ten", "2", "1", "undefined", "undefined",
                                        "undefined", "undefined", "undefined", "undefined", ""}));
    engine.host().ClearRecords();

    // An empty object is still a valid event. The host is called with one argument, an empty list,
    // so the argument count is 1 while the list of texts has no entries.
    EXPECT_EQ(engine.Text("__zemra_tav__.dispatchEvent({}, 'ignored')"), "true");
    const Record empty = engine.HostMessage(kDispatchEvent);
    EXPECT_EQ(empty.ArgCount(), 1u);
    EXPECT_TRUE(empty.Texts(0).empty());
    EXPECT_TRUE(engine.Finish());
  });
}

TEST(ScriptBridgeTest, WrongArgumentsAnswerFalseWithoutAHostCall) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    // With every host answer set to true, a false in the script can only come from the bridge
    // turning the arguments down.
    engine.host().AnswerBool(kAddEventListener, true);
    engine.host().AnswerBool(kRemoveEventListener, true);
    engine.host().AnswerBool(kDispatchEvent, true);
    const FrameId child = engine.CreateFrame("child");
    engine.Text("function f() {}", child);
    // The type must be a primitive string and the listener a function: 'f' is merely the name of
    // one, and (f, 'ev') has the two swapped. Each list is tried with both adding and removing.
    const std::vector<std::string> listenerArguments = {
        "()",        "('ev')",    "('ev', 'f')",           "(1, f)",
        "(null, f)", "(f, 'ev')", "(new String('ev'), f)", "('ev', {})"};
    std::vector<std::string> calls;
    for (const std::string& arguments : listenerArguments) {
      calls.push_back("addEventListener" + arguments);
      calls.push_back("removeEventListener" + arguments);
    }
    // dispatchEvent wants an object, so primitives, null and a missing argument are refused. The
    // event type as a plain string is not enough either.
    for (const char* arguments : {"()", "('ev')", "(5)", "(null)", "(undefined)", "(true)"}) {
      calls.push_back(std::string("dispatchEvent") + arguments);
    }
    for (const std::string& call : calls) {
      // String() keeps false and undefined apart, so this also shows that these functions return a
      // real boolean where evalScript would return undefined.
      EXPECT_EQ(engine.Text("String(__zemra_tav__." + call + ")", child), "false") << call;
    }
    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    EXPECT_TRUE(engine.driver().TakeProcessMessages().empty()) << "a callback was stored";
    EXPECT_TRUE(engine.HostMessagesSoFar().empty()) << "the host was called";
    EXPECT_TRUE(engine.Finish());
  });
}

// Five callbacks under three types lead to three messages. The three "ev" listeners share one,
// which names only the smallest of their ids.
TEST(ScriptBridgeTest, AReleasedContextIsReportedOncePerCallbackType) {
  RunWithPrivateHome([](const std::string&) {
    EngineSession engine;
    engine.host().AnswerBool(kAddEventListener, true);
    const FrameId child = engine.CreateFrame("child");
    // Each function literal creates a new function object, so the first two "ev" listeners are
    // different ones although their text is the same.
    engine.Text(
        "__zemra_tav__.addEventListener('ev', function () {});"
        "__zemra_tav__.addEventListener('ev', function () {});"
        "__zemra_tav__.addEventListener('ev', function () {}, {});"
        "__zemra_tav__.evalScript('pending', function () {});"
        "__zemra_tav__.addEventListener('another', function () {});",
        child);
    std::vector<std::string> listeners;
    std::string pending;
    std::string another;
    // The ids are known only at run time, so the expected messages are built from what the host
    // was told. The selector has to be checked first, because argument 0 is an event type for a
    // listener but the script text for evalScript.
    for (const Record& call : engine.HostMessagesSoFar()) {
      if (call.Selector() == kEvalScript) pending = call.Text(1);
      if (call.Selector() == kAddEventListener && call.Text(0) == "ev") {
        listeners.push_back(call.Text(1));
      }
      if (call.Selector() == kAddEventListener && call.Text(0) == "another") another = call.Text(1);
    }
    ASSERT_EQ(listeners.size(), 3u);

    ASSERT_TRUE(engine.driver().ReleaseContext(child));
    // Sent before the release was answered, in byte order of the callback types.
    const std::vector<ProcessMessage> released = engine.driver().TakeProcessMessages();
    // "another" sorts before "com.zemra.qorl.callback" and that before "ev", whatever the order of
    // registration: "another" was added last and is reported first.
    const std::vector<ProcessMessage> expected = {
        {"ContextReleased", {"another", another}},
        {"ContextReleased", {"com.zemra.qorl.callback", pending}},
        {"ContextReleased", {"ev", *std::min_element(listeners.begin(), listeners.end())}},
    };
    EXPECT_EQ(released, expected);
    // All three ids are dead, including the two that no message named. The browser side must not
    // take the reported id to be the only one that is gone.
    for (const std::string& id : listeners) EXPECT_TRUE(engine.CallJavaScript(id, "{}"));
    EXPECT_TRUE(engine.ConsoleLines().empty());
    EXPECT_TRUE(engine.Finish());
  });
}

// The exception never reaches the page, which gets undefined at every level; only the log line
// depends on the switch. Levels 1, 2 and 6 write it, while 0, 7 and an empty value do not, so a
// larger number does not simply mean more output.
TEST(EngineLogTest, TheLogLevelDecidesWhetherAHostFailureIsLogged) {
  RunWithPrivateHome([](const std::string& home) {
    const std::string log = home + "/Library/Logs/QORL/TAVHtmlEngine8-A-1.0-ext-renderer.log";
    // Only the tail of the log line is compared, and what stands before it is left open. The
    // newline pins the end of the message.
    const std::string line = " : ERROR EvalScript caught NSInvalidArgumentException: not today\n";
    const struct {
      const char* level;
      bool logged;
    } cases[] = {{"0", false}, {"1", true}, {"2", true}, {"6", true}, {"7", false}, {"", false}};
    for (const auto& c : cases) {
      EngineSession::Options options;
      options.switches = {tav::cef::Switch("params_loglevel", c.level)};
      EngineSession engine(options);
      engine.host().Raise(kEvalScript, "NSInvalidArgumentException", "not today");
      EXPECT_EQ(engine.Text("typeof __zemra_tav__.evalScript('1', function () {})"), "undefined");
      // Makes sure the call reached the host and was answered with the exception. Otherwise a log
      // without the line would prove nothing.
      engine.HostMessage(kEvalScript);
      ASSERT_TRUE(engine.Finish()) << c.level;
      // Read only after Finish, when the engine can no longer add to the log. All cases use the
      // same path, and the two silent ones at the end follow cases that did log, so they pass only
      // if a new session does not keep the old contents.
      const std::string written = tav::testing::ReadWholeFile(log);
      EXPECT_EQ(written.find(line) != std::string::npos, c.logged) << c.level << ": " << written;
      // These three bytes are the UTF-8 byte order mark. The file exists and starts with it even
      // at the levels that log no error.
      EXPECT_EQ(written.substr(0, 3), "\xEF\xBB\xBF") << c.level;
    }
  });
}

}  // namespace
