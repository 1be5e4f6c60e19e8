// The small document of one script context: a body, the elements made by the page, and the
// element that has the focus.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_DOCUMENT_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_DOCUMENT_H_

#include <v8-object.h>
#include <v8-persistent-handle.h>

#include <memory>
#include <string>
#include <vector>

#include "src/runtime/Element.h"

namespace tav::cef {

class ContextState;

class Document {
 public:
  explicit Document(ContextState* state);

  ContextState* state() const { return state_; }
  Element* body() const { return body_; }
  // Elements live as long as the document.
  Element* CreateElement(const std::string& tag_name);
  // The first element of the tree under the body, in tree order, whose id is |id|.
  Element* GetElementById(const std::string& id) const;
  // Whether |element| is in the tree under the body.
  bool Contains(const Element* element) const;

  Element* focused() const { return focused_; }
  void set_focused(Element* element) { focused_ = element; }
  // The focused element, else the body.
  Element* active_element() const { return focused_ ? focused_ : body_; }

  const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }
  v8::Global<v8::Object>& wrapper() { return wrapper_; }

 private:
  ContextState* const state_;
  std::vector<std::unique_ptr<Element>> elements_;
  Element* body_ = nullptr;
  Element* focused_ = nullptr;
  v8::Global<v8::Object> wrapper_;
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_DOCUMENT_H_
