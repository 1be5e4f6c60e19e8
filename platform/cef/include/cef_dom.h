// CefDOMNode: a node of a frame's document, on the renderer thread. A node lives only for the
// OnFocusedNodeChanged call that hands it out: keeping one past the call, and any call on it
// afterwards, is a misuse. There is no IsValid: copy what you need during the call.
#ifndef CEF_INCLUDE_CEF_DOM_H_
#define CEF_INCLUDE_CEF_DOM_H_

#include <map>

#include "include/cef_base.h"

class CefDOMNode : public virtual CefBaseRefCounted {
 public:
  typedef std::map<CefString, CefString> AttributeMap;
  typedef cef_dom_node_type_t Type;

  virtual Type GetType() = 0;
  virtual bool IsText() = 0;
  virtual bool IsElement() = 0;
  // Content-editable, a text control (a text-like INPUT or a TEXTAREA, even read-only or
  // disabled) or an element whose role is "textbox".
  virtual bool IsEditable() = 0;
  virtual bool IsFormControlElement() = 0;
  // "text", "textarea", "select-one", "submit" and so on; empty for other nodes.
  virtual CefString GetFormControlElementType() = 0;
  virtual bool IsSame(CefRefPtr<CefDOMNode> that) = 0;
  virtual CefString GetName() = 0;
  virtual CefRefPtr<CefDOMNode> GetParent() = 0;

  // Upper case for HTML elements; empty for a node that is no element.
  virtual CefString GetElementTagName() = 0;
  virtual bool HasElementAttributes() = 0;
  virtual bool HasElementAttribute(const CefString& attrName) = 0;
  virtual CefString GetElementAttribute(const CefString& attrName) = 0;
  virtual void GetElementAttributes(AttributeMap& attrMap) = 0;
  virtual bool SetElementAttribute(const CefString& attrName, const CefString& value) = 0;
};

#endif  // CEF_INCLUDE_CEF_DOM_H_
