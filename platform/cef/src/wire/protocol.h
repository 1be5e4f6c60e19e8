// The frames between the driver and a render process. Every frame is a JSON object whose "op"
// names it; requests carry an "id" that their reply repeats.
//
// driver -> render process (each answered by a "reply" unless noted):
//   create_frame {name, parent, url}         -> {frame} or {error}
//   eval {frame, code, url, line}            -> {ok, text, json, exception, line} or {error}
//   deliver {source, name, args}             -> {handled}
//   focus {frame, element}                   -> {found} or {error}
//   clear_focus {}                           -> {}
//   release_context {frame}                  -> {released} or {error}
//   send_result {value}                      -> {}
//   finish {exit_code}                       (no reply: the process ends with that code)
// render process -> driver, unasked:
//   command_line {type, argv, switches}      once, after OnBeforeCommandLineProcessing
//   message {name, args}                     what the render process sent to PID_BROWSER
//   console {frame, level, text, at}         at: steady-clock nanoseconds
//   fault {text}                             a frame it could not take or send, or a misuse of
//                                            the API (after which it aborts)
// Message arguments are a JSON array of null, true/false, integers (int), numbers with a
// fraction or exponent (double) and strings; anything else in it makes the frame malformed.
// Either end answers a frame it cannot read at once: a request with an "id" gets a reply with
// an "error", anything else a fault; neither end waits for a time-out to learn of it.
#ifndef TAV_PLATFORM_CEF_SRC_WIRE_PROTOCOL_H_
#define TAV_PLATFORM_CEF_SRC_WIRE_PROTOCOL_H_

namespace tav::cef::protocol {

constexpr const char kCreateFrame[] = "create_frame";
constexpr const char kEval[] = "eval";
constexpr const char kDeliver[] = "deliver";
constexpr const char kFocus[] = "focus";
constexpr const char kClearFocus[] = "clear_focus";
constexpr const char kReleaseContext[] = "release_context";
constexpr const char kSendResult[] = "send_result";
constexpr const char kFinish[] = "finish";

constexpr const char kCommandLine[] = "command_line";
constexpr const char kReply[] = "reply";
constexpr const char kMessage[] = "message";
constexpr const char kConsole[] = "console";
constexpr const char kFault[] = "fault";

}  // namespace tav::cef::protocol

#endif  // TAV_PLATFORM_CEF_SRC_WIRE_PROTOCOL_H_
