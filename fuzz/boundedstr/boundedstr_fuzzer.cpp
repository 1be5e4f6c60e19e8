// Drives the copy, concatenation, search, tokenising, formatting and number-to-text routines with
// random sizes and contents. Every destination is a heap block of exactly its size, so any byte
// written or read past it is caught by the address sanitizer, and every result is checked against
// a plain model of the routine: code, bytes written and bytes left alone.

#include <fuzzer/FuzzedDataProvider.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "boundedstr/SafeMemoryAPIs.h"
#include "boundedstr/SafeStringAPIs.h"

namespace {

// Also bounds the token loop in FuzzTokenizer, so raising it is harmless there only while texts
// stay within this size.
constexpr size_t kMaxSize = 96;
constexpr int kMaxOperations = 32;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "boundedstr_fuzzer: %s\n", what);
  // Aborting makes the fuzzer stop and report the input that led here.
  std::abort();
}

// A block of exactly `size` bytes; a size of 0 still gets one byte, which must stay untouched.
struct Block {
  std::vector<char> bytes;
  size_t size;

  Block(FuzzedDataProvider& in, size_t size) : bytes(size == 0 ? 1 : size, '#'), size(size) {
    if (in.ConsumeBool()) {
      // ConsumeBytes returns fewer bytes when the input runs short; the rest of the block keeps
      // its '#'.
      std::vector<char> fill = in.ConsumeBytes<char>(size);
      std::copy(fill.begin(), fill.end(), bytes.begin());
    }
  }
  char* data() { return bytes.data(); }
};

// A NUL-terminated heap text (it may hold NULs of its own).
std::vector<char> Text(FuzzedDataProvider& in) {
  std::string text = in.ConsumeRandomLengthString(kMaxSize);
  // The terminator is the last byte of the allocation, so a routine that reads on past it leaves
  // the heap block.
  return std::vector<char>(text.c_str(), text.c_str() + text.size() + 1);
}

size_t Size(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<size_t>(0, kMaxSize); }

// Counts that are near the sizes, plus the extremes.
size_t Count(FuzzedDataProvider& in, size_t around) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return 0;
    case 1:
      return SIZE_MAX;
    default:
      // Reaching a little past `around` covers counts just below, at and just above the size,
      // where off-by-one errors show.
      return in.ConsumeIntegralInRange<size_t>(0, around + 4);
  }
}

// What a bounded copy of at most count bytes of `text` into `room` bytes at `at` must leave.
int ModelCopy(std::vector<char>& image, size_t at, size_t room, const char* text, size_t count) {
  // `room` must be at least 1, since `room - 1` below would wrap at zero; callers deal with a size
  // of 0 first. A count of SIZE_MAX means the whole text.
  size_t length = std::min(std::strlen(text), count);
  // Strictly less, to keep a byte for the terminator. Being cut by `count` alone is no error:
  // "hello" with count 3 gives "hel" and SAFE_OK in 4 bytes, but "he" and SAFE_TOO_SMALL in 3.
  if (length < room) {
    std::memcpy(&image[at], text, length);
    image[at + length] = '\0';
    return SAFE_OK;
  }
  std::memcpy(&image[at], text, room - 1);
  image[at + room - 1] = '\0';
  return SAFE_TOO_SMALL;
}

void FuzzMemory(FuzzedDataProvider& in) {
  Block dest(in, Size(in));
  // Up to two bytes too many, so that the refusal is exercised as well.
  size_t count = in.ConsumeIntegralInRange<size_t>(0, dest.size + 2);
  std::vector<char> src = in.ConsumeBytes<char>(count);
  // Pads a short read to the full `count`, so the routine never has less source than it is told; a
  // count of 0 still gets a real pointer.
  src.resize(count == 0 ? 1 : count, 'z');
  int value = in.ConsumeIntegral<int>();
  std::vector<char> image = dest.bytes;
  int rc;
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0:
      rc = memcpy_safe(dest.data(), dest.size, src.data(), count);
      // When the count does not fit, the image stays as it was: a refused call must leave every
      // destination byte alone, with no partial copy.
      if (count <= dest.size) std::memcpy(image.data(), src.data(), count);
      break;
    case 1:
      rc = memmove_safe(dest.data(), dest.size, src.data(), count);
      if (count <= dest.size) std::memcpy(image.data(), src.data(), count);
      break;
    default:
      rc = memset_safe(dest.data(), dest.size, value, count);
      if (count <= dest.size) std::memset(image.data(), value, count);
      break;
  }
  Check(rc == (count <= dest.size ? SAFE_OK : SAFE_TOO_SMALL), "memory routine code");
  Check(dest.bytes == image, "memory routine bytes");
}

