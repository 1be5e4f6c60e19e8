// The queries and transforms of IKTString.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTMutableString.h"
#include "foundation/data/IKTString.h"
#include "foundation/data/UTF16Factory.h"
#include "foundation/data/UTF16String.h"
#include "foundation/impl/KTStringBuffer.h"
#include "foundation/impl/UTF16Builder.h"
#include "foundation/impl/string_functions.h"
#include "foundation/system/PosixError.h"
#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace data {

using base::KTAssert;
using util::KTRange;

namespace {

// Reads the units of a string in place when it stores UTF-16, else through a window of at most
// 64 units that never reaches past `limit`.
class UnitReader {
 public:
  // The string must outlive the reader. `limit` is the index one past the last readable unit, so a
  // caller working on a range passes its end, not its length.
  UnitReader(IKTString* string, uint64_t limit)
      : string_(string),
        direct_(string->CharactersPtrNoCopy()),
        limit_(limit),
        start_(0),
        count_(0) {}

  const uint16_t* Direct() const { return direct_; }

  uint16_t At(uint64_t index) {
    if (direct_ != nullptr) return direct_[index];
    // A miss refills the window from the index asked for: with a limit of 100, index 70 loads
    // units 70 to 99. Indexes must stay below limit_, or the unsigned difference would wrap. Going
    // backwards works too, at the price of another load.
    if (index < start_ || index >= start_ + count_) {
      start_ = index;
      count_ = limit_ - index < 64 ? limit_ - index : 64;
      string_->Get(window_.units, KTRange(start_, count_));
    }
    return window_.units[index - start_];
  }

 private:
  IKTString* string_;
  const uint16_t* direct_;
  uint64_t limit_;
  uint64_t start_;
  uint64_t count_;
  impl::KTStringBufferT<64> window_;
};

// Whether the `count` units of a from `aStart` equal those of b from `bStart`.
bool SameUnits(UnitReader& a, uint64_t aStart, UnitReader& b, uint64_t bStart, uint64_t count) {
  if (a.Direct() != nullptr && b.Direct() != nullptr) {
    return memcmp(a.Direct() + aStart, b.Direct() + bStart, count * sizeof(uint16_t)) == 0;
  }
  for (uint64_t i = 0; i < count; ++i) {
    if (a.At(aStart + i) != b.At(bStart + i)) return false;
  }
  return true;
}

// The text as NUL-terminated ASCII up to its first unit that ASCII cannot represent; the whole
// text, however long.
class AsciiText {
 public:
  explicit AsciiText(IKTString* string) {
    const size_t size = static_cast<size_t>(string->Length()) + 1;
    char* buffer = small_;
    // Texts of up to 63 units fit small_ with their NUL. text_ then points into this object, so it
    // must not be used once the AsciiText is gone.
    if (size > sizeof(small_)) {
      large_.reset(new char[size]);
      buffer = large_.get();
    }
    // The answer can be ignored: false just means that the text was cut short, and the part before
    // the cut is terminated all the same.
    string->GetCString(buffer, size, util::IKTEncoding::ASCII());
    text_ = buffer;
  }
  const char* Get() const { return text_; }

 private:
  char small_[64];
  std::unique_ptr<char[]> large_;
  const char* text_;
};

// Where a number would have to begin: after leading white space and one sign.
const char* NumberStart(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  if (*text == '+' || *text == '-') ++text;
  return text;
}

// Runs a strto* conversion; a text without a number raises as Darwin's library reports it, with
// EINVAL (glibc leaves errno alone there). "Nothing converted" is told by the end position not
// passing the number's start, which also holds where a sanitizer's interceptor moves the end
// over the blanks.
template <typename T, typename Convert>
T Scan(IKTString* string, const char* call, Convert convert) {
  AsciiText text(string);
  char* end = const_cast<char*>(text.Get());
  // The strto* functions set errno on failure but never clear it, so an old value would be
  // mistaken for the cause below.
  errno = 0;
  const T value = convert(text.Get(), &end);
  // For " -x" the end stays at the start of the text while NumberStart points to the x, so this
  // raises; for " -7" the end lies past the 7 and the value is returned.
  if (end <= NumberStart(text.Get())) {
    if (errno == 0) errno = EINVAL;
    system::PosixError::Throw(call);
  }
  return value;
}

// Bases strtol accepts; glibc leaves the end position unset for any other.
void CheckBase(int32_t base, const char* call) {
  // Base 0 lets the prefix choose: "0x1f" reads as 31 and "017" as 15.
  if (base == 0 || (base >= 2 && base <= 36)) return;
  errno = EINVAL;
  system::PosixError::Throw(call);
}

}  // namespace

