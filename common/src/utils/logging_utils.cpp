#include "common/src/utils/logging_utils.h"

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "foundation/data/IKTString.h"
#include "foundation/impl/KTLiteralCache.h"
#include "foundation/io/IKTFile.h"
#include "foundation/io/IKTPath.h"
#include "foundation/system/IKTEnvironment.h"
#include "foundation/util/KTLog.h"

using ktfoundation::data::IKTString;
using ktfoundation::io::IKTFile;
using ktfoundation::io::IKTPath;
using ktfoundation::system::IKTEnvironment;
using ktfoundation::util::IKTLog;
using ktfoundation::util::KTLog;

std::string GetLogFolderPath() {
  std::string folder;
  try {
    qorl::tavhtmlengine::ScopedAutoReleasePool pool;
    folder = IKTPath::Concat(IKTEnvironment::Instance()->UserHome(), KTSTR("Library/Logs/QORL"))
                 ->UTF8String();
  } catch (...) {
    folder.clear();
  }
  return folder;
}

std::string GetLogFilePath(const std::string& tdId, const std::string& tdVersion,
                           const std::string& suffix) {
  std::string path;
  try {
    qorl::tavhtmlengine::ScopedAutoReleasePool pool;
    IKTString* folder = IKTString::UTF8String(GetLogFolderPath().c_str());
    IKTString* name = IKTString::Format("TAVHtmlEngine8-%s-%s-%s.log", tdId.c_str(),
                                        tdVersion.c_str(), suffix.c_str());
    path = IKTPath::Concat(folder, name)->UTF8String();
  } catch (...) {
    path.clear();
  }
  return path;
}

void StartLogging(const std::string& path) {
  try {
    qorl::tavhtmlengine::ScopedAutoReleasePool pool;
    IKTEnvironment* environment = IKTEnvironment::Instance();
    try {
      IKTString* folder = IKTString::UTF8String(GetLogFolderPath().c_str());
      IKTString* file = IKTString::UTF8String(path.c_str());
      IKTFile::MkDirs(folder);
      // Emptied and marked before the streams are appended, so the file always begins with the
      // byte-order mark and the streams' output follows the log's own lines.
      KTLog::SetDefault(IKTLog::FileLog(file, false));
      environment->RedirectStdError(file, KTSTR("a"));
      environment->RedirectStdOutput(file, KTSTR("a"));
    } catch (...) {
      environment->RedirectStdError(environment->NullDevice(), KTSTR("a"));
      environment->RedirectStdOutput(environment->NullDevice(), KTSTR("a"));
    }
  } catch (...) {
    // Nothing more can be done; start-up goes on.
  }
}

void SetLogLevel(IKTLog::Level level) { KTLog::Default()->SetLogLevel(level); }

IKTLog::Level ConvertToKTLogLevel(int level) {
  static const IKTLog::Level kLevels[] = {IKTLog::kOff,  IKTLog::kError, IKTLog::kWarn,
                                          IKTLog::kInfo, IKTLog::kDebug, IKTLog::kTrace,
                                          IKTLog::kAll};
  return static_cast<unsigned>(level) <= 6 ? kLevels[level] : IKTLog::kOff;
}

int ConvertToCEFLogLevel(int level) {
  static const int kSeverities[] = {99, 4, 3, 2, 1, 1, 1};
  return static_cast<unsigned>(level) <= 6 ? kSeverities[level] : 99;
}