void FuzzOverlappingMove(FuzzedDataProvider& in) {
  size_t size = in.ConsumeIntegralInRange<size_t>(1, kMaxSize);
  std::vector<char> buffer = in.ConsumeBytes<char>(size);
  buffer.resize(size, 'q');
  size_t from = in.ConsumeIntegralInRange<size_t>(0, size - 1);
  size_t to = in.ConsumeIntegralInRange<size_t>(0, size - 1);
  size_t count = in.ConsumeIntegralInRange<size_t>(0, size - from);
  std::vector<char> image = buffer;
  // Source and destination lie in the same buffer and may overlap either way. With size 10, to = 7
  // and count = 4, only 3 bytes remain, so the move must be refused and the buffer unchanged.
  int rc = memmove_safe(&buffer[to], size - to, &buffer[from], count);
  bool fits = count <= size - to;
  if (fits) std::memmove(&image[to], &image[from], count);
  Check(rc == (fits ? SAFE_OK : SAFE_TOO_SMALL), "memmove_safe overlap code");
  Check(buffer == image, "memmove_safe overlap bytes");
}

void FuzzCopy(FuzzedDataProvider& in) {
  Block dest(in, Size(in));
  std::vector<char> src = Text(in);
  bool bounded = in.ConsumeBool();
  // SIZE_MAX lets the unbounded routine share the model of the bounded one.
  size_t count = bounded ? Count(in, dest.size) : SIZE_MAX;
  std::vector<char> image = dest.bytes;
  int expected;
  // The order of these cases is part of what is checked: a size of 0 is a bad argument even when
  // the count is 0 too.
  if (dest.size == 0) {
    expected = SAFE_BAD_ARGUMENT;
  } else if (bounded && count == 0) {
    image[0] = '\0';
    expected = SAFE_OK;
  } else {
    expected = ModelCopy(image, 0, dest.size, src.data(), count);
  }
  int rc = bounded ? strncpy_safe(dest.data(), dest.size, src.data(), count)
                   : strcpy_safe(dest.data(), dest.size, src.data());
  Check(rc == expected, "copy code");
  Check(dest.bytes == image, "copy bytes");
}

void FuzzConcatenation(FuzzedDataProvider& in) {
  Block dest(in, Size(in));
  std::vector<char> src = Text(in);
  bool bounded = in.ConsumeBool();
  size_t count = bounded ? Count(in, dest.size) : SIZE_MAX;
  std::vector<char> image = dest.bytes;
  int expected;
  // strnlen, because the random contents may have no terminator inside the block.
  size_t used = dest.size == 0 ? 0 : strnlen(dest.data(), dest.size);
  if (dest.size == 0) {
    // With no end to append at, the destination must be emptied and the call refused, even for a
    // count of 0, which is why this case precedes that one.
    expected = SAFE_BAD_ARGUMENT;
  } else if (used == dest.size) {
    image[0] = '\0';
    expected = SAFE_BAD_ARGUMENT;
  } else if (bounded && count == 0) {
    expected = SAFE_OK;
  } else {
    // The room left includes the old terminator's byte. "abc" in 8 bytes plus "hello" has used = 3
    // and room = 5, so "abchell" is kept and the code is SAFE_TOO_SMALL.
    expected = ModelCopy(image, used, dest.size - used, src.data(), count);
  }
  int rc = bounded ? strncat_safe(dest.data(), dest.size, src.data(), count)
                   : strcat_safe(dest.data(), dest.size, src.data());
  Check(rc == expected, "concatenation code");
  Check(dest.bytes == image, "concatenation bytes");
}

