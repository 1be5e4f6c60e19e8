#include "src/runtime/ChannelSession.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <type_traits>
#include <variant>

#include "src/api/ProcessMessageImpl.h"
#include "src/runtime/FrameImpl.h"
#include "src/wire/protocol.h"
#include "src/wire/wire_json.h"
#include "tav_cef/Misuse.h"

namespace tav::cef {
namespace {

typedef rapidjson::Document::AllocatorType Allocator;

// The session whose driver hears of a misuse before the process aborts.
std::atomic<ChannelSession*> g_session{nullptr};

void ReportMisuseAndAbort(const std::string& misuse) {
  const std::string text = "CEF API misuse: " + misuse;
  if (ChannelSession* session = g_session.load()) session->SendFault(text);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  std::abort();
}

std::vector<MessageValue> ToMessageValues(ListValueImpl* list) {
  std::vector<MessageValue> values;
  for (const ListValueImpl::Entry& entry : list->entries()) {
    std::visit(
        [&](const auto& value) {
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) {
            values.emplace_back(nullptr);
          } else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, CefString>) {
            values.emplace_back(value.ToString());
          } else {
            values.emplace_back(value);
          }
        },
        entry);
  }
  return values;
}

CefRefPtr<ListValueImpl> ToListValue(const std::vector<MessageValue>& values) {
  std::vector<ListValueImpl::Entry> entries;
  for (const MessageValue& value : values) {
    switch (value.type()) {
      case MessageValue::Type::kNull:
        entries.emplace_back(std::monostate());
        break;
      case MessageValue::Type::kBool:
        entries.emplace_back(value.AsBool());
        break;
      case MessageValue::Type::kInt:
        entries.emplace_back(value.AsInt());
        break;
      case MessageValue::Type::kDouble:
        entries.emplace_back(value.AsDouble());
        break;
      case MessageValue::Type::kString:
        entries.emplace_back(CefString(value.AsString()));
        break;
    }
  }
  return new ListValueImpl(std::move(entries));
}

}  // namespace

ChannelSession::ChannelSession(int fd) : channel_(fd) {
  g_session.store(this);
  previous_handler_ = SetMisuseHandler(&ReportMisuseAndAbort);
}

ChannelSession::~ChannelSession() {
  SetMisuseHandler(previous_handler_);
  g_session.store(nullptr);
}

// A driver that has gone cannot be told; the render process ends when its reader sees that.
FrameChannel::Result ChannelSession::Send(const rapidjson::Value& frame) {
  return channel_.Send(wire::Serialize(frame));
}

void ChannelSession::SendUnasked(const rapidjson::Value& frame) {
  if (Send(frame) == FrameChannel::Result::kTooLarge) {
    SendFault("a " + wire::GetString(frame, "op") + " frame is larger than the channel carries");
  }
}

void ChannelSession::SendFault(const std::string& text) {
  rapidjson::Document frame(rapidjson::kObjectType);
  frame.AddMember("op", rapidjson::StringRef(protocol::kFault), frame.GetAllocator());
  frame.AddMember("text", wire::String(text, frame.GetAllocator()), frame.GetAllocator());
  channel_.Send(wire::Serialize(frame));
}

void ChannelSession::ReportCommandLine(CefRefPtr<CefCommandLine> command_line,
                                       const std::string& type) {
  rapidjson::Document frame(rapidjson::kObjectType);
  Allocator& allocator = frame.GetAllocator();
  frame.AddMember("op", rapidjson::StringRef(protocol::kCommandLine), allocator);
  frame.AddMember("type", wire::String(type, allocator), allocator);
  std::vector<CefString> argv;
  command_line->GetArgv(argv);
  rapidjson::Value words(rapidjson::kArrayType);
  for (const CefString& word : argv)
    words.PushBack(wire::String(word.ToString(), allocator), allocator);
  frame.AddMember("argv", words, allocator);
  CefCommandLine::SwitchMap switches;
  command_line->GetSwitches(switches);
  rapidjson::Value map(rapidjson::kObjectType);
  for (const auto& entry : switches) {
    map.AddMember(wire::String(entry.first.ToString(), allocator),
                  wire::String(entry.second.ToString(), allocator), allocator);
  }
  frame.AddMember("switches", map, allocator);
  SendUnasked(frame);
}

