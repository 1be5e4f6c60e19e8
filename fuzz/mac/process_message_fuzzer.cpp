// Random process messages handed to the render process's application object, in an in-process
// renderer whose page listens: a result awaited once, an event listener, the context-menu
// callback, the scale-factor handler and the certificate-error callback, each noting every call
// in the page. Names are the engine's (both directions), near misses and anything else; the
// source is the browser process or another render process; the arguments are of every kind the
// list value holds, in any count. After each message the calls the page noted must be exactly
// those the delivery rules give: no crash, no exception out of the handler, no callback called
// that should not be, and none missed.

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/src/utils/ScopedAutoReleasePool.h"
#include "common/src/utils/callback_util.h"
#include "common/src/utils/process_messages.h"
#include "common/src/utils/util.h"
#include "fuzz/common/delivery_rules.h"
#include "include/cef_process_message.h"
#include "include/cef_v8.h"
#include "mac/src/IPCManager.h"
#include "mac/src/TAVHtmlEngineApp.h"
#include "tav_cef/InProcessRenderer.h"

namespace {

using qorl::tavhtmlengine::CallbackFnInfo;
using qorl::tavhtmlengine::CallbackStore;
using qorl::tavhtmlengine::CallbackUtility;
using qorl::tavhtmlengine::IIPCManager;
namespace message = qorl::tavhtmlengine::process_message;

[[noreturn]] void Fail(const std::string& what) {
  fprintf(stderr, "process_message_fuzzer: %s\n", what.c_str());
  abort();
}

// Every callback notes "tag:typeof argument:JSON of the argument".
const char kPage[] = R"JS(
var calls = [];
function noter(tag) {
  return function (argument) { calls.push(tag + ':' + typeof argument + ':' + JSON.stringify(argument)); };
}
)JS";

enum Record { kOnce, kListener, kMenu, kScale, kCertificate, kRecords };
const char* const kTags[kRecords] = {"once", "listener", "menu", "scale", "certificate"};
const int kFlags[kRecords] = {CallbackFnInfo::kOnceText, CallbackFnInfo::kKeptObject,
                              CallbackFnInfo::kKeptText, CallbackFnInfo::kKeptObject,
                              CallbackFnInfo::kKeptObject};

class Session {
 public:
  Session() {
    const std::string serverId = "tav-no-host-fuzz-" + std::to_string(getpid());
    link_.reset(IIPCManager::Create(serverId.c_str(), "client"));
    app_ = ITAVHtmlEngineApp::Create(link_.get(), nullptr);
    renderer_ = std::make_unique<tav::cef::InProcessRenderer>(app_.get());
    frame_ = renderer_->CreateFrame("main");
    Run(ReadFile(TAV_PAGE_LIBRARY_PATH));
    Run(tav::fuzzing::kDeliveryRules);
    Run(kPage);
    for (int record = 0; record < kRecords; ++record) Store(static_cast<Record>(record));
  }

  std::string Run(const std::string& code) {
    const tav::cef::ScriptResult result = renderer_->Eval(frame_, code);
    if (!result.ok) Fail("page script failed: " + result.exception + "\n" + code);
    return result.text;
  }

  // A record of the kind under a new id; the notification ids name theirs.
  void Store(Record record) {
    CefRefPtr<CefV8Context> context = frame_->GetV8Context();
    CefRefPtr<CefV8Value> function;
    CefRefPtr<CefV8Exception> exception;
    if (!context->Eval("noter('" + std::string(kTags[record]) + "')", "", 1, function, exception)) {
      Fail("cannot make a callback");
    }
    ids_[record] = CallbackStore::Add(
        CallbackFnInfo(kTags[record], function, nullptr, context, kFlags[record]));
    Name(record, ids_[record]);
  }

  // Who the notifications go to: the record's id, an id nothing has, or nobody.
  void Name(Record record, const std::string& id) {
    switch (record) {
      case kMenu:
        CallbackUtility::SetContextMenuCallbackId(id);
        break;
      case kScale:
        link_->GetServerProxy()->SetScaleFactorChangedHandlerId(id);
        break;
      case kCertificate:
        g_invalidCertificateCallbackId = id;
        break;
      default:
        break;
    }
    named_[record] = id;
  }

