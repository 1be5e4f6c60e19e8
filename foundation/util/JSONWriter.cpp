#include "foundation/util/JSONWriter.h"

#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/base/KTIllegalArgument.h"
#include "foundation/base/KTOutOfMemory.h"
#include "foundation/data/IKTBool.h"
#include "foundation/data/IKTList.h"
#include "foundation/data/IKTMap.h"
#include "foundation/data/IKTNull.h"
#include "foundation/data/IKTNumber.h"
#include "foundation/data/IKTString.h"
#include "foundation/data/MutableMap.h"
#include "foundation/impl/KTTypeCache.h"
#include "foundation/util/JSONParser.h"
#include "foundation/util/JSONReader.h"

namespace ktfoundation {
namespace util {

using data::IKTString;

namespace {

// What Serialize does with an object, in the order it tests the kinds; the library's mutable
// maps, which parsing makes, are walked over their table, in the order their iterator gives.
enum Kind : unsigned { kString, kNumber, kBool, kList, kMap, kMutableMap, kNull, kOther };

impl::KTTypeCache<16> kinds;

Kind KindOf(IKTType* object) {
  if (object == nullptr) return kOther;
  return static_cast<Kind>(kinds.Get(object, [](IKTType* type) -> unsigned {
    if (dynamic_cast<IKTString*>(type) != nullptr) return kString;
    if (dynamic_cast<data::IKTNumber*>(type) != nullptr) return kNumber;
    if (dynamic_cast<data::IKTBool*>(type) != nullptr) return kBool;
    if (dynamic_cast<data::IKTList*>(type) != nullptr) return kList;
    if (typeid(*type) == typeid(data::MutableMap)) return kMutableMap;
    if (dynamic_cast<data::IKTMap*>(type) != nullptr) return kMap;
    if (dynamic_cast<data::IKTNull*>(type) != nullptr) return kNull;
    return kOther;
  }));
}

// Whether text can be a JSON value other than a number: only those start with one of these
// characters after white space. Everything else is written as text without trying to read it.
bool MayBeStructuredJSON(const uint16_t* units, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    switch (units[i]) {
      case ' ':
      case '\t':
      case '\n':
      case '\r':
        continue;
      case '{':
      case '[':
      case '"':
      case 't':
      case 'f':
      case 'n':
        return true;
      default:
        return false;
    }
  }
  return false;
}

// The units of a string, read in place when it stores UTF-16, else copied here.
class UnitsOf {
 public:
  explicit UnitsOf(IKTString* string) : length_(static_cast<size_t>(string->Length())) {
    units_ = string->CharactersPtrNoCopy();
    if (units_ != nullptr) return;
    if (length_ <= sizeof local_ / sizeof local_[0]) {
      string->Get(local_);
      units_ = local_;
    } else {
      units_ = string->CharactersPtr();
    }
  }
  const uint16_t* Units() const { return units_; }
  size_t Length() const { return length_; }

 private:
  const uint16_t* units_;
  size_t length_;
  uint16_t local_[64];
};

// Where RapidJSON's writer puts the digits of one double: straight into the output's units.
class DigitUnits {
 public:
  typedef char Ch;
  explicit DigitUnits(uint16_t* at) : at_(at) {}
  void Put(char c) { *at_++ = static_cast<unsigned char>(c); }
  void Flush() {}
  uint16_t* End() const { return at_; }

 private:
  uint16_t* at_;
};

// The longest text RapidJSON's writer makes of a double.
constexpr size_t kDoubleText = 32;

bool IsHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes the JSON that a string holds, event by event as the reader finds it, into the writer;
// a number alone is refused (it stays text).
class HeldJSONWriter {
 public:
  explicit HeldJSONWriter(JSONWriter& out) : out_(out), start_(out.Length()) {}

  bool Null() { return Value() && (out_.PutNull(), true); }
  bool Bool(bool b) { return Value() && (out_.PutBool(b), true); }
  bool Int(int i) { return Number() && (out_.PutInt64(i), true); }
  bool Uint(unsigned u) { return Number() && (out_.PutUint64(u), true); }
  bool Int64(int64_t i) { return Number() && (out_.PutInt64(i), true); }
  bool Uint64(uint64_t u) { return Number() && (out_.PutUint64(u), true); }
  bool Double(double d) { return Number() && (out_.PutDouble(d), true); }
  bool String(const uint16_t* units, size_t length) {
    return Value() && (out_.PutString(units, length), true);
  }
  bool Key(const uint16_t* units, size_t length) {
    Value();
    out_.PutString(units, length);
    out_.Put(':');
    afterKey_ = true;
    return true;
  }
  bool StartObject() { return Open('{'); }
  bool EndObject() { return Close('}'); }
  bool StartArray() { return Open('['); }
  bool EndArray() { return Close(']'); }

