// The log that writes one formatted line per message to a channel.
#pragma once

#include "foundation/base/KTRef.h"
#include "foundation/impl/AbstractLog.h"

namespace ktfoundation {
namespace io {
class IKTChannel;
}
namespace util {

// Takes no lock: each line goes to the channel in one write, so lines written by different
// threads never mix (a short write is completed with the rest of that line).
class StdStreamLog : public impl::AbstractLog {
 public:
  // The channel is retained.
  explicit StdStreamLog(io::IKTChannel* channel);

  void LogMsg(Level level, data::IKTString* message) override;
  // Lines begin "%04d-%02d-%02d %02d:%02d:%02d:%03d : %-5s " (local time, the level's name).
  // Write errors lose the line; format errors reach the caller.
  void Log(Level level, const char* format, va_list arguments) override;
  using AbstractLog::Log;

  // A log over the file, every write at its end; an empty file first gets the UTF-8 byte-order
  // mark. Without `append` the file is emptied. New files get permission bits 0666 before the
  // umask.
  static base::KTRef<StdStreamLog> OpenFile(data::IKTString* path, bool append);

 protected:
  ~StdStreamLog() override;

 private:
  io::IKTChannel* channel_;
};

}  // namespace util
}  // namespace ktfoundation