void FuzzSearch(FuzzedDataProvider& in) {
  Block text(in, in.ConsumeIntegralInRange<size_t>(1, kMaxSize));
  size_t maximum = in.ConsumeIntegralInRange<size_t>(0, text.size);
  // Half the searches look for NUL, which a random int would seldom give.
  int ch = in.ConsumeBool() ? 0 : in.ConsumeIntegral<int>();
  const char* expected = nullptr;
  size_t length = 0;
  for (; length < maximum && text.bytes[length] != '\0'; ++length) {
  }
  for (size_t i = 0; i < maximum; ++i) {
    // Compared before the NUL test, so a search for 0 finds the terminator itself if it lies
    // within `maximum`. Both sides are cut to unsigned char, so only the low byte of `ch` counts.
    if (static_cast<unsigned char>(text.bytes[i]) == static_cast<unsigned char>(ch)) {
      expected = &text.bytes[i];
      break;
    }
    if (text.bytes[i] == '\0') break;
  }
  Check(strchr_safe(text.data(), maximum, ch) == expected, "strchr_safe");
  Check(strnlen_safe(text.data(), maximum) == length, "strnlen_safe");
}

void FuzzTokenizer(FuzzedDataProvider& in) {
  Block text(in, Size(in));
  std::string delimiters = in.ConsumeRandomLengthString(8);
  std::vector<std::string> expected;
  if (text.size > 0) {
    // The last byte is never part of a token, as it is kept for a terminator: the 4 bytes "ab,c"
    // split at ',' give only "ab". The copy is taken before the routine under test gets to change
    // the text.
    std::string whole(text.data(), strnlen(text.data(), text.size - 1));
    size_t at = 0;
    // c_str() ends the delimiters at their first NUL, so the model uses the same set as the
    // routine.
    while ((at = whole.find_first_not_of(delimiters.c_str(), at)) != std::string::npos) {
      size_t end = whole.find_first_of(delimiters.c_str(), at);
      if (end == std::string::npos) end = whole.size();
      expected.push_back(whole.substr(at, end - at));
      at = end;
    }
  }
  std::vector<std::string> tokens;
  char* context = nullptr;
  char* token = strtok_safe(text.data(), text.size, delimiters.c_str(), &context);
  // A text within kMaxSize cannot hold this many tokens, so the bound only ends a routine that
  // never returns null; the comparison below then fails.
  while (token != nullptr && tokens.size() <= kMaxSize) {
    Check(token >= text.data() && token < text.data() + text.size, "token outside its buffer");
    tokens.emplace_back(token);
    token = strtok_safe(nullptr, text.size, delimiters.c_str(), &context);
  }
  Check(tokens == expected, "strtok_safe tokens");
  if (text.size == 0) Check(text.bytes[0] == '#', "strtok_safe wrote into a size of 0");
}

// Every formatting result is checked against the standard formatter's full text.
template <typename... Args>
void FuzzFormat(FuzzedDataProvider& in, const char* format, Args... args) {
  // Measures the full length first, so `full` holds the uncut text that each expected result is a
  // prefix of.
  int length = std::snprintf(nullptr, 0, format, args...);
  Check(length >= 0, "reference formatter failed");
  std::vector<char> full(static_cast<size_t>(length) + 1);
  std::snprintf(full.data(), full.size(), format, args...);
  size_t n = static_cast<size_t>(length);

  Block buffer(in, Size(in));
  std::vector<char> image = buffer.bytes;
  int rc, expected;
  if (in.ConsumeBool()) {
    rc = sprintf_safe(buffer.data(), buffer.size, format, args...);
    if (buffer.size == 0) {
      expected = SAFE_BAD_ARGUMENT;
    } else {
      size_t kept = std::min(n, buffer.size - 1);
      std::memcpy(image.data(), full.data(), kept);
      image[kept] = '\0';
      // Success answers the text's length, not SAFE_OK.
      expected = n < buffer.size ? length : SAFE_TOO_SMALL;
    }
  } else {
    size_t count = Count(in, buffer.size);
    rc = snprintf_safe(buffer.data(), buffer.size, count, format, args...);
    if (buffer.size == 0) {
      expected = SAFE_BAD_ARGUMENT;
    } else if (count == 0) {
      image[0] = '\0';
      expected = SAFE_OK;
    } else {
      // A count below the size is the tighter limit, and truncation by it is not an error. For a
      // 10-character text in 8 bytes, count 4 keeps 4 characters and answers 10; count 8 keeps 7
      // and answers SAFE_TOO_SMALL. SIZE_MAX is never below the size, so `count + 1` cannot wrap.
      size_t limit = count < buffer.size ? count + 1 : buffer.size;
      size_t kept = std::min(n, limit - 1);
      std::memcpy(image.data(), full.data(), kept);
      image[kept] = '\0';
      expected = count < buffer.size || n < buffer.size ? length : SAFE_TOO_SMALL;
    }
  }
  Check(rc == expected, "formatting code");
  Check(buffer.bytes == image, "formatting bytes");
}

