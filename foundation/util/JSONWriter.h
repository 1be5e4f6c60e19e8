// Foundation lists and maps to compact JSON text, written straight into a UTF-16 builder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/IKTType.h"
#include "foundation/impl/UTF16Builder.h"

namespace ktfoundation {
namespace data {
class IKTList;
class IKTMap;
class IKTNumber;
class IKTString;
}  // namespace data
namespace util {

// One use: ToString writes the tree and hands over the text. Members come in the order the
// map's iteration gives, strings are escaped as JSON needs (quotation mark, reverse solidus,
// control characters, and a surrogate that is half of no pair as a \u escape); every other unit
// is written as it is.
class JSONWriter {
 public:
  JSONWriter();
  JSONWriter(const JSONWriter&) = delete;
  JSONWriter& operator=(const JSONWriter&) = delete;

  // The JSON text of a list or map, autoreleased.
  data::IKTString* ToString(IKTType* root);

  // For the writer of the JSON held in strings.
  void Put(uint16_t unit) { *Room(1) = unit; }
  void PutAscii(const char* text, size_t length);
  void PutString(const uint16_t* units, size_t length);
  void PutBool(bool value) { value ? PutAscii("true", 4) : PutAscii("false", 5); }
  void PutNull() { PutAscii("null", 4); }
  void PutInt64(int64_t value);
  void PutUint64(uint64_t value);
  // The shortest text that reads back to the same double; null for NaN and the infinities,
  // which JSON has no text for.
  void PutDouble(double value);
  int32_t Length() const { return length_; }
  void CutTo(int32_t length) { length_ = length; }

 private:
  class Level;

  void Serialize(IKTType* object);
  void SerializeString(data::IKTString* string);
  void SerializeNumber(data::IKTNumber* number);
  void SerializeArray(data::IKTList* list);
  void SerializeMap(data::IKTMap* map);
  // Room for n more units at the end, which then count as written; growing doubles the room, so
  // that long texts are not copied over and over.
  uint16_t* Room(size_t n) {
    if (static_cast<int64_t>(out_.Capacity()) - length_ < static_cast<int64_t>(n)) Grow(n);
    uint16_t* room = out_.Units() + length_;
    length_ += static_cast<int32_t>(n);
    return room;
  }
  void Grow(size_t n);

  // The text is written into the builder's room past its length, which it takes at the end.
  impl::UTF16Builder out_;
  int32_t length_;
  // The arrays and objects open around the value being written.
  int32_t depth_;
};

}  // namespace util
}  // namespace ktfoundation
