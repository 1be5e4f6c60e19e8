#include "src/runtime/ContextState.h"

#include "src/runtime/Document.h"
#include "src/runtime/FrameImpl.h"
#include "src/runtime/RenderProcess.h"

namespace tav::cef {
namespace {

// Slot 0 of a context's embedder data is the debugger's.
constexpr int kStateIndex = 1;

}  // namespace

ContextState::ContextState(RenderProcess* process, CefRefPtr<FrameImpl> frame,
                           v8::Local<v8::Context> context)
    : RendererBound(&process->thread()),
      process_(process),
      frame_(frame),
      isolate_(context->GetIsolate()),
      context_(isolate_, context),
      document_(std::make_unique<Document>(this)) {
  context->SetAlignedPointerInEmbedderData(kStateIndex, this);
}

ContextState::~ContextState() = default;

ContextState* ContextState::From(v8::Local<v8::Context> context) {
  if (context.IsEmpty() || context->GetNumberOfEmbedderDataFields() <= kStateIndex) {
    return nullptr;
  }
  return static_cast<ContextState*>(context->GetAlignedPointerFromEmbedderData(kStateIndex));
}

FunctionData* ContextState::AddFunction(CefRefPtr<CefV8Handler> handler, const CefString& name) {
  functions_.push_back(std::make_unique<FunctionData>(FunctionData{handler, name}));
  return functions_.back().get();
}

void ContextState::MarkReleased() {
  if (released_) return;
  released_ = true;
  {
    v8::HandleScope scope(isolate_);
    // Script objects may outlive the context in other contexts' hands: they lose their natives.
    for (const auto& element : document_->elements()) {
      if (!element->wrapper().IsEmpty()) {
        element->wrapper().Get(isolate_)->SetAlignedPointerInInternalField(0, nullptr);
      }
    }
    if (!document_->wrapper().IsEmpty()) {
      document_->wrapper().Get(isolate_)->SetAlignedPointerInInternalField(0, nullptr);
    }
    context_.Get(isolate_)->SetAlignedPointerInEmbedderData(kStateIndex, nullptr);
  }
  DisposeHandles();
  document_->set_focused(nullptr);
  // The handlers go on the renderer thread, where they came from.
  for (const auto& function : functions_) function->handler = nullptr;
}

void ContextState::DisposeHandles() {
  for (const auto& element : document_->elements()) element->wrapper().Reset();
  document_->wrapper().Reset();
  context_.Reset();
}

}  // namespace tav::cef
