#include "src/runtime/ChannelSession.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "src/api/ProcessMessageImpl.h"
#include "src/runtime/FrameImpl.h"
#include "src/wire/protocol.h"
#include "src/wire/wire_json.h"

namespace tav::cef {
namespace {

typedef rapidjson::Document::AllocatorType Allocator;

rapidjson::Value ArgumentsToJson(CefRefPtr<CefListValue> list, Allocator& allocator) {
  rapidjson::Value array(rapidjson::kArrayType);
  for (size_t i = 0; i < list->GetSize(); ++i) {
    rapidjson::Value value;
    switch (list->GetType(i)) {
      case VTYPE_BOOL:
        value.SetBool(list->GetBool(i));
        break;
      case VTYPE_INT:
        value.SetInt(list->GetInt(i));
        break;
      case VTYPE_DOUBLE:
        value.SetDouble(list->GetDouble(i));
        break;
      case VTYPE_STRING:
        value = wire::String(list->GetString(i).ToString(), allocator);
        break;
      default:
        break;  // null
    }
    array.PushBack(value, allocator);
  }
  return array;
}

CefRefPtr<ListValueImpl> ArgumentsFromJson(const rapidjson::Value* array) {
  std::vector<ListValueImpl::Entry> entries;
  if (array && array->IsArray()) {
    for (const rapidjson::Value& value : array->GetArray()) {
      if (value.IsBool()) {
        entries.emplace_back(value.GetBool());
      } else if (value.IsInt()) {
        entries.emplace_back(value.GetInt());
      } else if (value.IsNumber()) {
        entries.emplace_back(value.GetDouble());
      } else if (value.IsString()) {
        entries.emplace_back(CefString(std::string(value.GetString(), value.GetStringLength())));
      } else {
        entries.emplace_back(std::monostate());
      }
    }
  }
  return new ListValueImpl(std::move(entries));
}

}  // namespace

void ChannelSession::Send(const rapidjson::Value& frame) {
  // A driver that has gone cannot be told; the render process ends when its reader sees that.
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
  Send(frame);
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
    while (channel_.Receive(&payload)) {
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
  frame.AddMember("args", ArgumentsToJson(message->GetArgumentList(), allocator), allocator);
  Send(frame);
}

void ChannelSession::ConsoleMessage(int64 frame_id, const std::string& level,
                                    const std::string& text) {
  rapidjson::Document frame(rapidjson::kObjectType);
  Allocator& allocator = frame.GetAllocator();
  frame.AddMember("op", rapidjson::StringRef(protocol::kConsole), allocator);
  frame.AddMember("frame", static_cast<int64_t>(frame_id), allocator);
  frame.AddMember("level", wire::String(level, allocator), allocator);
  frame.AddMember("text", wire::String(text, allocator), allocator);
  Send(frame);
}

void ChannelSession::Handle(const std::string& payload) {
  rapidjson::Document request;
  if (!wire::Parse(payload, &request)) return;
  const std::string op = wire::GetString(request, "op");
  if (op == protocol::kFinish) {
    exit_code_ = static_cast<int>(wire::GetInt64(request, "exit_code"));
    finished_ = true;
    return;
  }
  rapidjson::Document reply(rapidjson::kObjectType);
  reply.AddMember("op", rapidjson::StringRef(protocol::kReply), reply.GetAllocator());
  reply.AddMember("id", wire::GetInt64(request, "id"), reply.GetAllocator());
  HandleRequest(op, request, reply);
  Send(reply);
}

void ChannelSession::HandleRequest(const std::string& op, const rapidjson::Value& request,
                                   rapidjson::Document& reply) {
  Allocator& allocator = reply.GetAllocator();
  auto fail = [&](const std::string& error) {
    reply.AddMember("error", wire::String(error, allocator), allocator);
  };
  CefRefPtr<FrameImpl> frame;
  if (op == protocol::kEval || op == protocol::kFocus || op == protocol::kReleaseContext) {
    const int64_t id = wire::GetInt64(request, "frame");
    frame = process_->FindFrame(id);
    if (!frame) return fail("no frame " + std::to_string(id));
  }

  if (op == protocol::kCreateFrame) {
    std::string error;
    CefRefPtr<FrameImpl> made =
        process_->CreateFrame(wire::GetString(request, "name"), wire::GetInt64(request, "parent"),
                              wire::GetString(request, "url"), &error);
    if (!made) return fail(error);
    reply.AddMember("frame", static_cast<int64_t>(made->GetIdentifier()), allocator);
  } else if (op == protocol::kEval) {
    const ScriptResult result = process_->RunScript(
        frame.get(), wire::GetString(request, "code"), wire::GetString(request, "url"),
        static_cast<int>(wire::GetInt64(request, "line", 1)));
    reply.AddMember("ok", result.ok, allocator);
    reply.AddMember("text", wire::String(result.text, allocator), allocator);
    reply.AddMember("json", wire::String(result.json, allocator), allocator);
    reply.AddMember("exception", wire::String(result.exception, allocator), allocator);
    reply.AddMember("line", result.line, allocator);
  } else if (op == protocol::kDeliver) {
    const int64_t source = wire::GetInt64(request, "source", -1);
    if (source != PID_BROWSER && source != PID_RENDERER) return fail("no such source process");
    CefRefPtr<ProcessMessageImpl> message = new ProcessMessageImpl(
        wire::GetString(request, "name"), ArgumentsFromJson(wire::Find(request, "args")));
    message->SetReadOnly();
    const bool handled =
        process_->DeliverProcessMessage(static_cast<CefProcessId>(source), message);
    reply.AddMember("handled", handled, allocator);
  } else if (op == protocol::kFocus) {
    reply.AddMember("found",
                    process_->FocusElementById(frame.get(), wire::GetString(request, "element")),
                    allocator);
  } else if (op == protocol::kClearFocus) {
    process_->ClearFocus();
  } else if (op == protocol::kReleaseContext) {
    reply.AddMember("released", process_->ReleaseContext(frame.get()), allocator);
  } else if (op == protocol::kSendResult) {
    process_->SetSendProcessMessageResult(wire::GetBool(request, "value", true));
  } else {
    fail("unknown request " + op);
  }
}

}  // namespace tav::cef
