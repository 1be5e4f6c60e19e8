// Debug names and stack traces.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "foundation/base/KTNullPtr.h"
#include "foundation/data/Bool.h"
#include "foundation/data/IKTBool.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/util/BackTrace.h"
#include "foundation/util/IKTStackTrace.h"
#include "foundation/util/KTDebug.h"
#include "foundation_test_support.h"

namespace ktfoundation {

// With external linkage, so that its name is in the executable's dynamic symbol table.
__attribute__((noinline)) void PrintTraceFromHere(data::IKTStringAppender& out) {
  void* frames[4];
  // Skipping nothing leaves this function's own frame first, and the test of the printed lines
  // looks for its name.
  const int n = util::KTDebug::CaptureStackTrace(frames, 4, 0);
  util::KTDebug::PrintStackTrace(frames, n, out);
  asm volatile("");
}

namespace {

using testing_support::PoolTest;
using testing_support::Text;
using util::KTDebug;

class DebugTest : public PoolTest {};

struct Base {
  virtual ~Base() = default;
};
struct Other {
  virtual ~Other() = default;
  int x = 0;
};
// Base comes second, so a Base pointer into a Derived does not point at the start of the object.
struct Derived : Other, Base {};

TEST_F(DebugTest, Names) {
  struct Case {
    const char* symbol;
    const char* name;
  };
  // Both bare type encodings, such as "i" for int, and whole function symbols starting with _Z are
  // decoded. Text that cannot be decoded comes back unchanged.
  const Case cases[] = {
      {"N12ktfoundation4data4BoolE", "ktfoundation::data::Bool"},
      {"_ZN12ktfoundation7IKTType6RetainEv", "ktfoundation::IKTType::Retain()"},
      {"_Z3fooPKci", "foo(char const*, int)"},
      {"i", "int"},
      {"not a mangled name", "not a mangled name"},
      {"_Zgarbage", "_Zgarbage"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(KTDebug::UndecorateSymbol(c.symbol)), c.name) << c.symbol;
  EXPECT_EQ(Text(KTDebug::TypeName(typeid(data::Bool))), "ktfoundation::data::Bool");
  // The name is that of the object's real class, data::Bool, not of the IKTBool interface it is
  // reached through.
  EXPECT_EQ(Text(data::IKTBool::True()->ClassName()), "ktfoundation::data::Bool");
  EXPECT_EQ(KTDebug::CopyUndecoratedSymbol("i")->RetainCount(), 1);
  EXPECT_THROW(KTDebug::UndecorateSymbol(nullptr), base::KTNullPtr);

  Derived derived;
  Base* base = &derived;
  EXPECT_EQ(&KTDebug::DynamicType(base), &typeid(Derived)) << "through a secondary base too";
  EXPECT_EQ(&KTDebug::DynamicType(static_cast<Other*>(&derived)), &typeid(Derived));
}

__attribute__((noinline)) base::KTRef<util::IKTStackTrace> TraceHere(void** caller) {
  // Created with a skip of 0, the trace should begin at this function's caller, the same place as
  // the return address stored below. Inlining would remove that frame, hence the noinline.
  base::KTRef<util::IKTStackTrace> trace = util::IKTStackTrace::Create(0);
  *caller = __builtin_return_address(0);
  asm volatile("");
  return trace;
}

__attribute__((noinline)) int CaptureWithSkip(void** frames, int max, int skip) {
  const int n = KTDebug::CaptureStackTrace(frames, max, skip);
  // Work after the call keeps it from becoming a tail call, which would take this function's frame
  // out of the trace.
  asm volatile("");
  return n;
}

TEST_F(DebugTest, TraceStartsInTheCallerOfTheCreatingFunction) {
  void* caller = nullptr;
  base::KTRef<util::IKTStackTrace> trace = TraceHere(&caller);
  const util::BackTrace* frames = static_cast<const util::BackTrace*>(trace.Get());
  // An ASSERT, since the first frame is read below.
  ASSERT_GT(frames->Count(), 0);
  EXPECT_LE(frames->Count(), util::BackTrace::kMaxFrames);
  EXPECT_EQ(frames->Frames()[0], caller);
}

TEST_F(DebugTest, CaptureSkipsFrames) {
  void* all[8];
  void* skipped[8];
  const int n = CaptureWithSkip(all, 8, 0);
  // At least three frames are needed because all[2] is compared below.
  ASSERT_GE(n, 3);
  const int m = CaptureWithSkip(skipped, 8, 2);
  ASSERT_GE(m, 1);
  // With two frames skipped, entry 2 of the full trace becomes entry 0. Entry 1 would not do for a
  // comparison: it is the return address into this test and differs between the two calls.
  EXPECT_EQ(skipped[0], all[2]);
  // Skipping more frames than the stack has gives 0, not a negative count.
  EXPECT_EQ(CaptureWithSkip(all, 8, 100), 0);
  EXPECT_EQ(CaptureWithSkip(all, 1, 0), 1);
  EXPECT_EQ(CaptureWithSkip(nullptr, 8, 0), 0);
}

TEST_F(DebugTest, PrintedLinesNameImageAddressAndSymbol) {
  impl::UTF16BuilderT<255> out;
  PrintTraceFromHere(out);
  const std::string text = Text(out.ToString(out.Length()));
  // Searching backwards from position 0 tests for a prefix: the frame number, padded to four
  // columns, and then the image name.
  EXPECT_EQ(text.rfind("0   foundation_util_tests", 0), 0u) << text;
  EXPECT_NE(text.find(" 0x0000"), std::string::npos) << text;
  EXPECT_NE(
      text.find(" ktfoundation::PrintTraceFromHere(ktfoundation::data::IKTStringAppender&) + "),
      std::string::npos)
      << text;
  void* frames[1];
  impl::UTF16BuilderT<8> none;
  // Neither a count of 0 nor a null array writes anything, even when the count says 3.
  KTDebug::PrintStackTrace(frames, 0, none);
  KTDebug::PrintStackTrace(nullptr, 3, none);
  EXPECT_EQ(none.Length(), 0);
}

}  // namespace
}  // namespace ktfoundation
