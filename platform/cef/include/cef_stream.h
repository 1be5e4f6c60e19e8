// Stream handlers that the API writes through.
#ifndef CEF_INCLUDE_CEF_STREAM_H_
#define CEF_INCLUDE_CEF_STREAM_H_

#include "include/cef_base.h"

// Implemented by users to receive written bytes. Any thread may call it.
class CefWriteHandler : public virtual CefBaseRefCounted {
 public:
  // Writes |n| items of |size| bytes each; answers the number of items written.
  virtual size_t Write(const void* ptr, size_t size, size_t n) = 0;
  // |whence| is SEEK_SET, SEEK_CUR or SEEK_END; answers 0 on success.
  virtual int Seek(int64 offset, int whence) = 0;
  virtual int64 Tell() = 0;
  virtual int Flush() = 0;
  // Whether the handler may block on its storage.
  virtual bool MayBlock() = 0;
};

#endif  // CEF_INCLUDE_CEF_STREAM_H_
