// Shared helpers of the foundation tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/data/IKTString.h"

namespace ktfoundation {
namespace testing_support {

// Every test runs inside a pool of its own, so that autoreleased objects are released when the
// test ends (and leaks show up in the address sanitizer build).
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { pool_ = base::IKTAutoReleasePool::Create(); }
  void TearDown() override { pool_->Dispose(); }

 private:
  base::IKTAutoReleasePool* pool_ = nullptr;
};

inline const uint16_t* U(const char16_t* text) { return reinterpret_cast<const uint16_t*>(text); }

// The units of a string.
inline std::u16string Units(data::IKTString* string) {
  std::u16string units(static_cast<size_t>(string->Length()), u'\0');
  if (!units.empty()) string->Get(reinterpret_cast<uint16_t*>(&units[0]));
  return units;
}

// The UTF-8 text of a string.
inline std::string Text(data::IKTString* string) { return string->UTF8String(); }

inline data::IKTString* Str(const char* utf8) { return data::IKTString::UTF8String(utf8); }

}  // namespace testing_support
}  // namespace ktfoundation

// Death tests re-run the test binary rather than fork a process that may have threads already.
#define KT_THREADSAFE_DEATH_TESTS() GTEST_FLAG_SET(death_test_style, "threadsafe")
