#include "src/runtime/DOMNodeImpl.h"

namespace tav::cef {

bool DOMNodeImpl::IsSame(CefRefPtr<CefDOMNode> that) {
  return that && static_cast<DOMNodeImpl*>(that.get())->element_ == element_;
}

CefRefPtr<CefDOMNode> DOMNodeImpl::GetParent() {
  if (!element_->parent()) return nullptr;
  return new DOMNodeImpl(state_, element_->parent());
}

bool DOMNodeImpl::HasElementAttribute(const CefString& attrName) {
  return element_->HasAttribute(attrName.ToString());
}

CefString DOMNodeImpl::GetElementAttribute(const CefString& attrName) {
  const std::string* value = element_->GetAttribute(attrName.ToString());
  return value ? CefString(*value) : CefString();
}

void DOMNodeImpl::GetElementAttributes(AttributeMap& attrMap) {
  attrMap.clear();
  for (const auto& attribute : element_->attributes()) {
    attrMap[attribute.first] = attribute.second;
  }
}

bool DOMNodeImpl::SetElementAttribute(const CefString& attrName, const CefString& value) {
  if (attrName.empty()) return false;
  element_->SetAttribute(attrName.ToString(), value.ToString());
  return true;
}

}  // namespace tav::cef
