// The process environment of a Unix process.
#pragma once

#include <cstdio>

#include "foundation/system/IKTEnvironment.h"

namespace ktfoundation {
namespace system {

// ProcessArguments, Get, Set and Snapshot hold the object's monitor, so they exclude each other;
// code that calls getenv or setenv directly is not covered by it.
class OSXEnv : public IKTEnvironment {
 public:
  OSXEnv();

  int ProcessId() override;
  void RedirectStdInput(data::IKTString* path, data::IKTString* mode) override;
  void RedirectStdOutput(data::IKTString* path, data::IKTString* mode) override;
  void RedirectStdError(data::IKTString* path, data::IKTString* mode) override;
  data::IKTList* ProcessArguments() override;
  data::IKTString* MainExecutable() override;
  data::IKTString* Get(data::IKTString* name, data::IKTString* fallback) override;
  void Set(data::IKTString* name, data::IKTString* value) override;
  data::IKTMutableMap* Snapshot() override;
  data::IKTString* WorkingDirectory() override;
  void SetWorkingDirectory(data::IKTString* path) override;
  data::IKTString* TempDirectory() override;
  data::IKTString* NullDevice() override;
  data::IKTString* UserName() override;
  data::IKTString* UserHome() override;
  data::IKTString* GetAppDataDirectory(data::IKTString* leaf) override;
  data::IKTString* GetCachesDirectory(data::IKTString* leaf) override;

 private:
  void Redirect(data::IKTString* path, data::IKTString* mode, FILE* stream, int fd,
                const char* streamName);
  data::IKTString* GetUserDirectory(data::IKTString* folder, data::IKTString* leaf);

  // Null until first asked.
  data::IKTList* arguments_;
};

}  // namespace system
}  // namespace ktfoundation
