// Collects UTF-8 bytes; log lines are built in one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/data/IKTStringAppender.h"

namespace ktfoundation {
namespace impl {

// Growth goes in steps of 512 bytes; there is always room for a terminating NUL.
class UTF8Builder : public data::IKTStringAppender {
 public:
  ~UTF8Builder() override;
  UTF8Builder(const UTF8Builder&) = delete;
  UTF8Builder& operator=(const UTF8Builder&) = delete;

  const char* Bytes() const { return bytes_; }
  int32_t Length() const { return length_; }
  int32_t Capacity() const { return capacity_; }
  bool IsInline() const { return bytes_ == inline_; }

  // The bytes as they are.
  void AppendAscii(const char* bytes, size_t count) override;
  // The ASCII and UTF-8 encodings append the bytes unchanged; others are decoded and re-encoded.
  void Append(const char* bytes, size_t count, util::IKTEncoding* encoding) override;
  void Append(data::IKTString* string, util::KTRange range) override;
  void Append(const uint16_t* units, size_t count) override;
  using data::IKTStringAppender::Append;
  using data::IKTStringAppender::AppendAscii;

  // Writes a NUL after the bytes (not counted) and answers them.
  const char* CString();

 protected:
  UTF8Builder(uint16_t inlineCapacity, char* storage);

 private:
  // Room for `extra` more bytes at the end; answers where they go and grows the length.
  char* Open(int64_t extra);

  char* bytes_;
  int32_t length_;
  int32_t capacity_;
  [[maybe_unused]] uint16_t inlineCapacity_;  // the inline storage is found through inline_
  char* inline_;
};

template <uint16_t N>
class UTF8BuilderT : public UTF8Builder {
 public:
  UTF8BuilderT() : UTF8Builder(N, storage_) {}

 private:
  char storage_[N + 1];
};

}  // namespace impl
}  // namespace ktfoundation
