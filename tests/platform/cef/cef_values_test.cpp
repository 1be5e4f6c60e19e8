// The API's value types: counting, list values and process messages, the command line, times,
// bound callbacks, locks and the cookie manager's record.
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "include/base/cef_bind.h"
#include "include/base/cef_lock.h"
#include "include/cef_app.h"
#include "include/cef_command_line.h"
#include "include/cef_cookie.h"
#include "include/cef_process_message.h"
#include "include/wrapper/cef_closure_task.h"
#include "tav_cef/cookie_schemes.h"

namespace {

// Counts destructions in an int the test owns, so the result can still be read once the object is
// gone. That int has to outlive the object, since the destructor writes through the pointer.
class Counted : public CefBaseRefCounted {
 public:
  explicit Counted(int* deleted) : deleted_(deleted) {}
  ~Counted() override { ++*deleted_; }
  int Value(int add) const { return 40 + add; }

 private:
  int* deleted_;
  IMPLEMENT_REFCOUNTING(Counted);
};

TEST(RefCounting, PointersCountAndDeleteAtZero) {
  int deleted = 0;
  Counted* raw = new Counted(&deleted);
  {
    // The raw pointer owns nothing. It serves to look at the count and may be used only while some
    // smart pointer still holds the object.
    CefRefPtr<Counted> first = raw;
    EXPECT_TRUE(raw->HasOneRef());
    scoped_refptr<Counted> second = first;
    EXPECT_FALSE(raw->HasOneRef());
    // The move hands over second's reference, across the conversion to the base type, so the count
    // stays at two (first and base) and second is left null.
    CefRefPtr<CefBaseRefCounted> base = std::move(second);
    EXPECT_FALSE(second);
    EXPECT_TRUE(base == first.get());
    first = nullptr;
    EXPECT_TRUE(raw->HasOneRef());
    EXPECT_EQ(deleted, 0);
  }
  // base held the last reference and went out of scope with the block, so raw now dangles and only
  // the outside int may be read.
  EXPECT_EQ(deleted, 1);
}

// One object behind two interfaces that each derive from the counted base.
class BothSides : public CefApp, public CefRenderProcessHandler {
 public:
  // Turning this into a CefRefPtr adds a reference to the object that app already points to, so
  // both interfaces have to reach the same counter.
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }
  IMPLEMENT_REFCOUNTING(BothSides);
};

TEST(RefCounting, OneCountForAnObjectWithTwoInterfaces) {
  CefRefPtr<CefApp> app = new BothSides();
  CefRefPtr<CefRenderProcessHandler> handler = app->GetRenderProcessHandler();
  // app and handler hold one reference each. If each interface kept a count of its own, this one
  // would still stand at one.
  EXPECT_FALSE(app->HasOneRef());
  handler = nullptr;
  EXPECT_TRUE(app->HasOneRef());
}

TEST(ListValue, EntriesKeepTheirTypes) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  EXPECT_TRUE(list->SetString(0, "text"));
  EXPECT_TRUE(list->SetInt(1, -5));
  EXPECT_TRUE(list->SetDouble(2, 2.5));
  EXPECT_TRUE(list->SetBool(3, true));
  EXPECT_TRUE(list->SetNull(4));
  EXPECT_TRUE(list->SetInt(7, 1));  // grows, with nulls in between
  ASSERT_EQ(list->GetSize(), 8u);
  const CefValueType types[] = {VTYPE_STRING, VTYPE_INT,  VTYPE_DOUBLE, VTYPE_BOOL,
                                VTYPE_NULL,   VTYPE_NULL, VTYPE_NULL,   VTYPE_INT};
  // Writing index 7 to a list of five entries makes the size 8, and the skipped entries 5 and 6
  // read as null, just like the explicit null at 4.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(list->GetType(i), types[i]) << i;
  EXPECT_EQ(list->GetType(8), VTYPE_INVALID);

  EXPECT_EQ(list->GetString(0), "text");
  EXPECT_EQ(list->GetInt(1), -5);
  // An int may be read as a double, but not the other way round: GetInt on the 2.5 at index 2
  // gives 0, not 2.
  EXPECT_EQ(list->GetDouble(1), -5.0);
  EXPECT_EQ(list->GetDouble(2), 2.5);
  EXPECT_TRUE(list->GetBool(3));
  // A getter of another type answers its empty value.
  EXPECT_EQ(list->GetString(1), "");
  EXPECT_EQ(list->GetInt(0), 0);
  EXPECT_EQ(list->GetInt(2), 0);
  EXPECT_FALSE(list->GetBool(1));
  EXPECT_EQ(list->GetString(99), "");

  // Removing an entry moves the later ones down, so the -5 goes from index 1 to index 0. An index
  // past the end is refused.
  EXPECT_TRUE(list->Remove(0));
  EXPECT_FALSE(list->Remove(99));
  EXPECT_EQ(list->GetInt(0), -5);
  EXPECT_TRUE(list->SetSize(2));
  EXPECT_EQ(list->GetSize(), 2u);
}