int ChannelSession::Run(CefRefPtr<CefApp> app) {
  RenderProcess process(app, this);
  std::string error;
  if (!process.Start(&error)) {
    std::fprintf(stderr, "render process: %s\n", error.c_str());
    return 1;
  }
  process_ = &process;
  RendererThread* thread = &process.thread();
  std::thread reader([this, thread] {
    std::string payload;
    for (FrameChannel::Result got;
         (got = channel_.Receive(&payload)) != FrameChannel::Result::kEnd;) {
      if (got == FrameChannel::Result::kTooLarge) {
        SendFault("the driver sent a frame larger than the channel carries");
        continue;
      }
      if (!thread->Post([this, payload] { Handle(payload); })) return;
    }
    // The browser side has gone: the render process ends, as it would.
    thread->Post([this] { finished_ = true; });
  });
  while (!finished_) {
    process.thread().RunNext(std::chrono::steady_clock::now() + std::chrono::hours(1));
    process.PumpPlatform();
  }
  process.Shutdown();
  process_ = nullptr;
  channel_.Shutdown();
  reader.join();
  return exit_code_;
}

void ChannelSession::ProcessMessageSent(CefRefPtr<CefProcessMessage> message) {
  rapidjson::Document frame(rapidjson::kObjectType);
  Allocator& allocator = frame.GetAllocator();
  frame.AddMember("op", rapidjson::StringRef(protocol::kMessage), allocator);
  frame.AddMember("name", wire::String(message->GetName().ToString(), allocator), allocator);
  frame.AddMember(
      "args",
      wire::ArgumentsToJson(
          ToMessageValues(static_cast<ProcessMessageImpl*>(message.get())->arguments()), allocator),
      allocator);
  SendUnasked(frame);
}

void ChannelSession::ConsoleMessage(int64 frame_id, const std::string& level,
                                    const std::string& text) {
  rapidjson::Document frame(rapidjson::kObjectType);
  Allocator& allocator = frame.GetAllocator();
  frame.AddMember("op", rapidjson::StringRef(protocol::kConsole), allocator);
  frame.AddMember("frame", static_cast<int64_t>(frame_id), allocator);
  frame.AddMember("at",
                  static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           std::chrono::steady_clock::now().time_since_epoch())
                                           .count()),
                  allocator);
  frame.AddMember("level", wire::String(level, allocator), allocator);
  frame.AddMember("text", wire::String(text, allocator), allocator);
  SendUnasked(frame);
}

void ChannelSession::Handle(const std::string& payload) {
  rapidjson::Document request;
  if (!wire::Parse(payload, &request)) {
    return SendFault("the driver sent a frame that is no JSON object: " + payload.substr(0, 200));
  }
  const std::string op = wire::GetString(request, "op");
  const rapidjson::Value* id = wire::Find(request, "id");
  if (op == protocol::kFinish) {
    const rapidjson::Value* exit_code = wire::Find(request, "exit_code");
    if (!exit_code || !exit_code->IsInt()) {
      return SendFault("the driver sent a finish frame without an integer exit_code");
    }
    exit_code_ = exit_code->GetInt();
    finished_ = true;
    return;
  }
  if (!id || !id->IsInt64()) {
    return SendFault("the driver sent a request without an integer id: " + payload.substr(0, 200));
  }
  rapidjson::Document reply(rapidjson::kObjectType);
  reply.AddMember("op", rapidjson::StringRef(protocol::kReply), reply.GetAllocator());
  reply.AddMember("id", id->GetInt64(), reply.GetAllocator());
  HandleRequest(op, request, reply);
  if (Send(reply) != FrameChannel::Result::kTooLarge) return;
  // Too large to go: the driver learns so from a reply of its own size.
  rapidjson::Document refused(rapidjson::kObjectType);
  refused.AddMember("op", rapidjson::StringRef(protocol::kReply), refused.GetAllocator());
  refused.AddMember("id", id->GetInt64(), refused.GetAllocator());
  refused.AddMember("error", rapidjson::StringRef("the reply is larger than the channel carries"),
                    refused.GetAllocator());
  Send(refused);
}

