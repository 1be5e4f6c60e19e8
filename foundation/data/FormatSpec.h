// One conversion of the format language, parsed from the format and written to an appender.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace ktfoundation {
namespace data {

class IKTStringAppender;

// The caller's arguments, copied once per format run; conversions take them in order.
struct Args {
  explicit Args(va_list arguments) { va_copy(list, arguments); }
  ~Args() { va_end(list); }
  Args(const Args&) = delete;
  Args& operator=(const Args&) = delete;
  va_list list;
};

// The position in the format that parsing advances.
struct AsciiIter {
  explicit AsciiIter(const char* start) : position(start) {}
  const char* position;
};

class FormatSpec {
 public:
  // Conversions of at most 14 characters, counting the '%'.
  static constexpr int32_t kMaxSpec = 15;

  // `at` is on the '%'.
  FormatSpec(IKTStringAppender& out, AsciiIter& at);
  // Reads the conversion; KTIllegalArgument "Invalid format spec", "'*' not supported as field
  // width" or "'*' not supported as field precision" for a bad one. Leaves the position after it.
  void Parse();
  // Takes the conversion's argument and appends what it gives.
  void Write(Args& arguments);

 private:
  enum ArgumentClass : int32_t { kInteger = 0, kPointer = 1, kFloating = 2 };
  // The length modifiers passed on: none, or those of an integer (the 'h's, or "ll" for 'l').
  enum Modifiers { kNone, kShort };

  void Take(char c);
  // The conversion as vsnprintf gets it, with the length modifiers made to fit the value passed.
  void SystemSpec(char* out, Modifiers modifiers) const;
  void AppendSystem(const char* spec, ...);
  // The text, with blanks to the width counted in characters.
  void AppendPadded(const char* text, size_t bytes, int32_t characters);
  void AppendPadded(const uint16_t* units, size_t count, int32_t characters);
  void Pad(int32_t count);

  char spec_[16];
  int32_t specLength_;
  bool leftAligned_;
  int32_t width_;
  int32_t precision_;
  char conversion_;
  int32_t class_;
  bool long_;
  AsciiIter& at_;
  IKTStringAppender& out_;
};

}  // namespace data
}  // namespace ktfoundation