TEST(ListValue, CopiesAreEqualAndIndependent) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetString(0, "a");
  list->SetInt(1, 1);
  CefRefPtr<CefListValue> copy = list->Copy();
  // IsEqual compares the contents, while IsSame asks whether both refer to the same underlying
  // list.
  EXPECT_TRUE(copy->IsEqual(list));
  EXPECT_FALSE(copy->IsSame(list));
  copy->SetInt(1, 2);
  EXPECT_FALSE(copy->IsEqual(list));
  EXPECT_EQ(list->GetInt(1), 1);
  // The type takes part in the comparison: a double 1.0 is not equal to an int 1, although both
  // read as 1.0 through GetDouble.
  CefRefPtr<CefListValue> as_double = CefListValue::Create();
  as_double->SetString(0, "a");
  as_double->SetDouble(1, 1.0);
  EXPECT_FALSE(as_double->IsEqual(list));
}

TEST(ProcessMessage, NameAndItsOwnArgumentList) {
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("ContextReleased");
  EXPECT_EQ(message->GetName(), "ContextReleased");
  EXPECT_FALSE(message->IsReadOnly());
  CefRefPtr<CefListValue> arguments = message->GetArgumentList();
  // The list belongs to the message, so entries written through this reference show up in the next
  // GetArgumentList call.
  EXPECT_TRUE(arguments->IsOwned());
  arguments->SetString(0, "type");
  arguments->SetString(1, "id");
  EXPECT_EQ(message->GetArgumentList()->GetSize(), 2u);
  CefRefPtr<CefProcessMessage> copy = message->Copy();
  copy->GetArgumentList()->SetString(0, "changed");
  EXPECT_EQ(message->GetArgumentList()->GetString(0), "type");
  EXPECT_EQ(copy->GetName(), "ContextReleased");
}

// Element 0 is the program, as in a real argv. The vector has no closing null pointer, so the
// count passed along is what bounds the parse.
CefRefPtr<CefCommandLine> Parse(std::vector<const char*> argv) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(static_cast<int>(argv.size()), argv.data());
  return command_line;
}

TEST(CommandLine, ParsesSwitchesAndArguments) {
  // One or two dashes start a switch, and the first equals sign ends its name, so "--a=b=c" gives
  // a the value "b=c". Switches after an argument still count, as "--late" does. A bare "--" ends
  // them, which is why the later "--type=other" does not replace renderer.
  CefRefPtr<CefCommandLine> command_line =
      Parse({"/bin/helper", "--type=renderer", "-single", "--empty=", "--a=b=c", "file", "--late",
             "--", "--not-a-switch", "--type=other"});
  EXPECT_EQ(command_line->GetProgram(), "/bin/helper");
  const struct {
    const char* name;
    bool present;
    const char* value;
  } cases[] = {
      {"type", true, "renderer"}, {"single", true, ""}, {"empty", true, ""},
      {"a", true, "b=c"},         {"late", true, ""},   {"not-a-switch", false, ""},
      {"missing", false, ""},     {"TYPE", false, ""},
  };
  // A missing switch and one without a value both answer "", so presence is checked separately.
  // Lookup respects case: "TYPE" does not find "type".
  for (const auto& c : cases) {
    EXPECT_EQ(command_line->HasSwitch(c.name), c.present) << c.name;
    EXPECT_EQ(command_line->GetSwitchValue(c.name), c.value) << c.name;
  }
  CefCommandLine::ArgumentList arguments;
  command_line->GetArguments(arguments);
  EXPECT_EQ(arguments,
            (CefCommandLine::ArgumentList{"file", "--", "--not-a-switch", "--type=other"}));
}

