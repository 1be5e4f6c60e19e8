#include "mac/src/ServerProxy.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "cocoa/ObjCExceptionGuard.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/util/IKTEncoding.h"
#include "foundation/util/KTLog.h"
#include "mac/src/utils/size_util.h"

namespace qorl::tavhtmlengine {

namespace {

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::util::IKTEncoding;
using ktfoundation::util::KTLog;

// The type's largest value: no window type chosen yet.
constexpr TandemWindowType kNoWindowType = static_cast<TandemWindowType>(0x7FFFFFFF);
// What the sign-in status calls report when the host raised.
constexpr long kHostFailedStatus = 40;

// Only a complete, non-nil answer replaces the caller's text; it is read by length, so a U+0000
// in it and what follows arrive too.
void Assign(NSString* answer, std::string& out) {
  if (answer == nil) return;
  const NSUInteger length = [answer length];
  std::vector<unichar> units(length);
  [answer getCharacters:units.data() range:NSMakeRange(0, length)];
  std::string text(3 * length, '\0');
  size_t produced = 0;
  IKTEncoding::UTF8()->Encode(reinterpret_cast<const uint16_t*>(units.data()), length, 0,
                              reinterpret_cast<unsigned char*>(text.data()), text.size(), produced);
  text.resize(produced);
  out = std::move(text);
}

const char* UTF8OrNull(NSString* text) {
  const char* utf8 = text != nil ? [text UTF8String] : nullptr;
  return utf8 != nullptr ? utf8 : "(null)";
}

// One ERROR line for an exception the host raised; a failure while logging is swallowed.
void LogCaught(NSException* exception, const char* format, const char* function) {
  const char* name = UTF8OrNull([exception name]);
  const char* reason = UTF8OrNull([exception reason]);
  IKTAutoReleasePool* pool = nullptr;
  try {
    pool = IKTAutoReleasePool::Create();
    if (function != nullptr) {
      KTLog::Error(format, function, name, reason);
    } else {
      KTLog::Error(format, name, reason);
    }
  } catch (...) {
  }
  if (pool != nullptr) pool->Dispose();
}

// A message whose texts would not go: thrown while its arguments are made, before it is sent.
struct TooLargeForTheLink {
  size_t bytes;
};

// One ERROR line for a message refused before it went; a failure while logging is swallowed.
void LogRefused(const char* failure, const char* function, size_t bytes) {
  // The operation's name is the format's first word.
  const std::string operation(failure, std::strcspn(failure, " "));
  IKTAutoReleasePool* pool = nullptr;
  try {
    pool = IKTAutoReleasePool::Create();
    const unsigned long refused = bytes;
    const unsigned long carried = kMaxHostMessageTextBytes;
    if (function != nullptr) {
      KTLog::Error("%s %s refused texts of %lu bytes: the host link carries %lu", operation.c_str(),
                   function, refused, carried);
    } else {
      KTLog::Error("%s refused texts of %lu bytes: the host link carries %lu", operation.c_str(),
                   refused, carried);
    }
  } catch (...) {
  }
  if (pool != nullptr) pool->Dispose();
}

}  // namespace

ServerProxy::ServerProxy(NSDistantObject<TAVHtmlEngineIpcServerProtocol>* server,
                         Reconnect reconnect)
    : server_(server), reconnect_(std::move(reconnect)), extensionWindowType_(kNoWindowType) {}

ServerProxy::~ServerProxy() = default;

// One host request: skipped without a host; inside a Cocoa pool of its own; an NSException from
// the host (or from Distributed Objects) is logged and otherwise ends the request, so the
// caller keeps what it had; so does a message too large for the link, which is refused before
// it is sent. A link whose connection broke (the port dropped a message it would not carry, or
// the host went away) is made again first. failure is the log format, with the invoked function
// first when function is given.
template <typename Send>
void ServerProxy::Request(const char* failure, Send&& send, long* status, const char* function) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  lastRequestFailed_ = false;
  if (server_ != nil && ![[server_ connectionForProxy] isValid]) {
    server_ = reconnect_ ? reconnect_() : nil;
  }
  if (server_ != nil) {
    messageBytes_ = 0;
    try {
      NSException* caught = tav::cocoa::CatchNSException(send);
      if (caught != nil) {
        lastRequestFailed_ = true;
        if (status != nullptr) *status = kHostFailedStatus;
        LogCaught(caught, failure, function);
      }
    } catch (const TooLargeForTheLink& refused) {
      lastRequestFailed_ = true;
      LogRefused(failure, function, refused.bytes);
    }
  }
  [pool release];
}

