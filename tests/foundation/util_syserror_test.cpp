// The system error family and PosixError.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "foundation/data/IKTString.h"
#include "foundation/io/KTDiskFull.h"
#include "foundation/io/KTFileExists.h"
#include "foundation/io/KTFileNotFound.h"
#include "foundation/system/KTAccessDenied.h"
#include "foundation/system/KTSysError.h"
#include "foundation/system/PosixError.h"
#include "foundation/util/BackTrace.h"
#include "foundation_test_support.h"

namespace ktfoundation {
namespace {

using system::KTSysError;
using system::PosixError;
using testing_support::PoolTest;
using testing_support::Str;
using testing_support::Text;

// Checks how a Posix error code becomes an exception: PosixError::Throw chooses the class by the
// code and builds the message, and PosixError::ToString supplies the system's text for it. The
// tests catch KTSysError, the base of the more specific classes, and compare the class name or the
// message. The last test looks at the stack trace an error records when it is built.
class SysErrorTest : public PoolTest {};

// strerrordesc_np returns null for a code it does not know, and std::string cannot be built from
// null, so pass only known codes.
std::string SystemText(int code) { return strerrordesc_np(code); }

TEST_F(SysErrorTest, CodeSelectsTheClass) {
  struct Case {
    int code;
    const char* type;
  };
  // Several codes can share a class, as ENOENT and ENOTDIR do. The last three have no class of
  // their own and give a plain KTSysError; EPERM is not treated like EACCES.
  const Case cases[] = {
      {ENOENT, "ktfoundation::io::KTFileNotFound"},
      {ENOTDIR, "ktfoundation::io::KTFileNotFound"},
      {EACCES, "ktfoundation::system::KTAccessDenied"},
      {EEXIST, "ktfoundation::io::KTFileExists"},
      {ENOSPC, "ktfoundation::io::KTDiskFull"},
      {EDQUOT, "ktfoundation::io::KTDiskFull"},
      {EPERM, "ktfoundation::system::KTSysError"},
      {0, "ktfoundation::system::KTSysError"},
      {EAGAIN, "ktfoundation::system::KTSysError"},
  };
  for (const Case& c : cases) {
    try {
      PosixError::Throw("open", c.code);
      ADD_FAILURE() << c.code;
    } catch (const KTSysError& e) {
      EXPECT_EQ(Text(e.ClassName()), c.type) << c.code;
      EXPECT_EQ(e.Code(), c.code);
      EXPECT_EQ(e.Domain(), PosixError::kDomain);
      EXPECT_STREQ(e.Domain(), "Posix");
    }
  }
}

TEST_F(SysErrorTest, Messages) {
  struct Case {
    std::function<void()> raise;
    std::string message;
  };
  // A function name gives "name() failed" plus code and text, a code followed by a format gives
  // the formatted text plus both, and a ready string object is used unchanged. A code without a
  // system text shows N/A.
  const Case cases[] = {
      {[] { PosixError::Throw("open", ENOENT); },
       "open() failed <" + std::to_string(ENOENT) + ": " + SystemText(ENOENT) + ">"},
      {[] { PosixError::Throw("x", 0); }, "x() failed <0: N/A>"},
      {[] { PosixError::Throw("x", 100000); }, "x() failed <100000: N/A>"},
      {[] {
         // Throw without a code reads errno, so errno is set directly before the call.
         errno = EEXIST;
         PosixError::Throw("mkdir");
       },
       "mkdir() failed <" + std::to_string(EEXIST) + ": " + SystemText(EEXIST) + ">"},
      {[] { PosixError::Throw(ENAMETOOLONG, "path too long: '%@'", Str("/p")); },
       "path too long: '/p' <" + std::to_string(ENAMETOOLONG) + ": " + SystemText(ENAMETOOLONG) +
           ">"},
      {[] { PosixError::Throw(Str("as given"), EPERM); }, "as given"},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << c.message;
    } catch (const KTSysError& e) {
      EXPECT_EQ(Text(e.What()), c.message);
    }
  }
}

TEST_F(SysErrorTest, SystemTextsAreLiterals) {
  EXPECT_EQ(Text(PosixError::ToString(0)), "N/A");
  EXPECT_EQ(Text(PosixError::ToString(-5)), "N/A");
  EXPECT_EQ(Text(PosixError::ToString(EACCES)), SystemText(EACCES));
  // This compares pointers: one code must yield the same string object each time, not an equal new
  // one.
  EXPECT_EQ(PosixError::ToString(EACCES), PosixError::ToString(EACCES));
  EXPECT_EQ(PosixError::ToString(EACCES)->RetainCount(), 666);
}

// noinline gives this function a frame of its own, so that __builtin_return_address(0) is an
// address in the test that calls it.
__attribute__((noinline)) void RaiseNotFound(void** first, void** caller) {
  try {
    io::KTFileNotFound error(Str("gone"), PosixError::kDomain, ENOENT);
    throw error;
  } catch (const KTSysError& e) {
    *first = static_cast<const util::BackTrace*>(e.Trace())->Frames()[1];
  }
  *caller = __builtin_return_address(0);
  asm volatile("");
}

TEST_F(SysErrorTest, TraceLeavesTheConstructorsOut) {
  void* second = nullptr;
  void* caller = nullptr;
  RaiseNotFound(&second, &caller);
  // Frame 0 should be the place that built the error and frame 1 its caller. A constructor left in
  // the trace would push the caller down one frame and the addresses would differ.
  EXPECT_EQ(second, caller);
}

}  // namespace
}  // namespace ktfoundation
