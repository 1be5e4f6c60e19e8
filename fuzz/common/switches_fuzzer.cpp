// The Base64 routines and the decoder of the host's extra switches ("params_commandline": Base64
// text of a JSON array of switch texts) with random input. Base64 is checked against a plain
// model of the alphabet, both ways; the switch list against the JSON it came from, and what
// SetCefCommandLine appends against the trimming, splitting and filtering every switch text
// gets.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/encoding_util.h"
#include "common/src/utils/util.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTString.h"
#include "include/cef_command_line.h"

namespace {

using ktfoundation::IKTType;
using ktfoundation::data::IKTList;
using ktfoundation::data::IKTString;
using qorl::tavhtmlengine::util::encoding::DecodeBase64;
using qorl::tavhtmlengine::util::encoding::EncodeBase64;

void Check(bool ok, const char* what) {
  if (ok) return;
  fprintf(stderr, "switches_fuzzer: %s\n", what);
  abort();
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Bytes outside the alphabet are skipped; every complete byte of bits is kept.
std::string ModelDecode(const std::string& text) {
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : text) {
    const int sextet = SextetOf(c);
    if (sextet < 0) continue;
    bits = (bits << 6) | static_cast<uint32_t>(sextet);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return bytes;
}

// Four characters for every three bytes with "=" padding, a line feed after every 72
// characters, and one at the end.
std::string ModelEncode(const std::string& bytes) {
  std::string text;
  size_t line = 0;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k) {
      group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    }
    for (size_t k = 0; k < 4; ++k) {
      text += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    line += 4;
    if (line == 72 && n == 3) {
      text += '\n';
      line = 0;
    }
  }
  return text + '\n';
}

// A JSON string literal of the text.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// What a switch text becomes on the command line: blanks trimmed, then every trailing and then
// every leading "--", split at the first "="; nothing for an empty text or a filtered name. The
// command line writes a switch as "--name" or "--name=value".
bool ModelSwitch(std::string text, std::string& word) {
  size_t start = 0;
  size_t end = text.size();
  while (end > start && IsBlank(text[end - 1])) --end;
  while (start < end && IsBlank(text[start])) ++start;
  text = text.substr(start, end - start);
  while (text.size() >= 2 && text.compare(text.size() - 2, 2, "--") == 0)
    text.resize(text.size() - 2);
  while (text.size() >= 2 && text.compare(0, 2, "--") == 0) text.erase(0, 2);
  if (text.empty()) return false;
  const size_t equals = text.find('=');
  const std::string name = text.substr(0, equals);
  if (name == "remote-debugging-port" || name == "ignore-certificate-errors") return false;
  const std::string value = equals == std::string::npos ? "" : text.substr(equals + 1);
  // A name that still has a dash in front keeps it as its prefix.
  word = (name.compare(0, 1, "-") == 0 ? name : "--" + name) + (value.empty() ? "" : "=" + value);
  return true;
}

std::string SwitchText(FuzzedDataProvider& in) {
  static const char* const kPieces[] = {"--",
                                        "-",
                                        "=",
                                        " ",
                                        "\t",
                                        "lang",
                                        "de",
                                        "remote-debugging-port",
                                        "ignore-certificate-errors",
                                        "disable-gpu",
                                        "\xC3\xA9",
                                        "x"};
  std::string text;
  const int pieces = in.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < pieces; ++i) {
    text += in.ConsumeBool()
                ? kPieces[in.ConsumeIntegralInRange<size_t>(0, 11)]
                : std::string(1, static_cast<char>(in.ConsumeIntegralInRange(0x21, 0x7E)));
  }
  return text;
}

void FuzzBase64(FuzzedDataProvider& in) {
  const std::string text = in.ConsumeRandomLengthString(200);
  Check(DecodeBase64(text) == ModelDecode(text), "DecodeBase64 differs from the alphabet");
  const std::string bytes = in.ConsumeRandomLengthString(200);
  const std::string encoded = EncodeBase64(bytes);
  Check(encoded == ModelEncode(bytes), "EncodeBase64 differs from the alphabet");
  Check(DecodeBase64(encoded) == bytes, "Base64 round trip");
}

void FuzzSwitches(FuzzedDataProvider& in) {
  // A JSON array of switch texts and other values, or anything at all.
  std::string text;
  std::vector<std::string> texts;
  bool array = false;
  if (in.ConsumeBool()) {
    array = true;
    text = "[";
    const int items = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < items; ++i) {
      if (i > 0) text += ",";
      if (in.ConsumeIntegralInRange(0, 4) == 0) {
        static const char* const kOthers[] = {"7", "null", "true", "{}", "[\"--a\"]", "-1.5"};
        text += kOthers[in.ConsumeIntegralInRange(0, 5)];
        texts.push_back(std::string(1, '\0'));  // not a string: skipped
      } else {
        texts.push_back(SwitchText(in));
        text += Quoted(texts.back());
      }
    }
    text += "]";
  } else {
    text = in.ConsumeRandomLengthString(200);
  }
  const std::string switchText = array || in.ConsumeBool() ? EncodeBase64(text) : text;

  qorl::tavhtmlengine::ScopedAutoReleasePool pool;
  IKTList* list = ParseCEFCommandLine(switchText);
  if (array) {
    Check(list != nullptr, "the Base64 text of a JSON array gave no list");
    Check(list->Count() == static_cast<int32_t>(texts.size()), "the list's length");
  }
  if (list == nullptr) return;

  CefRefPtr<CefCommandLine> commandLine = CefCommandLine::CreateCommandLine();
  const char* argv[] = {"helper", "--type=renderer"};
  commandLine->InitFromArgv(2, argv);
  SetCefCommandLine(commandLine, list);
  std::vector<CefString> words;
  commandLine->GetArgv(words);
  Check(words.size() >= 2, "the command line lost its own words");
  if (!array) {
    for (size_t i = 2; i < words.size(); ++i) {
      const std::string word = words[i].ToString();
      Check(word.rfind("--remote-debugging-port", 0) != 0 &&
                word.rfind("--ignore-certificate-errors", 0) != 0,
            "a filtered switch was appended");
    }
    return;
  }
  std::vector<std::string> expected;
  for (const std::string& item : texts) {
    std::string word;
    if (item != std::string(1, '\0') && ModelSwitch(item, word)) expected.push_back(word);
  }
  Check(words.size() == expected.size() + 2, "the number of switches appended");
  for (size_t i = 0; i < expected.size(); ++i) {
    Check(words[i + 2].ToString() == expected[i], "an appended switch");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qorl::tavhtmlengine::ScopedAutoReleasePool pool;
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    FuzzBase64(in);
  } else {
    FuzzSwitches(in);
  }
  return 0;
}
