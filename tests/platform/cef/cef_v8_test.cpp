// Script values, contexts, handlers, extensions and tasks of the render-process runtime, in a
// render process inside the test process.
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "include/cef_v8.h"
#include "include/wrapper/cef_closure_task.h"
#include "platform/cef/TestApp.h"
#include "tav_cef/InProcessRenderer.h"
#include "tav_cef/Misuse.h"

namespace tav::cef::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The misuses |f| commits, recorded instead of ending the test.
template <typename F>
std::vector<std::string> Misuses(F&& f) {
  // The recorder lives only as long as this function: it is in place before |f| runs and gone
  // after the return. A misuse committed outside |f| is therefore not in the list, so a test wraps
  // just the calls it expects to be refused.
  MisuseRecorder recorder;
  f();
  return recorder.Take();
}

// Gives each test its own render process with one frame and that frame's context. A test that
// needs hooks on |app_| resets |renderer_|, sets the hooks and calls Start() again. Members are
// destroyed in reverse order, so |context_| and |frame_| go before |renderer_|, and |app_| goes
// last; keep the declarations in this order.
class V8Test : public ::testing::Test {
 protected:
  // Calling this again replaces all three members. The new renderer is constructed before the
  // assignment destroys the old one, so a test that restarts resets |renderer_| first; otherwise
  // two would exist at once for a moment.
  void Start() {
    renderer_ = std::make_unique<InProcessRenderer>(app_);
    frame_ = renderer_->CreateFrame("main");
    context_ = frame_->GetV8Context();
  }

  void SetUp() override { Start(); }

  // Runs |code| in |context|, or in the main frame's context when none is given, without the
  // caller having entered it. A throwing script is recorded as a test failure with its message,
  // but the test goes on and gets whatever pointer Eval left, so a caller that expects a throw
  // uses the context directly.
  CefRefPtr<CefV8Value> Eval(const std::string& code, CefRefPtr<CefV8Context> context = nullptr) {
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    const bool ok = (context ? context : context_)->Eval(code, "", 1, value, exception);
    EXPECT_TRUE(ok) << code << ": " << (exception ? exception->GetMessage().ToString() : "");
    return value;
  }

  // The script text of a value, as the page sees it.
  std::string Text(const std::string& code) { return renderer_->Eval(frame_, code).text; }

  // Created with the fixture and not in Start(), so hooks set on it survive a restart of the
  // renderer.
  CefRefPtr<TestApp> app_ = new TestApp();
  std::unique_ptr<InProcessRenderer> renderer_;
  CefRefPtr<CefFrame> frame_;
  CefRefPtr<CefV8Context> context_;
};

// The types a value answers to, as a list of words.
std::string Types(CefRefPtr<CefV8Value> value) {
  // The order of the calls below fixes the order of the words, so expected strings must list them
  // the same way: an integer gives "int uint double", not "double int uint". A value that answers
  // to no type gives the empty string. |value| must not be null.
  std::string types;
  auto add = [&](bool is, const char* name) {
    if (is) types += types.empty() ? name : std::string(" ") + name;
  };
  add(value->IsUndefined(), "undefined");
  add(value->IsNull(), "null");
  add(value->IsBool(), "bool");
  add(value->IsInt(), "int");
  add(value->IsUInt(), "uint");
  add(value->IsDouble(), "double");
  add(value->IsString(), "string");
  add(value->IsObject(), "object");
  add(value->IsArray(), "array");
  add(value->IsFunction(), "function");
  add(value->IsDate(), "date");
  return types;
}

TEST_F(V8Test, ScriptValuesAnswerTheirTypes) {
  // The number rows probe the limits of the integer types. 4294967295 still fits 32 unsigned bits
  // and is int, uint and double; 4294967296 is one too many and is only a double. -0 is only a
  // double as well, since an integer cannot hold its sign.
  const struct {
    const char* code;
    const char* types;
  } cases[] = {
      {"undefined", "undefined"},
      {"null", "null"},
      {"true", "bool"},
      {"0", "int uint double"},
      {"300", "int uint double"},
      // CEF's IsUInt passes every 32-bit integer, negative ones too.
      {"-1", "int uint double"},
      {"-2147483648", "int uint double"},
      {"4294967295", "int uint double"},
      {"4294967296", "double"},
      {"300.5", "double"},
      {"-0", "double"},
      {"NaN", "double"},
      {"'300'", "string"},
      {"({})", "object"},
      {"[1, 2]", "object array"},
      {"(function () {})", "object function"},
      {"new Date(0)", "date"},
      {"new Number(5)", "object"},
  };
  for (const auto& c : cases) {
    CefRefPtr<CefV8Value> value = Eval(c.code);
    // ASSERT leaves the test at a null value, before the lines below would dereference it; the
    // script text in the message names the row.
    ASSERT_TRUE(value) << c.code;
    EXPECT_TRUE(value->IsValid()) << c.code;
    EXPECT_EQ(Types(value), c.types) << c.code;
  }
  // Symbols are values CEF cannot type.
  CefRefPtr<CefV8Value> symbol = Eval("Symbol('s')");
  // The pointer itself is not null: the value exists, answers no to each type question and calls
  // itself invalid. The misuse table further down relies on this to pass an invalid value that is
  // not null.
  EXPECT_FALSE(symbol->IsValid());
  EXPECT_EQ(Types(symbol), "");
}

// Ints and uints share their bits, as in CEF's union; the sign shows only in the double.
TEST_F(V8Test, IntegersReadThroughTheSharedBits) {
  // Each row reads one number through three getters. 3000000000 is above the int range, so the int
  // getter gives 3000000000 - 4294967296 = -1294967296 from the same 32 bits, while the double
  // keeps 3000000000. 2.5 is no integer, and both integer getters answer 0 without rounding.
  const struct {
    const char* code;
    // The lowest int is written as -2147483647 - 1 in the table because 2147483648 does not fit an
    // int; a plain -2147483648 would be the negation of a wider literal.
    int32 as_int;
    uint32 as_uint;
    double as_double;
  } cases[] = {
      {"-1", -1, 4294967295u, -1},
      {"4294967295", -1, 4294967295u, 4294967295.0},
      {"3000000000", -1294967296, 3000000000u, 3000000000.0},
      {"-2147483648", -2147483647 - 1, 2147483648u, -2147483648.0},
      {"7", 7, 7, 7},
      {"2.0", 2, 2, 2},
      {"2.5", 0, 0, 2.5},
  };
  for (const auto& c : cases) {
    CefRefPtr<CefV8Value> value = Eval(c.code);
    EXPECT_EQ(value->GetIntValue(), c.as_int) << c.code;
    EXPECT_EQ(value->GetUIntValue(), c.as_uint) << c.code;
    EXPECT_EQ(value->GetDoubleValue(), c.as_double) << c.code;
  }
}

TEST_F(V8Test, CreatedValuesAnswerTheirTypes) {
  // The context must be current before the table is initialized, because the object and array rows
  // are created right there and would otherwise be refused.
  ASSERT_TRUE(context_->Enter());
  const struct {
    CefRefPtr<CefV8Value> value;
    const char* types;
  } cases[] = {
      {CefV8Value::CreateUndefined(), "undefined"},
      {CefV8Value::CreateNull(), "null"},
      {CefV8Value::CreateBool(false), "bool"},
      {CefV8Value::CreateInt(-1), "int uint double"},
      {CefV8Value::CreateInt(7), "int uint double"},
      {CefV8Value::CreateUInt(4000000000u), "int uint double"},
      {CefV8Value::CreateDouble(300.5), "double"},
      {CefV8Value::CreateString("300"), "string"},
      {CefV8Value::CreateObject(nullptr, nullptr), "object"},
      {CefV8Value::CreateArray(2), "object array"},
      {CefV8Value::CreateDate(CefTime(0.0)), "date"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.value) << c.types;
    EXPECT_EQ(Types(c.value), c.types);
  }
  EXPECT_TRUE(context_->Exit());
}