  std::string Id(Record record) const { return ids_[record]; }
  std::string Named(Record record) const { return named_[record]; }
  bool Stored(const std::string& id) const {
    CallbackFnInfo info;
    return CallbackStore::QueryCallbackInfo(id, info);
  }
  // The record an id belongs to, or kRecords.
  Record Owner(const std::string& id) const {
    for (int record = 0; record < kRecords; ++record) {
      if (!id.empty() && ids_[record] == id && Stored(id)) return static_cast<Record>(record);
    }
    return kRecords;
  }

  bool Deliver(CefRefPtr<CefProcessMessage> message, CefProcessId source) {
    return renderer_->DeliverProcessMessage(message, source);
  }

  // What the page noted since the last look.
  std::string TakeCalls() { return Run("var noted = calls.join('\\n'); calls = []; noted"); }

  // The note a record's callback leaves for a delivered text.
  std::string ExpectedNote(Record record, const std::string& text) {
    std::string literal;
    WriteEscapedString(text, literal);
    const std::string tag = kTags[record];
    if (kFlags[record] & CallbackFnInfo::kPlainText) {
      // The text arrives as CEF turns it into a string; the same conversion gives the note.
      CefRefPtr<CefV8Context> context = frame_->GetV8Context();
      context->Enter();
      context->GetGlobal()->SetValue("plain", CefV8Value::CreateString(text),
                                     V8_PROPERTY_ATTRIBUTE_NONE);
      context->Exit();
      return tag + ":string:" + Run("JSON.stringify(plain)");
    }
    return tag + ":object:" + Run("JSON.stringify(expectedDelivery(" + literal + "))");
  }

 private:
  static std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().empty()) Fail(std::string("cannot read ") + path);
    return text.str();
  }

  qorl::tavhtmlengine::ScopedAutoReleasePool pool_;
  std::unique_ptr<IIPCManager> link_;
  CefRefPtr<ITAVHtmlEngineApp> app_;
  std::unique_ptr<tav::cef::InProcessRenderer> renderer_;
  CefRefPtr<CefFrame> frame_;
  std::string ids_[kRecords];
  std::string named_[kRecords];
};

// Made for the first input and gone at exit, before the leak check looks.
Session& TheSession() {
  static const std::unique_ptr<Session> session = std::make_unique<Session>();
  return *session;
}

const char* const kIncoming[] = {message::kCallJavaScript, message::kScaleFactorChanged,
                                 message::kContextMenuCallback,
                                 message::kCallInvalidCertificateCallback};
const char* const kOutgoing[] = {
    message::kContextReleased,           message::kImportantNodeGainedFocus,
    message::kImportantNodeLostFocus,    message::kRegisterInvalidCertificateCallback,
    message::kRegisterKeyEventsInterest, message::kSetContextMenuByXML,
    message::kSetContextMenuByJSON,      message::kUpdateContextMenuItem};

std::string MessageName(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
      return kOutgoing[in.ConsumeIntegralInRange(0, 7)];
    case 1: {
      // A near miss: one character changed, added or taken away.
      std::string name = kIncoming[in.ConsumeIntegralInRange(0, 3)];
      const size_t at = in.ConsumeIntegralInRange<size_t>(0, name.size() - 1);
      switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0:
          name[at] = static_cast<char>(name[at] ^ 0x20);
          break;
        case 1:
          name.insert(at, 1, static_cast<char>(in.ConsumeIntegralInRange(0x20, 0x7E)));
          break;
        default:
          name.erase(at, 1);
          break;
      }
      return name;
    }
    case 2:
      return in.ConsumeRandomLengthString(24);
    default:
      return kIncoming[in.ConsumeIntegralInRange(0, 3)];
  }
}

