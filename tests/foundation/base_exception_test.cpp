// The exception family, the argument checks and the fatal reporters.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "foundation/base/KTAbort.h"
#include "foundation/base/KTAssert.h"
#include "foundation/base/KTBadCast.h"
#include "foundation/base/KTException.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTIllegalState.h"
#include "foundation/base/KTNotYetImplemented.h"
#include "foundation/base/KTNullPtr.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/base/KTOutOfRange.h"
#include "foundation/base/KTUnsupportedOperation.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/impl/KTProtector.h"
#include "foundation/util/BackTrace.h"
#include "foundation/util/KTLog.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using base::KTException;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;

class ExceptionTest : public PoolTest {};

// Runs `raise` and answers the class name and message of what it threw.
std::pair<std::string, std::string> Caught(const std::function<void()>& raise) {
  // Only KTException and what derives from it is turned into a result; anything else leaves this
  // function and fails the calling test.
  try {
    raise();
  } catch (const KTException& e) {
    // Both texts are copied into strings while the exception is still alive. A null message gets a
    // text of its own, so a case that expects "" demands a message that is present but empty.
    return {Text(e.ClassName()), e.What() != nullptr ? Text(e.What()) : "<no message>"};
  }
  // A raise that returns normally yields a name no class has, so the type comparison fails instead
  // of passing silently.
  return {"<nothing>", ""};
}

TEST_F(ExceptionTest, ThrowFunctionsRaiseTheirClassWithTheirMessage) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char* type;
    const char* message;
  };
  // Class names are compared in full, so throwing a base or derived class in place of the expected
  // one fails the case. Ranges are given as start and length but reported as start and end:
  // KTRange(2, 3) prints as [2:5], and a plain size of 10 as [0:10]. The bad cast names the
  // concrete class of the string, UTF16String, not the interface it is used through.
  const Case cases[] = {
      {"out of memory", [] { base::KTOutOfMemory::Throw(); }, "ktfoundation::base::KTOutOfMemory",
       "Out of memory"},
      {"null", [] { base::KTNullPtr::Throw(); }, "ktfoundation::base::KTNullPtr", ""},
      {"bad cast", [] { base::KTBadCast::Throw(typeid(data::IKTList), Str("x")); },
       "ktfoundation::base::KTBadCast",
       "Cannot cast <ktfoundation::data::UTF16String> to <ktfoundation::data::IKTList>"},
      {"bad cast of null", [] { base::KTBadCast::Throw(typeid(data::IKTList), nullptr); },
       "ktfoundation::base::KTBadCast", "Cannot cast <(null)> to <ktfoundation::data::IKTList>"},
      {"argument", [] { base::KTIllegalArgument::Throw("bad %d/%s", 7, "x"); },
       "ktfoundation::base::KTIllegalArgument", "bad 7/x"},
      {"state", [] { base::KTIllegalState::Throw("state %@", Str("s")); },
       "ktfoundation::base::KTIllegalState", "state s"},
      {"range with a range", [] { base::KTOutOfRange::Throw(7, util::KTRange(2, 3)); },
       "ktfoundation::base::KTOutOfRange", "Index out of bounds 7  [2:5]"},
      {"range with a size", [] { base::KTOutOfRange::Throw(-1L, 10L); },
       "ktfoundation::base::KTOutOfRange", "Index out of bounds -1  [0:10]"},
      {"range with a format", [] { base::KTOutOfRange::Throw("at %d", 3); },
       "ktfoundation::base::KTOutOfRange", "at 3"},
      {"unsupported", [] { base::KTUnsupportedOperation::Throw("void f()"); },
       "ktfoundation::base::KTUnsupportedOperation", "void f()"},
      {"abort", [] { base::KTAbort::Throw("stop %d", 0); }, "ktfoundation::base::KTAbort",
       "stop 0"},
      {"not implemented", [] { base::KTNotYetImplemented::Throw("Pipe"); },
       "ktfoundation::base::KTNotYetImplemented", "function not implemented: Pipe"},
      {"plain with a format", [] { base::IKTException::Throw("plain %d", 0); },
       "ktfoundation::base::KTException", "plain 0"},
      {"plain with a string", [] { base::IKTException::Throw(Str("given")); },
       "ktfoundation::base::KTException", "given"},
  };
  for (const Case& c : cases) {
    const auto caught = Caught(c.raise);
    EXPECT_EQ(caught.first, c.type) << c.name;
    EXPECT_EQ(caught.second, c.message) << c.name;
  }
}