TEST(CommandLine, AppendedSwitchesGoBeforeTheArguments) {
  CefRefPtr<CefCommandLine> command_line = Parse({"helper", "--type=renderer", "file"});
  command_line->AppendSwitch("disable-gpu");
  command_line->AppendSwitchWithValue("lang", "de");
  command_line->AppendSwitchWithValue("a", "");
  command_line->AppendSwitchWithValue("", "value");
  command_line->AppendSwitchWithValue("lang", "fr");
  // The string keeps both lang switches in the order they were added, while a lookup gives the
  // last one. An empty value is written without an equals sign, and an empty name leaves
  // "--=value".
  EXPECT_EQ(command_line->GetCommandLineString(),
            "helper --type=renderer --disable-gpu --lang=de --a --=value --lang=fr file");
  EXPECT_EQ(command_line->GetSwitchValue("lang"), "fr");
  EXPECT_TRUE(command_line->HasSwitch(""));
  EXPECT_EQ(command_line->GetSwitchValue(""), "value");
  CefCommandLine::SwitchMap switches;
  command_line->GetSwitches(switches);
  // The names are type, disable-gpu, lang, a and the empty one. The repeated lang fills a single
  // map entry.
  EXPECT_EQ(switches.size(), 5u);

  // The words it makes read back as the same switches.
  std::vector<CefString> words;
  command_line->GetArgv(words);
  // These strings own the bytes that argv points into, so they must stay alive and unchanged until
  // Parse returns.
  std::vector<std::string> text(words.begin(), words.end());
  std::vector<const char*> argv;
  for (const std::string& word : text) argv.push_back(word.c_str());
  CefRefPtr<CefCommandLine> again = Parse(argv);
  CefCommandLine::SwitchMap reparsed;
  again->GetSwitches(reparsed);
  EXPECT_EQ(reparsed, switches);
}

TEST(CommandLine, CopiesAndTheReadOnlyGlobalOne) {
  CefRefPtr<CefCommandLine> command_line = Parse({"helper", "--x=1"});
  CefRefPtr<CefCommandLine> copy = command_line->Copy();
  copy->AppendSwitch("y");
  EXPECT_FALSE(command_line->HasSwitch("y"));
  EXPECT_FALSE(copy->IsReadOnly());
  EXPECT_FALSE(CefCommandLine::GetGlobalCommandLine()) << "no sub-process ran here";
}

TEST(Time, ConvertsToAndFromSecondsInUtc) {
  CefTime time;
  time.SetTimeT(951827696);  // 2000-02-29 12:34:56 UTC, a Tuesday
  EXPECT_EQ(time.year, 2000);
  EXPECT_EQ(time.month, 2);
  EXPECT_EQ(time.day_of_month, 29);
  // Days count from Sunday as 0, which makes Tuesday 2.
  EXPECT_EQ(time.day_of_week, 2);
  EXPECT_EQ(time.hour, 12);
  EXPECT_EQ(time.minute, 34);
  EXPECT_EQ(time.second, 56);
  EXPECT_EQ(time.GetTimeT(), 951827696);

  time.SetDoubleT(951827696.25);
  EXPECT_EQ(time.millisecond, 250);
  EXPECT_DOUBLE_EQ(time.GetDoubleT(), 951827696.25);
  // 1999.6 ms rounds to 2000 ms, and the carry has to reach the seconds instead of leaving a
  // millisecond field of 1000.
  time.SetDoubleT(1.9996);
  EXPECT_EQ(time.second, 2);
  EXPECT_EQ(time.millisecond, 0);
  // Half a second before the epoch is 23:59:59 on 31 December 1969 plus 500 ms, so the
  // milliseconds stay positive for negative times.
  time.SetDoubleT(-0.5);
  EXPECT_EQ(time.year, 1969);
  EXPECT_EQ(time.millisecond, 500);

  // Delta is the argument minus the receiver, in milliseconds: (12.5 - 10.0) * 1000 = 2500.
  EXPECT_EQ(CefTime(10.0).Delta(CefTime(12.5)), 2500);
  EXPECT_EQ(CefTime().GetDoubleT(), 0) << "an empty time is no time";
  CefTime now;
  now.Now();
  EXPECT_GE(now.year, 2024);
}

