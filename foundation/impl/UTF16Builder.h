// Collects UTF-16 units; a finished heap buffer becomes a string without a copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/KTRef.h"
#include "foundation/data/IKTStringAppender.h"

namespace ktfoundation {
namespace data {
class IKTString;
}
namespace impl {

// Heap blocks keep 10 units of room for a string header in front of the units, so that
// CreateString can turn the block into a UTF16String in place. Growth goes in steps of 256 units.
class UTF16Builder : public data::IKTStringAppender {
 public:
  // No inline storage; a positive capacity is reserved on the heap at once.
  explicit UTF16Builder(int32_t capacity);
  ~UTF16Builder() override;
  UTF16Builder(const UTF16Builder&) = delete;
  UTF16Builder& operator=(const UTF16Builder&) = delete;

  int32_t Length() const { return length_; }
  int32_t Capacity() const { return capacity_; }
  uint16_t* Units() { return units_; }
  const uint16_t* Units() const { return units_; }
  bool IsInline() const { return units_ == inline_; }

  // Makes sure n units fit; the length is unchanged.
  void Reserve(int32_t n);
  void AppendChar(uint16_t unit);
  // Each byte one unit; a well-formed UTF-8 sequence among bytes above 0x7F becomes the unit or
  // units it encodes, so UTF-8 text given through "%s" reads right.
  void AppendAscii(const char* bytes, size_t count) override;
  // KTIllegalArgument "decode failed" when the encoding does not consume every byte; the length
  // has then grown by the units produced.
  void Append(const char* bytes, size_t count, util::IKTEncoding* encoding) override;
  void Append(data::IKTString* string, util::KTRange range) override;
  void Append(const uint16_t* units, size_t count) override;
  using data::IKTStringAppender::Append;
  using data::IKTStringAppender::AppendAscii;

  // Position at most the length, else KTOutOfRange.
  void Insert(int32_t position, data::IKTString* string, util::KTRange range);
  void Insert(int32_t position, const uint16_t* units, size_t count);
  void Delete(util::KTRange range);
  void Replace(util::KTRange range, data::IKTString* string);
  // Removes blanks, tabs, line feeds, vertical tabs, form feeds and carriage returns at the end,
  // then at the start.
  void TrimWhitespace();
  // ASCII letters only, whatever the C locale says.
  void ToLowercase();
  void ToUppercase();
  // A larger n opens units at the end (contents undefined), a smaller one cuts.
  void SetLength(int32_t length);
  // The first n units as a string (the heap block itself when there is one); the builder is left
  // empty, back on its inline storage.
  base::KTRef<data::IKTString> CreateString(int32_t length);
  data::IKTString* ToString(int32_t length);

  // Whether a unit is white space for TrimWhitespace.
  static bool IsWhitespace(uint16_t unit) { return unit == ' ' || (unit >= '\t' && unit <= '\r'); }

 protected:
  // For UTF16BuilderT: `storage` holds n units and a terminator.
  UTF16Builder(uint16_t inlineCapacity, uint16_t* storage);

 private:
  // Makes room for `extra` units at `position` and grows the length by them.
  uint16_t* Open(int32_t position, int64_t extra);
  void Grow(int64_t needed);
  bool Aliases(const uint16_t* units) const;

  uint16_t* units_;
  int32_t length_;
  int32_t capacity_;
  uint16_t inlineCapacity_;
  uint16_t* inline_;
};

template <uint16_t N>
class UTF16BuilderT : public UTF16Builder {
 public:
  UTF16BuilderT() : UTF16Builder(N, storage_) {}

 private:
  uint16_t storage_[N + 1];
};

}  // namespace impl
}  // namespace ktfoundation
