// An element of a frame's small document: a tag name, attributes and children.
#ifndef TAV_PLATFORM_CEF_SRC_RUNTIME_ELEMENT_H_
#define TAV_PLATFORM_CEF_SRC_RUNTIME_ELEMENT_H_

#include <v8-object.h>
#include <v8-persistent-handle.h>

#include <string>
#include <utility>
#include <vector>

namespace tav::cef {

class Document;

class Element {
 public:
  typedef std::vector<std::pair<std::string, std::string>> Attributes;

  // |tag_name| as HTML gives it: upper case.
  Element(Document* document, std::string tag_name);

  Document* document() const { return document_; }
  const std::string& tag_name() const { return tag_name_; }

  // Attribute names are case-insensitive (ASCII), as in HTML; values are kept as given.
  const std::string* GetAttribute(const std::string& name) const;
  bool HasAttribute(const std::string& name) const { return GetAttribute(name) != nullptr; }
  void SetAttribute(const std::string& name, const std::string& value);
  bool RemoveAttribute(const std::string& name);
  const Attributes& attributes() const { return attributes_; }

  Element* parent() const { return parent_; }
  const std::vector<Element*>& children() const { return children_; }
  // Appends |child| (moving it from where it was); false with the reason when it is this
  // element, one of its ancestors or an element of another document.
  bool AppendChild(Element* child, std::string* error);

  // From the contenteditable attribute, inherited from the parent when absent or unknown.
  bool IsContentEditable() const;
  // A text-like INPUT or a TEXTAREA, whether it is read-only or disabled or not.
  bool IsTextControl() const;
  // As the browser tells a DOM node's editability: content-editable, a text control, or an
  // element whose role is "textbox" (in any case).
  bool IsEditable() const;
  // Whether the browser lets the element take the focus: it is in the document and not hidden
  // (by its "hidden" attribute or an ancestor's), it is no disabled form control (by its own
  // "disabled" or a disabled FIELDSET around it), and it is focusable by nature (an INPUT that
  // is not hidden, a TEXTAREA, SELECT, BUTTON or IFRAME, an A or AREA with an href, the root of
  // a content-editable region) or has a tabindex.
  bool IsFocusable() const;
  // The type of a form control ("text", "textarea", "select-one", ...); empty for the rest.
  std::string FormControlType() const;

  // The script object of the element, made on first use; reset when the context goes.
  v8::Global<v8::Object>& wrapper() { return wrapper_; }

 private:
  Document* const document_;
  const std::string tag_name_;
  Attributes attributes_;
  Element* parent_ = nullptr;
  std::vector<Element*> children_;
  v8::Global<v8::Object> wrapper_;
};

// ASCII lower and upper case, as HTML folds names.
std::string AsciiLower(std::string text);
std::string AsciiUpper(std::string text);

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_RUNTIME_ELEMENT_H_
