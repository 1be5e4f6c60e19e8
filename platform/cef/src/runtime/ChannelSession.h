// The render process's end of the driver's channel: it reports the command line, runs the
// render process on the calling thread and carries the driver's requests into it.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_CHANNELSESSION_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_CHANNELSESSION_H_

#include <rapidjson/document.h>

#include <string>

#include "include/cef_app.h"
#include "src/runtime/RenderProcess.h"
#include "src/wire/FrameChannel.h"
#include "tav_cef/Misuse.h"

namespace tav::cef {

class ChannelSession : public RenderProcess::Sink {
 public:
  // Takes ownership of |fd|. While the session lives, a misuse of the API is reported to the
  // driver before the process aborts.
  explicit ChannelSession(int fd);
  ~ChannelSession() override;

  void ReportCommandLine(CefRefPtr<CefCommandLine> command_line, const std::string& type);
  // Runs the render process until the driver finishes it (or goes away); answers the exit code
  // the driver asked for.
  int Run(CefRefPtr<CefApp> app);

  void ProcessMessageSent(CefRefPtr<CefProcessMessage> message) override;
  void ConsoleMessage(int64 frame, const std::string& level, const std::string& text) override;

  // Tells the driver what went wrong; any thread.
  void SendFault(const std::string& text);

 private:
  // Renderer thread.
  void Handle(const std::string& payload);
  void HandleRequest(const std::string& op, const rapidjson::Value& request,
                     rapidjson::Document& reply);
  FrameChannel::Result Send(const rapidjson::Value& frame);
  // A frame the driver did not ask for; one too large to go becomes a fault.
  void SendUnasked(const rapidjson::Value& frame);

  FrameChannel channel_;
  MisuseHandler previous_handler_ = nullptr;
  RenderProcess* process_ = nullptr;
  bool finished_ = false;
  int exit_code_ = 0;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_CHANNELSESSION_H_