IKTString* IKTString::SubString(KTRange range) {
  KTAssert::CheckRange(range, Length());
  return base::KTRef<IKTString>::Adopt(UTF16Factory::Create(this, range)).AutoRelease();
}

IKTString* IKTString::SubString(int32_t start) {
  // Widening to 64 bits first keeps the subtraction from overflowing. A start of -1 becomes a huge
  // unsigned location and a start past the end a huge length, both left for CheckRange to judge.
  return SubString(KTRange(static_cast<uint64_t>(static_cast<int64_t>(start)),
                           static_cast<uint64_t>(static_cast<int64_t>(Length()) - start)));
}

IKTString* IKTString::SubString(int32_t start, int32_t end) {
  return SubString(KTRange(static_cast<uint64_t>(static_cast<int64_t>(start)),
                           static_cast<uint64_t>(static_cast<int64_t>(end) - start)));
}

IKTString* IKTString::Concat(IKTString* other) {
  KTAssert::CheckNotNull(other);
  return base::KTRef<IKTString>::Adopt(UTF16Factory::Create(this, other)).AutoRelease();
}

KTRange IKTString::Find(IKTString* pattern) {
  return Find(pattern, KTRange(0, static_cast<uint64_t>(Length())));
}

KTRange IKTString::Find(IKTString* pattern, KTRange range) {
  KTAssert::CheckRange(range, Length());
  KTAssert::CheckNotNull(pattern);
  const uint64_t m = static_cast<uint64_t>(pattern->Length());
  // Because this test comes first, an empty pattern is found at the start of a non-empty range but
  // not in an empty one. It also keeps the subtraction that follows from wrapping.
  if (range.length == 0 || m > range.length) return KTRange::NotFound();
  // The last offset at which the pattern still fits: a range of 5 units and a pattern of 2 give 3.
  const uint64_t last = range.length - m;
  UnitReader text(this, range.End());
  UnitReader wanted(pattern, m);
  if (m == 0) return KTRange(range.location, 0);
  if (text.Direct() != nullptr && wanted.Direct() != nullptr) {
    const uint16_t* units = text.Direct() + range.location;
    const uint16_t* p = wanted.Direct();
    // m is at least 1 by now, so p[0] exists and m - 1 cannot wrap.
    const uint16_t first = p[0];
    const size_t rest = static_cast<size_t>(m - 1) * sizeof(uint16_t);
    for (uint64_t i = 0; i <= last; ++i) {
      if (units[i] == first && memcmp(units + i + 1, p + 1, rest) == 0) {
        return KTRange(range.location + i, m);
      }
    }
    return KTRange::NotFound();
  }
  for (uint64_t i = 0; i <= last; ++i) {
    if (SameUnits(text, range.location + i, wanted, 0, m)) return KTRange(range.location + i, m);
  }
  return KTRange::NotFound();
}

bool IKTString::HasPrefix(IKTString* prefix) {
  KTAssert::CheckNotNull(prefix);
  const uint64_t n = static_cast<uint64_t>(Length());
  const uint64_t m = static_cast<uint64_t>(prefix->Length());
  if (m > n) return false;
  UnitReader text(this, m);
  UnitReader wanted(prefix, m);
  return SameUnits(text, 0, wanted, 0, m);
}

bool IKTString::HasSuffix(IKTString* suffix) {
  KTAssert::CheckNotNull(suffix);
  const uint64_t n = static_cast<uint64_t>(Length());
  const uint64_t m = static_cast<uint64_t>(suffix->Length());
  // Also keeps n - m below from wrapping.
  if (m > n) return false;
  UnitReader text(this, n);
  UnitReader wanted(suffix, m);
  return SameUnits(text, n - m, wanted, 0, m);
}

