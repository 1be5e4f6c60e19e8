// A DOM node of the API over an element of a frame's document.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_DOMNODEIMPL_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_DOMNODEIMPL_H_

#include "include/cef_dom.h"
#include "src/runtime/ContextState.h"
#include "src/runtime/Element.h"

namespace tav::cef {

class DOMNodeImpl : public CefDOMNode {
 public:
  // The state keeps the document, and so the element, alive.
  DOMNodeImpl(scoped_refptr<ContextState> state, Element* element)
      : state_(std::move(state)), element_(element) {}

  Type GetType() override { return DOM_NODE_TYPE_ELEMENT; }
  bool IsText() override { return false; }
  bool IsElement() override { return true; }
  bool IsEditable() override { return element_->TakesTyping(); }
  bool IsFormControlElement() override { return !element_->FormControlType().empty(); }
  CefString GetFormControlElementType() override { return element_->FormControlType(); }
  bool IsSame(CefRefPtr<CefDOMNode> that) override;
  CefString GetName() override { return element_->tag_name(); }
  CefRefPtr<CefDOMNode> GetParent() override;

  CefString GetElementTagName() override { return element_->tag_name(); }
  bool HasElementAttributes() override { return !element_->attributes().empty(); }
  bool HasElementAttribute(const CefString& attrName) override;
  CefString GetElementAttribute(const CefString& attrName) override;
  void GetElementAttributes(AttributeMap& attrMap) override;
  bool SetElementAttribute(const CefString& attrName, const CefString& value) override;

 private:
  const scoped_refptr<ContextState> state_;
  Element* const element_;

  IMPLEMENT_REFCOUNTING(DOMNodeImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_DOMNODEIMPL_H_