// Decoded by the foundation's UTF-8 decoder and made by length, so a U+0000 and what follows it
// go too, and ill-formed UTF-8 arrives as U+FFFD instead of turning the text into nil. GNUstep
// sends a text in one byte a character when it is ASCII and in two otherwise; a message whose
// texts come to more than the link carries throws before it is sent.
NSString* ServerProxy::Text(const std::string& text, bool ownMessage) {
  // An ASCII text (the usual one: scripts and ids) is its own UTF-16, a unit a byte: it needs
  // neither the decoder nor a buffer of units.
  if (std::all_of(text.begin(), text.end(),
                  [](char byte) { return static_cast<unsigned char>(byte) < 0x80; })) {
    const size_t counted = (ownMessage ? 0 : messageBytes_) + text.size();
    if (counted > kMaxHostMessageTextBytes) throw TooLargeForTheLink{counted};
    if (!ownMessage) messageBytes_ = counted;
    return [[[NSString alloc] initWithBytes:text.data()
                                     length:text.size()
                                   encoding:NSASCIIStringEncoding] autorelease];
  }
  std::vector<uint16_t> units(text.size() + 1);
  size_t produced = 0;
  const size_t consumed =
      IKTEncoding::UTF8()->Decode(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                  units.data(), units.size(), produced);
  // An incomplete sequence at the end is left unconsumed: it is ill-formed too.
  if (consumed < text.size()) units[produced++] = 0xFFFD;
  const bool ascii = std::all_of(units.begin(), units.begin() + static_cast<ptrdiff_t>(produced),
                                 [](uint16_t unit) { return unit < 0x80; });
  const size_t bytes = (ascii ? 1 : 2) * produced;
  const size_t counted = (ownMessage ? 0 : messageBytes_) + bytes;
  if (counted > kMaxHostMessageTextBytes) throw TooLargeForTheLink{counted};
  if (!ownMessage) messageBytes_ = counted;
  return [NSString stringWithCharacters:reinterpret_cast<const unichar*>(units.data())
                                 length:produced];
}

bool ServerProxy::LastRequestFailed() { return lastRequestFailed_; }

void ServerProxy::Init() {}

void ServerProxy::ClientInitialized() {
  Request("ClientInitialized caught %s: %s", [&] { [server_ clientBrowserInitialized]; });
}

// No pool and no catching: the caller asked whether the host is there and hears it.
void ServerProxy::Heartbeat() {
  if (server_ == nil) {
    [NSException raise:@"Invalid Server Endpoint" format:@"IPC with server endpoint unavailable"];
  }
  [server_ heartbeat];
}

void ServerProxy::SetExtensionWindowType(TandemWindowType type) { extensionWindowType_ = type; }
TandemWindowType ServerProxy::GetExtensionWindowType() { return extensionWindowType_; }
void ServerProxy::SetLogInfo(const LogInfo& info) { logInfo_ = info; }
LogInfo ServerProxy::GetLogInfo() { return logInfo_; }

void ServerProxy::Render(uint32_t surfaceId, uint32_t popupSurfaceId, const CGRect& popupRect) {
  Request("Render caught %s: %s",
          [&] { [server_ render:surfaceId popupSurfaceId:popupSurfaceId popupRect:popupRect]; });
}

std::pair<size_t, size_t> ServerProxy::GetExtensionDimensions() {
  std::pair<size_t, size_t> dimensions(0, 0);
  Request("GetExtensionDimensions caught %s: %s", [&] {
    CGSize size = [server_ getExtensionDimensions];
    dimensions = {util::SizeFromDouble(size.width), util::SizeFromDouble(size.height)};
  });
  return dimensions;
}

std::string ServerProxy::GetExtensionMainPath() {
  std::string path;
  Request("GetExtensionMainPath caught %s: %s",
          [&] { Assign([server_ getExtensionMainPath], path); });
  return path;
}

void ServerProxy::ClientEndpointIsAvailable() {
  Request("ClientEndpointIsAvailable caught %s: %s", [&] { [server_ clientEndpointIsAvailable]; });
}

void ServerProxy::SetScaleFactorChangedHandlerId(const std::string& callbackId) {
  scaleFactorChangedHandlerId_ = callbackId;
}
std::string ServerProxy::GetScaleFactorChangedHandlerId() { return scaleFactorChangedHandlerId_; }

void ServerProxy::OnCursorChange(NSData* cursor, CGPoint hotSpot, CGSize size) {
  Request("OnCursorChange caught %s: %s",
          [&] { [server_ onCursorChange:cursor hotSpot:hotSpot size:size]; });
}

void ServerProxy::OnFocusedNodeChange(NSString* tagName, NSMutableDictionary* attributes) {
  Request("OnFocusedNodeChange caught %s: %s",
          [&] { [server_ onFocusedNodeChange:tagName attributesMap:attributes]; });
}

void ServerProxy::OnContextMenu() {
  Request("OnContextMenu caught %s: %s", [&] { [server_ onContextMenu]; });
}

