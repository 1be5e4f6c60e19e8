/*
 * Launches a render process and talks to it in JSON frames over a socket pair. Requests go out on
 * the caller's thread through Call, which tags them with an id and sleeps until the answer with
 * that id is filed. A reader thread runs Read, which sorts what arrives into the Inbox: replies,
 * process messages, console messages, the command line and faults. The Inbox mutex and its one
 * condition variable join the two sides. A fault is kept until a later request or wait throws it,
 * and Finish, WaitForExit and Kill end the process and let the reader catch up.
 */
#include "tav_cef/RenderProcessDriver.h"

#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <iterator>
#include <mutex>

#include "src/driver/ChildProcess.h"
#include "src/wire/FrameChannel.h"
#include "src/wire/protocol.h"
#include "src/wire/wire_json.h"

// The environment of this process; POSIX leaves its declaration to the program.
extern char** environ;

namespace tav::cef {
namespace {

typedef rapidjson::Document::AllocatorType Allocator;

// This process's environment with |additions| laid over it. An inherited variable that is also in
// |additions| is left out first, so that no name appears twice with two values.
std::vector<std::string> Environment(const std::map<std::string, std::string>& additions) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    // For an entry without '=', find gives npos and the whole text counts as the name.
    const std::string name = text.substr(0, text.find('='));
    if (!additions.count(name)) env.push_back(text);
  }
  for (const auto& addition : additions) env.push_back(addition.first + "=" + addition.second);
  return env;
}

// The reply's error, thrown as a DriverError.
void ThrowOnError(const rapidjson::Document& reply, const std::string& what) {
  // An empty error text counts as success.
  const std::string error = wire::GetString(reply, "error");
  if (!error.empty()) throw DriverError(what + ": " + error);
}

}  // namespace

// Switch("a", "b") gives "--a=b".
std::string Switch(const std::string& name, const std::string& value) {
  return "--" + name + "=" + value;
}

// An absent switch and one with an empty value both give an empty string; look in |switches| to
// tell them apart.
std::string FinalCommandLine::GetSwitchValue(const std::string& name) const {
  const auto found = switches.find(name);
  return found == switches.end() ? std::string() : found->second;
}

// What the reader thread files; guarded by its mutex.
struct RenderProcessDriver::Inbox {
  std::mutex mutex;
  // Shared by all waiters, whatever they wait for. Hence Read wakes them all and each wait tests
  // its own condition again.
  std::condition_variable changed;
  // Replies by request id, as unparsed JSON. The caller that takes one parses it outside the lock.
  std::map<int64_t, std::string> replies;
  std::deque<ProcessMessage> messages;
  std::deque<ConsoleMessage> console;
  std::optional<std::string> command_line;
  // What the render process reported it could not do (or that the channel could not carry),
  // for the next request to throw.
  std::optional<std::string> fault;
  // Set once, when Read leaves its loop, and not cleared again: nothing more will be filed.
  bool ended = false;
};

struct RenderProcessDriver::Outgoing {
  explicit Outgoing(const char* op) : document(rapidjson::kObjectType) {
    // StringRef keeps the pointer and copies nothing, so |op| here and |name| in Add must outlive
    // the document. The callers pass string literals and protocol constants.
    document.AddMember("op", rapidjson::StringRef(op), document.GetAllocator());
  }
  // A value that owns memory must come from this document's allocator, as the one from
  // ArgumentsToJson does. Returns itself so that calls can be chained.
  Outgoing& Add(const char* name, rapidjson::Value value) {
    document.AddMember(rapidjson::StringRef(name), value, document.GetAllocator());
    return *this;
  }
  Outgoing& Add(const char* name, const std::string& text) {
    return Add(name, wire::String(text, document.GetAllocator()));
  }
  rapidjson::Document document;
};

RenderProcessDriver::RenderProcessDriver(LaunchOptions options)
    : options_(std::move(options)), inbox_(std::make_unique<Inbox>()) {
  int fds[2];
  // fds[0] is this side's end, fds[1] the child's. Both are close-on-exec, so that other programs
  // started by this process do not inherit them and hold the channel open; ChildProcess lifts the
  // flag for fds[1] in its own child.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    throw DriverError("cannot make the channel's socket pair");
  }
  channel_ = std::make_unique<FrameChannel>(fds[0]);
  std::vector<std::string> argv{options_.executable};
  argv.insert(argv.end(), options_.arguments.begin(), options_.arguments.end());
  // The child learns from this switch which descriptor to use. The number is valid there because
  // ChildProcess keeps the descriptor under the same number.
  argv.push_back(Switch(tav::cef::kChannelSwitch, std::to_string(fds[1])));
  try {
    child_ = std::make_unique<ChildProcess>(options_.executable, argv,
                                            Environment(options_.environment), fds[1]);
  } catch (...) {
    // The channel was given fds[0] only, so the child's end has to be closed here when the launch
    // fails.
    close(fds[1]);
    throw;
  }
  // Only the child holds its end now, so its end of the stream is the child's end.
  close(fds[1]);
  // Started last, as Read uses channel_ and inbox_ at once. Were a later step to throw, destroying
  // the still joinable thread would terminate the program.
  reader_ = std::thread(&RenderProcessDriver::Read, this);
}