// A text to deliver: an id the page knows, plain text, JSON with or without a Base64 "data"
// field, or anything at all.
std::string Text(FuzzedDataProvider& in, Session& session) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
      return session.Id(static_cast<Record>(in.ConsumeIntegralInRange(0, kRecords - 1)));
    case 1:
      return "{\"type\":\"ev\",\"data\":\"eyJhIjoxfQ==\"}";
    case 2:
      return "{\"data\":\"<data><payload>x</payload></data>\"}";
    case 3:
      return "[1,2]";
    default:
      return in.ConsumeRandomLengthString(48);
  }
}

void Exchange(FuzzedDataProvider& in, Session& session) {
  // Now and then the notifications go to an id nothing has, or to nobody, and back.
  if (in.ConsumeIntegralInRange(0, 7) == 0) {
    const Record record = static_cast<Record>(in.ConsumeIntegralInRange<int>(kMenu, kCertificate));
    switch (in.ConsumeIntegralInRange(0, 2)) {
      case 0:
        session.Name(record, "");
        break;
      case 1:
        session.Name(record, "00000000-0000-4000-8000-000000000000");
        break;
      default:
        session.Name(record, session.Id(record));
        break;
    }
  }
  if (!session.Stored(session.Id(kOnce))) session.Store(kOnce);

  const std::string name = MessageName(in);
  const CefProcessId source = in.ConsumeIntegralInRange(0, 5) == 0 ? PID_RENDERER : PID_BROWSER;
  CefRefPtr<CefProcessMessage> msg = CefProcessMessage::Create(name);
  CefRefPtr<CefListValue> arguments = msg->GetArgumentList();
  const size_t count = in.ConsumeIntegralInRange<size_t>(0, 4);
  std::vector<std::string> strings(4);  // the strings the handler can read, by index
  for (size_t i = 0; i < count; ++i) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
      case 0:
        arguments->SetNull(i);
        break;
      case 1:
        arguments->SetBool(i, in.ConsumeBool());
        break;
      case 2:
        arguments->SetInt(i, in.ConsumeIntegral<int>());
        break;
      case 3:
        arguments->SetDouble(i, in.ConsumeFloatingPoint<double>());
        break;
      default:
        strings[i] = Text(in, session);
        arguments->SetString(i, strings[i]);
        break;
    }
  }

  // The calls the rules give, worked out before the message changes the store.
  std::vector<std::string> expected;
  const bool known =
      name == kIncoming[0] || name == kIncoming[1] || name == kIncoming[2] || name == kIncoming[3];
  const bool handled = source == PID_BROWSER && known;
  if (handled) {
    if (name == message::kCallJavaScript) {
      const Record owner = session.Owner(strings[0]);
      if (owner != kRecords) expected.push_back(session.ExpectedNote(owner, strings[1]));
    } else if (name == message::kScaleFactorChanged) {
      if (session.Owner(session.Named(kScale)) != kRecords) {
        expected.push_back(session.ExpectedNote(session.Owner(session.Named(kScale)), ""));
      }
    } else if (name == message::kContextMenuCallback) {
      const Record owner = session.Owner(session.Named(kMenu));
      if (owner != kRecords) expected.push_back(session.ExpectedNote(owner, strings[0]));
    } else {
      const Record owner = session.Owner(session.Named(kCertificate));
      if (owner != kRecords) expected.push_back(session.ExpectedNote(owner, ""));
    }
  }
  session.TakeCalls();

  if (session.Deliver(msg, source) != handled) {
    Fail("\"" + name + "\" from " + (source == PID_BROWSER ? "the browser" : "a renderer") +
         (handled ? " not handled" : " handled"));
  }
  std::string want;
  for (size_t i = 0; i < expected.size(); ++i) want += (i > 0 ? "\n" : "") + expected[i];
  const std::string got = session.TakeCalls();
  if (got != want) Fail("\"" + name + "\": the page noted\n" + got + "\ninstead of\n" + want);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Session& session = TheSession();
  qorl::tavhtmlengine::ScopedAutoReleasePool pool;
  FuzzedDataProvider in(data, size);
  for (int i = 0; i < 8 && in.remaining_bytes() > 0; ++i) Exchange(in, session);
  return 0;
}
