#include "foundation/util/JSONParser.h"

#include <locale.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/data/IKTBool.h"
#include "foundation/data/IKTMutableList.h"
#include "foundation/data/IKTMutableMap.h"
#include "foundation/data/IKTNull.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "foundation/util/IKTEncoding.h"

namespace ktfoundation {
namespace util {

using base::KTRef;
using data::IKTString;

namespace {

// The nearest double to a number's text, read by the C library (which rounds correctly) in the
// C locale whatever the process's; false when it lies beyond the largest double.
bool NearestDouble(const char* text, size_t length, double& value) {
  static const locale_t kC = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const std::string copy(text, length);
  value = strtod_l(copy.c_str(), nullptr, kC);
  return std::isfinite(value);
}

// Hands the reader's events to the document and fails the read when arrays and objects nest
// deeper than allowed. Numbers come as their text, checked by the reader but converted here:
// RapidJSON's own exact conversion reads outside its table of powers for some texts (a long
// significand with a large negative exponent) and ends the process.
template <typename Handler>
class DepthBound {
 public:
  DepthBound(Handler& handler, int32_t maxDepth) : handler_(handler), left_(maxDepth) {}

  // As the reader hands numbers over itself: integers that fit 32 or 64 bits as such, everything
  // else as the nearest double.
  bool Number(const char* text, size_t length) {
    const bool minus = length > 0 && text[0] == '-';
    bool integer = true;
    uint64_t magnitude = 0;
    for (size_t i = minus ? 1 : 0; integer && i < length; ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
      integer = digit <= 9 && magnitude <= (UINT64_MAX - digit) / 10;
      magnitude = magnitude * 10 + digit;
    }
    if (integer && !minus) {
      return magnitude <= UINT32_MAX ? handler_.Uint(static_cast<unsigned>(magnitude))
                                     : handler_.Uint64(magnitude);
    }
    if (integer && magnitude <= (uint64_t{1} << 31)) {
      return handler_.Int(static_cast<int>(0 - static_cast<int64_t>(magnitude)));
    }
    if (integer && magnitude <= (uint64_t{1} << 63)) {
      return handler_.Int64(static_cast<int64_t>(0 - magnitude));
    }
    double value;
    return NearestDouble(text, length, value) && handler_.Double(value);
  }

  bool Null() { return handler_.Null(); }
  bool Bool(bool b) { return handler_.Bool(b); }
  bool Int(int i) { return handler_.Int(i); }
  bool Uint(unsigned u) { return handler_.Uint(u); }
  bool Int64(int64_t i) { return handler_.Int64(i); }
  bool Uint64(uint64_t u) { return handler_.Uint64(u); }
  bool Double(double d) { return handler_.Double(d); }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    return Number(text, length);
  }
  bool String(const char* text, rapidjson::SizeType length, bool copy) {
    return handler_.String(text, length, copy);
  }
  bool Key(const char* text, rapidjson::SizeType length, bool copy) {
    return handler_.Key(text, length, copy);
  }
  bool StartObject() { return --left_ >= 0 && handler_.StartObject(); }
  bool EndObject(rapidjson::SizeType members) {
    ++left_;
    return handler_.EndObject(members);
  }
  bool StartArray() { return --left_ >= 0 && handler_.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) {
    ++left_;
    return handler_.EndArray(elements);
  }

 private:
  Handler& handler_;
  int32_t left_;
};

// Standard JSON, as the default flags have it; read without recursion, so that no text can exhaust
// the stack, and with exact numbers (DepthBound::Number), so that every number reads as the double
// nearest to its text and what the writer wrote reads back the same.
constexpr unsigned kFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag |
                            rapidjson::kParseNumbersAsStringsFlag;

// Feeds the document with the events of one bounded read.
struct BoundedRead {
  const char* text;
  size_t length;
  int32_t maxDepth;
  bool succeeded;

