#include "src/runtime/Element.h"

#include <algorithm>

#include "src/runtime/Document.h"

namespace tav::cef {
namespace {

const char* const kTextInputTypes[] = {"text",  "search",   "url",   "tel",
                                       "email", "password", "number"};
const char* const kInputTypes[] = {"button", "checkbox", "color",  "date",  "datetime-local",
                                   "email",  "file",     "hidden", "image", "month",
                                   "number", "password", "radio",  "range", "reset",
                                   "search", "submit",   "tel",    "text",  "time",
                                   "url",    "week"};

const char* const kFormControls[] = {"INPUT", "TEXTAREA", "SELECT", "BUTTON"};

bool OneOf(const std::string& text, const char* const* begin, const char* const* end) {
  return std::any_of(begin, end, [&](const char* item) { return text == item; });
}

// HTML's rules for parsing integers: white space, an optional sign, at least one digit.
bool IsInteger(const std::string& text) {
  size_t i = text.find_first_not_of(" \t\n\f\r");
  if (i == std::string::npos) return false;
  if (text[i] == '-' || text[i] == '+') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

}  // namespace

std::string AsciiLower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

Element::Element(Document* document, std::string tag_name)
    : document_(document), tag_name_(std::move(tag_name)) {}

const std::string* Element::GetAttribute(const std::string& name) const {
  const std::string key = AsciiLower(name);
  for (const auto& attribute : attributes_) {
    if (attribute.first == key) return &attribute.second;
  }
  return nullptr;
}

void Element::SetAttribute(const std::string& name, const std::string& value) {
  const std::string key = AsciiLower(name);
  for (auto& attribute : attributes_) {
    if (attribute.first == key) {
      attribute.second = value;
      return;
    }
  }
  attributes_.emplace_back(key, value);
}

bool Element::RemoveAttribute(const std::string& name) {
  const std::string key = AsciiLower(name);
  const auto found = std::find_if(attributes_.begin(), attributes_.end(),
                                  [&](const auto& attribute) { return attribute.first == key; });
  if (found == attributes_.end()) return false;
  attributes_.erase(found);
  return true;
}

bool Element::AppendChild(Element* child, std::string* error) {
  if (child->document_ != document_) {
    *error = "the element belongs to another document";
    return false;
  }
  for (const Element* ancestor = this; ancestor; ancestor = ancestor->parent_) {
    if (ancestor == child) {
      *error = "an element cannot contain itself";
      return false;
    }
  }
  if (child->parent_) {
    auto& siblings = child->parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), child));
  }
  child->parent_ = this;
  children_.push_back(child);
  return true;
}

bool Element::IsContentEditable() const {
  for (const Element* element = this; element; element = element->parent_) {
    const std::string* value = element->GetAttribute("contenteditable");
    if (!value) continue;
    const std::string state = AsciiLower(*value);
    if (state.empty() || state == "true" || state == "plaintext-only") return true;
    if (state == "false") return false;
  }
  return false;
}

bool Element::IsTextControl() const {
  if (tag_name_ == "TEXTAREA") return true;
  return tag_name_ == "INPUT" &&
         OneOf(FormControlType(), std::begin(kTextInputTypes), std::end(kTextInputTypes));
}

bool Element::IsEditable() const {
  const std::string* role = GetAttribute("role");
  return IsContentEditable() || IsTextControl() || (role && AsciiLower(*role) == "textbox");
}

bool Element::IsFocusable() const {
  if (!document_->Contains(this)) return false;
  for (const Element* element = this; element; element = element->parent_) {
    if (element->HasAttribute("hidden")) return false;
  }
  const bool form_control = OneOf(tag_name_, std::begin(kFormControls), std::end(kFormControls));
  if (form_control) {
    if (HasAttribute("disabled")) return false;
    for (const Element* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
      if (ancestor->tag_name_ == "FIELDSET" && ancestor->HasAttribute("disabled")) return false;
    }
  }
  if (const std::string* tabindex = GetAttribute("tabindex"); tabindex && IsInteger(*tabindex)) {
    return true;
  }
  if (tag_name_ == "INPUT") return FormControlType() != "hidden";
  if (form_control || tag_name_ == "IFRAME") return true;
  if (tag_name_ == "A" || tag_name_ == "AREA") return HasAttribute("href");
  // The root of a content-editable region; the elements inside it pass the focus to it.
  return IsContentEditable() && !(parent_ && parent_->IsContentEditable());
}

std::string Element::FormControlType() const {
  if (tag_name_ == "INPUT") {
    const std::string* type = GetAttribute("type");
    const std::string value = type ? AsciiLower(*type) : std::string();
    return OneOf(value, std::begin(kInputTypes), std::end(kInputTypes)) ? value : "text";
  }
  if (tag_name_ == "TEXTAREA") return "textarea";
  if (tag_name_ == "SELECT") return HasAttribute("multiple") ? "select-multiple" : "select-one";
  if (tag_name_ == "BUTTON") {
    const std::string* type = GetAttribute("type");
    const std::string value = type ? AsciiLower(*type) : std::string();
    return value == "reset" || value == "button" ? value : "submit";
  }
  return std::string();
}

}  // namespace tav::cef
