// A DOM node of the API over an element of a frame's document. As in CEF, nodes exist only for
// the length of the OnFocusedNodeChanged call that hands them out: the render process detaches
// them when the call returns, and a node the handler kept is a misuse, as is every later call
// on it.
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

  // The call that handed the node out has returned.
  void Detach();

  Type GetType() override;
  bool IsText() override;
  bool IsElement() override;
  // Content-editable, a text control (even read-only or disabled) or role "textbox".
  bool IsEditable() override;
  bool IsFormControlElement() override;
  CefString GetFormControlElementType() override;
  bool IsSame(CefRefPtr<CefDOMNode> that) override;
  CefString GetName() override;
  CefRefPtr<CefDOMNode> GetParent() override;

  CefString GetElementTagName() override;
  bool HasElementAttributes() override;
  bool HasElementAttribute(const CefString& attrName) override;
  CefString GetElementAttribute(const CefString& attrName) override;
  void GetElementAttributes(AttributeMap& attrMap) override;
  bool SetElementAttribute(const CefString& attrName, const CefString& value) override;

 private:
  // The renderer thread and a node still handed out; false after reporting the misuse.
  bool Usable(const char* call);

  scoped_refptr<ContextState> state_;
  Element* element_;  // null once detached

  IMPLEMENT_REFCOUNTING(DOMNodeImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_DOMNODEIMPL_H_
