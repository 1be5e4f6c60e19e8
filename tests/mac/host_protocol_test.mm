// The host protocol as compiled: its method type encodings are the wire contract with the host.
#import <Foundation/Foundation.h>

#include <objc/runtime.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mac/src/TAVHtmlEngineIpcServerProtocol.h"

namespace {

using Method = std::pair<std::string, std::string>;

// In declaration order.
const std::vector<Method> kHostProtocol = {
    {"heartbeat", "v16@0:8"},
    {"clientEndpointIsAvailable", "v16@0:8"},
    {"clientBrowserInitialized", "Vv16@0:8"},
    {"render:popupSurfaceId:popupRect:", "v56@0:8I16I20{CGRect={CGPoint=dd}{CGSize=dd}}24"},
    {"getExtensionDimensions", "{CGSize=dd}16@0:8"},
    {"getExtensionMainPath", "@16@0:8"},
    {"evalScript:internalID:", "v32@0:8@16@24"},
    {"getSystemPath:", "@24@0:8@16"},
    {"getHostEnvironment", "@16@0:8"},
    {"getHostCapabilities", "@16@0:8"},
    {"dispatchEvent:", "B24@0:8@16"},
    {"addEventListener:eventListener:", "B32@0:8@16@24"},
    {"removeEventListener:eventListener:", "B32@0:8@16@24"},
    {"removeAllEventListeners", "B16@0:8"},
    {"yroConnect", "@16@0:8"},
    {"yroDisconnect:", "i24@0:8@16"},
    {"yroFetchAccounts:clientId:", "@32@0:8@16@24"},
    {"yroSetProxyCredentials:proxyPassword:", "i32@0:8@16@24"},
    {"yroFetchAccessToken:clientId:clientSecret:userAccountGuid:serviceAccountGuid:scope:",
     "i64@0:8@16@24@32@40@48@56"},
    {"showDLM:clientSecret:redirectUrl:userAccountGuid:serviceAccountGuid:scope:",
     "i64@0:8@16@24@32@40@48@56"},
    {"requestOpenExtension:withParams:", "v32@0:8@16@24"},
    {"getExtensions:", "@24@0:8@16"},
    {"getNetworkPreferences", "@16@0:8"},
    {"initResourceBundle", "@16@0:8"},
    {"dumpInstallationInfo", "@16@0:8"},
    {"closeExtension", "v16@0:8"},
    {"getScaleFactor", "f16@0:8"},
    {"getCurrentYroUserId", "@16@0:8"},
    {"onCursorChange:hotSpot:size:", "v56@0:8@16{CGPoint=dd}24{CGSize=dd}40"},
    {"onFocusedNodeChange:attributesMap:", "v32@0:8@16@24"},
    {"onContextMenu", "v16@0:8"},
    {"propagateDragEvent:pasteboard:", "v40@0:8{CGPoint=dd}16@32"},
    {"getPasteboard", "@16@0:8"},
    {"addTypes:pasteboard:", "q32@0:8@16@24"},
    {"resizeContent:height:", "v24@0:8I16I20"},
    {"invokeSync:withParams:", "@32@0:8@16@24"},
    {"invokeOneWay:withParams:", "Vv32@0:8@16@24"},
    {"invokeAsync:withParams:callbackId:", "@40@0:8@16@24@32"},
    {"contextMenuDismissed", "v16@0:8"},
};

std::vector<Method> Methods(Protocol* protocol, BOOL required, BOOL instance) {
  unsigned int count = 0;
  struct objc_method_description* list =
      protocol_copyMethodDescriptionList(protocol, required, instance, &count);
  std::vector<Method> methods;
  for (unsigned int i = 0; i < count; ++i) {
    methods.emplace_back(sel_getName(list[i].name), list[i].types);
  }
  free(list);
  return methods;
}

TEST(HostProtocol, CompiledTypesAreTheWireContract) {
  Protocol* protocol = @protocol(TAVHtmlEngineIpcServerProtocol);
  EXPECT_STREQ(protocol_getName(protocol), "TAVHtmlEngineIpcServerProtocol");
  std::vector<Method> methods = Methods(protocol, YES, YES);
  // This runtime lists a protocol's methods last-declared first.
  std::vector<Method> declared(methods.rbegin(), methods.rend());
  ASSERT_EQ(declared.size(), kHostProtocol.size());
  for (size_t i = 0; i < declared.size(); ++i) {
    EXPECT_EQ(declared[i], kHostProtocol[i]) << "message " << i;
  }
}

TEST(HostProtocol, HasNothingElse) {
  Protocol* protocol = @protocol(TAVHtmlEngineIpcServerProtocol);
  EXPECT_TRUE(Methods(protocol, NO, YES).empty());
  EXPECT_TRUE(Methods(protocol, YES, NO).empty());
  EXPECT_TRUE(Methods(protocol, NO, NO).empty());
  unsigned int adopted = 0;
  free(protocol_copyProtocolList(protocol, &adopted));
  EXPECT_EQ(adopted, 0u);
}

}  // namespace