RenderProcessDriver::~RenderProcessDriver() {
  child_.reset();  // kills it when it still runs
  // Read leaves its loop only when Receive reports kEnd, so the child and the channel are ended
  // before the join, which would otherwise wait on a live stream.
  channel_->Shutdown();
  reader_.join();
}

pid_t RenderProcessDriver::pid() const { return child_->pid(); }

void RenderProcessDriver::Read() {
  std::string payload;
  for (FrameChannel::Result got;
       (got = channel_->Receive(&payload)) != FrameChannel::Result::kEnd;) {
    std::string fault;
    rapidjson::Document frame;
    // A payload that does not parse gets an empty op and so ends in the malformed branch. Parsing
    // comes before the lock, to keep waiting callers out of it.
    const std::string op = wire::Parse(payload, &frame) ? wire::GetString(frame, "op") : "";
    const rapidjson::Value* id = wire::Find(frame, "id");
    const rapidjson::Value* args = wire::Find(frame, "args");
    std::vector<MessageValue> values;
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    // Tested before the op, so whatever is in |payload| after an oversized frame is not filed.
    if (got == FrameChannel::Result::kTooLarge) {
      fault = "the render process sent a frame larger than the channel carries";
    } else if (op == protocol::kReply && id && id->IsInt64()) {
      // A reply that comes after its Call gave up stays under its own id, and ids are not reused,
      // so it cannot be taken for the answer to a later request.
      inbox_->replies[id->GetInt64()] = payload;
    } else if (op == protocol::kMessage && args &&
               wire::ArgumentsFromJson(*args, &values, &fault)) {
      // Reached only if the arguments converted. When ArgumentsFromJson refuses them, the frame
      // falls through to the last branch, which adds the reason it left in |fault|.
      inbox_->messages.push_back({wire::GetString(frame, "name"), std::move(values)});
    } else if (op == protocol::kConsole) {
      inbox_->console.push_back({wire::GetInt64(frame, "frame"), wire::GetString(frame, "level"),
                                 wire::GetString(frame, "text"), wire::GetInt64(frame, "at")});
    } else if (op == protocol::kCommandLine) {
      inbox_->command_line = payload;
    } else if (op == protocol::kFault) {
      fault = wire::GetString(frame, "text");
    } else {
      // At most 200 bytes of the payload are quoted, to keep the error readable.
      fault = "the render process sent a malformed frame" +
              (fault.empty() ? std::string() : " (" + fault + ")") + ": " + payload.substr(0, 200);
    }
    if (!fault.empty()) {
      // Faults that nobody has thrown yet are joined and not overwritten: "a" followed by "b" is
      // reported as "a; b".
      inbox_->fault = inbox_->fault ? *inbox_->fault + "; " + fault : fault;
    }
    // Still under the lock, and after every frame, even when it brought only a fault, since a
    // fault also ends a wait.
    inbox_->changed.notify_all();
  }
  std::lock_guard<std::mutex> lock(inbox_->mutex);
  inbox_->ended = true;
  inbox_->changed.notify_all();
}

// Throws a fault left from earlier before sending anything, so an error named after |what| may
// come from what the process did before this request.
void RenderProcessDriver::Send(const Outgoing& frame, const std::string& what) {
  ThrowFault(what);
  switch (channel_->Send(wire::Serialize(frame.document))) {
    case FrameChannel::Result::kDone:
      return;
    case FrameChannel::Result::kTooLarge:
      throw DriverError(what + ": the request is larger than the channel carries");
    case FrameChannel::Result::kEnd:
      // ThrowEnded does not return; it ends in a throw on every path.
      ThrowEnded(what);
  }
}

