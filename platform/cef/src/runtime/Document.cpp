#include "src/runtime/Document.h"

namespace tav::cef {
namespace {

const Element* FindById(const Element* element, const std::string& id) {
  const std::string* value = element->GetAttribute("id");
  if (value && *value == id) return element;
  for (const Element* child : element->children()) {
    if (const Element* found = FindById(child, id)) return found;
  }
  return nullptr;
}

}  // namespace

Document::Document(ContextState* state) : state_(state) { body_ = CreateElement("body"); }

Element* Document::CreateElement(const std::string& tag_name) {
  elements_.push_back(std::make_unique<Element>(this, AsciiUpper(tag_name)));
  return elements_.back().get();
}

Element* Document::GetElementById(const std::string& id) const {
  if (id.empty()) return nullptr;
  return const_cast<Element*>(FindById(body_, id));
}

bool Document::Contains(const Element* element) const {
  while (element && element != body_) element = element->parent();
  return element == body_;
}

}  // namespace tav::cef
