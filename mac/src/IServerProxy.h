// The engine's view of the host application's server object: one operation per host request,
// plus values the engine keeps on the host's behalf. Plain C++ code includes it too; there the
// Cocoa classes are opaque (and name-mangle as in Objective-C++, so both see one interface).
#pragma once

#include <CoreGraphics/CGGeometry.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#ifdef __OBJC__
@class NSArray;
@class NSData;
@class NSMutableDictionary;
@class NSPasteboard;
@class NSString;
#else
struct NSArray;
struct NSData;
struct NSMutableDictionary;
struct NSPasteboard;
struct NSString;
#endif

// The kind of window an extension is shown in; nothing here gives its values a meaning.
enum TandemWindowType : int32_t {};

namespace qorl::tavhtmlengine {

// The most bytes of text one message to the host may carry, counting a text as GNUstep sends it
// (a byte a character for ASCII, two otherwise): its ports refuse a message of 32 MiB or more
// and drop the connection with it; the rest of the message gets 64 KiB.
inline constexpr size_t kMaxHostMessageTextBytes = (size_t{32} << 20) - (size_t{64} << 10);

// Logging details kept for the host; copied whole in and out.
struct LogInfo {
  std::string first;
  std::string second;
  std::string third;
  int32_t number = 0;
};

class IServerProxy {
 public:
  virtual ~IServerProxy() = default;

  virtual void Init() = 0;
  virtual void ClientInitialized() = 0;
  virtual void Heartbeat() = 0;
  virtual void SetExtensionWindowType(TandemWindowType type) = 0;
  virtual TandemWindowType GetExtensionWindowType() = 0;
  virtual void SetLogInfo(const LogInfo& info) = 0;
  virtual LogInfo GetLogInfo() = 0;
  virtual void Render(uint32_t surfaceId, uint32_t popupSurfaceId, const CGRect& popupRect) = 0;
  // Width and height, each truncated toward zero.
  virtual std::pair<size_t, size_t> GetExtensionDimensions() = 0;
  virtual std::string GetExtensionMainPath() = 0;
  virtual void ClientEndpointIsAvailable() = 0;
  virtual void SetScaleFactorChangedHandlerId(const std::string& callbackId) = 0;
  virtual std::string GetScaleFactorChangedHandlerId() = 0;
  virtual void OnCursorChange(NSData* cursor, CGPoint hotSpot, CGSize size) = 0;
  virtual void OnFocusedNodeChange(NSString* tagName, NSMutableDictionary* attributes) = 0;
  virtual void OnContextMenu() = 0;
  virtual bool PropagateDragEvent(CGPoint point, NSPasteboard* pasteboard) = 0;
  virtual NSPasteboard* GetPasteboard() = 0;
  virtual int64_t AddTypes(NSPasteboard* pasteboard, NSArray* types) = 0;
  virtual void Terminate() = 0;
  virtual void ContextMenuDismissed() = 0;
  virtual void SetExtensionRootPath(const std::string& path) = 0;
  virtual void GetExtensionRootPath(std::string& path) = 0;
  virtual void EvalScript(const std::string& script, const std::string& callbackId) = 0;
  virtual void AddEventListener(const std::string& eventType, const std::string& callbackId,
                                bool* result) = 0;
  virtual void RemoveEventListener(const std::string& eventType, const std::string& callbackId,
                                   bool* result) = 0;
  virtual void DispatchEvent(const std::vector<std::string>& events, bool* result) = 0;
  virtual void GetHostEnvironment(std::string& environment) = 0;
  virtual void RequestOpenExtension(const std::string& extensionId, const std::string& params,
                                    long* status) = 0;
  virtual void GetExtensions(const std::string& filter, std::string& extensions) = 0;
  virtual void GetHostCapabilities(std::string& capabilities) = 0;
  virtual void GetSystemPath(const std::string& pathKind, std::string& path) = 0;
  virtual void GetNetworkPreferences(std::string& preferences) = 0;
  virtual void InitResourceBundle(std::string& bundle) = 0;
  virtual void DumpInstallationInfo(std::string& info) = 0;
  virtual void YroConnect(std::string& result) = 0;
  virtual void YroDisconnect(const std::string& arg, long* status) = 0;
  virtual void YroFetchAccounts(const std::string& arg, const std::string& clientId,
                                std::string& accounts) = 0;
  virtual void YroFetchAccessToken(const std::string& arg, const std::string& clientId,
                                   const std::string& clientSecret,
                                   const std::string& userAccountGuid,
                                   const std::string& serviceAccountGuid, const std::string& scope,
                                   long* status) = 0;
  virtual void YroSetProxyCredentials(const std::string& arg, const std::string& proxyPassword,
                                      long* status) = 0;
  virtual void ShowDLM(const std::string& arg, const std::string& clientSecret,
                       const std::string& redirectUrl, const std::string& userAccountGuid,
                       const std::string& serviceAccountGuid, const std::string& scope,
                       long* status) = 0;
  virtual void CloseExtension() = 0;
  virtual void GetCurrentYroUserId(std::string& userId) = 0;
  virtual void SetExtensionId(const std::string& extensionId) = 0;
  virtual void GetExtensionId(std::string& extensionId) = 0;
  virtual void SetCommandLine(const std::string& commandLine) = 0;
  virtual void GetCommandLine(std::string& commandLine) = 0;
  virtual float GetScaleFactor() = 0;
  virtual void InvokeSync(const std::string& function, const std::string& params,
                          std::string& result) = 0;
  virtual void InvokeOneWay(const std::string& function, const std::string& params) = 0;
  virtual void InvokeAsync(const std::string& function, const std::string& params,
                           const std::string& callbackId, std::string& result) = 0;
  virtual void SetHostApplicationId(const std::string& applicationId) = 0;
  virtual void GetHostApplicationId(std::string& applicationId) = 0;
  virtual void ResizeContent(uint32_t width, uint32_t height) = 0;

  // Whether the last operation that talks to the host failed: the host or the link raised, or
  // the message was too large to go. No answer to it is coming.
  virtual bool LastRequestFailed() { return false; }
};

}  // namespace qorl::tavhtmlengine