bool ServerProxy::PropagateDragEvent(CGPoint point, NSPasteboard* pasteboard) {
  bool answered = false;
  Request("PropagateDragEvent caught %s: %s", [&] {
    [server_ propagateDragEvent:point pasteboard:pasteboard];
    answered = true;
  });
  return answered;
}

// The answer outlives the request's own pool: it goes to the caller's.
NSPasteboard* ServerProxy::GetPasteboard() {
  id pasteboard = nil;  // a proxy of the host's pasteboard
  Request("GetPasteboard caught %s: %s",
          [&] { pasteboard = [(id)[server_ getPasteboard] retain]; });
  return (NSPasteboard*)[pasteboard autorelease];
}

int64_t ServerProxy::AddTypes(NSPasteboard* pasteboard, NSArray* types) {
  int64_t count = 0;
  Request("AddTypes caught %s: %s",
          [&] { count = [server_ addTypes:types pasteboard:pasteboard]; });
  return count;
}

// Nothing is released or sent: the host link still owns the root proxy.
void ServerProxy::Terminate() { server_ = nil; }

void ServerProxy::ContextMenuDismissed() {
  Request("ContextMenuDismissed caught %s: %s", [&] { [server_ contextMenuDismissed]; });
}

void ServerProxy::SetExtensionRootPath(const std::string& path) { extensionRootPath_ = path; }
void ServerProxy::GetExtensionRootPath(std::string& path) { path = extensionRootPath_; }

void ServerProxy::EvalScript(const std::string& script, const std::string& callbackId) {
  Request("EvalScript caught %s: %s",
          [&] { [server_ evalScript:Text(script) internalID:Text(callbackId)]; });
}

void ServerProxy::AddEventListener(const std::string& eventType, const std::string& callbackId,
                                   bool* result) {
  Request("AddEventListener caught %s: %s", [&] {
    bool added = [server_ addEventListener:Text(eventType) eventListener:Text(callbackId)];
    if (result != nullptr) *result = added;
  });
}

void ServerProxy::RemoveEventListener(const std::string& eventType, const std::string& callbackId,
                                      bool* result) {
  Request("RemoveEventListener caught %s: %s", [&] {
    bool removed = [server_ removeEventListener:Text(eventType) eventListener:Text(callbackId)];
    if (result != nullptr) *result = removed;
  });
}

void ServerProxy::DispatchEvent(const std::vector<std::string>& events, bool* result) {
  Request("DispatchEvent caught %s: %s", [&] {
    NSMutableArray* texts = [NSMutableArray arrayWithCapacity:events.size()];
    for (const std::string& event : events) {
      [texts addObject:Text(event, true)];
    }
    bool dispatched = [server_ dispatchEvent:texts];
    if (result != nullptr) *result = dispatched;
  });
}

void ServerProxy::GetHostEnvironment(std::string& environment) {
  Request("GetHostEnvironment caught %s: %s",
          [&] { Assign([server_ getHostEnvironment], environment); });
}

// The message has no answer, so the status stays as the caller set it.
void ServerProxy::RequestOpenExtension(const std::string& extensionId, const std::string& params,
                                       long* /*status*/) {
  Request("RequestOpenExtension caught %s: %s",
          [&] { [server_ requestOpenExtension:Text(extensionId) withParams:Text(params)]; });
}

void ServerProxy::GetExtensions(const std::string& filter, std::string& extensions) {
  Request("GetExtensions caught %s: %s",
          [&] { Assign([server_ getExtensions:Text(filter)], extensions); });
}

void ServerProxy::GetHostCapabilities(std::string& capabilities) {
  Request("GetHostCapabilities caught %s: %s",
          [&] { Assign([server_ getHostCapabilities], capabilities); });
}

void ServerProxy::GetSystemPath(const std::string& pathKind, std::string& path) {
  Request("GetSystemPath caught %s: %s",
          [&] { Assign([server_ getSystemPath:Text(pathKind)], path); });
}

void ServerProxy::GetNetworkPreferences(std::string& preferences) {
  Request("GetNetworkPreferences caught %s: %s",
          [&] { Assign([server_ getNetworkPreferences], preferences); });
}

void ServerProxy::InitResourceBundle(std::string& bundle) {
  Request("InitResourceBundle caught %s: %s",
          [&] { Assign([server_ initResourceBundle], bundle); });
}

void ServerProxy::DumpInstallationInfo(std::string& info) {
  Request("DumpInstallationInfo caught %s: %s",
          [&] { Assign([server_ dumpInstallationInfo], info); });
}

void ServerProxy::YroConnect(std::string& result) {
  Request("YroConnect caught %s: %s", [&] { Assign([server_ yroConnect], result); });
}