TEST_F(ExceptionTest, AssertChecks) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    const char* type;
    const char* message;
  };
  // Gives the negative length case a pointer that is not null, so that the length alone is what
  // gets refused.
  int block = 0;
  // The index in a range message depends on which end is wrong. KTRange(4, 10) starts inside a
  // size of 6, so its end is reported, 4 + 10 = 14; KTRange(9, 1) already starts outside, so its
  // start, 9, is reported and not 10. An index equal to the size is out of bounds as well.
  const Case cases[] = {
      {"null", [] { base::KTAssert::BailNullPtr(); }, "ktfoundation::base::KTNullPtr", ""},
      {"block with a null pointer", [] { base::KTAssert::BailBlock(5, nullptr); },
       "ktfoundation::base::KTNullPtr", ""},
      {"block with a negative length", [&block] { base::KTAssert::BailBlock(-1, &block); },
       "ktfoundation::base::KTIllegalArgument", "length < 0"},
      {"size", [] { base::KTAssert::BailSize(-3); }, "ktfoundation::base::KTIllegalArgument",
       "size < 0"},
      {"index", [] { base::KTAssert::BailBounds(6, 6); }, "ktfoundation::base::KTOutOfRange",
       "Index out of bounds 6  [0:6]"},
      {"range past the end", [] { base::KTAssert::BailBounds(util::KTRange(4, 10), 6); },
       "ktfoundation::base::KTOutOfRange", "Index out of bounds 14  [0:6]"},
      {"range beyond the size", [] { base::KTAssert::BailBounds(util::KTRange(9, 1), 6); },
       "ktfoundation::base::KTOutOfRange", "Index out of bounds 9  [0:6]"},
      {"checked negative index", [] { base::KTAssert::CheckIndex(-1, 3); },
       "ktfoundation::base::KTOutOfRange", "Index out of bounds -1  [0:3]"},
  };
  for (const Case& c : cases) {
    const auto caught = Caught(c.raise);
    EXPECT_EQ(caught.first, c.type) << c.name;
    EXPECT_EQ(caught.second, c.message) << c.name;
  }
  // The outermost values that must still pass: a null block is fine when its length is 0, and
  // index 2 is the last of 3.
  EXPECT_NO_THROW(base::KTAssert::CheckBlock(nullptr, 0));
  EXPECT_NO_THROW(base::KTAssert::CheckIndex(2, 3));
  // An empty range may sit right at the end, since 3 + 0 does not exceed 3.
  EXPECT_NO_THROW(base::KTAssert::CheckRange(util::KTRange(3, 0), 3));
}

TEST_F(ExceptionTest, MessageIsASnapshotOfAMutableString) {
  data::IKTMutableString* text = data::IKTMutableString::String(0);
  text->Append(Str("before"));
  // Made between the two appends, so the message can be "before" only if the text was copied at
  // this point.
  KTException e(text);
  text->Append(Str(" and after"));
  EXPECT_EQ(Text(e.What()), "before");
  EXPECT_NE(e.What(), static_cast<data::IKTString*>(text));

  // From here on pointers are compared, not texts: an equal copy of the string would fail, both
  // for the new exception and for the one copied from it.
  data::IKTString* fixed = Str("fixed");
  KTException shared(fixed);
  EXPECT_EQ(shared.What(), fixed) << "an immutable message is shared";
  KTException copy(shared);
  EXPECT_EQ(copy.What(), fixed);
}

