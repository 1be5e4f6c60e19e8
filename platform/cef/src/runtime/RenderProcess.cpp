/*
 * Owns the V8 isolate and carries requests from the browser side through frames and contexts to
 * script and to the app's render process handler. Start must come first and binds the work to the
 * calling thread; CreateFrame then makes a context, installs the page bindings and tells the
 * handler. Scripts, messages and focus changes act on such a frame, while messages and console
 * lines leave through the sink. The focused element, the stack of entered contexts and the list of
 * handed-out nodes are shared between these paths, so releasing a context has to clean up the
 * first two before its state is marked released. Shutdown undoes everything in a fixed order.
 */
#include "src/runtime/RenderProcess.h"

#include <libplatform/libplatform.h>
#include <v8-extension.h>
#include <v8-json.h>

#include <algorithm>

#include "src/api/ListValueImpl.h"
#include "src/api/ProcessMessageImpl.h"
#include "src/api/misuse.h"
#include "src/runtime/BrowserImpl.h"
#include "src/runtime/DOMNodeImpl.h"
#include "src/runtime/Document.h"
#include "src/runtime/ExtensionSlot.h"
#include "src/runtime/FrameImpl.h"
#include "src/runtime/PageBindings.h"
#include "src/runtime/V8ContextImpl.h"
#include "src/runtime/V8ExceptionImpl.h"
#include "src/runtime/V8ValueImpl.h"
#include "src/runtime/v8_platform.h"

