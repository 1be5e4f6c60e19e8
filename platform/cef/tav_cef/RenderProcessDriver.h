// The browser side of a render process, for end-to-end tests and the demo: launches a
// sub-process executable with its switches plus one switch naming the channel to this driver,
// then drives it as a browser process would (frames, page scripts, process messages both ways,
// focus, released contexts) and ends it.
//
// Every wait is bounded by the launch's timeout (or the limit given to the call). Requests throw
// DriverError when the process does not answer in time or ends first (the message says how it
// ended), and at once when the process reports that it could not take a request, that the
// channel could not carry what it sent, or a misuse of the API (see tav_cef/Misuse.h). The
// destructor kills a process that still runs. A driver belongs to one thread.
#ifndef TAV_PLATFORM_CEF_TAV_CEF_RENDERPROCESSDRIVER_H_
#define TAV_PLATFORM_CEF_TAV_CEF_RENDERPROCESSDRIVER_H_

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "include/internal/cef_types.h"
#include "tav_cef/ChannelSwitch.h"
#include "tav_cef/ConsoleMessage.h"
#include "tav_cef/DriverError.h"
#include "tav_cef/ExitStatus.h"
#include "tav_cef/MessageValue.h"
#include "tav_cef/ScriptResult.h"

namespace tav::cef {

class ChildProcess;
class FrameChannel;

typedef int64_t FrameId;
constexpr FrameId kNoFrame = 0;

struct LaunchOptions {
  std::string executable;
  // The words after the program, as given: "--type=renderer", "--params_serverid=x", ...
  std::vector<std::string> arguments;
  // Added to (or replacing in) the driver's own environment.
  std::map<std::string, std::string> environment;
  // The limit of every wait that is not given its own.
  std::chrono::milliseconds timeout{10000};
};

// "--name=value"
std::string Switch(const std::string& name, const std::string& value);

// The command line as the sub-process had it after OnBeforeCommandLineProcessing.
struct FinalCommandLine {
  std::string type;
  std::vector<std::string> argv;
  std::map<std::string, std::string> switches;

  bool HasSwitch(const std::string& name) const { return switches.count(name) != 0; }
  // Empty when absent.
  std::string GetSwitchValue(const std::string& name) const;
};

class RenderProcessDriver {
 public:
  // The switch the driver adds: its value is the sub-process's end of the channel.
  static constexpr const char* kChannelSwitch = tav::cef::kChannelSwitch;

  // Starts the executable at once; throws DriverError when it cannot be started.
  explicit RenderProcessDriver(LaunchOptions options);
  ~RenderProcessDriver();
  RenderProcessDriver(const RenderProcessDriver&) = delete;
  RenderProcessDriver& operator=(const RenderProcessDriver&) = delete;

  pid_t pid() const;
  std::chrono::milliseconds timeout() const { return options_.timeout; }

  // Waits for the sub-process to report it (every process type with a "type" does).
  const FinalCommandLine& CommandLine();

  // A frame with its context; with no parent it is the main frame (there is one). The id is the
  // frame's CefFrame::GetIdentifier.
  FrameId CreateFrame(const std::string& name = "", FrameId parent = kNoFrame,
                      const std::string& url = "");
  // Runs |code| as a page script in the frame; a script that throws gives !ok.
  ScriptResult Eval(FrameId frame, const std::string& code, const std::string& url = "",
                    int start_line = 1);
  // The same, waiting at most |limit| for the answer instead of the launch's timeout: for a
  // script that only answers when a person has (a modal panel).
  ScriptResult Eval(FrameId frame, const std::string& code, std::chrono::milliseconds limit);
  // Hands the message to OnProcessMessageReceived as coming from |source|; answers what it
  // answered.
  bool DeliverProcessMessage(const ProcessMessage& message, cef_process_id_t source = PID_BROWSER);
  // Moves the focus to the element with that id as element.focus() does: false when there is
  // none or the browser would not let it take the focus (a disabled control, an element that is
  // not focusable).
  bool Focus(FrameId frame, const std::string& element_id);
  void ClearFocus();
  // OnContextReleased; false when the frame had no live context.
  bool ReleaseContext(FrameId frame);
  // What the render process's SendProcessMessage answers from now on (true at first). Messages
  // it "fails" to send never arrive here.
  void SetSendProcessMessageResult(bool result);

  // The next message the render process sent, waiting at most |limit|; nullopt when none came.
  // Throws when none is left and the process has ended.
  std::optional<ProcessMessage> WaitForProcessMessage(std::chrono::milliseconds limit);
  std::optional<ProcessMessage> WaitForProcessMessage() { return WaitForProcessMessage(timeout()); }
  // Everything it sent and nobody took yet, in order; never waits. After a request has been
  // answered, everything the process sent before answering is here.
  std::vector<ProcessMessage> TakeProcessMessages();
  std::optional<ConsoleMessage> WaitForConsoleMessage(std::chrono::milliseconds limit);
  std::vector<ConsoleMessage> TakeConsoleMessages();

  // Ends the render process's loop, making CefExecuteProcess answer |exit_code|, and waits for
  // the process to end. A process that does not end in time is killed and DriverError thrown.
  // Once these answer, everything the process sent is here to take.
  ExitStatus Finish(int exit_code = 0);
  // Waits for the process to end by itself; throws DriverError when it still runs after the
  // limit.
  ExitStatus WaitForExit() { return WaitForExit(timeout()); }
  ExitStatus WaitForExit(std::chrono::milliseconds limit);
  // SIGKILL, and the status it ended with.
  ExitStatus Kill();

 private:
  struct Inbox;
  struct Outgoing;

  // The reader thread: files every frame that arrives until the channel ends.
  void Read();
  void Send(const Outgoing& frame, const std::string& what);
  // Sends a request (its id is added) and waits for the reply, at most |limit| (the launch's
  // timeout when none is given); |what| names it in errors.
  std::string Call(Outgoing& request, const std::string& what,
                   std::optional<std::chrono::milliseconds> limit = std::nullopt);
  ScriptResult RunScript(FrameId frame, const std::string& code, const std::string& url,
                         int start_line, std::optional<std::chrono::milliseconds> limit);
  // The process has ended: waits a little for its status and throws what it says.
  [[noreturn]] void ThrowEnded(const std::string& what);
  // Throws what the process reported since the last request, if anything.
  void ThrowFault(const std::string& what);
  void AwaitChannelEnd();
  template <typename T>
  std::optional<T> WaitFor(std::deque<T>& queue, std::chrono::milliseconds limit, const char* what);
  template <typename T>
  std::vector<T> Take(std::deque<T>& queue);

  LaunchOptions options_;
  std::unique_ptr<FrameChannel> channel_;
  std::unique_ptr<ChildProcess> child_;
  std::unique_ptr<Inbox> inbox_;
  std::thread reader_;
  int64_t next_id_ = 1;
  std::optional<FinalCommandLine> command_line_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_TAV_CEF_RENDERPROCESSDRIVER_H_