void ServerProxy::YroDisconnect(const std::string& arg, long* status) {
  Request(
      "YroDisconnect caught %s: %s",
      [&] {
        int answer = [server_ yroDisconnect:Text(arg)];
        if (status != nullptr) *status = answer;
      },
      status);
}

void ServerProxy::YroFetchAccounts(const std::string& arg, const std::string& clientId,
                                   std::string& accounts) {
  Request("YroFetchAccounts caught %s: %s",
          [&] { Assign([server_ yroFetchAccounts:Text(arg) clientId:Text(clientId)], accounts); });
}

void ServerProxy::YroFetchAccessToken(const std::string& arg, const std::string& clientId,
                                      const std::string& clientSecret,
                                      const std::string& userAccountGuid,
                                      const std::string& serviceAccountGuid,
                                      const std::string& scope, long* status) {
  Request(
      "YroFetchAccessToken caught %s: %s",
      [&] {
        int answer = [server_ yroFetchAccessToken:Text(arg)
                                         clientId:Text(clientId)
                                     clientSecret:Text(clientSecret)
                                  userAccountGuid:Text(userAccountGuid)
                               serviceAccountGuid:Text(serviceAccountGuid)
                                            scope:Text(scope)];
        if (status != nullptr) *status = answer;
      },
      status);
}

void ServerProxy::YroSetProxyCredentials(const std::string& arg, const std::string& proxyPassword,
                                         long* status) {
  Request(
      "YroSetProxyCredentials caught %s: %s",
      [&] {
        int answer = [server_ yroSetProxyCredentials:Text(arg) proxyPassword:Text(proxyPassword)];
        if (status != nullptr) *status = answer;
      },
      status);
}

void ServerProxy::ShowDLM(const std::string& arg, const std::string& clientSecret,
                          const std::string& redirectUrl, const std::string& userAccountGuid,
                          const std::string& serviceAccountGuid, const std::string& scope,
                          long* status) {
  Request(
      "ShowDLM caught %s: %s",
      [&] {
        int answer = [server_ showDLM:Text(arg)
                         clientSecret:Text(clientSecret)
                          redirectUrl:Text(redirectUrl)
                      userAccountGuid:Text(userAccountGuid)
                   serviceAccountGuid:Text(serviceAccountGuid)
                                scope:Text(scope)];
        if (status != nullptr) *status = answer;
      },
      status);
}

void ServerProxy::CloseExtension() {
  Request("CloseExtension caught %s: %s", [&] { [server_ closeExtension]; });
}

void ServerProxy::GetCurrentYroUserId(std::string& userId) {
  Request("GetCurrentYroUserId caught %s: %s",
          [&] { Assign([server_ getCurrentYroUserId], userId); });
}

void ServerProxy::SetExtensionId(const std::string& extensionId) { extensionId_ = extensionId; }
void ServerProxy::GetExtensionId(std::string& extensionId) { extensionId = extensionId_; }
void ServerProxy::SetCommandLine(const std::string& commandLine) { commandLine_ = commandLine; }
void ServerProxy::GetCommandLine(std::string& commandLine) { commandLine = commandLine_; }

float ServerProxy::GetScaleFactor() {
  float scale = -1.0f;
  Request("GetScaleFactor caught %s: %s", [&] { scale = [server_ getScaleFactor]; });
  return scale;
}

void ServerProxy::InvokeSync(const std::string& function, const std::string& params,
                             std::string& result) {
  Request(
      "InvokeSync %s caught %s: %s",
      [&] { Assign([server_ invokeSync:Text(function) withParams:Text(params)], result); }, nullptr,
      function.c_str());
}

void ServerProxy::InvokeOneWay(const std::string& function, const std::string& params) {
  Request(
      "InvokeOneWay %s caught %s: %s",
      [&] { [server_ invokeOneWay:Text(function) withParams:Text(params)]; }, nullptr,
      function.c_str());
}

void ServerProxy::InvokeAsync(const std::string& function, const std::string& params,
                              const std::string& callbackId, std::string& result) {
  Request(
      "InvokeAsync %s caught %s: %s",
      [&] {
        Assign([server_ invokeAsync:Text(function)
                         withParams:Text(params)
                         callbackId:Text(callbackId)],
               result);
      },
      nullptr, function.c_str());
}

void ServerProxy::SetHostApplicationId(const std::string& applicationId) {
  hostApplicationId_ = applicationId;
}
void ServerProxy::GetHostApplicationId(std::string& applicationId) {
  applicationId = hostApplicationId_;
}

void ServerProxy::ResizeContent(uint32_t width, uint32_t height) {
  Request("ResizeContent caught %s: %s", [&] { [server_ resizeContent:width height:height]; });
}

}  // namespace qorl::tavhtmlengine