namespace tav::cef {
namespace {

// Per thread, so a lookup from another thread finds null instead of an isolate it may not use.
thread_local RenderProcess* t_process = nullptr;

}  // namespace

RenderProcess::RenderProcess(CefRefPtr<CefApp> app, Sink* sink) : app_(app), sink_(sink) {}

// Because of Shutdown, a started process must be destroyed on its renderer thread: t_process is
// cleared and the isolate exited for the calling thread.
RenderProcess::~RenderProcess() { Shutdown(); }

RenderProcess* RenderProcess::Current() { return t_process; }

RenderProcess* RenderProcess::Require(const char* call) {
  if (!t_process) Misuse(call, "only on the renderer thread of a running render process");
  return t_process;
}

bool RenderProcess::Start(std::string* error) {
  if (started_) return true;
  thread_ = RendererThread::Bind(error);
  if (!thread_) return false;
  // V8 needs its platform in place before an isolate is created.
  V8Platform();
  allocator_ = v8::ArrayBuffer::Allocator::NewDefaultAllocator();
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = allocator_;
  isolate_ = v8::Isolate::New(params);
  // The isolate stays entered until Shutdown, so the other methods need no isolate scope of their
  // own.
  isolate_->Enter();
  // Set before the handler is called, so that API calls made inside its callbacks already find the
  // process through Current().
  t_process = this;
  started_ = true;
  bindings_ = std::make_unique<PageBindings>(isolate_);
  browser_ = new BrowserImpl(this, 1);

  if (app_) handler_ = app_->GetRenderProcessHandler();
  if (handler_) {
    CefRefPtr<ListValueImpl> extra_info = new ListValueImpl();
    extra_info->SetReadOnly(true);
    handler_->OnRenderThreadCreated(extra_info);
    // RegisterExtension accepts calls only while this flag is up. No frame exists yet, so every
    // context made later gets the full set of extensions.
    in_webkit_initialized_ = true;
    handler_->OnWebKitInitialized();
    in_webkit_initialized_ = false;
    handler_->OnBrowserCreated(browser_);
  }
  return true;
}

void RenderProcess::Shutdown() {
  if (!started_) return;
  // Cleared first, so a second call, from the destructor or from a handler callback below, returns
  // at once.
  started_ = false;
  // Null leaves every entered context with a single report, before the contexts are released one
  // by one.
  LeaveEntered(nullptr, "the render process ended");
  ReleaseAll();
  if (handler_) handler_->OnBrowserDestroyed(browser_);
  // Browser and frames are reference counted and may be held elsewhere beyond this point, so they
  // are detached rather than just dropped.
  browser_->Detach();
  for (const CefRefPtr<FrameImpl>& frame : frames_) frame->Detach();
  focused_ = nullptr;
  handler_ = nullptr;
  app_ = nullptr;
  for (const auto& extension : extensions_) extension->Close();
  // Tasks still queued are dropped, as a render process that ends drops them.
  thread_->Close();
  // What holds V8 handles has to go while the isolate still exists, so these members are emptied
  // before Dispose.
  bindings_.reset();
  contexts_.clear();
  frames_.clear();
  extensions_.clear();
  browser_ = nullptr;
  t_process = nullptr;
  // V8 does not allow an isolate to be disposed while it is still entered.
  isolate_->Exit();
  isolate_->Dispose();
  isolate_ = nullptr;
  // Deleted only after Dispose, which may still free array buffers through this allocator.
  delete allocator_;
  allocator_ = nullptr;
  thread_ = nullptr;
}

void RenderProcess::PumpPlatform() {
  // Each call runs at most one task and tells whether it did, so the loop ends when nothing is
  // ready, including work queued by the tasks themselves.
  while (v8::platform::PumpMessageLoop(V8Platform(), isolate_)) {
  }
}

CefRefPtr<FrameImpl> RenderProcess::CreateFrame(const std::string& name, int64 parent,
                                                const std::string& url, std::string* error) {
  CefRefPtr<FrameImpl> parent_frame;
  if (parent == 0) {
    // Frames stay in the list after their context is released, so releasing the main frame does
    // not make room for another.
    if (!frames_.empty()) {
      *error = "the browser has its main frame already";
      return nullptr;
    }
  } else {
    parent_frame = FindFrame(parent);
    if (!parent_frame) {
      *error = "no frame " + std::to_string(parent);
      return nullptr;
    }
  }
  // The id is used up even if the context then fails: after frame 1, a failed attempt takes 2 and
  // the next frame is 3. Ids start at 1, which leaves 0 free to mean "no parent".
  CefRefPtr<FrameImpl> frame = new FrameImpl(browser_, next_frame_id_++, name,
                                             url.empty() ? "about:blank" : url, parent_frame);
  CreateContext(frame.get(), error);
  // CreateContext reports failure only by leaving the frame without a context. The frame is then
  // dropped before the list or the browser knows it.
  if (!frame->context()) return nullptr;
  frames_.push_back(frame);
  browser_->AddFrame(frame.get());
  if (handler_) {
    v8::HandleScope scope(isolate_);
    ContextState* state = frame->context();
    // The handler runs with the new context current, and the scope leaves it again afterwards.
    v8::Context::Scope context_scope(state->context());
    handler_->OnContextCreated(browser_, frame, new V8ContextImpl(state));
  }
  return frame;
}

void RenderProcess::CreateContext(FrameImpl* frame, std::string* error) {
  v8::HandleScope scope(isolate_);
  std::vector<const char*> names;
  for (const auto& extension : extensions_) names.push_back(extension->v8_name());
  v8::ExtensionConfiguration configuration(static_cast<int>(names.size()), names.data());
  v8::Local<v8::Context> context = v8::Context::New(isolate_, &configuration);
  // Extension code runs while the context is being made, so a script error there surfaces here as
  // an empty handle.
  if (context.IsEmpty()) {
    *error = "the script context could not be made: an extension's code failed";
    return;
  }
  scoped_refptr<ContextState> state = new ContextState(this, frame, context);
  contexts_.push_back(state);
  v8::Context::Scope context_scope(context);
  // The bindings are in place before the frame gets its context, so neither OnContextCreated nor a
  // page script sees a global without them.
  bindings_->Install(state.get(), context);
  frame->SetContext(state);
}

// Also finds frames whose context was released; RunScript and FocusElementById test for that
// themselves.
CefRefPtr<FrameImpl> RenderProcess::FindFrame(int64 id) const {
  for (const CefRefPtr<FrameImpl>& frame : frames_) {
    if (frame->GetIdentifier() == id) return frame;
  }
  return nullptr;
}

bool RenderProcess::ReleaseContext(FrameImpl* frame) {
  ContextState* state = frame->context();
  if (!state || state->released()) return false;
  // The focus is dropped without OnFocusedNodeChanged, so that focused_ does not point into a
  // document that is going away.
  if (focused_ && focused_->document() == state->document()) focused_ = nullptr;
  LeaveEntered(state, "its context was released");
  if (handler_) {
    // Neither entered nor current, and no script may run, as in the browser.
    v8::HandleScope scope(isolate_);
    script_forbidden_ = true;
    handler_->OnContextReleased(browser_, frame, new V8ContextImpl(state));
    script_forbidden_ = false;
  }
  // The handler has run since the first pass, so the stack is checked again before the state is
  // marked released. Marking comes last so that the handler still gets a live context.
  LeaveEntered(state, "its context was released");
  state->MarkReleased();
  isolate_->ContextDisposedNotification();
  return true;
}

void RenderProcess::ReleaseAll() {
  // Children before their parents: they were made after them.
  for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame) ReleaseContext(*frame);
}

