#include "foundation/util/StdStreamLog.h"

#include "foundation/base/KTAssert.h"
#include "foundation/impl/UTF8Builder.h"
#include "foundation/impl/log_line.h"
#include "foundation/impl/thread_end.h"
#include "foundation/io/IKTFileChannel.h"

namespace ktfoundation {
namespace util {

namespace {
// Bits the file channel leaves alone, kept so that a file log's mode reads as it always has.
constexpr int kLogModeTag = 0x200;
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
}  // namespace

StdStreamLog::StdStreamLog(io::IKTChannel* channel) : channel_(IKTType::Retain(channel)) {
  base::KTAssert::CheckNotNull(channel);
}

StdStreamLog::~StdStreamLog() { IKTType::Release(channel_); }

void StdStreamLog::LogMsg(Level level, data::IKTString* message) {
  if (level <= LogLevel()) IKTLog::Log(level, "%@", message);
}

void StdStreamLog::Log(Level level, const char* format, va_list arguments) {
  if (level > LogLevel()) return;
  impl::UTF8BuilderT<1023> line;
  impl::AppendLogLine(line, level, format, arguments);
  try {
    channel_->WriteFully(line.Bytes(), static_cast<size_t>(line.Length()));
  } catch (...) {
    // The line is lost; logging never fails its caller. The end of the thread goes on.
    impl::RethrowThreadEnd();
  }
}

base::KTRef<StdStreamLog> StdStreamLog::OpenFile(data::IKTString* path, bool append) {
  base::KTAssert::CheckNotNull(path);
  int mode = io::IKTFileChannel::kWrite | io::IKTFileChannel::kAppend |
             io::IKTFileChannel::kCreate | kLogModeTag;
  if (!append) mode |= io::IKTFileChannel::kTruncate;
  base::KTRef<io::IKTFileChannel> file = io::IKTFileChannel::Create(path, mode);
  if (file->Size() == 0) file->WriteFully(kByteOrderMark, sizeof kByteOrderMark);
  return base::KTRef<StdStreamLog>::Adopt(new StdStreamLog(file.Get()));
}

}  // namespace util
}  // namespace ktfoundation
