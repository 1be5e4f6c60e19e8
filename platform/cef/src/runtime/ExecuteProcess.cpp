// The entry point of every sub-process.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "include/cef_app.h"
#include "src/api/CommandLineImpl.h"
#include "src/runtime/ChannelSession.h"
#include "src/wire/protocol.h"
#include "tav_cef/ChannelSwitch.h"

namespace {

// The driver's channel, when the switch names an open socket; -1 otherwise. The descriptor is
// closed on exec, so that processes started from this one never hold the channel open.
int ChannelFd(CefRefPtr<CefCommandLine> command_line) {
  if (!command_line->HasSwitch(tav::cef::kChannelSwitch)) return -1;
  const std::string text = command_line->GetSwitchValue(tav::cef::kChannelSwitch).ToString();
  char* end = nullptr;
  errno = 0;
  const long fd = std::strtol(text.c_str(), &end, 10);
  struct stat status = {};
  if (text.empty() || *end != '\0' || errno != 0 || fd < 0 || fd > 1 << 20 ||
      fstat(static_cast<int>(fd), &status) != 0 || !S_ISSOCK(status.st_mode)) {
    std::fprintf(stderr, "sub-process: --%s=%s names no open socket; running without it\n",
                 tav::cef::kChannelSwitch, text.c_str());
    return -1;
  }
  fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
  return static_cast<int>(fd);
}

}  // namespace

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* /*windows_sandbox_info*/) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->InitFromArgv(args.argc, args.argv);
  const std::string type = command_line->GetSwitchValue("type").ToString();
  if (type.empty()) return -1;  // the browser process: its caller goes on with its own work
  if (application) application->OnBeforeCommandLineProcessing(type, command_line);
  tav::cef::SetGlobalCommandLine(command_line);

  const int fd = ChannelFd(command_line);
  if (fd < 0) return 0;
  tav::cef::ChannelSession session(fd);
  session.ReportCommandLine(command_line, type);
  if (type != "renderer") return 0;
  return session.Run(application);
}
