// What the tests of the input endpoint share: AppKit's modifier flags as the host sends them,
// and an endpoint browser to call. Objective-C++ only.
#pragma once

#import <Foundation/Foundation.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "common/private_home.h"
#include "fixtures/endpoint_browser/EndpointBrowser.h"

namespace tav::testing {

// AppKit's device-independent modifier flags.
constexpr NSUInteger kCapsLock = 1 << 16;
constexpr NSUInteger kShift = 1 << 17;
constexpr NSUInteger kControl = 1 << 18;
constexpr NSUInteger kOption = 1 << 19;
constexpr NSUInteger kCommand = 1 << 20;
constexpr NSUInteger kNumericPad = 1 << 21;
constexpr NSUInteger kHelp = 1 << 22;
constexpr NSUInteger kFunction = 1 << 23;

inline std::string NoHost() { return "tav-nobody-" + std::to_string(getpid()); }

// Runs body with an endpoint browser whose render process has no host, in a child with a
// private home (the render process writes its log there).
inline void WithEndpoint(const std::function<void(EndpointBrowser&)>& body) {
  RunWithPrivateHome([&](const std::string&) {
    NSAutoreleasePool* pool = [NSAutoreleasePool new];
    try {
      EndpointBrowser browser(NoHost());
      body(browser);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    [pool release];
  });
}

}  // namespace tav::testing