// The trace of an exception made here starts in this function, whose caller is next.
__attribute__((noinline)) void MakeExceptionHere(void** first, void** second, void** caller) {
  // The frame that makes the exception has to be this function's own. If it were inlined, the
  // return address handed back as the caller would belong to another frame.
  base::KTIllegalState e(Str("here"));
  const util::BackTrace* trace = static_cast<const util::BackTrace*>(e.Trace());
  // A failed ASSERT only returns from this function. The outputs then stay null, and the test's
  // check of the first frame fails too.
  ASSERT_NE(trace, nullptr);
  // Frames 0 and 1 are read below, so the trace must hold at least two.
  ASSERT_GE(trace->Count(), 2);
  *first = trace->Frames()[0];
  *second = trace->Frames()[1];
  *caller = __builtin_return_address(0);
  asm volatile("");
}

TEST_F(ExceptionTest, TraceStartsWhereTheExceptionIsMade) {
  void* first = nullptr;
  void* second = nullptr;
  void* caller = nullptr;
  MakeExceptionHere(&first, &second, &caller);
  EXPECT_NE(first, nullptr);
  // The first frame is some address inside MakeExceptionHere that cannot be foretold, so it is
  // only checked for null. The second must be exactly the return address; one constructor frame
  // left in the trace would push it further down.
  EXPECT_EQ(second, caller) << "the constructors are left out of the trace";
}

// An exception without a trace.
class Bare : public base::IKTException {
 public:
  data::IKTString* What() const override { return KTSTR("bare message"); }
};

// GoogleTest runs suites whose names end in DeathTest before the others, so keep that ending when
// renaming.
class ExceptionDeathTest : public PoolTest {};

TEST_F(ExceptionDeathTest, LogWritesClassMessageAndTrace) {
  KT_THREADSAFE_DEATH_TESTS();
  // _exit flushes no stdio buffers, so the line is found only if Log has already written it to
  // stderr by the time it returns.
  EXPECT_EXIT(
      {
        Bare().Log(util::IKTLog::kError);
        _exit(0);
      },
      ::testing::ExitedWithCode(0),
      "ERROR ktfoundation::\\(anonymous namespace\\)::Bare: bare message\n");
  // The pattern stops at the start of the first trace entry, because what follows depends on the
  // build and on load addresses.
  EXPECT_EXIT(
      {
        base::KTIllegalArgument e(Str("with trace"));
        e.Log(util::IKTLog::kWarn);
        _exit(0);
      },
      ::testing::ExitedWithCode(0),
      "WARN  ktfoundation::base::KTIllegalArgument: with trace\nTrace: 0   ");
}

// There is no PoolTest fixture behind this suite, so the child that makes a string with Str opens
// a pool itself.
TEST(ProtectorDeathTest, ReportsAndEndsTheProcess) {
  KT_THREADSAFE_DEATH_TESTS();
  EXPECT_DEATH(impl::KTProtector::Terminate("void f()", "it broke"),
               "FATAL Fatal error in void f\\(\\)\n - it broke");
  EXPECT_DEATH(impl::KTProtector::Unexpected("void g()"), "FATAL Fatal error in void g\\(\\)");
  // A standard exception is reported by its type name and its what() text, in the place where the
  // overload without one prints nothing more.
  EXPECT_DEATH(impl::KTProtector::Unexpected("void h()", std::runtime_error("bad")),
               "Fatal error in void h\\(\\)\nstd::runtime_error - bad");
  // Dispose is reached only if Unexpected returns; the child would then run to the end of the
  // block and EXPECT_DEATH would fail because it did not die.
  EXPECT_DEATH(
      {
        base::IKTAutoReleasePool* pool = base::IKTAutoReleasePool::Create();
        base::KTIllegalState e(Str("lost"));
        impl::KTProtector::Unexpected("void k()", e);
        pool->Dispose();
      },
      "Fatal error in void k\\(\\)\nktfoundation::base::KTIllegalState: lost\nTrace: 0 ");
  // Bare takes its message from KTSTR and carries no trace, so this covers the report of an
  // exception that has only a class and a message.
  EXPECT_DEATH(
      {
        Bare e;
        impl::KTProtector::Unexpected("void m()", e);
      },
      "Fatal error in void m\\(\\)\nktfoundation::\\(anonymous namespace\\)::Bare: bare message");
}

}  // namespace
}  // namespace ktfoundation
