/*
 * Reduces the convenience appends to the virtual ones that take a length or range, and walks
 * printf-like formats, sending literal text to AppendAscii and conversions to a FormatSpec. A
 * concrete sink has to supply just the three pure virtual Append forms, and may override
 * AppendAscii with a count to take 8-bit text its own way.
 */
#include "foundation/data/IKTStringAppender.h"

#include <cstring>

#include "foundation/base/KTAssert.h"
#include "foundation/data/FormatSpec.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/va_call.h"
#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;

IKTStringAppender::~IKTStringAppender() = default;

void IKTStringAppender::AppendAscii(const char* bytes, size_t count) {
  Append(bytes, count, util::IKTEncoding::ASCII());
}

void IKTStringAppender::Append(const char* bytes, util::IKTEncoding* encoding) {
  KTAssert::CheckNotNull(bytes);
  Append(bytes, strlen(bytes), encoding);
}

void IKTStringAppender::AppendAscii(const char* bytes) {
  KTAssert::CheckNotNull(bytes);
  AppendAscii(bytes, strlen(bytes));
}

void IKTStringAppender::Append(IKTString* string) {
  KTAssert::CheckNotNull(string);
  Append(string, util::KTRange(0, static_cast<uint64_t>(string->Length())));
}

void IKTStringAppender::Append(const uint16_t* units) {
  KTAssert::CheckNotNull(units);
  size_t count = 0;
  while (units[count] != 0) ++count;
  Append(units, count);
}

void IKTStringAppender::AppendFormat(const char* format, va_list arguments) {
  KTAssert::CheckNotNull(format);
  Args args(arguments);
  AsciiIter at(format);
  // `run` marks the start of literal text not yet written. For "a%d!" the loop writes "a" and the
  // conversion, and the "!" is left for the last line.
  const char* run = format;
  while (*at.position != '\0') {
    if (*at.position != '%') {
      ++at.position;
      continue;
    }
    if (at.position > run) AppendAscii(run, static_cast<size_t>(at.position - run));
    if (at.position[1] == '%' || at.position[1] == '\0') {
      // "%%" is one '%'; so is a lone '%' that ends the format.
      static const uint16_t kPercent = '%';
      Append(&kPercent, 1);
      at.position += at.position[1] == '%' ? 2 : 1;
    } else {
      FormatSpec spec(*this, at);
      spec.Parse();
      spec.Write(args);
    }
    // FormatSpec works on `at` itself, so the next literal run begins where the conversion ended.
    run = at.position;
  }
  if (at.position > run) AppendAscii(run, static_cast<size_t>(at.position - run));
}

void IKTStringAppender::AppendFormatVariadic(const char* format, ...) {
  KT_VA_CALL(format, arguments, AppendFormat(format, arguments));
}

}  // namespace data
}  // namespace ktfoundation
