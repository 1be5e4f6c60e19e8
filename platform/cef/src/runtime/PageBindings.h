// What every context of a frame offers the page besides the engine's own globals: "window",
// the small DOM under "document" (elements with their attributes, children and focus), and
// "console", whose lines go to the browser side.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_PAGEBINDINGS_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_PAGEBINDINGS_H_

#include <v8-context.h>
#include <v8-persistent-handle.h>
#include <v8-template.h>

namespace tav::cef {

class ContextState;
class Element;

class PageBindings {
 public:
  explicit PageBindings(v8::Isolate* isolate);
  // Renderer thread, while the isolate lives.
  ~PageBindings();

  // Puts window, document and console on a new context's global object.
  void Install(ContextState* state, v8::Local<v8::Context> context);
  // The one script object of |element| (null for no element); inside the element's context.
  v8::Local<v8::Value> Wrap(v8::Local<v8::Context> context, Element* element);
  // The element behind a script value, or null for anything else (or a released element).
  Element* Unwrap(v8::Local<v8::Value> value);

 private:
  v8::Isolate* const isolate_;
  v8::Global<v8::FunctionTemplate> element_class_;
  v8::Global<v8::FunctionTemplate> document_class_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_PAGEBINDINGS_H_