ScriptResult RenderProcess::RunScript(FrameImpl* frame, const std::string& code,
                                      const std::string& url, int start_line) {
  ScriptResult result;
  ContextState* state = frame->context();
  if (!state || state->released()) {
    result.exception = "the frame has no script context";
    return result;
  }
  if (code.empty()) {
    // An empty page script runs and gives undefined; CefV8Context::Eval refuses empty code.
    result.ok = true;
    result.text = "undefined";
    return result;
  }
  // Page scripts go through the same Eval that the API offers, so both report errors in the same
  // way.
  CefRefPtr<CefV8Value> value;
  CefRefPtr<CefV8Exception> exception;
  CefRefPtr<V8ContextImpl> page = new V8ContextImpl(state);
  if (!page->Eval(code, url, start_line, value, exception)) {
    if (exception) {
      result.exception = exception->GetMessage().ToString();
      result.line = exception->GetLineNumber();
    }
    return result;
  }
  result.ok = true;
  v8::HandleScope scope(isolate_);
  v8::Local<v8::Context> context = state->context();
  v8::Context::Scope context_scope(context);
  // Turning the result into text or JSON can run page code such as toJSON. An exception there is
  // swallowed: the script itself succeeded, so ok stays true and only the converted form is
  // missing.
  v8::TryCatch try_catch(isolate_);
  v8::Local<v8::Value> completion = V8ValueImpl::ToV8(isolate_, value.get());
  result.text = ToCefString(isolate_, completion).ToString();
  v8::Local<v8::String> json;
  // These three kinds have no JSON form, so only the text is filled in. A cyclic object also ends
  // up without JSON, because Stringify fails on it.
  if (!completion->IsUndefined() && !completion->IsFunction() && !completion->IsSymbol() &&
      v8::JSON::Stringify(context, completion).ToLocal(&json)) {
    result.json = ToCefString(isolate_, json).ToString();
  }
  return result;
}

// The message must not be null, since it is copied without a check. With no handler the answer is
// false.
bool RenderProcess::DeliverProcessMessage(CefProcessId source,
                                          CefRefPtr<CefProcessMessage> message) {
  // What arrives is a read-only message of its own, which goes when the handler returns.
  CefRefPtr<ProcessMessageImpl> received = static_cast<ProcessMessageImpl*>(message->Copy().get());
  received->SetReadOnly();
  const bool handled = handler_ && handler_->OnProcessMessageReceived(browser_, source, received);
  received->Detach();
  return handled;
}

bool RenderProcess::FocusElementById(FrameImpl* frame, const std::string& id) {
  ContextState* state = frame->context();
  if (!state || state->released()) return false;
  Element* element = state->document()->GetElementById(id);
  if (!element) return false;
  Focus(element);
  // Focus returns nothing, so the outcome is read from focused_. An element that already had the
  // focus counts as success; one that the handler moved the focus away from does not.
  return focused_ == element;
}

void RenderProcess::ClearFocus() {
  if (focused_) Blur(focused_);
}

ContextState* RenderProcess::CurrentState() {
  // The test comes first because there is no current context to ask about otherwise. The raw
  // pointer returned stays valid until Shutdown, as contexts_ keeps every state.
  if (!isolate_->InContext()) return nullptr;
  v8::HandleScope scope(isolate_);
  return ContextState::From(isolate_->GetCurrentContext());
}

bool RenderProcess::SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) {
  const char* call = "CefBrowser::SendProcessMessage";
  if (target != PID_BROWSER) return Misuse(call, "a render process sends to PID_BROWSER only");
  if (!message) return Misuse(call, "the message is null");
  if (!message->IsValid()) return Misuse(call, "the message is no longer valid");
  if (message->GetName().empty()) return Misuse(call, "the message has no name");
  // Tested after the argument checks, so misuse is reported even while sending is set to fail.
  if (!send_result_) return false;
  // A copy goes: the sender's message stays valid and writable.
  sink_->ProcessMessageSent(message->Copy());
  return true;
}

void RenderProcess::Console(ContextState* state, const std::string& level,
                            const std::string& text) {
  sink_->ConsoleMessage(state->frame()->GetIdentifier(), level, text);
}

