/*
 * Builds the script objects a page sees and routes calls on them to native code. The constructor
 * prepares one template per class, Install puts fresh window, document and console objects on a
 * context, and Wrap makes element objects the first time script needs them. A native pointer in
 * internal field 0 links a script object to its Element or Document; callbacks read it back and do
 * nothing when it is null. Argument text crosses as UTF-8, and a conversion that throws ends the
 * callback before it touches the element. Focus requests and console lines go on to RenderProcess.
 */
#include "src/runtime/PageBindings.h"

#include <v8-exception.h>
#include <v8-function.h>
#include <v8-json.h>
#include <v8-primitive.h>

#include <iterator>
#include <string>

#include "src/runtime/ContextState.h"
#include "src/runtime/Document.h"
#include "src/runtime/Element.h"
#include "src/runtime/RenderProcess.h"
#include "src/runtime/V8ExceptionImpl.h"

namespace tav::cef {
namespace {

typedef v8::FunctionCallbackInfo<v8::Value> CallInfo;

// The index is the link between Install, which stores it in each console function, and
// ConsoleWrite, which reads it back. The same string serves as method name and level text.
const char* const kConsoleLevels[] = {"log", "info", "warn", "error", "debug"};

v8::Local<v8::String> Name(v8::Isolate* isolate, const char* name) {
  return v8::String::NewFromUtf8(isolate, name, v8::NewStringType::kInternalized).ToLocalChecked();
}

// The UTF-8 text of String(value); false when that throws (the exception then propagates).
bool ToUtf8(const CallInfo& info, v8::Local<v8::Value> value, std::string* out) {
  // The conversion can run page code, such as an object's own toString, so it can throw. A caller
  // that gets false must return at once and leave the exception pending.
  v8::Local<v8::String> text;
  if (!value->ToString(info.GetIsolate()->GetCurrentContext()).ToLocal(&text)) return false;
  v8::String::Utf8Value utf8(info.GetIsolate(), text);
  out->assign(*utf8, static_cast<size_t>(utf8.length()));
  return true;
}

// The length is passed explicitly, so embedded zero bytes survive. ToLocalChecked ends the process
// if V8 cannot make the string, for example because it is too long.
v8::Local<v8::String> FromUtf8(v8::Isolate* isolate, const std::string& text) {
  return v8::String::NewFromUtf8(isolate, text.data(), v8::NewStringType::kNormal,
                                 static_cast<int>(text.size()))
      .ToLocalChecked();
}

// The exception only becomes pending here and C++ carries on, which is why callers write "return
// Throw(...)".
void Throw(v8::Isolate* isolate, const std::string& message) {
  isolate->ThrowException(v8::Exception::TypeError(FromUtf8(isolate, message)));
}

// The native object behind the receiver; null once its context was released.
template <typename T>
T* Unwrap(const CallInfo& info) {
  // The cast is unchecked: T must be the type whose pointer was stored in the field. The
  // signatures set by Method and Property keep a document from arriving where an element is
  // expected.
  return static_cast<T*>(info.Holder()->GetAlignedPointerFromInternalField(0));
}

PageBindings& Bindings() { return RenderProcess::Current()->bindings(); }

void ReturnElement(const CallInfo& info, Element* element) {
  info.GetReturnValue().Set(Bindings().Wrap(info.GetIsolate()->GetCurrentContext(), element));
}

// --- Elements ---

void TagName(const CallInfo& info) {
  // With no native object the return value stays unset, which script sees as undefined.
  if (Element* element = Unwrap<Element>(info)) {
    info.GetReturnValue().Set(FromUtf8(info.GetIsolate(), element->tag_name()));
  }
}

void GetId(const CallInfo& info) {
  if (Element* element = Unwrap<Element>(info)) {
    const std::string* id = element->GetAttribute("id");
    // A missing id reads as the empty string, whereas getAttribute("id") answers null for it.
    info.GetReturnValue().Set(FromUtf8(info.GetIsolate(), id ? *id : std::string()));
  }
}

void SetId(const CallInfo& info) {
  Element* element = Unwrap<Element>(info);
  std::string id;
  // The order of the tests matters: the argument is converted last, so no page code runs for a
  // released element or a missing argument.
  if (element && info.Length() > 0 && ToUtf8(info, info[0], &id)) element->SetAttribute("id", id);
}

void IsContentEditable(const CallInfo& info) {
  if (Element* element = Unwrap<Element>(info)) {
    info.GetReturnValue().Set(element->IsContentEditable());
  }
}

void GetAttribute(const CallInfo& info) {
  Element* element = Unwrap<Element>(info);
  std::string name;
  if (!element || info.Length() < 1 || !ToUtf8(info, info[0], &name)) return;
  const std::string* value = element->GetAttribute(name);
  if (value) {
    info.GetReturnValue().Set(FromUtf8(info.GetIsolate(), *value));
  } else {
    // Null lets script tell an absent attribute from one that is set to the empty string.
    info.GetReturnValue().SetNull();
  }
}

void SetAttribute(const CallInfo& info) {
  Element* element = Unwrap<Element>(info);
  if (!element) return;
  if (info.Length() < 2) return Throw(info.GetIsolate(), "setAttribute needs a name and a value");
  std::string name, value;
  // Both arguments are converted before anything is stored, so a value whose conversion throws
  // leaves the attribute as it was.
  if (!ToUtf8(info, info[0], &name) || !ToUtf8(info, info[1], &value)) return;
  element->SetAttribute(name, value);
}

void HasAttribute(const CallInfo& info) {
  Element* element = Unwrap<Element>(info);
  std::string name;
  if (!element || info.Length() < 1 || !ToUtf8(info, info[0], &name)) return;
  info.GetReturnValue().Set(element->HasAttribute(name));
}

void RemoveAttribute(const CallInfo& info) {
  Element* element = Unwrap<Element>(info);
  std::string name;
  if (element && info.Length() > 0 && ToUtf8(info, info[0], &name)) element->RemoveAttribute(name);
}

void AppendChild(const CallInfo& info) {
  Element* element = Unwrap<Element>(info);
  if (!element) return;
  // The signature vouches for the receiver only, not for arguments. The checked
  // PageBindings::Unwrap is therefore needed here; it gives null for numbers, plain objects and
  // the document alike.
  Element* child = info.Length() > 0 ? Bindings().Unwrap(info[0]) : nullptr;
  if (!child) return Throw(info.GetIsolate(), "appendChild needs an element");
  std::string error;
  // The element itself decides whether the child may be added, and its reason becomes the text of
  // the TypeError.
  if (!element->AppendChild(child, &error)) return Throw(info.GetIsolate(), error);
  info.GetReturnValue().Set(info[0]);
}

void Focus(const CallInfo& info) {
  if (Element* element = Unwrap<Element>(info)) RenderProcess::Current()->Focus(element);
}

void Blur(const CallInfo& info) {
  if (Element* element = Unwrap<Element>(info)) RenderProcess::Current()->Blur(element);
}

// --- The document ---

void Body(const CallInfo& info) {
  if (Document* document = Unwrap<Document>(info)) ReturnElement(info, document->body());
}

void ActiveElement(const CallInfo& info) {
  if (Document* document = Unwrap<Document>(info)) ReturnElement(info, document->active_element());
}

void CreateElement(const CallInfo& info) {
  Document* document = Unwrap<Document>(info);
  std::string tag_name;
  if (!document) return;
  if (info.Length() < 1) return Throw(info.GetIsolate(), "createElement needs a tag name");
  if (!ToUtf8(info, info[0], &tag_name)) return;
  // This test can only follow the conversion: createElement("") has an argument but still no
  // usable name.
  if (tag_name.empty()) return Throw(info.GetIsolate(), "createElement needs a tag name");
  ReturnElement(info, document->CreateElement(tag_name));
}

void GetElementById(const CallInfo& info) {
  Document* document = Unwrap<Document>(info);
  std::string id;
  if (!document || info.Length() < 1 || !ToUtf8(info, info[0], &id)) return;
  // An unknown id gives a null element, which Wrap turns into script null; a call without an
  // argument gives undefined.
  ReturnElement(info, document->GetElementById(id));
}

// --- The console ---

void ConsoleWrite(const CallInfo& info) {
  // Joins the arguments with single spaces, objects as JSON: console.log("a", {b: 1}) writes a
  // {"b":1}. Functions and primitives use their ordinary string form.
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  ContextState* state = ContextState::From(context);
  if (!state) return;
  std::string text;
  for (int i = 0; i < info.Length(); ++i) {
    if (i > 0) text += ' ';
    v8::Local<v8::Value> value = info[i];
    v8::Local<v8::String> json;
    // Logging must not throw into the page. This catches a failing toJSON, a cyclic object or a
    // failing toString, one argument at a time; an object that cannot become JSON falls back to
    // its string form.
    v8::TryCatch ignored(isolate);
    if (value->IsObject() && !value->IsFunction() &&
        v8::JSON::Stringify(context, value).ToLocal(&json)) {
      value = json;
    }
    v8::String::Utf8Value utf8(isolate, value);
    // The text is null when the conversion failed, as for a symbol. Such an argument adds nothing
    // but its separating space.
    if (*utf8) text.append(*utf8, static_cast<size_t>(utf8.length()));
  }
  const int level = info.Data().As<v8::Int32>()->Value();
  state->process()->Console(state, kConsoleLevels[level], text);
}

// Adds a method to a prototype; the signature makes V8 refuse other receivers.
void Method(v8::Isolate* isolate, v8::Local<v8::FunctionTemplate> cls, const char* name,
            v8::FunctionCallback callback) {
  cls->PrototypeTemplate()->Set(Name(isolate, name),
                                v8::FunctionTemplate::New(isolate, callback, v8::Local<v8::Value>(),
                                                          v8::Signature::New(isolate, cls)));
}

// Without a setter the property is read-only: assigning to it is ignored in sloppy code and throws
// in strict code.
void Property(v8::Isolate* isolate, v8::Local<v8::FunctionTemplate> cls, const char* name,
              v8::FunctionCallback getter, v8::FunctionCallback setter = nullptr) {
  v8::Local<v8::Signature> signature = v8::Signature::New(isolate, cls);
  cls->PrototypeTemplate()->SetAccessorProperty(
      Name(isolate, name),
      v8::FunctionTemplate::New(isolate, getter, v8::Local<v8::Value>(), signature),
      setter ? v8::FunctionTemplate::New(isolate, setter, v8::Local<v8::Value>(), signature)
             : v8::Local<v8::FunctionTemplate>());
}

// A class whose objects only the runtime makes: calling it from script throws.
v8::Local<v8::FunctionTemplate> Class(v8::Isolate* isolate, const char* name) {
  // Install and Wrap create objects through InstanceTemplate()->NewInstance, which does not run
  // this callback, so only script calls meet the exception.
  v8::Local<v8::FunctionTemplate> cls = v8::FunctionTemplate::New(
      isolate, [](const CallInfo& info) { Throw(info.GetIsolate(), "Illegal constructor"); });
  cls->SetClassName(Name(isolate, name));
  // Reserves the slot for the native pointer. It has to be set before the first instance exists,
  // since storing into field 0 needs it.
  cls->InstanceTemplate()->SetInternalFieldCount(1);
  return cls;
}

}  // namespace

// The templates belong to the isolate, not to a context, so one pair serves the contexts of all
// frames. They are completed here, before the first instance is made.
PageBindings::PageBindings(v8::Isolate* isolate) : isolate_(isolate) {
  v8::HandleScope scope(isolate);
  v8::Local<v8::FunctionTemplate> element = Class(isolate, "HTMLElement");
  Property(isolate, element, "tagName", TagName);
  Property(isolate, element, "id", GetId, SetId);
  Property(isolate, element, "isContentEditable", IsContentEditable);
  Method(isolate, element, "getAttribute", GetAttribute);
  Method(isolate, element, "setAttribute", SetAttribute);
  Method(isolate, element, "hasAttribute", HasAttribute);
  Method(isolate, element, "removeAttribute", RemoveAttribute);
  Method(isolate, element, "appendChild", AppendChild);
  Method(isolate, element, "focus", Focus);
  Method(isolate, element, "blur", Blur);
  element_class_.Reset(isolate, element);

  v8::Local<v8::FunctionTemplate> document = Class(isolate, "HTMLDocument");
  Property(isolate, document, "body", Body);
  Property(isolate, document, "activeElement", ActiveElement);
  Method(isolate, document, "createElement", CreateElement);
  Method(isolate, document, "getElementById", GetElementById);
  document_class_.Reset(isolate, document);
}

PageBindings::~PageBindings() = default;

// The caller must have a handle scope open and the context entered, as
// RenderProcess::CreateContext does.
void PageBindings::Install(ContextState* state, v8::Local<v8::Context> context) {
  v8::Local<v8::Object> global = context->Global();
  const auto fixed = static_cast<v8::PropertyAttribute>(v8::ReadOnly | v8::DontDelete);
  global->DefineOwnProperty(context, Name(isolate_, "window"), global, fixed).Check();

  Document* document = state->document();
  v8::Local<v8::Object> document_object =
      document_class_.Get(isolate_)->InstanceTemplate()->NewInstance(context).ToLocalChecked();
  // The pointer goes in before the object is put on the global, so script cannot reach a document
  // without its native side.
  document_object->SetAlignedPointerInInternalField(0, document);
  document->wrapper().Reset(isolate_, document_object);
  global->DefineOwnProperty(context, Name(isolate_, "document"), document_object, fixed).Check();

  v8::Local<v8::Object> console = v8::Object::New(isolate_);
  // One callback serves all levels; the bound number tells them apart. For "warn" the number is 2,
  // and ConsoleWrite looks up entry 2 again.
  for (int level = 0; level < static_cast<int>(std::size(kConsoleLevels)); ++level) {
    v8::Local<v8::Function> write =
        v8::Function::New(context, ConsoleWrite, v8::Int32::New(isolate_, level), 0,
                          v8::ConstructorBehavior::kThrow)
            .ToLocalChecked();
    console->Set(context, Name(isolate_, kConsoleLevels[level]), write).Check();
  }
  // A plain Set leaves console replaceable by the page, unlike window and document, which are
  // defined read-only and undeletable.
  global->Set(context, Name(isolate_, "console"), console).Check();
}

// The wrapper is cached on the element, so repeated lookups give the identical object and
// document.body === document.body holds. The context matters only on the first call, when the
// object is created.
v8::Local<v8::Value> PageBindings::Wrap(v8::Local<v8::Context> context, Element* element) {
  if (!element) return v8::Null(isolate_);
  v8::Global<v8::Object>& wrapper = element->wrapper();
  if (wrapper.IsEmpty()) {
    v8::Local<v8::Object> object =
        element_class_.Get(isolate_)->InstanceTemplate()->NewInstance(context).ToLocalChecked();
    object->SetAlignedPointerInInternalField(0, element);
    wrapper.Reset(isolate_, object);
  }
  return wrapper.Get(isolate_);
}

Element* PageBindings::Unwrap(v8::Local<v8::Value> value) {
  // Field 0 may be read only after this test, because other objects may have no such field or keep
  // something else in it.
  if (!element_class_.Get(isolate_)->HasInstance(value)) return nullptr;
  return static_cast<Element*>(value.As<v8::Object>()->GetAlignedPointerFromInternalField(0));
}

}  // namespace tav::cef