void RenderProcessDriver::ThrowFault(const std::string& what) {
  std::optional<std::string> fault;
  {
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    // Swapping takes the fault out, so it is thrown once and later requests go ahead. The lock is
    // released before the throw.
    fault.swap(inbox_->fault);
  }
  if (fault) throw DriverError(what + ": the render process reported: " + *fault);
}

// Sends |request| with a fresh id and returns the raw reply with that id. It gives up on a fault,
// on the end of the channel, or after |limit|, for which options_.timeout stands in when none is
// given.
std::string RenderProcessDriver::Call(Outgoing& request, const std::string& what,
                                      std::optional<std::chrono::milliseconds> limit) {
  const std::chrono::milliseconds wait = limit.value_or(options_.timeout);
  const int64_t id = next_id_++;
  request.Add("id", rapidjson::Value(static_cast<int64_t>(id)));
  Send(request, what);
  std::unique_lock<std::mutex> lock(inbox_->mutex);
  // False only if the time ran out with no reply, no fault and the channel still open.
  const bool came = inbox_->changed.wait_for(
      lock, wait, [&] { return inbox_->replies.count(id) || inbox_->fault || inbox_->ended; });
  // The reply is looked for before the fault. If both came, the caller gets its answer and the
  // fault waits for the next request.
  const auto reply = inbox_->replies.find(id);
  if (reply != inbox_->replies.end()) {
    std::string payload = std::move(reply->second);
    inbox_->replies.erase(reply);
    return payload;
  }
  // ThrowFault and ThrowEnded lock the same mutex, which is not recursive; holding it here would
  // deadlock.
  lock.unlock();
  ThrowFault(what);
  if (!came) {
    throw DriverError(what + ": no answer within " + std::to_string(wait.count()) +
                      " ms; the render process (pid " + std::to_string(pid()) +
                      ") hangs or is busy");
  }
  // With no reply, no fault and no timeout, the end of the channel is what woke the wait.
  ThrowEnded(what);
}

void RenderProcessDriver::ThrowEnded(const std::string& what) {
  // Its end of the channel closes as it exits: the status follows at once, unless the process
  // closed the channel and went on.
  const std::optional<ExitStatus> status = child_->Wait(std::chrono::seconds(2));
  std::string fault;
  {
    std::lock_guard<std::mutex> lock(inbox_->mutex);
    // The fault is copied and not taken out, so that later errors about the ended process name it
    // as well.
    if (inbox_->fault) fault = " after reporting: " + *inbox_->fault;
  }
  throw DriverError(what + ": the render process (pid " + std::to_string(pid()) + ") " +
                    (status ? status->Describe() : "closed its channel and still runs") + fault);
}

// The process reports its command line unasked, so this waits for the report and sends no request.
// The parsed result is kept in command_line_, and later calls return that same object without
// touching the Inbox.
const FinalCommandLine& RenderProcessDriver::CommandLine() {
  if (command_line_) return *command_line_;
  std::string payload;
  {
    std::unique_lock<std::mutex> lock(inbox_->mutex);
    inbox_->changed.wait_for(lock, options_.timeout,
                             [&] { return inbox_->command_line.has_value() || inbox_->ended; });
    // A filed payload is a JSON frame with at least its op, so an empty string can stand for no
    // report.
    if (inbox_->command_line) payload = *inbox_->command_line;
  }
  if (payload.empty()) {
    if (inbox_->ended) ThrowEnded("reading the command line");
    throw DriverError("reading the command line: not reported within " +
                      std::to_string(options_.timeout.count()) + " ms");
  }
  rapidjson::Document frame;
  wire::Parse(payload, &frame);
  FinalCommandLine command_line;
  command_line.type = wire::GetString(frame, "type");
  if (const rapidjson::Value* argv = wire::Find(frame, "argv"); argv && argv->IsArray()) {
    for (const rapidjson::Value& word : argv->GetArray()) {
      // Built with its length, so a word with a null character inside is kept whole. Words that
      // are not strings are skipped, as are such switch values below.
      if (word.IsString()) command_line.argv.emplace_back(word.GetString(), word.GetStringLength());
    }
  }
  if (const rapidjson::Value* map = wire::Find(frame, "switches"); map && map->IsObject()) {
    for (const auto& entry : map->GetObject()) {
      if (entry.value.IsString()) {
        command_line.switches[std::string(entry.name.GetString(), entry.name.GetStringLength())] =
            std::string(entry.value.GetString(), entry.value.GetStringLength());
      }
    }
  }
  command_line_ = std::move(command_line);
  return *command_line_;
}