  template <typename Handler>
  bool operator()(Handler& handler) {
    rapidjson::MemoryStream bytes(text, length);
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
    DepthBound<Handler> bound(handler, maxDepth);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(input, bound);
    // The memory stream answers NUL at its end, and so the reader takes a NUL byte inside the
    // text for the end: whatever follows it must not be dropped.
    succeeded = !result.IsError() && input.Tell() == length;
    return succeeded;
  }
};

}  // namespace

JSONParser::JSONParser(IKTString* text) : text_(text->Copy()) {}

bool JSONParser::Read(rapidjson::Document& document, const char* text, size_t length,
                      int32_t maxDepth) {
  BoundedRead read{text, length, maxDepth, false};
  document.Populate(read);
  return read.succeeded;
}

void JSONParser::UTF8Of(IKTString* string, std::string& out) {
  const int32_t length = string->Length();
  IKTEncoding* utf8 = IKTEncoding::UTF8();
  out.resize(utf8->MaxBytesForChars(static_cast<size_t>(length)));
  size_t used = 0;
  if (!out.empty()) {
    string->GetBytes(KTRange(0, static_cast<uint64_t>(length)), utf8, 0,
                     reinterpret_cast<unsigned char*>(&out[0]), out.size(), used);
  }
  out.resize(used);
}

IKTType* JSONParser::Parse() {
  std::string text;
  UTF8Of(text_.Get(), text);
  rapidjson::Document document;
  if (!Read(document, text.data(), text.size(), kMaxDepth)) {
    base::KTIllegalArgument::Throw("Bad JSON data");
  }
  return DoParse(document).AutoRelease();
}

KTRef<IKTType> JSONParser::DoParse(const rapidjson::Value& value) {
  switch (value.GetType()) {
    case rapidjson::kNullType:
      return KTRef<IKTType>::Share(data::IKTNull::Null());
    case rapidjson::kFalseType:
      return KTRef<IKTType>::Share(data::IKTBool::False());
    case rapidjson::kTrueType:
      return KTRef<IKTType>::Share(data::IKTBool::True());
    case rapidjson::kObjectType:
      return ParseObject(value);
    case rapidjson::kArrayType:
      return ParseArray(value);
    case rapidjson::kStringType:
      return KTRef<IKTType>(
          IKTString::Create(value.GetString(), value.GetStringLength(), IKTEncoding::UTF8()));
    case rapidjson::kNumberType:
      return ParseNumber(value);
  }
  base::KTIllegalArgument::Throw("Bad JSON data");
}

KTRef<IKTType> JSONParser::ParseObject(const rapidjson::Value& value) {
  KTRef<data::IKTMutableMap> map = data::IKTMutableMap::Create(0);
  for (const rapidjson::Value::Member& member : value.GetObject()) {
    KTRef<IKTType> element = DoParse(member.value);
    KTRef<IKTString> name = IKTString::Create(member.name.GetString(),
                                              member.name.GetStringLength(), IKTEncoding::UTF8());
    map->Add(name.Get(), element.Get());
  }
  return KTRef<IKTType>(std::move(map));
}

KTRef<IKTType> JSONParser::ParseArray(const rapidjson::Value& value) {
  KTRef<data::IKTMutableList> list = data::IKTMutableList::Create(0);
  for (const rapidjson::Value& element : value.GetArray()) list->Add(DoParse(element).Get());
  return KTRef<IKTType>(std::move(list));
}

KTRef<IKTType> JSONParser::ParseNumber(const rapidjson::Value& value) {
  using data::IKTNumber;
  if (value.IsDouble()) return KTRef<IKTType>(IKTNumber::CreateDouble(value.GetDouble()));
  if (value.IsInt()) return KTRef<IKTType>(IKTNumber::CreateInt(value.GetInt()));
  if (value.IsInt64()) return KTRef<IKTType>(IKTNumber::CreateLong(value.GetInt64()));
  if (value.IsUint()) return KTRef<IKTType>(IKTNumber::CreateUint(value.GetUint()));
  return KTRef<IKTType>(IKTNumber::CreateUlong(value.GetUint64()));
}

}  // namespace util
}  // namespace ktfoundation
