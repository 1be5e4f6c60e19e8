// IServerProxy over the host's root proxy. The proxy does not own the root proxy: the host link
// retains and releases it. A nil server means no host.
#pragma once

#import <Foundation/Foundation.h>

#include <functional>
#include <string>

#include "mac/src/IServerProxy.h"
#include "mac/src/TAVHtmlEngineIpcServerProtocol.h"

namespace qorl::tavhtmlengine {

// Many methods have a counterpart message in TAVHtmlEngineIpcServerProtocol, whose types limit
// what can come back. The window type, log info, root path, extension id, command line,
// application id and scale-factor handler id have none there, so the host cannot answer their
// getters; fields of this object hold those values.
class ServerProxy : public IServerProxy {
 public:
  // Makes the host link again after its connection broke; nil when that fails.
  typedef std::function<NSDistantObject<TAVHtmlEngineIpcServerProtocol>*()> Reconnect;

  // Without a reconnect function, which is the default, the proxy has no means of replacing a
  // broken link.
  explicit ServerProxy(NSDistantObject<TAVHtmlEngineIpcServerProtocol>* server,
                       Reconnect reconnect = nullptr);
  ~ServerProxy() override;
  // A copy would share the unowned root proxy but have its own byte count, failure flag and stored
  // values, so the two would drift apart.
  ServerProxy(const ServerProxy&) = delete;
  ServerProxy& operator=(const ServerProxy&) = delete;

  void Init() override;
  // The host's clientBrowserInitialized is one-way, so its sender does not wait; heartbeat and
  // clientEndpointIsAvailable are not, and Distributed Objects holds their sender until the host
  // has returned.
  void ClientInitialized() override;
  void Heartbeat() override;
  void SetExtensionWindowType(TandemWindowType type) override;
  TandemWindowType GetExtensionWindowType() override;
  void SetLogInfo(const LogInfo& info) override;
  LogInfo GetLogInfo() override;
  void Render(uint32_t surfaceId, uint32_t popupSurfaceId, const CGRect& popupRect) override;
  // The host answers a CGSize, whose members are floating point, while the pair holds whole
  // numbers: a width of 300.5 cannot come through exactly.
  std::pair<size_t, size_t> GetExtensionDimensions() override;
  std::string GetExtensionMainPath() override;
  void ClientEndpointIsAvailable() override;
  void SetScaleFactorChangedHandlerId(const std::string& callbackId) override;
  std::string GetScaleFactorChangedHandlerId() override;
  void OnCursorChange(NSData* cursor, CGPoint hotSpot, CGSize size) override;
  void OnFocusedNodeChange(NSString* tagName, NSMutableDictionary* attributes) override;
  void OnContextMenu() override;
  // The protocol's propagateDragEvent:pasteboard: returns void, so this bool cannot be the host's
  // own verdict on the drag.
  bool PropagateDragEvent(CGPoint point, NSPasteboard* pasteboard) override;
  NSPasteboard* GetPasteboard() override;
  // The host's selector takes the types first and the pasteboard second, the reverse of the order
  // here.
  int64_t AddTypes(NSPasteboard* pasteboard, NSArray* types) override;
  void Terminate() override;
  void ContextMenuDismissed() override;
  void SetExtensionRootPath(const std::string& path) override;
  void GetExtensionRootPath(std::string& path) override;
  void EvalScript(const std::string& script, const std::string& callbackId) override;
  void AddEventListener(const std::string& eventType, const std::string& callbackId,
                        bool* result) override;
  void RemoveEventListener(const std::string& eventType, const std::string& callbackId,
                           bool* result) override;
  void DispatchEvent(const std::vector<std::string>& events, bool* result) override;
  void GetHostEnvironment(std::string& environment) override;
  // The protocol's requestOpenExtension:withParams: returns void, so status cannot carry a host
  // result here; yroDisconnect: and showDLM: do answer an int.
  void RequestOpenExtension(const std::string& extensionId, const std::string& params,
                            long* status) override;
  void GetExtensions(const std::string& filter, std::string& extensions) override;
  void GetHostCapabilities(std::string& capabilities) override;
  void GetSystemPath(const std::string& pathKind, std::string& path) override;
  void GetNetworkPreferences(std::string& preferences) override;
  void InitResourceBundle(std::string& bundle) override;
  void DumpInstallationInfo(std::string& info) override;
  void YroConnect(std::string& result) override;
  void YroDisconnect(const std::string& arg, long* status) override;
  void YroFetchAccounts(const std::string& arg, const std::string& clientId,
                        std::string& accounts) override;
  void YroFetchAccessToken(const std::string& arg, const std::string& clientId,
                           const std::string& clientSecret, const std::string& userAccountGuid,
                           const std::string& serviceAccountGuid, const std::string& scope,
                           long* status) override;
  void YroSetProxyCredentials(const std::string& arg, const std::string& proxyPassword,
                              long* status) override;
  void ShowDLM(const std::string& arg, const std::string& clientSecret,
               const std::string& redirectUrl, const std::string& userAccountGuid,
               const std::string& serviceAccountGuid, const std::string& scope,
               long* status) override;
  void CloseExtension() override;
  void GetCurrentYroUserId(std::string& userId) override;
  void SetExtensionId(const std::string& extensionId) override;
  void GetExtensionId(std::string& extensionId) override;
  void SetCommandLine(const std::string& commandLine) override;
  void GetCommandLine(std::string& commandLine) override;
  float GetScaleFactor() override;
  void InvokeSync(const std::string& function, const std::string& params,
                  std::string& result) override;
  void InvokeOneWay(const std::string& function, const std::string& params) override;
  // The host's message takes the callback id and also returns a string, so there is an immediate
  // answer besides the id.
  void InvokeAsync(const std::string& function, const std::string& params,
                   const std::string& callbackId, std::string& result) override;
  void SetHostApplicationId(const std::string& applicationId) override;
  void GetHostApplicationId(std::string& applicationId) override;
  void ResizeContent(uint32_t width, uint32_t height) override;
  bool LastRequestFailed() override;

 private:
  // The template takes the callable as its own type, so a lambda needs no std::function wrapper.
  // Status and function may be null. The body is not in this header, so a source file that calls
  // it needs the definition in sight.
  template <typename Send>
  void Request(const char* failure, Send&& send, long* status = nullptr,
               const char* function = nullptr);
  // A text for the message being made; |ownMessage| for one that travels on its own (an
  // element of an array, which the host reads one by one).
  NSString* Text(const std::string& text, bool ownMessage = false);

  // A link made again has a root proxy of its own, so a copy of this pointer taken before a
  // reconnect would still refer to the old one.
  NSDistantObject<TAVHtmlEngineIpcServerProtocol>* server_;
  Reconnect reconnect_;
  // A running sum has to start from 0 for each message: texts of 100 and 50 bytes in one message
  // make 150, and a leftover count would inflate the next.
  size_t messageBytes_ = 0;  // of the texts of the message being made
  bool lastRequestFailed_ = false;
  std::string extensionId_;
  std::string scaleFactorChangedHandlerId_;
  std::string commandLine_;
  TandemWindowType extensionWindowType_;
  std::string hostApplicationId_;
  LogInfo logInfo_;
  std::string extensionRootPath_;
};

}  // namespace qorl::tavhtmlengine
