// A CEF write handler that keeps everything written to it in one growing block of memory.
#pragma once

#include <cstddef>
#include <string>

#include "common/src/utils/AtomicRefCounted.h"
#include "include/base/cef_lock.h"
#include "include/cef_stream.h"

// CEF may call it from any thread: every operation on the buffer or the position holds the
// handler's lock. The position never leaves 0 to the buffer's size; the bytes written are those
// up to the furthest position a write has reached.
class BytesWriteHandler : public qorl::tavhtmlengine::AtomicRefCounted<CefWriteHandler> {
 public:
  // `grow` is the buffer's first size and the smallest step by which it grows.
  explicit BytesWriteHandler(size_t grow);

  // Writes size × n bytes at the position and answers n; answers 0 and writes nothing when the
  // bytes do not fit in memory (or size × n overflows). The buffer grows first whenever the
  // bytes would reach its end. A write that starts past the bytes written fills the gap with
  // zeros.
  size_t Write(const void* ptr, size_t size, size_t n) override;
  // whence 0 (SEEK_SET) counts from the start, 1 (SEEK_CUR) from the position, 2 (SEEK_END) from
  // the end of the bytes written. Answers 0, or -1 and leaves the position when the new one
  // would lie before the start or past the buffer, or whence is another value.
  int Seek(int64 offset, int whence) override;
  int64 Tell() override;
  // Nothing to flush: answers 0.
  int Flush() override;
  bool MayBlock() override;

  // A copy of the bytes written so far.
  std::string GetDataString();

 private:
  ~BytesWriteHandler() override;

  // Makes room for at least `request` more bytes, growing by no less than the grow size; false
  // when memory runs out, with the buffer left as it was. Called with the lock held.
  bool Grow(size_t request);

  const size_t grow_;
  void* data_;
  int64 datasize_;  // the buffer's size
  int64 offset_;    // where the next write puts its bytes
  int64 written_;   // the end of the bytes written
  base::Lock lock_;
};
