// A V8 value kept beyond a handle scope, with the context it belongs to.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_V8HANDLE_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_V8HANDLE_H_

#include <v8-persistent-handle.h>
#include <v8-value.h>

#include "src/runtime/ContextState.h"

namespace tav::cef {

class V8Handle : public RendererBound {
 public:
  // Renderer thread, inside a handle scope.
  V8Handle(v8::Isolate* isolate, v8::Local<v8::Value> value, scoped_refptr<ContextState> context)
      : RendererBound(context->renderer_thread()),
        isolate_(isolate),
        value_(isolate, value),
        context_(std::move(context)) {}

  v8::Isolate* isolate() const { return isolate_; }
  v8::Local<v8::Value> Get() const { return value_.Get(isolate_); }
  ContextState* context() const { return context_.get(); }
  bool operator==(const V8Handle& other) const { return value_ == other.value_; }

 private:
  void DisposeHandles() override { value_.Reset(); }

  v8::Isolate* const isolate_;
  v8::Global<v8::Value> value_;
  const scoped_refptr<ContextState> context_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_V8HANDLE_H_
