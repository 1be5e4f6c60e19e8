#include "src/runtime/DOMNodeImpl.h"

#include "src/api/misuse.h"
#include "src/runtime/RenderProcess.h"

namespace tav::cef {

void DOMNodeImpl::Detach() {
  element_ = nullptr;
  state_ = nullptr;
}

bool DOMNodeImpl::Usable(const char* call) {
  if (!RenderProcess::Require(call)) return false;
  if (!element_) return Misuse(call, "the node was kept past the OnFocusedNodeChanged call");
  return true;
}

CefDOMNode::Type DOMNodeImpl::GetType() {
  return Usable("CefDOMNode::GetType") ? DOM_NODE_TYPE_ELEMENT : DOM_NODE_TYPE_UNSUPPORTED;
}

// Only elements are handed out.
bool DOMNodeImpl::IsText() {
  Usable("CefDOMNode::IsText");
  return false;
}

bool DOMNodeImpl::IsElement() { return Usable("CefDOMNode::IsElement"); }

bool DOMNodeImpl::IsEditable() {
  return Usable("CefDOMNode::IsEditable") && element_->IsEditable();
}

bool DOMNodeImpl::IsFormControlElement() {
  return Usable("CefDOMNode::IsFormControlElement") && !element_->FormControlType().empty();
}

CefString DOMNodeImpl::GetFormControlElementType() {
  if (!Usable("CefDOMNode::GetFormControlElementType")) return CefString();
  return element_->FormControlType();
}

bool DOMNodeImpl::IsSame(CefRefPtr<CefDOMNode> that) {
  if (!Usable("CefDOMNode::IsSame")) return false;
  auto* other = static_cast<DOMNodeImpl*>(that.get());
  return other && other->element_ == element_;
}

CefString DOMNodeImpl::GetName() {
  return Usable("CefDOMNode::GetName") ? CefString(element_->tag_name()) : CefString();
}

CefRefPtr<CefDOMNode> DOMNodeImpl::GetParent() {
  if (!Usable("CefDOMNode::GetParent") || !element_->parent()) return nullptr;
  return state_->process()->HandOutNode(state_, element_->parent());
}

CefString DOMNodeImpl::GetElementTagName() {
  return Usable("CefDOMNode::GetElementTagName") ? CefString(element_->tag_name()) : CefString();
}

bool DOMNodeImpl::HasElementAttributes() {
  return Usable("CefDOMNode::HasElementAttributes") && !element_->attributes().empty();
}

bool DOMNodeImpl::HasElementAttribute(const CefString& attrName) {
  return Usable("CefDOMNode::HasElementAttribute") && element_->HasAttribute(attrName.ToString());
}

CefString DOMNodeImpl::GetElementAttribute(const CefString& attrName) {
  if (!Usable("CefDOMNode::GetElementAttribute")) return CefString();
  const std::string* value = element_->GetAttribute(attrName.ToString());
  return value ? CefString(*value) : CefString();
}

void DOMNodeImpl::GetElementAttributes(AttributeMap& attrMap) {
  if (!Usable("CefDOMNode::GetElementAttributes")) return;
  attrMap.clear();
  for (const auto& attribute : element_->attributes()) {
    attrMap[attribute.first] = attribute.second;
  }
}

bool DOMNodeImpl::SetElementAttribute(const CefString& attrName, const CefString& value) {
  if (!Usable("CefDOMNode::SetElementAttribute") || attrName.empty()) return false;
  element_->SetAttribute(attrName.ToString(), value.ToString());
  return true;
}

}  // namespace tav::cef
