// One script context of a frame: its V8 context, its document and the handlers of the functions
// made in it. Shared by every CefV8Context, value and node that belongs to it.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_CONTEXTSTATE_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_CONTEXTSTATE_H_

#include <v8-context.h>
#include <v8-persistent-handle.h>

#include <memory>
#include <vector>

#include "include/cef_v8.h"
#include "src/runtime/RendererThread.h"

namespace tav::cef {

class Document;
class FrameImpl;
class RenderProcess;

// What a function made by CefV8Value::CreateFunction calls. It stays allocated as long as its
// context state, so V8 may keep a plain pointer to it; the handler goes with the context.
struct FunctionData {
  CefRefPtr<CefV8Handler> handler;
  CefString name;
};

class ContextState : public RendererBound {
 public:
  // Renderer thread, inside a handle scope.
  ContextState(RenderProcess* process, CefRefPtr<FrameImpl> frame, v8::Local<v8::Context> context);
  ~ContextState() override;

  // The state of one of our contexts; null for any other context and once it was released.
  static ContextState* From(v8::Local<v8::Context> context);

  // Valid while the context is not released; the render process outlives every live context.
  RenderProcess* process() const { return process_; }
  FrameImpl* frame() const { return frame_.get(); }
  v8::Isolate* isolate() const { return isolate_; }
  bool released() const { return released_; }
  // Empty once released; needs a handle scope.
  v8::Local<v8::Context> context() const { return context_.Get(isolate_); }
  Document* document() const { return document_.get(); }

  FunctionData* AddFunction(CefRefPtr<CefV8Handler> handler, const CefString& name);

  // Renderer thread: the context goes; its functions, elements and console become inert.
  void MarkReleased();

 private:
  void DisposeHandles() override;

  RenderProcess* const process_;
  const CefRefPtr<FrameImpl> frame_;
  v8::Isolate* const isolate_;
  v8::Global<v8::Context> context_;
  std::unique_ptr<Document> document_;
  std::vector<std::unique_ptr<FunctionData>> functions_;
  bool released_ = false;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_CONTEXTSTATE_H_
