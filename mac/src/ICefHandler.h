// The browser-process side's handler of one off-screen browser, as the input endpoint uses it.
// The process that owns the browser implements it. Objective-C++ only (the drag delegate is a
// Cocoa object).
#pragma once

#import <Foundation/Foundation.h>

#include <CoreGraphics/CGGeometry.h>

#include "include/cef_browser.h"

namespace qorl::tavhtmlengine {

class ICefHandler : public virtual CefBaseRefCounted {
 public:
  // The browser, or null when there is none (yet or any more).
  virtual scoped_refptr<CefBrowser> GetBrowser() = 0;
  // The object that takes the drag-and-drop and pasteboard calls, or nil.
  virtual id GetDragDelegate() = 0;
  // The view's size in points.
  virtual CGSize GetViewSize() = 0;
  virtual void ResizeBrowser(unsigned long width, unsigned long height) = 0;
  // Told of every mouse and wheel event's points first; may rewrite either of them.
  virtual void UpdateMouseLocation(CGPoint* screenPoint, CGPoint* viewPoint) = 0;
  virtual void SetBackingScaleFactor(float scale) = 0;
  // The host is done with the browser.
  virtual void Terminate() = 0;
  // Whether the browser consumed the last key event it was sent.
  virtual bool WasKeyEventHandled() = 0;

 protected:
  ~ICefHandler() override {}
};

}  // namespace qorl::tavhtmlengine
