/*
 * Turns one printf-like conversion into text on an appender. Parse must run first: it copies the
 * conversion into spec_ and notes the alignment, width, precision and 'l' that Write relies on.
 * Write then takes the matching argument from the shared list. Numbers and pointers go through
 * SystemSpec and AppendSystem to vsnprintf, strings are measured and padded here, and objects
 * describe themselves to the appender.
 */
#include "foundation/data/FormatSpec.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/base/IKTType.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/impl/string_functions.h"
#include "foundation/util/KTDebug.h"

namespace ktfoundation {
namespace data {

namespace {
const char kBlanks[] = "                ";  // 16
const char kNull[] = "(null)";

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void Invalid() { base::KTIllegalArgument::Throw("Invalid format spec"); }
}  // namespace

// Width and precision start at -1 for "not given", which keeps them apart from a written 0.
FormatSpec::FormatSpec(IKTStringAppender& out, AsciiIter& at)
    : spec_(),
      specLength_(1),
      leftAligned_(false),
      width_(-1),
      precision_(-1),
      conversion_('d'),
      class_(kInteger),
      long_(false),
      at_(at),
      out_(out) {
  spec_[0] = '%';
}

void FormatSpec::Take(char c) {
  // At most 15 characters get in, so the 16-byte spec_ keeps a place for the terminator.
  if (specLength_ >= kMaxSpec) Invalid();
  spec_[specLength_++] = c;
}

void FormatSpec::Parse() {
  // A reference, so the caller's position moves with each character read, and stays at the fault
  // when a conversion is refused.
  const char*& p = at_.position;
  ++p;  // the '%'
  while (IsFlag(*p)) {
    if (*p == '-') leftAligned_ = true;
    Take(*p++);
  }
  if (*p == '*') base::KTIllegalArgument::Throw("'*' not supported as field width");
  if (IsDigit(*p)) {
    int64_t width = 0;
    while (IsDigit(*p)) {
      width = width * 10 + (*p - '0');
      // Clamped so that the cast below fits: "%99999999999s" gives a width of INT32_MAX.
      if (width > INT32_MAX) width = INT32_MAX;
      Take(*p++);
    }
    width_ = static_cast<int32_t>(width);
  }
  if (*p == '.') {
    Take(*p++);
    if (*p == '*') base::KTIllegalArgument::Throw("'*' not supported as field precision");
    // Zero rather than -1, so a lone '.' means precision 0, as in printf: "%.s" writes no
    // characters.
    int64_t precision = 0;
    while (IsDigit(*p)) {
      precision = precision * 10 + (*p - '0');
      if (precision > INT32_MAX) precision = INT32_MAX;
      Take(*p++);
    }
    precision_ = static_cast<int32_t>(precision);
  }
  while (*p == 'h' || *p == 'l') {
    // One 'l' is enough to make the argument 64 bits wide: "%ld" and "%lld" both read a long long.
    if (*p == 'l') long_ = true;
    Take(*p++);
  }
  const char c = *p;
  switch (c) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'c':
    case 'C':
      class_ = kInteger;
      break;
    case 'e':
    case 'f':
    case 'g':
    case 'E':
    case 'G':
      class_ = kFloating;
      break;
    case 'p':
    case 's':
    case 'S':
    case '@':
    case '&':
      class_ = kPointer;
      break;
    default:
      Invalid();  // also the end of the format
  }
  conversion_ = c;
  Take(*p++);
  // Fifteen characters pass Take but are refused here, which makes 14 the longest conversion, the
  // '%' included.
  if (specLength_ >= kMaxSpec) Invalid();
  spec_[specLength_] = '\0';
}

void FormatSpec::SystemSpec(char* out, Modifiers modifiers) const {
  // Flags, width and precision as written, and the one length modifier that matches the value
  // passed: "ll" for 64-bit integers, the 'h's for short integers, none otherwise (a repeated
  // modifier such as "lll" is no printf form at all).
  int32_t n = 0;
  // Stops short of the conversion character, which has to follow the length modifier: "%-5ld" is
  // copied as "%-5", then gets "ll" and 'd' to become "%-5lld".
  for (int32_t i = 0; i < specLength_ - 1; ++i) {
    const char c = spec_[i];
    if (c != 'h' && c != 'l') {
      out[n++] = c;
    } else if (c == 'h' && modifiers == kShort && !long_) {
      out[n++] = c;
    }
  }
  if (modifiers == kShort && long_) {
    out[n++] = 'l';
    out[n++] = 'l';
  }
  out[n++] = conversion_;
  out[n] = '\0';
}

void FormatSpec::AppendSystem(const char* spec, ...) {
  char buffer[256];
  va_list arguments;
  va_start(arguments, spec);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int produced = vsnprintf(buffer, sizeof(buffer), spec, arguments);
#pragma GCC diagnostic pop
  va_end(arguments);
  // A conversion the C library refuses (a width or precision beyond what it counts) is as bad as
  // one it does not know.
  if (produced < 0) Invalid();
  // vsnprintf returns the length of the full text, not of what it stored. For "%300d" that is 300,
  // and the 255 characters that fit beside the terminator are appended.
  const size_t length = produced < static_cast<int>(sizeof(buffer)) ? static_cast<size_t>(produced)
                                                                    : sizeof(buffer) - 1;
  out_.AppendAscii(buffer, length);
}

// Writes blanks in runs no longer than the 16 of kBlanks: 35 goes out as 16, 16 and 3. A count of
// zero writes nothing.
void FormatSpec::Pad(int32_t count) {
  while (count > 0) {
    const int32_t n = count < 16 ? count : 16;
    out_.AppendAscii(kBlanks, static_cast<size_t>(n));
    count -= n;
  }
}

// Padding goes by characters, not bytes: a two-byte character at width 4 gets three blanks. A
// width of -1 never exceeds the count, so it adds none.
void FormatSpec::AppendPadded(const char* text, size_t bytes, int32_t characters) {
  const int32_t pad = width_ > characters ? width_ - characters : 0;
  if (!leftAligned_) Pad(pad);
  out_.AppendAscii(text, bytes);
  if (leftAligned_) Pad(pad);
}

void FormatSpec::AppendPadded(const uint16_t* units, size_t count, int32_t characters) {
  const int32_t pad = width_ > characters ? width_ - characters : 0;
  if (!leftAligned_) Pad(pad);
  out_.Append(units, count);
  if (leftAligned_) Pad(pad);
}

// The list is advanced in place, so the next conversion finds the argument after this one. va_arg
// cannot check types: each case must read the type the caller passed, or this argument and those
// after it are misread.
void FormatSpec::Write(Args& arguments) {
  // Room for the conversion without its modifiers plus "ll".
  char spec[kMaxSpec + 4];
  switch (conversion_) {
    case 'd':
    case 'i':
      SystemSpec(spec, kShort);
      // This test must agree with SystemSpec, which writes "ll" on the same flag; otherwise
      // vsnprintf would read a value of another size.
      if (long_) {
        AppendSystem(spec, va_arg(arguments.list, long long));
      } else {
        AppendSystem(spec, va_arg(arguments.list, int));
      }
      return;
    case 'o':
    case 'u':
    case 'x':
    case 'X':
      SystemSpec(spec, kShort);
      if (long_) {
        AppendSystem(spec, va_arg(arguments.list, unsigned long long));
      } else {
        AppendSystem(spec, va_arg(arguments.list, unsigned int));
      }
      return;
    case 'c':
    case 'C': {
      // Narrow characters arrive promoted to int. 'c' keeps the low 8 bits and 'C' the low 16, so
      // 0x141 gives 0x41 with the first and 0x141 with the second.
      const int value = va_arg(arguments.list, int);
      const uint16_t unit =
          conversion_ == 'c' ? static_cast<uint16_t>(value & 0xFF) : static_cast<uint16_t>(value);
      out_.Append(&unit, 1);
      return;
    }
    case 'e':
    case 'f':
    case 'g':
    case 'E':
    case 'G': {
      double value = va_arg(arguments.list, double);
      // Whatever its sign bit, a NaN prints as "nan".
      if (std::isnan(value)) value = std::fabs(value);
      // A double needs no length modifier, so "%lf" is passed on as "%f".
      SystemSpec(spec, kNone);
      AppendSystem(spec, value);
      return;
    }
    case 'p': {
      void* value = va_arg(arguments.list, void*);
      // C libraries print a null pointer in different ways; answering here gives one text on all
      // of them.
      if (value == nullptr) {
        out_.AppendAscii(kNull, sizeof(kNull) - 1);
        return;
      }
      SystemSpec(spec, kNone);
      AppendSystem(spec, value);
      return;
    }
    case 's': {
      const char* text = va_arg(arguments.list, const char*);
      if (text == nullptr) {
        out_.AppendAscii(kNull, sizeof(kNull) - 1);
        return;
      }
      // Width and precision count characters as the appenders show them: a well-formed UTF-8
      // sequence is one, any other byte one of its own; a precision never cuts a sequence.
      const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
      // Bytes to append, while characters counts what width and precision see. With "%.2s", a
      // three-byte character followed by "ab" stops at 4 bytes and 2 characters.
      size_t length = 0;
      int32_t characters = 0;
      while (bytes[length] != 0 && (precision_ < 0 || characters < precision_) &&
             characters < INT32_MAX) {
        const size_t sequence =
            bytes[length] < 0x80 ? 0 : impl::KTUTF8SequenceLength(bytes + length, 4);
        length += sequence != 0 ? sequence : 1;
        ++characters;
      }
      AppendPadded(text, length, characters);
      return;
    }
    case 'S': {
      const uint16_t* units = va_arg(arguments.list, const uint16_t*);
      if (units == nullptr) {
        out_.AppendAscii(kNull, sizeof(kNull) - 1);
        return;
      }
      // Characters too: a surrogate pair is one, and a precision never cuts it.
      size_t length = 0;
      int32_t characters = 0;
      while (units[length] != 0 && (precision_ < 0 || characters < precision_) &&
             characters < INT32_MAX) {
        // Looking one unit ahead stays within a terminated string, since the current unit is not
        // the terminator. An unpaired surrogate counts as a character of its own.
        const bool pair = units[length] >= 0xD800 && units[length] <= 0xDBFF &&
                          units[length + 1] >= 0xDC00 && units[length + 1] <= 0xDFFF;
        length += pair ? 2 : 1;
        ++characters;
      }
      AppendPadded(units, length, characters);
      return;
    }
    case '@': {
      // va_arg converts nothing, so the caller has to pass the object as a pointer to its IKTType
      // base.
      IKTType* object = va_arg(arguments.list, IKTType*);
      if (object == nullptr) {
        out_.AppendAscii(kNull, sizeof(kNull) - 1);
        return;
      }
      object->Describe(out_);
      return;
    }
    case '&': {
      // Prints the name of the object's run-time type, where '@' prints the object itself.
      const void* object = va_arg(arguments.list, const void*);
      if (object == nullptr) {
        out_.AppendAscii(kNull, sizeof(kNull) - 1);
        return;
      }
      util::KTDebug::TypeName(util::KTDebug::DynamicType(object), out_);
      return;
    }
    default:
      Invalid();
  }
}

}  // namespace data
}  // namespace ktfoundation
