// The render process's end of the driver's channel: it reports the command line, runs the
// render process on the calling thread and carries the driver's requests into it.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_CHANNELSESSION_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_CHANNELSESSION_H_

#include <rapidjson/document.h>

#include <string>

#include "include/cef_app.h"
#include "src/runtime/RenderProcess.h"
#include "src/wire/FrameChannel.h"

namespace tav::cef {

class ChannelSession : public RenderProcess::Sink {
 public:
  // Takes ownership of |fd|.
  explicit ChannelSession(int fd) : channel_(fd) {}

  void ReportCommandLine(CefRefPtr<CefCommandLine> command_line, const std::string& type);
  // Runs the render process until the driver finishes it (or goes away); answers the exit code
  // the driver asked for.
  int Run(CefRefPtr<CefApp> app);

  void ProcessMessageSent(CefRefPtr<CefProcessMessage> message) override;
  void ConsoleMessage(int64 frame, const std::string& level, const std::string& text) override;

 private:
  // Renderer thread.
  void Handle(const std::string& payload);
  void HandleRequest(const std::string& op, const rapidjson::Value& request,
                     rapidjson::Document& reply);
  void Send(const rapidjson::Value& frame);

  FrameChannel channel_;
  RenderProcess* process_ = nullptr;
  bool finished_ = false;
  int exit_code_ = 0;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_CHANNELSESSION_H_