int Add(int a, const std::string& b, int c) { return a + static_cast<int>(b.size()) + c; }

void Increment(int* value) { ++*value; }

TEST(Bind, BindsByValueAndLeavesTheRestOpen) {
  std::string text = "abc";
  // Only the last parameter stays open. Run(10) gives 1 + 3 + 10 = 14; had the seven letters of
  // "changed" been seen, it would give 18.
  base::Callback<int(int)> partial = base::Bind(&Add, 1, text);
  text = "changed";  // bound copies do not follow
  EXPECT_EQ(partial.Run(10), 14);
  EXPECT_EQ(partial.Run(20), 24);
  int runs = 0;
  // The pointer itself is what gets copied, so the closure still changes this runs, which must
  // outlive it.
  base::Closure closure = base::Bind(&Increment, &runs);
  EXPECT_FALSE(closure.is_null());
  closure.Run();
  EXPECT_EQ(runs, 1);
  base::Closure copy = closure;
  EXPECT_TRUE(copy.Equals(closure));
  closure.Reset();
  EXPECT_TRUE(closure.is_null());
}

TEST(Bind, MethodsKeepACountedObjectAlive) {
  int deleted = 0;
  base::Callback<int(int)> call;
  {
    CefRefPtr<Counted> object = new Counted(&deleted);
    // The callback stores the receiver as a counted reference, so the object survives the block
    // and is deleted only when Reset drops that reference.
    call = base::Bind(&Counted::Value, object);
  }
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(call.Run(2), 42);
  call.Reset();
  EXPECT_EQ(deleted, 1);
}

TEST(ClosureTask, RunsItsClosureOnceAndLetsItGo) {
  int runs = 0;
  CefRefPtr<CefTask> task = CefCreateClosureTask(base::Bind(&Increment, &runs));
  task->Execute();
  // The closure is gone after the first run, so executing the task again does nothing.
  task->Execute();
  EXPECT_EQ(runs, 1);
}

TEST(Lock, SerialisesAndUnlocksForAScope) {
  base::Lock lock;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        base::AutoLock scope(lock);
        ++counter;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(counter, 4000);
  {
    base::AutoLock scope(lock);
    lock.AssertAcquired();
    {
      // AutoUnlock gives the lock up for this block and takes it back at the end. The successful
      // Try must therefore be paired with Release before the block closes, or retaking the lock
      // would hang.
      base::AutoUnlock unlocked(lock);
      EXPECT_TRUE(lock.Try());
      lock.Release();
    }
  }
  // The death test runs its statement in a child process, so the abort is seen there and this
  // process carries on.
  EXPECT_DEATH(lock.AssertAcquired(), "without being held");
}

class Completion : public CefCompletionCallback {
 public:
  void OnComplete() override { ++completed; }
  int completed = 0;
  IMPLEMENT_REFCOUNTING(Completion);
};

TEST(CookieManager, RecordsTheSupportedSchemes) {
  CefRefPtr<Completion> completion = new Completion();
  CefRefPtr<CefCookieManager> manager = CefCookieManager::GetGlobalManager(nullptr);
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager.get(), CefCookieManager::GetGlobalManager(completion).get());
  manager->SetSupportedSchemes({"http", "https", "file", "ws", "wss"}, completion);
  EXPECT_EQ(tav::cef::RecordedCookieSchemes(),
            (std::vector<std::string>{"http", "https", "file", "ws", "wss"}));
  // Each call that was given the callback completed it once, before returning: GetGlobalManager
  // and then SetSupportedSchemes. The first GetGlobalManager call passed null and adds nothing.
  EXPECT_EQ(completion->completed, 2);
}

}  // namespace