// Waits for the answer and returns the id that the render process gave the frame. An error in the
// reply is thrown and no id is returned.
FrameId RenderProcessDriver::CreateFrame(const std::string& name, FrameId parent,
                                         const std::string& url) {
  Outgoing request(protocol::kCreateFrame);
  request.Add("name", name).Add("parent", rapidjson::Value(static_cast<int64_t>(parent)));
  request.Add("url", url);
  rapidjson::Document reply;
  wire::Parse(Call(request, "creating frame '" + name + "'"), &reply);
  ThrowOnError(reply, "creating frame '" + name + "'");
  return wire::GetInt64(reply, "frame");
}

ScriptResult RenderProcessDriver::Eval(FrameId frame, const std::string& code,
                                       const std::string& url, int start_line) {
  // No limit of its own: Call falls back on options_.timeout.
  return RunScript(frame, code, url, start_line, std::nullopt);
}

ScriptResult RenderProcessDriver::Eval(FrameId frame, const std::string& code,
                                       std::chrono::milliseconds limit) {
  // For a script without a source name: the url is empty and lines count from 1.
  return RunScript(frame, code, "", 1, limit);
}

ScriptResult RenderProcessDriver::RunScript(FrameId frame, const std::string& code,
                                            const std::string& url, int start_line,
                                            std::optional<std::chrono::milliseconds> limit) {
  Outgoing request(protocol::kEval);
  request.Add("frame", rapidjson::Value(static_cast<int64_t>(frame))).Add("code", code);
  request.Add("url", url).Add("line", rapidjson::Value(start_line));
  const std::string what = "running a script in frame " + std::to_string(frame);
  rapidjson::Document reply;
  wire::Parse(Call(request, what, limit), &reply);
  // Throws only if the request itself failed. An exception thrown by the script is an ordinary
  // result, returned in |exception|.
  ThrowOnError(reply, what);
  ScriptResult result;
  result.ok = wire::GetBool(reply, "ok");
  result.text = wire::GetString(reply, "text");
  result.json = wire::GetString(reply, "json");
  result.exception = wire::GetString(reply, "exception");
  result.line = static_cast<int>(wire::GetInt64(reply, "line"));
  return result;
}

// |source| tells the receiver which process the message is from. Returns what the render process
// reports as handled, after it has answered.
bool RenderProcessDriver::DeliverProcessMessage(const ProcessMessage& message,
                                                cef_process_id_t source) {
  Outgoing request(protocol::kDeliver);
  request.Add("source", rapidjson::Value(static_cast<int>(source))).Add("name", message.name);
  // Made with the request's own allocator, so the values live as long as the document they are
  // added to.
  request.Add("args", wire::ArgumentsToJson(message.args, request.document.GetAllocator()));
  const std::string what = "delivering " + message.name;
  rapidjson::Document reply;
  wire::Parse(Call(request, what), &reply);
  ThrowOnError(reply, what);
  return wire::GetBool(reply, "handled");
}

bool RenderProcessDriver::Focus(FrameId frame, const std::string& element_id) {
  Outgoing request(protocol::kFocus);
  request.Add("frame", rapidjson::Value(static_cast<int64_t>(frame))).Add("element", element_id);
  const std::string what = "focusing '" + element_id + "'";
  rapidjson::Document reply;
  wire::Parse(Call(request, what), &reply);
  ThrowOnError(reply, what);
  return wire::GetBool(reply, "focused");
}

// The reply's content is not read. Call is still needed, as it holds the caller until the render
// process has answered.
void RenderProcessDriver::ClearFocus() {
  Outgoing request(protocol::kClearFocus);
  Call(request, "clearing the focus");
}

bool RenderProcessDriver::ReleaseContext(FrameId frame) {
  Outgoing request(protocol::kReleaseContext);
  request.Add("frame", rapidjson::Value(static_cast<int64_t>(frame)));
  const std::string what = "releasing the context of frame " + std::to_string(frame);
  rapidjson::Document reply;
  wire::Parse(Call(request, what), &reply);
  ThrowOnError(reply, what);
  return wire::GetBool(reply, "released");
}

void RenderProcessDriver::SetSendProcessMessageResult(bool result) {
  Outgoing request(protocol::kSendResult);
  request.Add("value", rapidjson::Value(result));
  // Waits for the answer, so a script run after this call is sent after the render process has
  // replied to the new setting.
  Call(request, "setting what SendProcessMessage answers");
}