void ChannelSession::HandleRequest(const std::string& op, const rapidjson::Value& request,
                                   rapidjson::Document& reply) {
  Allocator& allocator = reply.GetAllocator();
  auto fail = [&](const std::string& error) {
    reply.AddMember("error", wire::String(error, allocator), allocator);
  };
  // Members a request must carry, of their type.
  std::string malformed;
  auto need = [&](const char* name,
                  bool (rapidjson::Value::*is)() const) -> const rapidjson::Value& {
    static const rapidjson::Value kNull;
    const rapidjson::Value* value = wire::Find(request, name);
    if (value && (value->*is)()) return *value;
    if (malformed.empty()) malformed = op + " needs \"" + name + "\" of its type";
    return kNull;
  };
  auto text = [](const rapidjson::Value& value) {
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength())
                            : std::string();
  };
  CefRefPtr<FrameImpl> frame;
  if (op == protocol::kEval || op == protocol::kFocus || op == protocol::kReleaseContext) {
    const rapidjson::Value& id = need("frame", &rapidjson::Value::IsInt64);
    if (!malformed.empty()) return fail(malformed);
    frame = process_->FindFrame(id.GetInt64());
    if (!frame) return fail("no frame " + std::to_string(id.GetInt64()));
  }

  if (op == protocol::kCreateFrame) {
    const std::string name = text(need("name", &rapidjson::Value::IsString));
    const rapidjson::Value& parent = need("parent", &rapidjson::Value::IsInt64);
    const std::string url = text(need("url", &rapidjson::Value::IsString));
    if (!malformed.empty()) return fail(malformed);
    std::string error;
    CefRefPtr<FrameImpl> made = process_->CreateFrame(name, parent.GetInt64(), url, &error);
    if (!made) return fail(error);
    reply.AddMember("frame", static_cast<int64_t>(made->id()), allocator);
  } else if (op == protocol::kEval) {
    const std::string code = text(need("code", &rapidjson::Value::IsString));
    const std::string url = text(need("url", &rapidjson::Value::IsString));
    const rapidjson::Value& line = need("line", &rapidjson::Value::IsInt);
    if (!malformed.empty()) return fail(malformed);
    const ScriptResult result = process_->RunScript(frame.get(), code, url, line.GetInt());
    reply.AddMember("ok", result.ok, allocator);
    reply.AddMember("text", wire::String(result.text, allocator), allocator);
    reply.AddMember("json", wire::String(result.json, allocator), allocator);
    reply.AddMember("exception", wire::String(result.exception, allocator), allocator);
    reply.AddMember("line", result.line, allocator);
  } else if (op == protocol::kDeliver) {
    const rapidjson::Value& source = need("source", &rapidjson::Value::IsInt);
    const std::string name = text(need("name", &rapidjson::Value::IsString));
    const rapidjson::Value& args = need("args", &rapidjson::Value::IsArray);
    if (!malformed.empty()) return fail(malformed);
    if (source.GetInt() != PID_BROWSER && source.GetInt() != PID_RENDERER) {
      return fail("no such source process");
    }
    std::vector<MessageValue> values;
    std::string error;
    if (!wire::ArgumentsFromJson(args, &values, &error)) return fail(error);
    CefRefPtr<ProcessMessageImpl> message = new ProcessMessageImpl(name, ToListValue(values));
    const bool handled =
        process_->DeliverProcessMessage(static_cast<CefProcessId>(source.GetInt()), message);
    reply.AddMember("handled", handled, allocator);
  } else if (op == protocol::kFocus) {
    const std::string element = text(need("element", &rapidjson::Value::IsString));
    if (!malformed.empty()) return fail(malformed);
    reply.AddMember("focused", process_->FocusElementById(frame.get(), element), allocator);
  } else if (op == protocol::kClearFocus) {
    process_->ClearFocus();
  } else if (op == protocol::kReleaseContext) {
    reply.AddMember("released", process_->ReleaseContext(frame.get()), allocator);
  } else if (op == protocol::kSendResult) {
    const rapidjson::Value& value = need("value", &rapidjson::Value::IsBool);
    if (!malformed.empty()) return fail(malformed);
    process_->SetSendProcessMessageResult(value.GetBool());
  } else {
    fail("unknown request " + op);
  }
}

}  // namespace tav::cef