// A getter that does not fit the stored type answers its own default: 0, false or an empty string.
// Nothing is parsed, truncated or judged for truth, so '5' gives 0 as an int, 300.5 gives 0 and
// not 300, and the number 1 gives false.
TEST_F(V8Test, GettersNeverConvert) {
  EXPECT_EQ(Eval("'5'")->GetIntValue(), 0);
  EXPECT_EQ(Eval("'5'")->GetDoubleValue(), 0);
  EXPECT_FALSE(Eval("'true'")->GetBoolValue());
  EXPECT_FALSE(Eval("1")->GetBoolValue());
  EXPECT_EQ(Eval("5")->GetStringValue(), "");
  EXPECT_EQ(Eval("({})")->GetStringValue(), "");
  EXPECT_EQ(Eval("300.5")->GetIntValue(), 0);
  EXPECT_EQ(Eval("300.5")->GetUIntValue(), 0u);
  EXPECT_EQ(Eval("true")->GetIntValue(), 0);

  // With a fitting type the value comes through unchanged, and an integer can also be read as a
  // double.
  EXPECT_EQ(Eval("'5'")->GetStringValue(), "5");
  EXPECT_TRUE(Eval("true")->GetBoolValue());
  EXPECT_EQ(Eval("-7")->GetIntValue(), -7);
  EXPECT_EQ(Eval("4000000000")->GetUIntValue(), 4000000000u);
  EXPECT_EQ(Eval("7")->GetDoubleValue(), 7);
  EXPECT_EQ(Eval("300.5")->GetDoubleValue(), 300.5);
  // The doubled backslashes leave the escapes for the script engine to decode. The expected text
  // is UTF-8: C3 A9 for the accented letter, and one four-byte sequence for the surrogate pair,
  // which must be joined and not converted half by half.
  EXPECT_EQ(Eval("'caf\\u00e9 \\ud83d\\ude00'")->GetStringValue(), "caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST_F(V8Test, IsSameNeedsTheSameTypeAndValue) {
  Eval("var o = {}; var p = {};");
  ASSERT_TRUE(context_->Enter());
  // Objects compare by identity, not by content: |o| and |p| are both empty and still differ,
  // while two separate reads of |o| give values that are the same.
  CefRefPtr<CefV8Value> global = context_->GetGlobal();
  EXPECT_TRUE(global->GetValue("o")->IsSame(global->GetValue("o")));
  EXPECT_FALSE(global->GetValue("o")->IsSame(global->GetValue("p")));
  EXPECT_FALSE(global->GetValue("o")->IsSame(nullptr));
  context_->Exit();
  // By now the context has been left: neither comparing two objects nor evaluating script here
  // needs an entered context, unlike the property reads above.
  EXPECT_TRUE(global->IsSame(Eval("window")));

  // The first two times share the whole second 1000000000 and differ only in the fraction; the
  // third lies in the next second.
  CefTime noon(1000000000.25), a_moment_later(1000000000.75), next_second(1000000001.0);
  const struct {
    // Each row holds primitives or dates only, so the table can be built with no context entered.
    // An object row would need Enter() first.
    CefRefPtr<CefV8Value> a, b;
    bool same;
  } cases[] = {
      {Eval("5"), CefV8Value::CreateInt(5), true},
      {Eval("4000000000"), CefV8Value::CreateUInt(4000000000u), true},
      // The stored types must match: an int is no uint and no double.
      {Eval("5"), CefV8Value::CreateUInt(5), false},
      {CefV8Value::CreateDouble(5), CefV8Value::CreateInt(5), false},
      {Eval("5.5"), CefV8Value::CreateDouble(5.5), true},
      {Eval("'a'"), CefV8Value::CreateString("a"), true},
      {Eval("'5'"), CefV8Value::CreateInt(5), false},
      {CefV8Value::CreateNull(), CefV8Value::CreateNull(), true},
      {CefV8Value::CreateNull(), CefV8Value::CreateUndefined(), false},
      {CefV8Value::CreateBool(true), Eval("true"), true},
      // Dates compare in whole seconds.
      {CefV8Value::CreateDate(noon), CefV8Value::CreateDate(a_moment_later), true},
      {CefV8Value::CreateDate(noon), CefV8Value::CreateDate(next_second), false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].a->IsSame(cases[i].b), cases[i].same) << "case " << i;
  }
}

TEST_F(V8Test, EvalAnswersFalseWithAnExceptionWhenTheScriptThrows) {
  CefRefPtr<CefV8Value> value;
  CefRefPtr<CefV8Exception> exception;
  EXPECT_TRUE(context_->Eval("1 + 2", "", 0, value, exception));
  EXPECT_EQ(value->GetIntValue(), 3);
  EXPECT_FALSE(exception);

  EXPECT_FALSE(
      context_->Eval("var a = 1;\nthrow new Error('boom');", "page.js", 1, value, exception));
  // |value| still held the 3 from the call above, so a null here shows that a failed Eval clears
  // its output and does not leave an old result behind.
  EXPECT_FALSE(value);
  ASSERT_TRUE(exception);
  EXPECT_EQ(exception->GetMessage(), "Uncaught Error: boom");
  EXPECT_EQ(exception->GetLineNumber(), 2);
  EXPECT_EQ(exception->GetScriptResourceName(), "page.js");
  EXPECT_EQ(exception->GetSourceLine(), "throw new Error('boom');");

  EXPECT_FALSE(context_->Eval("\nnull.x", "", 10, value, exception));
  EXPECT_EQ(exception->GetLineNumber(), 11);

  // Code that does not parse is reported the same way as code that throws while running. Only the
  // kind of error is looked for, so the engine's exact wording may vary.
  EXPECT_FALSE(context_->Eval("(", "", 0, value, exception));
  ASSERT_TRUE(exception);
  EXPECT_NE(exception->GetMessage().ToString().find("SyntaxError"), std::string::npos);
}