IKTMutableList* IKTString::Separate(IKTString* separator) {
  KTAssert::CheckNotNull(separator);
  IKTMutableList* pieces = IKTMutableList::List(0);
  const uint64_t length = static_cast<uint64_t>(Length());
  // The empty separator would match everywhere without advancing: the text stays one piece.
  if (separator->IsEmpty()) return pieces->Add(SubString(KTRange(0, length)));
  uint64_t position = 0;
  KTRange found = Find(separator, KTRange(0, length));
  // For "a,b," and "," the loop adds "a" and "b". Then position equals the length, Find answers
  // NotFound for the empty range left, and the last line adds the empty piece.
  while (found.IsFound()) {
    pieces->Add(SubString(KTRange(position, found.location - position)));
    // The search goes on after the whole match, so matches never overlap: "aaa" separated by "aa"
    // gives an empty piece and "a".
    position = found.End();
    found = Find(separator, KTRange(position, length - position));
  }
  return pieces->Add(SubString(KTRange(position, length - position)));
}

IKTMutableString* IKTString::MutableString() { return IKTMutableString::String(0)->Append(this); }

IKTString* IKTString::TrimWhitespace() {
  const int32_t length = Length();
  // The length test has to come first, since Get(0) raises on an empty string. Text without white
  // space at either end skips the builder and is just copied.
  if (length == 0 || (!impl::UTF16Builder::IsWhitespace(Get(0)) &&
                      !impl::UTF16Builder::IsWhitespace(Get(length - 1)))) {
    return Copy().AutoRelease();
  }
  impl::UTF16BuilderT<255> builder;
  builder.Append(this);
  builder.TrimWhitespace();
  return builder.ToString(builder.Length());
}

IKTString* IKTString::ToLowercase() {
  UTF16String* lower = UTF16Factory::Create(this, KTRange(0, static_cast<uint64_t>(Length())));
  // Changing the units is acceptable only because this string was just made and is not shared yet.
  // The length is fixed, so the mapping has to replace units in place.
  impl::KTStrToLower_np(lower->Units(), lower->Length());
  return base::KTRef<IKTString>::Adopt(lower).AutoRelease();
}

IKTString* IKTString::ToUppercase() {
  UTF16String* upper = UTF16Factory::Create(this, KTRange(0, static_cast<uint64_t>(Length())));
  impl::KTStrToUpper_np(upper->Units(), upper->Length());
  return base::KTRef<IKTString>::Adopt(upper).AutoRelease();
}

IKTString* IKTString::ToUTF16Rep() {
  if (CharactersPtrNoCopy() != nullptr) {
    // DoCopy is virtual, so a subclass may answer a copy in another form; that one is dropped and
    // a UTF16String is built below.
    base::KTRef<IKTString> copy = Copy();
    if (copy->CharactersPtrNoCopy() != nullptr) return copy.AutoRelease();
  }
  return base::KTRef<IKTString>::Adopt(
             UTF16Factory::Create(this, KTRange(0, static_cast<uint64_t>(Length()))))
      .AutoRelease();
}

int32_t IKTString::IntValue() {
  AsciiText text(this);
  // With no end pointer, text without a number and the text "0" both give 0; ScanInt tells them
  // apart. Trailing text is ignored: "12ab" gives 12.
  return static_cast<int32_t>(strtol(text.Get(), nullptr, 10));
}

int64_t IKTString::LongValue() {
  AsciiText text(this);
  return strtoll(text.Get(), nullptr, 10);
}

double IKTString::DoubleValue() {
  AsciiText text(this);
  // Fractions and exponents count, so "1.5e2" gives 150.
  return strtod(text.Get(), nullptr);
}

int32_t IKTString::ScanInt(int32_t base) {
  CheckBase(base, "strtol");
  return static_cast<int32_t>(Scan<long>(
      this, "strtol", [base](const char* s, char** end) { return strtol(s, end, base); }));
}

int64_t IKTString::ScanLong(int32_t base) {
  // The base is checked before the text is read, so a bad base raises whatever the string holds.
  CheckBase(base, "strtoll");
  return Scan<long long>(this, "strtoll",
                         [base](const char* s, char** end) { return strtoll(s, end, base); });
}

double IKTString::ScanDouble() {
  return Scan<double>(this, "strtod", [](const char* s, char** end) { return strtod(s, end); });
}

}  // namespace data
}  // namespace ktfoundation
