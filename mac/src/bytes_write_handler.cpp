/*
 * Collects written bytes in one growing heap block and hands them out as a string. Writes go to a
 * movable offset, while a separate high-water mark records how much is content, so seeking back
 * and overwriting does not shorten the result. One lock guards the state.
 */
#include "mac/src/bytes_write_handler.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

BytesWriteHandler::BytesWriteHandler(size_t grow)
    : grow_(grow), data_(grow > 0 ? std::malloc(grow) : nullptr), offset_(0), written_(0) {
  // Without the first block the handler starts empty and grows on the first write.
  datasize_ = data_ != nullptr ? static_cast<int64>(grow) : 0;
}

BytesWriteHandler::~BytesWriteHandler() {
  base::AutoLock lockScope(lock_);
  std::free(data_);
  data_ = nullptr;
}

size_t BytesWriteHandler::Write(const void* ptr, size_t size, size_t n) {
  base::AutoLock lockScope(lock_);
  size_t length;
  // Rejects sizes whose product or end position would overflow, before the sum below is computed.
  if (__builtin_mul_overflow(size, n, &length) ||
      length > static_cast<uint64_t>(INT64_MAX - offset_)) {
    return 0;
  }
  // Also when the bytes would exactly fill the buffer.
  if (offset_ + static_cast<int64>(length) >= datasize_ && !Grow(length)) return 0;
  if (length > 0) {
    char* bytes = static_cast<char*>(data_);
    // Seek can leave the offset past the content, and fresh heap memory is indeterminate. With 3
    // bytes written, a seek to 6 and a write of 2 zero bytes 3 to 5 and make the content 8 long.
    if (offset_ > written_) std::memset(bytes + written_, 0, offset_ - written_);
    std::memcpy(bytes + offset_, ptr, length);
    offset_ += length;
    written_ = std::max(written_, offset_);
  }
  return n;
}

// The caller must hold the lock. Since the offset never exceeds the capacity, adding at least the
// request is enough: capacity 10, step 10, offset 8 and 5 new bytes give 20. If realloc fails, the
// old block and its size stay valid.
bool BytesWriteHandler::Grow(size_t request) {
  lock_.AssertAcquired();
  const size_t step = std::max(grow_, request);
  // Nothing to make room for; a reallocation to 0 bytes would free the buffer.
  if (step == 0) return true;
  if (step > static_cast<uint64_t>(INT64_MAX - datasize_)) return false;
  void* grown = std::realloc(data_, datasize_ + step);
  if (grown == nullptr) return false;
  data_ = grown;
  datasize_ += step;
  return true;
}

int BytesWriteHandler::Seek(int64 offset, int whence) {
  base::AutoLock lockScope(lock_);
  int64 from;
  switch (whence) {
    case SEEK_SET:
      from = 0;
      break;
    case SEEK_CUR:
      from = offset_;
      break;
    case SEEK_END:
      from = written_;
      break;
    default:
      return -1;
  }
  int64 position;
  // The limit is the capacity, not the content length, so a position beyond the written bytes is
  // accepted; a rejected seek leaves the offset unchanged.
  if (__builtin_add_overflow(from, offset, &position) || position < 0 || position > datasize_) {
    return -1;
  }
  offset_ = position;
  return 0;
}

int64 BytesWriteHandler::Tell() {
  base::AutoLock lockScope(lock_);
  return offset_;
}

int BytesWriteHandler::Flush() { return 0; }

bool BytesWriteHandler::MayBlock() { return false; }

std::string BytesWriteHandler::GetDataString() {
  base::AutoLock lockScope(lock_);
  // Also covers a null block, which must not reach the string constructor.
  if (written_ == 0) return std::string();
  return std::string(static_cast<const char*>(data_), static_cast<size_t>(written_));
}
