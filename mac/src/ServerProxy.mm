#include "mac/src/ServerProxy.h"

#include <stdexcept>

namespace qorl::tavhtmlengine {

namespace {

// The type's largest value: no window type chosen yet.
constexpr TandemWindowType kNoWindowType = static_cast<TandemWindowType>(0x7FFFFFFF);

// The host requests are built on top of the foundation's logging, which every one of them needs
// for its failure path; until then each says so instead of answering anything.
[[noreturn]] void NotBuiltYet(const char* operation) {
  throw std::logic_error(std::string("ServerProxy::") + operation + " is not built yet");
}

}  // namespace

ServerProxy::ServerProxy(NSDistantObject<TAVHtmlEngineIpcServerProtocol>* server)
    : server_(server), extensionWindowType_(kNoWindowType) {}

ServerProxy::~ServerProxy() = default;

void ServerProxy::Init() {}

// No pool and no catching: the caller asked whether the host is there and hears it.
void ServerProxy::Heartbeat() {
  if (server_ == nil) {
    [NSException raise:@"Invalid Server Endpoint" format:@"IPC with server endpoint unavailable"];
  }
  [server_ heartbeat];
}

// Nothing is released or sent: the host link still owns the root proxy.
void ServerProxy::Terminate() { server_ = nil; }

void ServerProxy::SetExtensionWindowType(TandemWindowType type) { extensionWindowType_ = type; }
TandemWindowType ServerProxy::GetExtensionWindowType() { return extensionWindowType_; }
void ServerProxy::SetLogInfo(const LogInfo& info) { logInfo_ = info; }
LogInfo ServerProxy::GetLogInfo() { return logInfo_; }
void ServerProxy::SetScaleFactorChangedHandlerId(const std::string& callbackId) {
  scaleFactorChangedHandlerId_ = callbackId;
}
std::string ServerProxy::GetScaleFactorChangedHandlerId() { return scaleFactorChangedHandlerId_; }
void ServerProxy::SetExtensionRootPath(const std::string& path) { extensionRootPath_ = path; }
void ServerProxy::GetExtensionRootPath(std::string& path) { path = extensionRootPath_; }
void ServerProxy::SetExtensionId(const std::string& extensionId) { extensionId_ = extensionId; }
void ServerProxy::GetExtensionId(std::string& extensionId) { extensionId = extensionId_; }
void ServerProxy::SetCommandLine(const std::string& commandLine) { commandLine_ = commandLine; }
void ServerProxy::GetCommandLine(std::string& commandLine) { commandLine = commandLine_; }
void ServerProxy::SetHostApplicationId(const std::string& applicationId) {
  hostApplicationId_ = applicationId;
}
void ServerProxy::GetHostApplicationId(std::string& applicationId) {
  applicationId = hostApplicationId_;
}

void ServerProxy::ClientInitialized() { NotBuiltYet("ClientInitialized"); }
void ServerProxy::Render(uint32_t, uint32_t, const CGRect&) { NotBuiltYet("Render"); }
std::pair<size_t, size_t> ServerProxy::GetExtensionDimensions() {
  NotBuiltYet("GetExtensionDimensions");
}
std::string ServerProxy::GetExtensionMainPath() { NotBuiltYet("GetExtensionMainPath"); }
void ServerProxy::ClientEndpointIsAvailable() { NotBuiltYet("ClientEndpointIsAvailable"); }
void ServerProxy::OnCursorChange(NSData*, CGPoint, CGSize) { NotBuiltYet("OnCursorChange"); }
void ServerProxy::OnFocusedNodeChange(NSString*, NSMutableDictionary*) {
  NotBuiltYet("OnFocusedNodeChange");
}
void ServerProxy::OnContextMenu() { NotBuiltYet("OnContextMenu"); }
bool ServerProxy::PropagateDragEvent(CGPoint, NSPasteboard*) { NotBuiltYet("PropagateDragEvent"); }
NSPasteboard* ServerProxy::GetPasteboard() { NotBuiltYet("GetPasteboard"); }
int64_t ServerProxy::AddTypes(NSPasteboard*, NSArray*) { NotBuiltYet("AddTypes"); }
void ServerProxy::ContextMenuDismissed() { NotBuiltYet("ContextMenuDismissed"); }
void ServerProxy::EvalScript(const std::string&, const std::string&) { NotBuiltYet("EvalScript"); }
void ServerProxy::AddEventListener(const std::string&, const std::string&, bool*) {
  NotBuiltYet("AddEventListener");
}
void ServerProxy::RemoveEventListener(const std::string&, const std::string&, bool*) {
  NotBuiltYet("RemoveEventListener");
}
void ServerProxy::DispatchEvent(const std::vector<std::string>&, bool*) {
  NotBuiltYet("DispatchEvent");
}
void ServerProxy::GetHostEnvironment(std::string&) { NotBuiltYet("GetHostEnvironment"); }
void ServerProxy::RequestOpenExtension(const std::string&, const std::string&, long*) {
  NotBuiltYet("RequestOpenExtension");
}
void ServerProxy::GetExtensions(const std::string&, std::string&) { NotBuiltYet("GetExtensions"); }
void ServerProxy::GetHostCapabilities(std::string&) { NotBuiltYet("GetHostCapabilities"); }
void ServerProxy::GetSystemPath(const std::string&, std::string&) { NotBuiltYet("GetSystemPath"); }
void ServerProxy::GetNetworkPreferences(std::string&) { NotBuiltYet("GetNetworkPreferences"); }
void ServerProxy::InitResourceBundle(std::string&) { NotBuiltYet("InitResourceBundle"); }
void ServerProxy::DumpInstallationInfo(std::string&) { NotBuiltYet("DumpInstallationInfo"); }
void ServerProxy::YroConnect(std::string&) { NotBuiltYet("YroConnect"); }
void ServerProxy::YroDisconnect(const std::string&, long*) { NotBuiltYet("YroDisconnect"); }
void ServerProxy::YroFetchAccounts(const std::string&, const std::string&, std::string&) {
  NotBuiltYet("YroFetchAccounts");
}
void ServerProxy::YroFetchAccessToken(const std::string&, const std::string&, const std::string&,
                                      const std::string&, const std::string&, const std::string&,
                                      long*) {
  NotBuiltYet("YroFetchAccessToken");
}
void ServerProxy::YroSetProxyCredentials(const std::string&, const std::string&, long*) {
  NotBuiltYet("YroSetProxyCredentials");
}
void ServerProxy::ShowDLM(const std::string&, const std::string&, const std::string&,
                          const std::string&, const std::string&, const std::string&, long*) {
  NotBuiltYet("ShowDLM");
}
void ServerProxy::CloseExtension() { NotBuiltYet("CloseExtension"); }
void ServerProxy::GetCurrentYroUserId(std::string&) { NotBuiltYet("GetCurrentYroUserId"); }
float ServerProxy::GetScaleFactor() { NotBuiltYet("GetScaleFactor"); }
void ServerProxy::InvokeSync(const std::string&, const std::string&, std::string&) {
  NotBuiltYet("InvokeSync");
}
void ServerProxy::InvokeOneWay(const std::string&, const std::string&) {
  NotBuiltYet("InvokeOneWay");
}
void ServerProxy::InvokeAsync(const std::string&, const std::string&, const std::string&,
                              std::string&) {
  NotBuiltYet("InvokeAsync");
}
void ServerProxy::ResizeContent(uint32_t, uint32_t) { NotBuiltYet("ResizeContent"); }

}  // namespace qorl::tavhtmlengine
