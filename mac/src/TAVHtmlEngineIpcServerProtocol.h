// The host application's server object as the engine sees it over Distributed Objects.
//
// The host declares the same messages with the same types, so the method type encodings of this
// protocol are part of the wire contract: answers that are a truth value are C++/C99 `bool` ("B"),
// never `BOOL` (which GNUstep encodes as "C"); the 64-bit answer of addTypes:pasteboard: is
// `long long` ("q"); geometry comes from CoreGraphics. Only Objective-C sources include it.
#pragma once

#import <Foundation/Foundation.h>

#include <CoreGraphics/CGGeometry.h>
#include <stdbool.h>

@class NSPasteboard;

@protocol TAVHtmlEngineIpcServerProtocol

- (void)heartbeat;
- (void)clientEndpointIsAvailable;
- (oneway void)clientBrowserInitialized;
- (void)render:(unsigned int)surfaceId
    popupSurfaceId:(unsigned int)popupSurfaceId
         popupRect:(CGRect)popupRect;
- (CGSize)getExtensionDimensions;
- (NSString*)getExtensionMainPath;
- (void)evalScript:(NSString*)script internalID:(NSString*)callbackId;
- (NSString*)getSystemPath:(NSString*)pathKind;
- (NSString*)getHostEnvironment;
- (NSString*)getHostCapabilities;
- (bool)dispatchEvent:(NSArray*)events;
- (bool)addEventListener:(NSString*)eventType eventListener:(NSString*)callbackId;
- (bool)removeEventListener:(NSString*)eventType eventListener:(NSString*)callbackId;
- (bool)removeAllEventListeners;
- (NSString*)yroConnect;
- (int)yroDisconnect:(NSString*)arg;
- (NSString*)yroFetchAccounts:(NSString*)arg clientId:(NSString*)clientId;
- (int)yroSetProxyCredentials:(NSString*)arg proxyPassword:(NSString*)proxyPassword;
- (int)yroFetchAccessToken:(NSString*)arg
                  clientId:(NSString*)clientId
              clientSecret:(NSString*)clientSecret
           userAccountGuid:(NSString*)userAccountGuid
        serviceAccountGuid:(NSString*)serviceAccountGuid
                     scope:(NSString*)scope;
- (int)showDLM:(NSString*)arg
          clientSecret:(NSString*)clientSecret
           redirectUrl:(NSString*)redirectUrl
       userAccountGuid:(NSString*)userAccountGuid
    serviceAccountGuid:(NSString*)serviceAccountGuid
                 scope:(NSString*)scope;
- (void)requestOpenExtension:(NSString*)extensionId withParams:(NSString*)params;
- (NSString*)getExtensions:(NSString*)filter;
- (NSString*)getNetworkPreferences;
- (NSString*)initResourceBundle;
- (NSString*)dumpInstallationInfo;
- (void)closeExtension;
- (float)getScaleFactor;
- (NSString*)getCurrentYroUserId;
- (void)onCursorChange:(NSData*)cursor hotSpot:(CGPoint)hotSpot size:(CGSize)size;
- (void)onFocusedNodeChange:(NSString*)tagName attributesMap:(NSMutableDictionary*)attributes;
- (void)onContextMenu;
- (void)propagateDragEvent:(CGPoint)point pasteboard:(NSPasteboard*)pasteboard;
- (NSPasteboard*)getPasteboard;
- (long long)addTypes:(NSArray*)types pasteboard:(NSPasteboard*)pasteboard;
- (void)resizeContent:(unsigned int)width height:(unsigned int)height;
- (NSString*)invokeSync:(NSString*)function withParams:(NSString*)params;
- (oneway void)invokeOneWay:(NSString*)function withParams:(NSString*)params;
- (NSString*)invokeAsync:(NSString*)function
              withParams:(NSString*)params
              callbackId:(NSString*)callbackId;
- (void)contextMenuDismissed;

@end