TEST_F(V8Test, ObjectPropertiesByKeyAndIndex) {
  CefRefPtr<CefV8Value> object = Eval("({b: 1, a: 2, 2: 'x', 1: 'y'})");
  ASSERT_TRUE(context_->Enter());
  EXPECT_TRUE(object->HasValue("a"));
  EXPECT_TRUE(object->HasValue(2));
  EXPECT_FALSE(object->HasValue("c"));
  // What the object inherits counts too.
  EXPECT_TRUE(object->HasValue("toString"));
  // An absent property gives a value that is undefined, not a null pointer. Null is what a
  // throwing getter gives, so the two cases can be told apart.
  ASSERT_TRUE(object->GetValue("c"));
  EXPECT_TRUE(object->GetValue("c")->IsUndefined());
  EXPECT_EQ(object->GetValue(1)->GetStringValue(), "y");
  EXPECT_TRUE(object->DeleteValue("a"));
  EXPECT_FALSE(object->HasValue("a"));

  // With no attribute this adds an ordinary property; the next two calls make one that enumeration
  // skips and one that script cannot overwrite.
  EXPECT_TRUE(object->SetValue("c", CefV8Value::CreateString("new"), V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_TRUE(object->SetValue("hidden", CefV8Value::CreateInt(1), V8_PROPERTY_ATTRIBUTE_DONTENUM));
  EXPECT_TRUE(object->SetValue("fixed", CefV8Value::CreateInt(1), V8_PROPERTY_ATTRIBUTE_READONLY));
  // Placing the object on the global is how page script gets to see it once the context has been
  // left.
  EXPECT_TRUE(context_->GetGlobal()->SetValue("obj", object, V8_PROPERTY_ATTRIBUTE_NONE));
  context_->Exit();
  // The assignment to |fixed| is ignored without an error because the script is not strict, so it
  // still reads 1. Object.keys lists integer keys first in ascending order, then names in the
  // order they were added: 1, 2, b, c, fixed. |a| was deleted and |hidden| is not enumerable.
  EXPECT_EQ(Text("obj.fixed = 2; [obj.c, obj.hidden, obj.fixed, Object.keys(obj).join()].join()"),
            "new,1,1,1,2,b,c,fixed");
}

TEST_F(V8Test, GetKeysAppendsWhatAForInLoopVisits) {
  // Two keys must stay out of the list, the non-enumerable |hidden| and the symbol, and two must
  // come in from the prototype, 0 and |inherited|.
  CefRefPtr<CefV8Value> object = Eval(
      "var o = Object.create({inherited: 1, 0: 'z'}, {"
      "  own: {value: 2, enumerable: true}, hidden: {value: 3, enumerable: false}});"
      "o[Symbol('s')] = 4; o[5] = 'x'; o");
  // The list starts with an entry of its own, which shows that GetKeys adds to what the caller
  // passes and does not clear it.
  std::vector<CefString> keys = {"kept"};
  ASSERT_TRUE(context_->Enter());
  ASSERT_TRUE(object->GetKeys(keys));
  context_->Exit();
  // Own keys come before inherited ones, and within each object integer keys come before names: 5
  // and own, then 0 and inherited. The line below holds the same order against a real loop in the
  // page.
  EXPECT_EQ(keys, (std::vector<CefString>{"kept", "5", "own", "0", "inherited"}));
  EXPECT_EQ(Text("var k = []; for (var n in o) k.push(n); k.join()"), "5,own,0,inherited");
}

// A plain assignment runs setters and leaves read-only properties alone; a definition bypasses
// both.
TEST_F(V8Test, SetValueAssignsWithoutAnAttributeAndDefinesWithOne) {
  // |watched| has a setter that logs what it is given; |fixed| can be neither written nor
  // redefined. The log shows whether a call went through the setter.
  CefRefPtr<CefV8Value> object = Eval(
      "var log = []; var o = {set watched(v) { log.push(v); }};"
      "Object.defineProperty(o, 'fixed', {value: 1, writable: false, configurable: false}); o");
  CefRefPtr<CefV8Value> frozen = Eval("Object.freeze({kept: 1})");
  ASSERT_TRUE(context_->Enter());
  // Runs the setter, so the log becomes 1. The next call defines a data property holding 2 over
  // the accessor, and the log stays as it is.
  EXPECT_TRUE(object->SetValue("watched", CefV8Value::CreateInt(1), V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_TRUE(
      object->SetValue("watched", CefV8Value::CreateInt(2), V8_PROPERTY_ATTRIBUTE_DONTDELETE));
  // True only says that the assignment did not throw; the value stays 1, as in script that is not
  // strict. The definition below is refused outright, because |fixed| cannot be configured.
  EXPECT_TRUE(object->SetValue("fixed", CefV8Value::CreateInt(2), V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_FALSE(object->SetValue("fixed", CefV8Value::CreateInt(3), V8_PROPERTY_ATTRIBUTE_READONLY));
  EXPECT_FALSE(frozen->SetValue("x", CefV8Value::CreateInt(1), V8_PROPERTY_ATTRIBUTE_DONTENUM));
  // A refused definition answers false without leaving an exception on the object, so false alone
  // does not mean that script threw.
  EXPECT_FALSE(object->HasException());
  context_->Exit();
  // The three parts are the log with its single setter call, the 2 that was defined over
  // |watched|, and the untouched 1 of |fixed|.
  EXPECT_EQ(Text("[log.join(), o.watched, o.fixed].join(' ')"), "1 2 1");
}

TEST_F(V8Test, AThrowingGetterLeavesItsExceptionOnTheObjectUntilTheNextCall) {
  CefRefPtr<CefV8Value> object = Eval("({get x() { throw new Error('no'); }, y: 1})");
  ASSERT_TRUE(context_->Enter());
  // A throw inside the getter gives a null pointer, and the exception is kept on the object whose
  // property was read.
  EXPECT_FALSE(object->GetValue("x"));
  ASSERT_TRUE(object->HasException());
  EXPECT_EQ(object->GetException()->GetMessage(), "Uncaught Error: no");
  EXPECT_TRUE(object->ClearException());
  EXPECT_FALSE(object->HasException());

  // The next call that throws nothing clears it.
  EXPECT_FALSE(object->GetValue("x"));
  EXPECT_TRUE(object->HasException());
  EXPECT_EQ(object->GetValue("y")->GetIntValue(), 1);
  EXPECT_FALSE(object->HasException());
  context_->Exit();

  // Calls follow the same rule, with the exception kept on the function that was called: the first
  // call throws and sets it, the second returns normally and clears it.
  CefRefPtr<CefV8Value> function = Eval("(function (t) { if (t) throw new Error('t'); })");
  EXPECT_FALSE(function->ExecuteFunctionWithContext(context_, nullptr, {Eval("true")}));
  EXPECT_TRUE(function->HasException());
  EXPECT_TRUE(function->ExecuteFunctionWithContext(context_, nullptr, {Eval("false")}));
  EXPECT_FALSE(function->HasException());
}

TEST_F(V8Test, Arrays) {
  ASSERT_TRUE(context_->Enter());
  CefRefPtr<CefV8Value> array = CefV8Value::CreateArray(3);
  EXPECT_EQ(array->GetArrayLength(), 3);
  // A new array has its length but no elements, and reading an empty slot gives undefined. Writing
  // at index 5 stretches the length from 3 to 5 + 1 = 6.
  EXPECT_TRUE(array->GetValue(1)->IsUndefined());
  EXPECT_TRUE(array->SetValue(5, CefV8Value::CreateString("five")));
  EXPECT_EQ(array->GetArrayLength(), 6);
  // A negative length is taken as 0 and is no misuse, unlike a negative index, which is refused.
  EXPECT_EQ(CefV8Value::CreateArray(-3)->GetArrayLength(), 0);
  EXPECT_EQ(Eval("[1, 2, 3, 4]")->GetArrayLength(), 4);
  context_->Exit();
}

TEST_F(V8Test, DatesCarryCefTime) {
  // A leap day with a millisecond part makes an error in the calendar conversion visible in the
  // ISO text. The context is entered below because setting a property on the global needs it.
  CefTime time;
  time.year = 2020;
  time.month = 2;
  time.day_of_month = 29;
  time.hour = 12;
  time.minute = 34;
  time.second = 56;
  time.millisecond = 789;
  ASSERT_TRUE(context_->Enter());
  context_->GetGlobal()->SetValue("d", CefV8Value::CreateDate(time), V8_PROPERTY_ATTRIBUTE_NONE);
  context_->Exit();
  EXPECT_EQ(Text("d.toISOString()"), "2020-02-29T12:34:56.789Z");

  // Script counts months from 0 and CefTime from 1, so month 11 in the script reads back as 12.
  // The weekday counts from Sunday as 0; this date was a Friday, hence 5.
  const CefTime read = Eval("new Date(Date.UTC(1999, 11, 31, 23, 59, 58, 500))")->GetDateValue();
  EXPECT_EQ(read.year, 1999);
  EXPECT_EQ(read.month, 12);
  EXPECT_EQ(read.day_of_month, 31);
  EXPECT_EQ(read.day_of_week, 5);
  EXPECT_EQ(read.hour, 23);
  EXPECT_EQ(read.second, 58);
  EXPECT_EQ(read.millisecond, 500);
}

// Where CEF refuses a call (a NOTREACHED there), the layer reports a misuse and answers CEF's
// default.
TEST_F(V8Test, MisusesOfValuesAreReportedAndAnswerTheDefault) {
  // Made before any row runs and captured by reference in the table. |text| serves as a valid
  // value that is not an object, |symbol| as one that exists but is invalid.
  CefRefPtr<CefV8Value> object = Eval("({a: 1})");
  CefRefPtr<CefV8Value> array = Eval("[1]");
  CefRefPtr<CefV8Value> function = Eval("(function () {})");
  CefRefPtr<CefV8Value> text = Eval("'text'");
  CefRefPtr<CefV8Value> symbol = Eval("Symbol()");
  const struct {
    const char* what;
    // Returns true when the refused call gave its default: a null pointer, false, 0 or an empty
    // string, depending on the method.
    std::function<bool()> answers_default;  // run outside any context unless |entered|
    bool entered;
    const char* misuse;
  } cases[] = {
      // Objects, arrays and functions need a current context to be made.
      {"CreateObject", [] { return !CefV8Value::CreateObject(nullptr, nullptr); }, false,
       "CefV8Value::CreateObject: needs a current context"},
      {"CreateArray", [] { return !CefV8Value::CreateArray(1); }, false,
       "CefV8Value::CreateArray: needs a current context"},
      {"CreateFunction without a handler", [] { return !CefV8Value::CreateFunction("f", nullptr); },
       true, "CefV8Value::CreateFunction: the handler is null"},
      // Property operations need a current context, an object and a valid index and value.
      {"GetValue", [&] { return !object->GetValue("a"); }, false,
       "CefV8Value::GetValue: needs a current context"},
      {"SetValue", [&] { return !object->SetValue("a", text, V8_PROPERTY_ATTRIBUTE_NONE); }, false,
       "CefV8Value::SetValue: needs a current context"},
      {"HasValue", [&] { return !object->HasValue("a"); }, false,
       "CefV8Value::HasValue: needs a current context"},
      {"DeleteValue", [&] { return !object->DeleteValue("a"); }, false,
       "CefV8Value::DeleteValue: needs a current context"},
      {"GetKeys",
       [&] {
         // The refusal must also leave the caller's list untouched, so the row checks both the
         // answer and the list.
         std::vector<CefString> keys;
         return !object->GetKeys(keys) && keys.empty();
       },
       false, "CefV8Value::GetKeys: needs a current context"},
      {"GetValue of a string", [&] { return !text->GetValue("length"); }, true,
       "CefV8Value::GetValue: only for an object value"},
      {"HasException of a string", [&] { return !text->HasException(); }, true,
       "CefV8Value::HasException: only for an object value"},
      {"GetValue at -1", [&] { return !array->GetValue(-1); }, true,
       "CefV8Value::GetValue: the index is negative"},
      {"SetValue at -1", [&] { return !array->SetValue(-1, text); }, true,
       "CefV8Value::SetValue: the index is negative"},
      {"SetValue of null",
       [&] { return !object->SetValue("b", nullptr, V8_PROPERTY_ATTRIBUTE_NONE); }, true,
       "CefV8Value::SetValue: the value is null or invalid"},
      {"SetValue of a symbol",
       [&] { return !object->SetValue("b", symbol, V8_PROPERTY_ATTRIBUTE_NONE); }, true,
       "CefV8Value::SetValue: the value is null or invalid"},
      {"GetArrayLength of an object", [&] { return object->GetArrayLength() == 0; }, true,
       "CefV8Value::GetArrayLength: only for an array"},
      {"GetFunctionName of an array", [&] { return array->GetFunctionName().empty(); }, true,
       "CefV8Value::GetFunctionName: only for a function"},
      // Calls need a function, a context, an object receiver and valid arguments.
      {"ExecuteFunction of an object", [&] { return !object->ExecuteFunction(nullptr, {}); }, true,
       "CefV8Value::ExecuteFunction: only for a function"},
      {"ExecuteFunction without a context", [&] { return !function->ExecuteFunction(nullptr, {}); },
       false, "CefV8Value::ExecuteFunction: no context given and none is current"},
      {"ExecuteFunction on a string",
       [&] { return !function->ExecuteFunctionWithContext(context_, text, {}); }, false,
       "CefV8Value::ExecuteFunction: the receiver is no valid object"},
      {"ExecuteFunction with a null argument",
       [&] {
         // The valid first argument makes sure that the check covers the whole list and does not
         // stop after its first entry.
         return !function->ExecuteFunctionWithContext(context_, nullptr, {text, nullptr});
       },
       false, "CefV8Value::ExecuteFunction: an argument is null or invalid"},
  };
  for (const auto& c : cases) {
    // Rows marked |entered| are about a rule other than the need for a current context. Entering
    // first keeps that need from being the thing reported.
    if (c.entered) {
      ASSERT_TRUE(context_->Enter());
    }
    bool answered_default = false;
    // A single matcher in ElementsAre demands exactly one report, so a call that reports twice
    // fails its row. The answer travels out through a captured variable, because Misuses returns
    // only the reports.
    EXPECT_THAT(Misuses([&] { answered_default = c.answers_default(); }),
                ElementsAre(HasSubstr(c.misuse)))
        << c.what;
    EXPECT_TRUE(answered_default) << c.what;
    if (c.entered) {
      // That Exit succeeds also shows that the refused call left the context's entries balanced.
      EXPECT_TRUE(context_->Exit());
    }
  }
}

TEST_F(V8Test, ValuesBelongToTheRendererThread) {
  CefRefPtr<CefV8Value> object = Eval("({})");
  CefRefPtr<CefV8Value> number = Eval("1");
  bool valid_elsewhere = true;
  // The recorder is made on this thread and still receives what the other thread reports. The join
  // has to stay inside the lambda, so that the recorder outlives the last report.
  std::vector<std::string> misuses = Misuses([&] {
    std::thread([&] {
      // IsValid may be asked on another thread: it answers false and reports nothing. That is why
      // the list below has three entries, one for each of the calls after this line.
      valid_elsewhere = object->IsValid() || number->IsValid();
      EXPECT_FALSE(CefV8Value::CreateString("x"));
      EXPECT_FALSE(number->IsInt());
      EXPECT_FALSE(CefV8Context::GetCurrentContext());
    }).join();
  });
  EXPECT_FALSE(valid_elsewhere);
  EXPECT_THAT(misuses, ElementsAre(HasSubstr("CefV8Value::CreateString: only on the renderer"),
                                   HasSubstr("CefV8Value::IsInt: only on the renderer"),
                                   HasSubstr("CefV8Context::GetCurrentContext: only on")));
  // Being asked elsewhere did the values no harm; on their own thread they still answer.
  EXPECT_TRUE(object->IsValid());
  EXPECT_TRUE(number->IsInt());
  // Primitives, dates included, need no context; no context is current outside callbacks.
  EXPECT_FALSE(CefV8Context::InContext());
  EXPECT_FALSE(CefV8Context::GetCurrentContext());
  EXPECT_TRUE(CefV8Value::CreateString("x")->IsValid());
  EXPECT_TRUE(CefV8Value::CreateDate(CefTime(0.0))->IsDate());
}

TEST_F(V8Test, ByDefaultAMisuseEndsTheProcessWithTheRule) {
  // The threadsafe style starts the test program afresh for the dying statement. A plain fork
  // would carry over only the calling thread, which is no good basis for code that may use others.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No recorder is in place here and no context has been entered, so the call ends the child
  // process; the text it prints must match the pattern.
  EXPECT_DEATH(CefV8Value::CreateObject(nullptr, nullptr),
               "CEF API misuse: CefV8Value::CreateObject: needs a current context");
}

TEST_F(V8Test, AccessorsAndInterceptorsAreRefused) {
  // Holds just what the interface demands. Neither method is meant to run, since the object that
  // would use them is refused.
  class Accessor : public CefV8Accessor {
   public:
    bool Get(const CefString&, const CefRefPtr<CefV8Value>, CefRefPtr<CefV8Value>&,
             CefString&) override {
      return false;
    }
    bool Set(const CefString&, const CefRefPtr<CefV8Value>, const CefRefPtr<CefV8Value>,
             CefString&) override {
      return false;
    }
    IMPLEMENT_REFCOUNTING(Accessor);
  };
  ASSERT_TRUE(context_->Enter());
  // The raw pointer turns into a CefRefPtr for the call, so the accessor is freed with its last
  // reference even though no object was made.
  EXPECT_THAT(Misuses([] { EXPECT_FALSE(CefV8Value::CreateObject(new Accessor(), nullptr)); }),
              ElementsAre(HasSubstr("no accessors or interceptors")));
  context_->Exit();
}

// --- Functions and handlers ---

struct Call {
  std::string name;
  // Holds on to a script object for as long as the record exists, so a test that checks what is
  // still referenced clears its records first.
  CefRefPtr<CefV8Value> object;
  // The types of the arguments as Types() words, not their values.
  std::vector<std::string> arguments;
};

TEST_F(V8Test, HandlersGetTheNameTheReceiverAndTheArguments) {
  // The handler writes here by reference, and the script function keeps the handler until its
  // context goes, which is after this test body. No script may call the function once the body has
  // ended.
  std::vector<Call> calls;
  CefRefPtr<FunctionHandler> handler = new FunctionHandler(
      [&](const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
          CefRefPtr<CefV8Value>& retval, CefString& exception) {
        Call call{name.ToString(), object, {}};
        for (const auto& argument : arguments) call.arguments.push_back(Types(argument));
        calls.push_back(call);
        // The first argument picks what the handler does: set an exception, set a result, answer
        // that it did not handle the call, or none of these. With no arguments, or a first one
        // that is no string, |what| is empty.
        const std::string what = arguments.empty() ? "" : arguments[0]->GetStringValue().ToString();
        if (what == "throw") exception = "refused";
        if (what == "answer") retval = CefV8Value::CreateUInt(4000000000u);
        return what != "unhandled";
      });
  ASSERT_TRUE(context_->Enter());
  CefRefPtr<CefV8Value> function = CefV8Value::CreateFunction("doIt", handler);
  ASSERT_TRUE(function);
  EXPECT_TRUE(function->IsFunction());
  EXPECT_EQ(function->GetFunctionName(), "doIt");
  // The function gives back the very handler it was made with, compared by pointer; a function
  // written in script has none.
  EXPECT_EQ(function->GetFunctionHandler().get(), handler.get());
  EXPECT_FALSE(Eval("(function () {})")->GetFunctionHandler());
  Eval("var bridge = {};");
  // Hanging the function on an object gives calls a receiver that can be told from the global,
  // which the check of the first call uses.
  context_->GetGlobal()->GetValue("bridge")->SetValue("doIt", function, V8_PROPERTY_ATTRIBUTE_NONE);
  context_->Exit();

  EXPECT_EQ(Text("typeof bridge.doIt('nothing', 1, {}, null)"), "undefined");
  // 4000000000 is above the int range, so a result passed on as a signed number would show up
  // negative in script.
  EXPECT_EQ(Text("bridge.doIt('answer')"), "4000000000");
  // The handler sets only a string; what script catches is a real Error with that string as its
  // message.
  EXPECT_EQ(
      Text("try { bridge.doIt('throw'); 'no' } catch (e) { e instanceof Error && e.message }"),
      "refused");
  // A call the handler does not take is no error for script: it gets undefined, the same as when
  // no result is set.
  EXPECT_EQ(Text("typeof bridge.doIt('unhandled')"), "undefined");
  EXPECT_EQ(Text("var f = bridge.doIt; f('plain'); 'ok'"), "ok");
  // As in CEF, the function can be called with new: the handler gets the new object.
  EXPECT_EQ(Text("var made = new bridge.doIt('new'); typeof made"), "object");

  // Calls are numbered in the order of the lines above: nothing, answer, throw, unhandled, plain,
  // new. The fifth was made without an object before the dot, so its receiver is the global.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].name, "doIt");
  EXPECT_EQ(calls[0].arguments,
            (std::vector<std::string>{"string", "int uint double", "object", "null"}));
  EXPECT_TRUE(calls[0].object->IsSame(Eval("bridge")));
  EXPECT_TRUE(calls[4].object->IsSame(context_->GetGlobal()));
  EXPECT_TRUE(calls[5].object->IsSame(Eval("made")));
}

TEST_F(V8Test, FunctionsHoldTheirHandlerUntilTheContextGoes) {
  CefRefPtr<FunctionHandler> handler =
      new FunctionHandler([](const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&,
                             CefRefPtr<CefV8Value>&, CefString&) { return true; });
  ASSERT_TRUE(context_->Enter());
  CefRefPtr<CefV8Value> function = CefV8Value::CreateFunction("f", handler);
  context_->Exit();
  // Dropping the C++ value does not free the handler, because the function made in script still
  // refers to it. Only the release of the context lets it go, after which |handler| is the last
  // reference.
  function = nullptr;
  EXPECT_FALSE(handler->HasOneRef());
  renderer_->ReleaseContext(frame_);
  EXPECT_TRUE(handler->HasOneRef());
}

TEST_F(V8Test, ExecuteFunctionCallsWithAReceiverAndArguments) {
  CefRefPtr<CefV8Value> function = Eval("(function (a, b) { return this.k + a + b; })");
  CefRefPtr<CefV8Value> receiver = Eval("({k: 1})");
  // ExecuteFunction runs in the current context, so one must be entered; the calls with a context
  // of their own further down need no Enter(). The sum is 1 + 2 + 0.5 = 3.5.
  ASSERT_TRUE(context_->Enter());
  CefRefPtr<CefV8Value> result = function->ExecuteFunction(
      receiver, {CefV8Value::CreateInt(2), CefV8Value::CreateDouble(0.5)});
  context_->Exit();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->GetDoubleValue(), 3.5);

  // Without a receiver the call is on the context's global object, strict functions too.
  Eval("var k = 'global ';");
  // A strict function sees an undefined |this| when it is called with no receiver at all, and
  // would answer 'none'. Getting the global's |k| instead shows that the layer passes the global
  // itself.
  CefRefPtr<CefV8Value> strict =
      Eval("(function (a) { 'use strict'; return this === undefined ? 'none' : this.k + a; })");
  for (const CefRefPtr<CefV8Value>& called : {function, strict}) {
    result = called->ExecuteFunctionWithContext(
        context_, nullptr, {CefV8Value::CreateString("a"), CefV8Value::CreateUndefined()});
    ASSERT_TRUE(result);
    // The first function adds both arguments, and the undefined one becomes text at the end; the
    // strict one uses only the first argument.
    EXPECT_EQ(result->GetStringValue(), called == function ? "global aundefined" : "global a");
  }

  // Every argument arrives in its place, however many there are.
  CefRefPtr<CefV8Value> joined =
      Eval("(function () { return Array.prototype.join.call(arguments, ','); })");
  // The function joins whatever arrives, so a lost, doubled or swapped argument changes the text.
  // Eight arguments must give 0,1,2,3,4,5,6,7, and none at all gives an empty string.
  for (const int count : {0, 1, 8, 9, 20}) {
    CefV8ValueList arguments;
    std::string expected;
    for (int i = 0; i < count; ++i) {
      arguments.push_back(CefV8Value::CreateInt(i));
      expected += (i ? "," : "") + std::to_string(i);
    }
    result = joined->ExecuteFunctionWithContext(context_, nullptr, arguments);
    ASSERT_TRUE(result) << count;
    EXPECT_EQ(result->GetStringValue(), expected) << count;
  }
}

TEST_F(V8Test, ExecuteFunctionWithContextSwallowsTheException) {
  CefRefPtr<CefV8Value> function = Eval("(function () { throw new TypeError('bad'); })");
  // The exception ends up on the function object and the caller gets null; it does not stay
  // pending for the script that runs next.
  EXPECT_FALSE(function->ExecuteFunctionWithContext(context_, nullptr, {}));
  ASSERT_TRUE(function->HasException());
  EXPECT_EQ(function->GetException()->GetMessage(), "Uncaught TypeError: bad");
  // Script goes on normally afterwards.
  EXPECT_EQ(Text("'fine'"), "fine");
}

TEST_F(V8Test, FunctionsRunInTheContextTheyAreGiven) {
  // Passing a parent makes a subframe with a context and globals of its own. The last two lines
  // check that relation, by identifier and not by pointer.
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", frame_);
  Eval("var where = 'child';", child->GetV8Context());
  Eval("var where = 'main';");
  CefRefPtr<CefV8Value> function = Eval("(function () { return typeof where; })");
  CefRefPtr<CefV8Value> result =
      function->ExecuteFunctionWithContext(child->GetV8Context(), nullptr, {});
  ASSERT_TRUE(result);
  // A function keeps its own scope; the context decides what is current while it runs.
  EXPECT_EQ(result->GetStringValue(), "string");
  EXPECT_FALSE(child->IsMain());
  EXPECT_EQ(child->GetParent()->GetIdentifier(), frame_->GetIdentifier());
}

// --- Contexts ---

// OnContextCreated runs in its context; OnContextReleased outside any, with script forbidden.
TEST_F(V8Test, ContextsAreEnteredForCreationAndForbiddenAtRelease) {
  // SetUp already started a renderer without hooks. It is ended first, so that the new one finds
  // the hooks before it makes its first context.
  renderer_.reset();
  int created = 0, released = 0;
  app_->on_context_created = [&](CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {
    ++created;
    EXPECT_TRUE(context->IsValid());
    // The context is compared by what it stands for, not by pointer: the hook's argument and the
    // current context may be two objects.
    EXPECT_TRUE(context->IsSame(CefV8Context::GetCurrentContext()));
    EXPECT_TRUE(context->GetBrowser()->IsSame(browser));
    EXPECT_EQ(context->GetFrame()->GetIdentifier(), frame->GetIdentifier());
    // Objects can be made without entering: the context is current.
    CefRefPtr<CefV8Value> object = CefV8Value::CreateObject(nullptr, nullptr);
    ASSERT_TRUE(object);
    EXPECT_TRUE(context->GetGlobal()->SetValue("injected", object, V8_PROPERTY_ATTRIBUTE_NONE));
  };
  std::vector<std::string> misuses;
  app_->on_context_released = [&](CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                  CefRefPtr<CefV8Context> context) {
    ++released;
    // At release the context still calls itself valid, but it no longer leads to a frame or a
    // browser, and the calls below that would run or reach script are refused.
    EXPECT_TRUE(context->IsValid());
    EXPECT_FALSE(CefV8Context::GetCurrentContext());
    EXPECT_FALSE(context->GetFrame());
    EXPECT_FALSE(context->GetBrowser());
    const std::vector<std::string> refused = Misuses([&] {
      CefRefPtr<CefV8Value> value;
      CefRefPtr<CefV8Exception> exception;
      EXPECT_FALSE(context->Enter());
      EXPECT_FALSE(context->Eval("1", "", 1, value, exception));
      EXPECT_FALSE(context->GetGlobal());
    });
    // The hook runs for each released context, so reports are appended. They are checked after the
    // child's release and before the renderer ends, which is why exactly three are expected.
    misuses.insert(misuses.end(), refused.begin(), refused.end());
  };
  Start();
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", frame_);
  EXPECT_EQ(created, 2);
  EXPECT_EQ(Text("typeof injected"), "object");
  EXPECT_EQ(renderer_->Eval(child, "typeof injected").text, "object");
  EXPECT_TRUE(renderer_->ReleaseContext(child));
  EXPECT_EQ(released, 1);
  EXPECT_THAT(misuses, ElementsAre(HasSubstr("CefV8Context::Enter: script is forbidden"),
                                   HasSubstr("CefV8Context::Eval: script is forbidden"),
                                   HasSubstr("CefV8Context::GetGlobal: script is forbidden")));
  // Ending the renderer releases the main context as well, bringing the count to 2. It also has to
  // happen inside the test body: the release hook writes to local variables that are gone by the
  // time the fixture is destroyed.
  renderer_.reset();
  EXPECT_EQ(released, 2);
}

TEST_F(V8Test, EnterAndExitPairOnTheSameObject) {
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", frame_);
  CefRefPtr<CefV8Context> other = child->GetV8Context();
  EXPECT_THAT(Misuses([&] { EXPECT_FALSE(context_->Exit()); }),
              ElementsAre(HasSubstr("CefV8Context::Exit: this object was not entered")));
  ASSERT_TRUE(context_->Enter());
  EXPECT_TRUE(CefV8Context::InContext());
  EXPECT_TRUE(CefV8Context::GetCurrentContext()->IsSame(context_));
  // Another object for the same context counts its own entries.
  EXPECT_THAT(Misuses([&] { EXPECT_FALSE(frame_->GetV8Context()->Exit()); }),
              ElementsAre(HasSubstr("this object was not entered")));
  // Entries now nest, |context_| outside and |other| inside. Only the innermost may be left, so
  // the Exit on |context_| below is refused although that object was entered; the refusal changes
  // nothing, and the right order then works.
  ASSERT_TRUE(other->Enter());
  EXPECT_TRUE(CefV8Context::GetEnteredContext()->IsSame(other));
  EXPECT_THAT(Misuses([&] { EXPECT_FALSE(context_->Exit()); }),
              ElementsAre(HasSubstr("in the reverse order of their Enter")));
  EXPECT_TRUE(other->Exit());
  EXPECT_TRUE(CefV8Context::GetCurrentContext()->IsSame(context_));
  EXPECT_TRUE(context_->Exit());
  EXPECT_FALSE(CefV8Context::InContext());
  EXPECT_FALSE(context_->IsSame(other));
  // Two objects for one context are the same to IsSame, even though each keeps its own count of
  // entries.
  EXPECT_TRUE(context_->IsSame(frame_->GetV8Context()));
}

TEST_F(V8Test, AnEnterWithoutItsExitIsReportedWhenTheContextGoes) {
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", frame_);
  // The object that was entered is a temporary and its reference is dropped at once; the entry
  // lasts all the same.
  ASSERT_TRUE(child->GetV8Context()->Enter());
  // The release goes through in spite of the open entry, and undoes it: the next line finds no
  // context entered. An entry still open at the end of the renderer is reported with words of its
  // own.
  EXPECT_THAT(Misuses([&] { EXPECT_TRUE(renderer_->ReleaseContext(child)); }),
              ElementsAre(HasSubstr("still entered when its context was released")));
  EXPECT_FALSE(CefV8Context::InContext());
  ASSERT_TRUE(context_->Enter());
  EXPECT_THAT(Misuses([&] { renderer_.reset(); }),
              ElementsAre(HasSubstr("still entered when the render process ended")));
}

TEST_F(V8Test, AReleasedContextIsInvalidAndSoIsWhatItHeld) {
  // Made while the main context lives. The object and the function belong to it and become invalid
  // with it, while the number does not.
  CefRefPtr<CefV8Value> object = Eval("({a: 1})");
  CefRefPtr<CefV8Value> function = Eval("(function () { return 1; })");
  CefRefPtr<CefV8Value> number = Eval("1");
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", frame_);
  EXPECT_TRUE(renderer_->ReleaseContext(frame_));
  // A context can be released once; a second attempt answers false.
  EXPECT_FALSE(renderer_->ReleaseContext(frame_));

  EXPECT_FALSE(context_->IsValid());
  // The frame still hands out a context object, not null, so callers have to ask IsValid and
  // cannot rely on a null check.
  ASSERT_TRUE(frame_->GetV8Context());
  EXPECT_FALSE(frame_->GetV8Context()->IsValid());
  EXPECT_FALSE(object->IsValid());
  EXPECT_TRUE(number->IsValid()) << "primitives are kept by value";
  EXPECT_FALSE(renderer_->Eval(frame_, "1").ok);

  CefRefPtr<CefV8Context> live = child->GetV8Context();
  // A live context is entered so that the refusals below are about the released one and not about
  // the lack of a current context.
  ASSERT_TRUE(live->Enter());
  const std::vector<std::string> misuses = Misuses([&] {
    CefRefPtr<CefV8Value> value;
    CefRefPtr<CefV8Exception> exception;
    EXPECT_FALSE(context_->Enter());
    EXPECT_FALSE(context_->GetGlobal());
    EXPECT_FALSE(context_->Eval("1", "", 0, value, exception));
    // A refused Eval leaves no exception: the script never ran, so false with a null exception
    // means refusal and not a throw.
    EXPECT_FALSE(exception);
    // Comparing with a released context is allowed and simply answers false. Seven calls are
    // therefore matched by six reports.
    EXPECT_FALSE(live->IsSame(context_));
    EXPECT_FALSE(object->GetValue("a"));
    EXPECT_FALSE(function->ExecuteFunctionWithContext(live, nullptr, {}));
    // The mirror image of the line above: here the function is alive and the given context is not,
    // and the report names the context instead of the value.
    EXPECT_FALSE(Eval("(function () {})", live)->ExecuteFunctionWithContext(context_, nullptr, {}));
  });
  EXPECT_TRUE(live->Exit());
  EXPECT_THAT(misuses,
              ElementsAre(HasSubstr("CefV8Context::Enter: the context was released"),
                          HasSubstr("CefV8Context::GetGlobal: the context was released"),
                          HasSubstr("CefV8Context::Eval: the context was released"),
                          HasSubstr("CefV8Value::GetValue: the value's context was"),
                          HasSubstr("CefV8Value::ExecuteFunction: the value's context"),
                          HasSubstr("CefV8Value::ExecuteFunction: the context is invalid")));
}

TEST_F(V8Test, EvalRefusesEmptyCode) {
  // |value| starts out set, so the null check below shows that even a refused call clears it.
  CefRefPtr<CefV8Value> value = CefV8Value::CreateNull();
  CefRefPtr<CefV8Exception> exception;
  EXPECT_THAT(Misuses([&] { EXPECT_FALSE(context_->Eval("", "", 1, value, exception)); }),
              ElementsAre(HasSubstr("CefV8Context::Eval: the code is empty")));
  EXPECT_FALSE(value);
  EXPECT_FALSE(exception);
  // A page script may be empty all the same.
  EXPECT_TRUE(renderer_->Eval(frame_, "").ok);
}

TEST_F(V8Test, FunctionsFromAReleasedContextAreInert) {
  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", frame_);
  int calls = 0;
  // Counts each call that reaches it and returns true, since the count is above 0 by then.
  CefRefPtr<FunctionHandler> handler =
      new FunctionHandler([&](const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&,
                              CefRefPtr<CefV8Value>&, CefString&) { return ++calls > 0; });
  CefRefPtr<CefV8Context> child_context = child->GetV8Context();
  ASSERT_TRUE(child_context->Enter());
  CefRefPtr<CefV8Value> function = CefV8Value::CreateFunction("f", handler);
  // Handed to the main frame, then its own context goes.
  context_->GetGlobal()->SetValue("f", function, V8_PROPERTY_ATTRIBUTE_NONE);
  child_context->Exit();
  EXPECT_EQ(Text("f(); 'called'"), "called");
  EXPECT_EQ(calls, 1);
  // The main frame still holds the function after its home context has gone. Script can go on
  // calling it without an error, but the handler is no longer reached, so the count stays at 1.
  renderer_->ReleaseContext(child);
  EXPECT_EQ(Text("f(); 'called'"), "called");
  EXPECT_EQ(calls, 1);
}

// --- Extensions ---

const char kExtensionCode[] =
    "var ext; if (!ext) ext = {};"
    "(function () {"
    "  native function Echo(); native function Fail();"
    "  ext.echo = Echo; ext.fail = Fail;"
    "})();";

TEST_F(V8Test, ExtensionNativesReachTheirHandlerInEveryContext) {
  renderer_.reset();
  std::vector<Call> calls;
  CefRefPtr<FunctionHandler> handler = new FunctionHandler(
      [&](const CefString& name, CefRefPtr<CefV8Value> object, const CefV8ValueList& arguments,
          CefRefPtr<CefV8Value>& retval, CefString& exception) {
        calls.push_back({name.ToString(), object, {}});
        // The handler is given the name from the native declaration, "Echo" or "Fail", and not the
        // lowercase property through which the page calls it.
        if (name == "Fail") {
          exception = "failed: " + name.ToString();
        } else if (!arguments.empty()) {
          // Hands the first argument back as the result, so ext.echo(42, 'more') gives 42.
          retval = arguments[0];
        }
        return true;
      });
  bool registered = false;
  std::vector<std::string> misuses;
  // Extensions can be registered only inside this hook, which runs while a renderer starts; hence
  // the restart in this test.
  app_->on_webkit_initialized = [&] {
    registered = CefRegisterExtension("ext", kExtensionCode, handler);
    // Both calls are made inside the hook on purpose, so that they are refused for the name
    // already in use and for the null handler, and not for coming at the wrong time.
    misuses = Misuses([&] {
      EXPECT_FALSE(CefRegisterExtension("ext", kExtensionCode, handler));
      EXPECT_FALSE(CefRegisterExtension("none", kExtensionCode, nullptr));
    });
  };
  Start();
  EXPECT_TRUE(registered);
  EXPECT_THAT(Misuses([&] { EXPECT_FALSE(CefRegisterExtension("late", kExtensionCode, handler)); }),
              ElementsAre(HasSubstr("CefRegisterExtension: only inside OnWebKitInitialized")));
  EXPECT_THAT(misuses, ElementsAre(HasSubstr("an extension of that name exists"),
                                   HasSubstr("the handler is null")));

  CefRefPtr<CefFrame> child = renderer_->CreateFrame("child", frame_);
  EXPECT_EQ(renderer_->Eval(child, "typeof ext.echo").text, "function");
  EXPECT_EQ(Text("ext.echo(42, 'more')"), "42");
  EXPECT_EQ(Text("try { ext.fail(); } catch (e) { e.message }"), "failed: Fail");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "Echo");
  EXPECT_TRUE(calls[0].object->IsSame(Eval("ext")));
  EXPECT_EQ(calls[1].name, "Fail");

  // The layer holds one reference to the handler while the extension lives.
  EXPECT_FALSE(handler->HasOneRef());
  // The records hold receivers, and the fixture holds the frame and the context; all are dropped
  // so that nothing else can keep the handler when its count is read. The hook captured |handler|
  // by reference and adds no count.
  calls.clear();
  renderer_.reset();
  frame_ = nullptr;
  context_ = nullptr;
  EXPECT_TRUE(handler->HasOneRef());
}

TEST_F(V8Test, AnExtensionThatThrowsMakesNoContext) {
  renderer_.reset();
  CefRefPtr<FunctionHandler> handler =
      new FunctionHandler([](const CefString&, CefRefPtr<CefV8Value>, const CefV8ValueList&,
                             CefRefPtr<CefV8Value>&, CefString&) { return true; });
  app_->on_webkit_initialized = [&] {
    CefRegisterExtension("broken", "throw new Error('broken');", handler);
  };
  // Not done through Start(), which would also create the frame. Starting the renderer must
  // succeed here; the extension's code runs when a context is made, so the throw belongs to
  // CreateFrame.
  renderer_ = std::make_unique<InProcessRenderer>(app_);
  EXPECT_THROW(renderer_->CreateFrame("main"), std::runtime_error);
}

// --- Tasks ---

struct TaskLog {
  // One list for each posting thread, indexed 0 to 7. The log has no lock: only tasks write to it,
  // and they are expected to run on the one renderer thread.
  std::vector<std::vector<int>> seen = std::vector<std::vector<int>>(8);
  int ran = 0;
  bool all_on_renderer = true;
};

// The log is passed as a raw pointer, so it has to outlive every task that is bound to it.
void RecordTask(TaskLog* log, int thread, int sequence) {
  // Once false, the flag stays false, so a single task on a wrong thread is enough to show.
  log->all_on_renderer = log->all_on_renderer && CefCurrentlyOn(TID_RENDERER);
  log->seen[static_cast<size_t>(thread)].push_back(sequence);
  ++log->ran;
}

TEST_F(V8Test, TasksPostedFromEightThreadsRunOnTheRendererThreadInOrder) {
  constexpr int kTasks = 200;
  TaskLog log;
  // The posting threads write these two, so they are atomic and are checked only after the joins.
  std::atomic<bool> elsewhere_on_renderer{false};
  std::atomic<int> refused{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // |t| is captured by value, because the loop changes it while the threads are starting.
    threads.emplace_back([&, t] {
      if (CefCurrentlyOn(TID_RENDERER)) elsewhere_on_renderer = true;
      for (int n = 0; n < kTasks; ++n) {
        if (!CefPostTask(TID_RENDERER, base::Bind(&RecordTask, &log, t, n))) ++refused;
      }
    });
  }
  // All posting is finished before this thread starts to wait for the tasks. 8 * 200 = 1600 of
  // them are expected, and the ten seconds bound the wait if some do not come.
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(
      renderer_->RunTasksUntil([&] { return log.ran == 8 * kTasks; }, std::chrono::seconds(10)));
  EXPECT_EQ(refused, 0);
  EXPECT_FALSE(elsewhere_on_renderer);
  EXPECT_TRUE(log.all_on_renderer);
  // Order is checked for each posting thread on its own: its numbers must read 0 to 199. How the
  // eight sequences interleave is left open.
  for (const std::vector<int>& sequence : log.seen) {
    ASSERT_EQ(sequence.size(), static_cast<size_t>(kTasks));
    for (int n = 0; n < kTasks; ++n) EXPECT_EQ(sequence[static_cast<size_t>(n)], n);
  }
  EXPECT_TRUE(CefCurrentlyOn(TID_RENDERER));
  EXPECT_FALSE(CefCurrentlyOn(TID_UI));
}

TEST_F(V8Test, OnlyTheRendererThreadTakesTasks) {
  TaskLog log;
  EXPECT_FALSE(CefPostTask(TID_UI, base::Bind(&RecordTask, &log, 0, 0)));
  EXPECT_FALSE(CefPostTask(TID_IO, base::Bind(&RecordTask, &log, 0, 0)));
  // Without a renderer its thread takes no tasks either, and this thread no longer counts as the
  // renderer's. The count of 0 at the end shows that none of the refused tasks ran.
  renderer_.reset();
  EXPECT_FALSE(CefPostTask(TID_RENDERER, base::Bind(&RecordTask, &log, 0, 0)));
  EXPECT_FALSE(CefCurrentlyOn(TID_RENDERER));
  EXPECT_EQ(log.ran, 0);
}

void CallInContext(CefRefPtr<CefV8Value> function, CefRefPtr<CefV8Context> context,
                   std::string text) {
  // The string value is made here, inside the task, because values can be created only on the
  // renderer thread. That is why the text travels as a std::string.
  function->ExecuteFunctionWithContext(context, nullptr, {CefV8Value::CreateString(text)});
}

TEST_F(V8Test, ValuesReleasedOnOtherThreadsGoOnTheRendererThread) {
  CefRefPtr<CefV8Value> function = Eval("var got = []; (function (text) { got.push(text); })");
  // A worker posts a call with copies of the function and the context, as workers do, and
  // drops its own copies on its own thread.
  std::thread([function, context = context_]() mutable {
    // The bound task keeps copies of its own, so the call still works after the worker has dropped
    // what it held.
    CefPostTask(TID_RENDERER, base::Bind(&CallInContext, function, context, std::string("one")));
    function = nullptr;
    context = nullptr;
  }).join();
  // Here the worker holds the only reference, so the last release itself takes place away from the
  // renderer thread.
  std::thread([object = Eval("({})")]() mutable { object = nullptr; }).join();
  // At least one, the posted call; the check leaves room for other tasks to have run as well.
  EXPECT_GE(renderer_->RunPendingTasks(), 1u);
  EXPECT_EQ(Text("got.join()"), "one");

  // Tasks still queued when the render process ends are dropped with what they hold, and
  // values that outlive it are released wherever their last holder is.
  CefPostTask(TID_RENDERER, base::Bind(&CallInContext, function, context_, std::string("two")));
  // Kept beyond the end of the renderer. The worker gets a copy and drops it on its thread; the
  // last line drops the remaining reference here, when no renderer exists any more.
  CefRefPtr<CefV8Value> survivor = Eval("({})");
  renderer_.reset();
  std::thread([survivor]() mutable {
    EXPECT_FALSE(survivor->IsValid());
    survivor = nullptr;
  }).join();
  survivor = nullptr;
}

}  // namespace
}  // namespace tav::cef::test
