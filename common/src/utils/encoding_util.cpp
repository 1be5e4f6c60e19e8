#include "common/src/utils/encoding_util.h"

#include <b64/decode.h>
#include <b64/encode.h>

#include <algorithm>
#include <climits>
#include <cstddef>

#include "foundation/util/UTF8.h"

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
size_t CodeInSlices(const char* input, size_t length, char* output, Code code) {
  size_t written = 0;
  for (size_t offset = 0; offset < length;) {
    const int slice = static_cast<int>(std::min(length - offset, kMaxSlice));
    written += static_cast<size_t>(code(input + offset, slice, output + written));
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
  bytes.resize(CodeInSlices(
      text.data(), text.size(), bytes.data(),
      [&](const char* in, int length, char* out) { return decoder.decode(in, length, out); }));
  return bytes;
}

std::string EncodeBase64(const std::string& bytes) {
  return EncodeBase64(bytes.data(), bytes.size());
}

std::string EncodeBase64(const char* bytes, size_t length) {
  // The whole output: four characters per started group of three bytes, a line feed after every
  // 18 full groups and one at the end. The end block alone writes up to five characters, so a
  // buffer sized from the input would not do for the shortest inputs.
  const size_t groups = length / 3 + (length % 3 != 0 ? 1 : 0);
  std::string text(groups * 4 + groups / 18 + 1, '\0');
  base64::encoder encoder;
  size_t written = CodeInSlices(
      bytes, length, text.data(),
      [&](const char* in, int slice, char* out) { return encoder.encode(in, slice, out); });
  written += static_cast<size_t>(encoder.encode_end(text.data() + written));
  text.resize(written);
  return text;
}

bool DecodeUTF8(const char* bytes, size_t length, std::u16string& units) {
  // Every byte gives at most one unit (a four-byte sequence gives two).
  units.resize(length);
  size_t produced = 0;
  if (!ktfoundation::util::UTF8::DecodeWellFormed(reinterpret_cast<const unsigned char*>(bytes),
                                                  length, reinterpret_cast<uint16_t*>(units.data()),
                                                  produced)) {
    return false;
  }
  units.resize(produced);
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