void FuzzFormatting(FuzzedDataProvider& in) {
  std::vector<char> text = Text(in);
  int width = in.ConsumeIntegralInRange(-200, 200);
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      FuzzFormat(in, "%s", text.data());
      break;
    case 1:
      // A negative width left-justifies and a negative precision counts as none given, so both
      // signs are worth trying.
      FuzzFormat(in, "[%*.*s]", width, in.ConsumeIntegralInRange(-1, 100), text.data());
      break;
    case 2:
      FuzzFormat(in, "%d:%u:%x:%*lld", in.ConsumeIntegral<int>(), in.ConsumeIntegral<unsigned>(),
                 in.ConsumeIntegral<unsigned>(), width, in.ConsumeIntegral<long long>());
      break;
    case 3:
      FuzzFormat(in, "%c%c|%llo", in.ConsumeIntegral<char>(), in.ConsumeIntegral<char>(),
                 in.ConsumeIntegral<unsigned long long>());
      break;
    default:
      FuzzFormat(in, "%*g %e %a", width, in.ConsumeFloatingPoint<double>(),
                 in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>());
      break;
  }
}

template <typename Value>
void FuzzNumber(FuzzedDataProvider& in, int (*routine)(Value, char*, size_t, int)) {
  Value value = in.ConsumeIntegral<Value>();
  int radix = in.ConsumeIntegralInRange(-2, 40);
  // 64 binary digits and the terminator need 65 bytes, so sizes up to 70 cover both outcomes for
  // the longest 64-bit text.
  Block buffer(in, in.ConsumeIntegralInRange<size_t>(0, 70));
  std::vector<char> image = buffer.bytes;
  int expected;
  // A bad radix is refused before anything is written, whatever the buffer size, so the image
  // stays unchanged.
  if (radix < 2 || radix > 36) {
    expected = SAFE_BAD_ARGUMENT;
  } else {
    char text[80];
    // Only radix 10 shows a minus sign; other radixes print the two's complement bits. An int of
    // -1 gives "-1" in radix 10 and "ffffffff" in radix 16.
    std::to_chars_result end =
        radix == 10 || std::is_unsigned_v<Value>
            ? std::to_chars(text, text + sizeof text, value, radix)
            : std::to_chars(text, text + sizeof text, std::make_unsigned_t<Value>(value), radix);
    size_t length = static_cast<size_t>(end.ptr - text);
    if (length < buffer.size) {
      std::memcpy(image.data(), text, length);
      image[length] = '\0';
      expected = SAFE_OK;
    } else {
      // Too small means an empty text and no stray digits behind it: 255 in radix 16 needs 3
      // bytes, so 2 bytes get only a NUL at the front.
      if (buffer.size != 0) image[0] = '\0';
      expected = SAFE_TOO_SMALL;
    }
  }
  Check(routine(value, buffer.data(), buffer.size, radix) == expected, "number to text code");
  Check(buffer.bytes == image, "number to text bytes");
}

void FuzzNumbers(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0:
      FuzzNumber<int>(in, _itoa_safe);
      break;
    case 1:
      FuzzNumber<long>(in, _ltoa_safe);
      break;
    case 2:
      FuzzNumber<unsigned long>(in, _ultoa_safe);
      break;
    case 3:
      FuzzNumber<long long>(in, _i64toa_safe);
      break;
    default:
      FuzzNumber<unsigned long long>(in, _ui64toa_safe);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // One input is a series of operations, each with blocks of its own. It ends with the data, since
  // an exhausted provider would only repeat the lowest choices.
  for (int i = 0; i < kMaxOperations && in.remaining_bytes() > 0; ++i) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0:
        FuzzMemory(in);
        break;
      case 1:
        FuzzOverlappingMove(in);
        break;
      case 2:
        FuzzCopy(in);
        break;
      case 3:
        FuzzConcatenation(in);
        break;
      case 4:
        FuzzSearch(in);
        break;
      case 5:
        FuzzTokenizer(in);
        break;
      case 6:
        FuzzFormatting(in);
        break;
      default:
        FuzzNumbers(in);
        break;
    }
  }
  return 0;
}