  void Restart() {
    out_.CutTo(start_);
    open_.clear();
    afterKey_ = false;
  }

 private:
  // The separator before a value.
  bool Value() {
    if (afterKey_) {
      afterKey_ = false;
    } else if (!open_.empty()) {
      if (open_.back()) out_.Put(',');
      open_.back() = true;
    }
    return true;
  }
  bool Number() { return !open_.empty() && Value(); }
  bool Open(char bracket) {
    Value();
    out_.Put(static_cast<uint16_t>(bracket));
    open_.push_back(false);
    return true;
  }
  bool Close(char bracket) {
    open_.pop_back();
    out_.Put(static_cast<uint16_t>(bracket));
    return true;
  }

  JSONWriter& out_;
  const int32_t start_;
  std::vector<bool> open_;  // per open array or object: whether a value has been written in it
  bool afterKey_ = false;
};

}  // namespace

// One more array or object open; the tree is written by recursion, which this bounds as the
// parser bounds what it reads.
class JSONWriter::Level {
 public:
  explicit Level(int32_t& depth) : depth_(depth) {
    if (depth_ >= JSONParser::kMaxDepth) {
      base::KTIllegalArgument::Throw("JSON nesting deeper than %d", JSONParser::kMaxDepth);
    }
    ++depth_;
  }
  ~Level() { --depth_; }
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

 private:
  int32_t& depth_;
};

JSONWriter::JSONWriter() : out_(256), length_(0), depth_(0) {}

IKTString* JSONWriter::ToString(IKTType* root) {
  const Kind kind = KindOf(root);
  if (kind != kMap && kind != kMutableMap && kind != kList) {
    base::KTIllegalArgument::Throw("Bad type (must be IKTList or IKTMap): %&", root);
  }
  Serialize(root);
  out_.SetLength(length_);
  return out_.ToString(length_);
}

void JSONWriter::Grow(size_t n) {
  const int64_t needed = length_ + static_cast<int64_t>(n);
  if (needed > INT32_MAX / 2) base::KTOutOfMemory::Throw();
  // The builder keeps the units up to its length when it grows.
  out_.SetLength(length_);
  out_.Reserve(static_cast<int32_t>(std::max<int64_t>(needed, 2 * int64_t{out_.Capacity()})));
}

void JSONWriter::PutAscii(const char* text, size_t length) {
  uint16_t* room = Room(length);
  for (size_t i = 0; i < length; ++i) room[i] = static_cast<unsigned char>(text[i]);
}

namespace {

// For each ASCII unit, 0 when it is written as it is, else the letter of its escape ('u' for
// \u00XX).
struct Escapes {
  constexpr Escapes() : letter() {
    for (int c = 0; c < 0x20; ++c) letter[c] = 'u';
    letter[static_cast<unsigned char>('\b')] = 'b';
    letter[static_cast<unsigned char>('\f')] = 'f';
    letter[static_cast<unsigned char>('\n')] = 'n';
    letter[static_cast<unsigned char>('\r')] = 'r';
    letter[static_cast<unsigned char>('\t')] = 't';
    letter[static_cast<unsigned char>('"')] = '"';
    letter[static_cast<unsigned char>('\\')] = '\\';
  }
  char letter[128];
};
constexpr Escapes kEscapes;

// Whether a unit stands in a JSON string as it is: no escape, and no surrogate (which stands as
// it is only as half of a pair).
bool IsPlain(uint16_t unit) {
  return unit < 0x80 ? kEscapes.letter[unit] == 0 : unit < 0xD800 || unit > 0xDFFF;
}

// The units the escaped text of a string takes, quotation marks included.
size_t EscapedLength(const uint16_t* units, size_t length) {
  size_t total = 2 + length;
  for (size_t i = 0; i < length; ++i) {
    const uint16_t unit = units[i];
    if (unit < 0x80) {
      const char letter = kEscapes.letter[unit];
      if (letter != 0) total += letter == 'u' ? 5 : 1;
    } else if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(units[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      total += 5;
    }
  }
  return total;
}

}  // namespace

void JSONWriter::PutString(const uint16_t* units, size_t length) {
  static const char kHex[] = "0123456789ABCDEF";
  // Short texts take room for the longest escapes at once, long ones what they need.
  uint16_t* out = Room(length <= 4096 ? 2 + 6 * length : EscapedLength(units, length));
  *out++ = '"';
  for (size_t i = 0; i < length; ++i) {
    // Most of a text needs no escape: its runs are found first and copied whole.
    size_t end = i;
    while (end < length && IsPlain(units[end])) ++end;
    if (end - i > 16) {
      memcpy(out, units + i, (end - i) * sizeof(uint16_t));
      out += end - i;
      i = end;
    } else {
      while (i < end) *out++ = units[i++];
    }
    if (i == length) break;
    const uint16_t unit = units[i];
    if (unit < 0x80) {
      const char letter = kEscapes.letter[unit];
      *out++ = '\\';
      *out++ = static_cast<uint16_t>(letter);
      if (letter != 'u') continue;
    } else if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(units[i + 1])) {
      *out++ = unit;
      *out++ = units[++i];
      continue;
    } else {
      // Half of no pair.
      *out++ = '\\';
      *out++ = 'u';
    }
    *out++ = static_cast<uint16_t>(kHex[unit >> 12]);
    *out++ = static_cast<uint16_t>(kHex[(unit >> 8) & 0xF]);
    *out++ = static_cast<uint16_t>(kHex[(unit >> 4) & 0xF]);
    *out++ = static_cast<uint16_t>(kHex[unit & 0xF]);
  }
  *out++ = '"';
  length_ = static_cast<int32_t>(out - out_.Units());
}

void JSONWriter::PutInt64(int64_t value) {
  if (value < 0) {
    Put('-');
    PutUint64(0 - static_cast<uint64_t>(value));
  } else {
    PutUint64(static_cast<uint64_t>(value));
  }
}

void JSONWriter::PutUint64(uint64_t value) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  uint16_t* out = Room(static_cast<size_t>(count));
  while (count > 0) *out++ = static_cast<uint16_t>(digits[--count]);
}