// Takes the oldest item of |queue|, which must be one of the Inbox's, as its mutex guards the
// access. Nullopt means only that the time ran out; a fault or an ended process throws.
template <typename T>
std::optional<T> RenderProcessDriver::WaitFor(std::deque<T>& queue, std::chrono::milliseconds limit,
                                              const char* what) {
  {
    std::unique_lock<std::mutex> lock(inbox_->mutex);
    inbox_->changed.wait_for(lock, limit,
                             [&] { return !queue.empty() || inbox_->fault || inbox_->ended; });
    // Items come before faults and the end, so messages sent just before the process died can
    // still be read one by one; the call that finds the queue empty throws.
    if (!queue.empty()) {
      T item = std::move(queue.front());
      queue.pop_front();
      return item;
    }
    if (!inbox_->fault && !inbox_->ended) return std::nullopt;
  }
  // Outside the block above, because both functions lock the mutex themselves. ThrowFault returns
  // if there is no fault, and then the end is the reason.
  ThrowFault(what);
  ThrowEnded(what);
}

// Empties the queue without waiting, and does not look at faults or at the end of the process, so
// it also works after the exit.
template <typename T>
std::vector<T> RenderProcessDriver::Take(std::deque<T>& queue) {
  std::lock_guard<std::mutex> lock(inbox_->mutex);
  std::vector<T> items(std::make_move_iterator(queue.begin()),
                       std::make_move_iterator(queue.end()));
  // Moving the items out leaves emptied ones behind in the queue; they have to be removed.
  queue.clear();
  return items;
}

std::optional<ProcessMessage> RenderProcessDriver::WaitForProcessMessage(
    std::chrono::milliseconds limit) {
  return WaitFor(inbox_->messages, limit, "waiting for a process message");
}

std::vector<ProcessMessage> RenderProcessDriver::TakeProcessMessages() {
  return Take(inbox_->messages);
}

std::optional<ConsoleMessage> RenderProcessDriver::WaitForConsoleMessage(
    std::chrono::milliseconds limit) {
  return WaitFor(inbox_->console, limit, "waiting for a console message");
}

std::vector<ConsoleMessage> RenderProcessDriver::TakeConsoleMessages() {
  return Take(inbox_->console);
}

void RenderProcessDriver::AwaitChannelEnd() {
  // The child's end closed when it exited; what it sent before is filed once the reader has
  // seen the end of the stream.
  std::unique_lock<std::mutex> lock(inbox_->mutex);
  // Gives up after options_.timeout without an error, so a stream that someone else holds open
  // cannot block the caller for good.
  inbox_->changed.wait_for(lock, options_.timeout, [&] { return inbox_->ended; });
}

// Asks the process to end with |exit_code| and returns how it really ended, which may differ. The
// request has no id since no reply is awaited, and it goes directly to the channel, so a fault
// still on file does not stop it.
ExitStatus RenderProcessDriver::Finish(int exit_code) {
  Outgoing request(protocol::kFinish);
  request.Add("exit_code", rapidjson::Value(exit_code));
  // A process that already ended cannot be told; its status is the answer.
  channel_->Send(wire::Serialize(request.document));
  const std::optional<ExitStatus> status = child_->Wait(options_.timeout);
  if (status) {
    AwaitChannelEnd();
    return *status;
  }
  // Too late for a clean end: the process is killed and reaped before the error is thrown, so none
  // is left running.
  const ExitStatus killed = Kill();
  throw DriverError("finishing: the render process (pid " + std::to_string(pid()) +
                    ") did not end within " + std::to_string(options_.timeout.count()) +
                    " ms and was killed (" + killed.Describe() + ")");
}

// Sends nothing, for a process expected to end by itself. On a timeout it throws but leaves the
// process running, so the caller can wait again or call Kill.
ExitStatus RenderProcessDriver::WaitForExit(std::chrono::milliseconds limit) {
  const std::optional<ExitStatus> status = child_->Wait(limit);
  if (!status) {
    throw DriverError("the render process (pid " + std::to_string(pid()) + ") still runs after " +
                      std::to_string(limit.count()) + " ms");
  }
  AwaitChannelEnd();
  return *status;
}

// If the process was reaped before, no signal is sent and the result is the status it ended with
// then. Otherwise ten seconds are allowed for the system to end it.
ExitStatus RenderProcessDriver::Kill() {
  child_->Kill();
  const std::optional<ExitStatus> status = child_->Wait(std::chrono::seconds(10));
  if (!status) {
    throw DriverError("the render process (pid " + std::to_string(pid()) + ") survived SIGKILL");
  }
  AwaitChannelEnd();
  return *status;
}

}  // namespace tav::cef
