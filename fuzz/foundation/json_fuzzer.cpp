// The JSON bridge with random text: parsing anything either gives a value or raises the bridge's
// own error, every text the bridge writes parses again, and writing is stable: written and parsed
// over and over, a value settles. Writing is not the inverse of parsing, by design: numbers are
// written with six digits, strings whose text is JSON are written as that JSON (a string that
// holds a JSON string loses one layer of quotes each time), and the order of map keys follows the
// map's table; so the values are compared, not the texts.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/base/KTException.h"
#include "foundation/base/KTIllegalArgument.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMap.h"
#include "foundation/data/IKTString.h"
#include "foundation/util/KTJson.h"

namespace {

using ktfoundation::IKTType;
using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::base::KTException;
using ktfoundation::base::KTIllegalArgument;
using ktfoundation::data::IKTList;
using ktfoundation::data::IKTMap;
using ktfoundation::data::IKTString;
using ktfoundation::util::KTJson;

[[noreturn]] void Fail(const char* what, const std::string& first, const std::string& second) {
  fprintf(stderr, "json_fuzzer: %s\n  first:  %s\n  second: %s\n", what, first.c_str(),
          second.c_str());
  abort();
}

// The value of the text, or null when the bridge refuses it; only the bridge's own errors (and
// the string errors of text that is not UTF-8) may come out of a parse.
IKTType* Parse(IKTString* text) {
  try {
    return KTJson::Parse(text);
  } catch (const KTIllegalArgument& e) {
    const std::string message = e.What()->UTF8String();
    if (message != "Bad JSON data" && message != "decode failed") {
      Fail("Parse raised an unexpected error", message, "");
    }
    return nullptr;
  }
}

IKTString* Write(IKTType* value) {
  try {
    return KTJson::ToString(value);
  } catch (const KTException& e) {
    Fail("writing a parsed value raised", e.What()->UTF8String(), "");
  }
}

// Rounds of writing and parsing before a value must have settled: each unsettled round takes one
// layer of quotes off a string or rounds a number, and no input is that deep.
constexpr int kMaxRounds = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IKTAutoReleasePool::Scope pool;
  IKTString* text;
  try {
    text = IKTString::UTF8String(reinterpret_cast<const char*>(data), size);
  } catch (const KTIllegalArgument&) {
    // Not UTF-8 as the strings read it: what the engine would never hand to the bridge.
    return 0;
  }
  IKTType* value = Parse(text);
  // Only lists and maps are written.
  if (dynamic_cast<IKTList*>(value) == nullptr && dynamic_cast<IKTMap*>(value) == nullptr) {
    return 0;
  }
  IKTType* current = value;
  for (int round = 0;; ++round) {
    IKTString* written = Write(current);
    IKTType* next = Parse(written);
    if (next == nullptr) Fail("what was written does not parse", written->UTF8String(), "");
    if (next->Equals(current)) break;
    if (round == kMaxRounds) {
      Fail("writing never settles", written->UTF8String(), Write(next)->UTF8String());
    }
    current = next;
  }
  return 0;
}
