#include "mac/src/ServerProxy.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cocoa/ObjCExceptionGuard.h"
#include "foundation/base/IKTAutoReleasePool.h"
#include "foundation/util/KTLog.h"
#include "mac/src/utils/size_util.h"

namespace qorl::tavhtmlengine {

namespace {

using ktfoundation::base::IKTAutoReleasePool;
using ktfoundation::util::KTLog;

// The type's largest value: no window type chosen yet.
constexpr TandemWindowType kNoWindowType = static_cast<TandemWindowType>(0x7FFFFFFF);
// What the sign-in status calls report when the host raised.
constexpr long kHostFailedStatus = 40;

// The length of the well-formed UTF-8 sequence at the start of text (overlong forms, surrogates
// and values past U+10FFFF are ill-formed); for an ill-formed one, minus the length of its
// longest start that could still have begun a well-formed sequence (at least 1).
ptrdiff_t SequenceLength(const unsigned char* text, size_t left) {
  unsigned char lead = text[0];
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return -1;
  }
  for (size_t i = 1; i < length; ++i) {
    if (i >= left || text[i] < low || text[i] > high) return -static_cast<ptrdiff_t>(i);
    low = 0x80;
    high = 0xBF;
  }
  return static_cast<ptrdiff_t>(length);
}

// Each ill-formed part becomes one U+FFFD, so that a text never turns into nil on its way out.
std::string Mended(const char* text) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t left = std::strlen(text);
  std::string mended;
  mended.reserve(left + 8);
  while (left > 0) {
    ptrdiff_t length = SequenceLength(bytes, left);
    size_t step = static_cast<size_t>(length > 0 ? length : -length);
    if (length > 0) {
      mended.append(reinterpret_cast<const char*>(bytes), step);
    } else {
      mended.append(kReplacement);
    }
    bytes += step;
    left -= step;
  }
  return mended;
}

NSString* ToNSString(const std::string& text) {
  NSString* string = [NSString stringWithUTF8String:text.c_str()];
  if (string == nil) {
    string = [NSString stringWithUTF8String:Mended(text.c_str()).c_str()];
  }
  return string;
}

// Only a complete, non-nil answer replaces the caller's text.
void Assign(NSString* answer, std::string& out) {
  if (answer != nil) {
    const char* text = [answer UTF8String];
    out = text != nullptr ? text : "";
  }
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

}  // namespace

ServerProxy::ServerProxy(NSDistantObject<TAVHtmlEngineIpcServerProtocol>* server)
    : server_(server), extensionWindowType_(kNoWindowType) {}

ServerProxy::~ServerProxy() = default;

// One host request: skipped without a host; inside a Cocoa pool of its own; an NSException from
// the host (or from Distributed Objects) is logged and otherwise ends the request, so the
// caller keeps what it had. failure is the log format, with the invoked function first when
// function is given.
template <typename Send>
void ServerProxy::Request(const char* failure, Send&& send, long* status, const char* function) {
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  if (server_ != nil) {
    NSException* caught = tav::cocoa::CatchNSException(send);
    if (caught != nil) {
      if (status != nullptr) *status = kHostFailedStatus;
      LogCaught(caught, failure, function);
    }
  }
  [pool release];
}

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
          [&] { [server_ evalScript:ToNSString(script) internalID:ToNSString(callbackId)]; });
}

void ServerProxy::AddEventListener(const std::string& eventType, const std::string& callbackId,
                                   bool* result) {
  Request("AddEventListener caught %s: %s", [&] {
    bool added = [server_ addEventListener:ToNSString(eventType)
                             eventListener:ToNSString(callbackId)];
    if (result != nullptr) *result = added;
  });
}

void ServerProxy::RemoveEventListener(const std::string& eventType, const std::string& callbackId,
                                      bool* result) {
  Request("RemoveEventListener caught %s: %s", [&] {
    bool removed = [server_ removeEventListener:ToNSString(eventType)
                                  eventListener:ToNSString(callbackId)];
    if (result != nullptr) *result = removed;
  });
}