void RenderProcess::Focus(Element* element) {
  Document* document = element->document();
  ContextState* state = document->state();
  // Focusing the focused element again is a no-op, so the handler gets no duplicate call.
  if (state->released() || !element->IsFocusable() || focused_ == element) return;
  // Each document remembers its own focused element. Within one document the next line overwrites
  // it; in another document it has to be cleared here.
  if (focused_ && focused_->document() != document) focused_->document()->set_focused(nullptr);
  document->set_focused(element);
  focused_ = element;
  browser_->SetFocusedFrame(state->frame());
  // Called last, once all focus state agrees, because the handler may ask for it or move the focus
  // again. Moving from one element to another gives this single call, with no separate one for the
  // loss.
  NotifyFocus(state->frame(), element);
}

void RenderProcess::Blur(Element* element) {
  if (focused_ != element) return;
  element->document()->set_focused(nullptr);
  focused_ = nullptr;
  NotifyFocus(element->document()->state()->frame(), nullptr);
}

void RenderProcess::NotifyFocus(FrameImpl* frame, Element* element) {
  if (!handler_) return;
  std::vector<CefRefPtr<DOMNodeImpl>> handed_out;
  // The handler may move the focus and so re-enter this method. Each call keeps its own list and
  // puts the outer one back.
  std::vector<CefRefPtr<DOMNodeImpl>>* outer = dom_nodes_;
  dom_nodes_ = &handed_out;
  {
    // The block ends this local reference before the count below. After that the list should hold
    // the only one, so HasOneRef being false means that somebody kept the node.
    CefRefPtr<DOMNodeImpl> node =
        element ? HandOutNode(element->document()->state(), element) : nullptr;
    handler_->OnFocusedNodeChanged(browser_, frame, node);
  }
  dom_nodes_ = outer;
  for (const CefRefPtr<DOMNodeImpl>& node : handed_out) {
    if (!node->HasOneRef()) {
      Misuse("CefRenderProcessHandler::OnFocusedNodeChanged",
             "a CefDOMNode was kept past the call; copy what is needed instead");
    }
    // Detached in either case, so a kept node does not go on referring to the element.
    node->Detach();
  }
}

CefRefPtr<DOMNodeImpl> RenderProcess::HandOutNode(scoped_refptr<ContextState> state,
                                                  Element* element) {
  CefRefPtr<DOMNodeImpl> node = new DOMNodeImpl(std::move(state), element);
  // Nodes asked for during the callback join the list too and are detached with the rest; outside
  // a notification the node is not tracked.
  if (dom_nodes_) dom_nodes_->push_back(node);
  return node;
}

void RenderProcess::PushEntered(V8ContextImpl* context) { entered_.push_back(context); }

bool RenderProcess::PopEntered(V8ContextImpl* context) {
  // Only the top may be popped: with A entered and then B, popping A gives false and leaves the
  // stack unchanged.
  if (entered_.empty() || entered_.back() != context) return false;
  entered_.pop_back();
  return true;
}

void RenderProcess::LeaveEntered(ContextState* state, const char* when) {
  size_t first = entered_.size();
  for (size_t i = 0; i < entered_.size(); ++i) {
    // Contexts must be left in the reverse order of entry, so everything above the first match
    // goes too. With A, B, C entered and B released, C and then B are left and A stays.
    if (!state || entered_[i]->state() == state) {
      first = i;
      break;
    }
  }
  if (first == entered_.size()) return;
  const std::string rule =
      std::string("a context was still entered when ") + when + "; every Enter needs its Exit";
  Misuse("CefV8Context::Enter", rule.c_str());
  v8::HandleScope scope(isolate_);
  while (entered_.size() > first) {
    // This reference keeps the object alive after pop_back, which may drop the last other one.
    CefRefPtr<V8ContextImpl> context = entered_.back();
    entered_.pop_back();
    context->ForgetEntries();
    context->state()->context()->Exit();
  }
}

bool RenderProcess::RegisterExtension(const CefString& name, const CefString& code,
                                      CefRefPtr<CefV8Handler> handler) {
  const char* call = "CefRegisterExtension";
  if (!in_webkit_initialized_) return Misuse(call, "only inside OnWebKitInitialized");
  if (!handler) return Misuse(call, "the handler is null");
  if (name.empty()) return Misuse(call, "the name is empty");
  const std::string text = name.ToString();
  // Names must be unique because CreateContext hands V8 the extensions by name.
  for (const auto& extension : extensions_) {
    if (extension->name() == text) return Misuse(call, "an extension of that name exists");
  }
  extensions_.push_back(ExtensionSlot::Register(name, code, handler));
  return true;
}

}  // namespace tav::cef
