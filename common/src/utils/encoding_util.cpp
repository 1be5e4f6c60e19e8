#include "common/src/utils/encoding_util.h"

#include <b64/decode.h>
#include <b64/encode.h>

#include <algorithm>
#include <climits>
#include <cstddef>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace qorl::tavhtmlengine::util::encoding {

namespace {

// libb64's block calls count in int, what they read and what they write alike; longer texts go
// in slices. A slice is small enough that what the encoder writes for it (4 characters for every
// 3 bytes, a line feed for every 54, and the group carried over from the slice before: less than
// 5 characters for every 3 bytes) still counts in an int. The coder's state carries over from one
// slice to the next, so where a slice ends does not matter.
constexpr size_t kMaxSlice = size_t{1} << 30;
static_assert(kMaxSlice / 3 * 5 <= INT_MAX);

// Runs code(input, length, output) over the input slice by slice, each slice's output after the
// last one's; answers the number of bytes written.
template <typename Code>
size_t CodeInSlices(const std::string& input, char* output, Code code) {
  size_t written = 0;
  for (size_t offset = 0; offset < input.size();) {
    const int slice = static_cast<int>(std::min(input.size() - offset, kMaxSlice));
    written += static_cast<size_t>(code(input.data() + offset, slice, output + written));
    offset += static_cast<size_t>(slice);
  }
  return written;
}

}  // namespace

std::string DecodeBase64(const std::string& text) {
  // Every four characters give at most three bytes; the decoder also stores the first bits of an
  // unfinished byte one place past what it reports, so one byte of room more.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  base64::decoder decoder;
  bytes.resize(CodeInSlices(text, bytes.data(), [&](const char* in, int length, char* out) {
    return decoder.decode(in, length, out);
  }));
  return bytes;
}

std::string EncodeBase64(const std::string& bytes) {
  // The whole output: four characters per started group of three bytes, a line feed after every
  // 18 full groups and one at the end. The end block alone writes up to five characters, so a
  // buffer sized from the input would not do for the shortest inputs.
  const size_t groups = bytes.size() / 3 + (bytes.size() % 3 != 0 ? 1 : 0);
  std::string text(groups * 4 + groups / 18 + 1, '\0');
  base64::encoder encoder;
  size_t written = CodeInSlices(bytes, text.data(), [&](const char* in, int length, char* out) {
    return encoder.encode(in, length, out);
  });
  written += static_cast<size_t>(encoder.encode_end(text.data() + written));
  text.resize(written);
  return text;
}

bool DecodeUTF8(const char* bytes, size_t length, std::u16string& units) {
  // Every byte gives at most one unit (a four-byte sequence gives two).
  units.resize(length);
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  char16_t* out = units.data();
  size_t i = 0;
  size_t o = 0;
  while (i < length) {
    // Text files are mostly ASCII: sixteen such bytes at a time, widened in two stores.
#ifdef __SSE2__
    if (length - i >= 16) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      if (_mm_movemask_epi8(sixteen) == 0) {
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_unpacklo_epi8(sixteen, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 8), _mm_unpackhi_epi8(sixteen, zero));
        i += 16;
        o += 16;
        continue;
      }
    }
#endif
    const unsigned char lead = in[i];
    if (lead < 0x80) {
      out[o++] = lead;
      ++i;
      continue;
    }
    // The well-formed sequences of the Unicode standard: the first continuation byte's range
    // depends on the lead byte, which rules out overlong forms, surrogates and values above
    // U+10FFFF.
    size_t trailing;
    char32_t point;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trailing = 1;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trailing = 2;
      point = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trailing = 3;
      point = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (length - i <= trailing) return false;
    for (size_t k = 1; k <= trailing; ++k) {
      const unsigned char next = in[i + k];
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
      point = (point << 6) | (next & 0x3F);
    }
    i += trailing + 1;
    if (point >= 0x10000) {
      point -= 0x10000;
      out[o++] = static_cast<char16_t>(0xD800 + (point >> 10));
      out[o++] = static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    } else {
      out[o++] = static_cast<char16_t>(point);
    }
  }
  units.resize(o);
  return true;
}

int ConvertStrToEncoding(const std::string& name) {
  if (name == "UTF-8") return kUTF8;
  if (name == "Base64") return kBase64;
  return kUnsupportedEncoding;
}

bool CheckEncoding(const std::string& name) {
  return ConvertStrToEncoding(name) != kUnsupportedEncoding;
}

}  // namespace qorl::tavhtmlengine::util::encoding