void ServerProxy::DispatchEvent(const std::vector<std::string>& events, bool* result) {
  Request("DispatchEvent caught %s: %s", [&] {
    NSMutableArray* texts = [NSMutableArray arrayWithCapacity:events.size()];
    for (const std::string& event : events) {
      [texts addObject:ToNSString(event)];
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
  Request("RequestOpenExtension caught %s: %s", [&] {
    [server_ requestOpenExtension:ToNSString(extensionId) withParams:ToNSString(params)];
  });
}

void ServerProxy::GetExtensions(const std::string& filter, std::string& extensions) {
  Request("GetExtensions caught %s: %s",
          [&] { Assign([server_ getExtensions:ToNSString(filter)], extensions); });
}

void ServerProxy::GetHostCapabilities(std::string& capabilities) {
  Request("GetHostCapabilities caught %s: %s",
          [&] { Assign([server_ getHostCapabilities], capabilities); });
}

void ServerProxy::GetSystemPath(const std::string& pathKind, std::string& path) {
  Request("GetSystemPath caught %s: %s",
          [&] { Assign([server_ getSystemPath:ToNSString(pathKind)], path); });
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
        int answer = [server_ yroDisconnect:ToNSString(arg)];
        if (status != nullptr) *status = answer;
      },
      status);
}

void ServerProxy::YroFetchAccounts(const std::string& arg, const std::string& clientId,
                                   std::string& accounts) {
  Request("YroFetchAccounts caught %s: %s", [&] {
    Assign([server_ yroFetchAccounts:ToNSString(arg) clientId:ToNSString(clientId)], accounts);
  });
}

void ServerProxy::YroFetchAccessToken(const std::string& arg, const std::string& clientId,
                                      const std::string& clientSecret,
                                      const std::string& userAccountGuid,
                                      const std::string& serviceAccountGuid,
                                      const std::string& scope, long* status) {
  Request(
      "YroFetchAccessToken caught %s: %s",
      [&] {
        int answer = [server_ yroFetchAccessToken:ToNSString(arg)
                                         clientId:ToNSString(clientId)
                                     clientSecret:ToNSString(clientSecret)
                                  userAccountGuid:ToNSString(userAccountGuid)
                               serviceAccountGuid:ToNSString(serviceAccountGuid)
                                            scope:ToNSString(scope)];
        if (status != nullptr) *status = answer;
      },
      status);
}

void ServerProxy::YroSetProxyCredentials(const std::string& arg, const std::string& proxyPassword,
                                         long* status) {
  Request(
      "YroSetProxyCredentials caught %s: %s",
      [&] {
        int answer = [server_ yroSetProxyCredentials:ToNSString(arg)
                                       proxyPassword:ToNSString(proxyPassword)];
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
        int answer = [server_ showDLM:ToNSString(arg)
                         clientSecret:ToNSString(clientSecret)
                          redirectUrl:ToNSString(redirectUrl)
                      userAccountGuid:ToNSString(userAccountGuid)
                   serviceAccountGuid:ToNSString(serviceAccountGuid)
                                scope:ToNSString(scope)];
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
      [&] {
        Assign([server_ invokeSync:ToNSString(function) withParams:ToNSString(params)], result);
      },
      nullptr, function.c_str());
}

void ServerProxy::InvokeOneWay(const std::string& function, const std::string& params) {
  Request(
      "InvokeOneWay %s caught %s: %s",
      [&] { [server_ invokeOneWay:ToNSString(function) withParams:ToNSString(params)]; }, nullptr,
      function.c_str());
}

void ServerProxy::InvokeAsync(const std::string& function, const std::string& params,
                              const std::string& callbackId, std::string& result) {
  Request(
      "InvokeAsync %s caught %s: %s",
      [&] {
        Assign([server_ invokeAsync:ToNSString(function)
                         withParams:ToNSString(params)
                         callbackId:ToNSString(callbackId)],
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