void JSONWriter::PutDouble(double value) {
  if (!std::isfinite(value)) {
    PutNull();
    return;
  }
  DigitUnits digits(Room(kDoubleText));
  rapidjson::Writer<DigitUnits> writer(digits);
  writer.Double(value);
  length_ = static_cast<int32_t>(digits.End() - out_.Units());
}

void JSONWriter::Serialize(IKTType* object) {
  switch (KindOf(object)) {
    case kString:
      SerializeString(static_cast<IKTString*>(object));
      return;
    case kNumber:
      SerializeNumber(static_cast<data::IKTNumber*>(object));
      return;
    case kBool:
      PutBool(static_cast<data::IKTBool*>(object)->BoolValue());
      return;
    case kList:
      SerializeArray(static_cast<data::IKTList*>(object));
      return;
    case kMap:
    case kMutableMap:
      SerializeMap(static_cast<data::IKTMap*>(object));
      return;
    case kNull:
      PutNull();
      return;
    case kOther:
      break;
  }
  base::KTIllegalArgument::Throw("Bad JSON object Type: %&", object);
}

void JSONWriter::SerializeString(IKTString* string) {
  const UnitsOf text(string);
  if (MayBeStructuredJSON(text.Units(), text.Length())) {
    HeldJSONWriter held(*this);
    if (json::ReadJSON(text.Units(), text.Length(), JSONParser::kMaxDepth - depth_, held)) return;
    held.Restart();
  }
  PutString(text.Units(), text.Length());
}

void JSONWriter::SerializeNumber(data::IKTNumber* number) {
  if (number->IsFloat()) {
    PutDouble(number->DoubleValue());
  } else if (number->IsUint()) {
    PutUint64(number->Is64Bit() ? number->UlongValue() : number->UintValue());
  } else {
    PutInt64(number->Is64Bit() ? number->LongValue() : number->IntValue());
  }
}

void JSONWriter::SerializeArray(data::IKTList* list) {
  Level level(depth_);
  Put('[');
  const int32_t count = list->Count();
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) Put(',');
    Serialize(list->Get(i));
  }
  Put(']');
}

void JSONWriter::SerializeMap(data::IKTMap* map) {
  Level level(depth_);
  Put('{');
  bool first = true;
  auto member = [&](IKTType* key, IKTType* value) {
    if (KindOf(key) != kString) base::KTIllegalArgument::Throw("Bad JSON map key type: %&", key);
    if (!first) Put(',');
    first = false;
    const UnitsOf name(static_cast<IKTString*>(key));
    PutString(name.Units(), name.Length());
    Put(':');
    Serialize(value);
  };
  if (KindOf(map) == kMutableMap) {
    static_cast<data::MutableMap*>(map)->Table().ForEachEntry(member);
  } else {
    for (data::IKTMap::Iterator* it = map->EntryIterator(); it->HasNext();) {
      const data::IKTMap::Pair pair = it->Next();
      member(pair.key, pair.value);
    }
  }
  Put('}');
}

}  // namespace util
}  // namespace ktfoundation
