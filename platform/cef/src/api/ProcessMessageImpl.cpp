#include "src/api/ProcessMessageImpl.h"

#include "src/api/misuse.h"

namespace tav::cef {

ProcessMessageImpl::ProcessMessageImpl(const CefString& name, CefRefPtr<ListValueImpl> arguments)
    : name_(name), arguments_(arguments) {
  arguments_->SetOwned(true);
}

void ProcessMessageImpl::SetReadOnly() {
  read_only_ = true;
  arguments_->SetReadOnly(true);
}

void ProcessMessageImpl::Detach() {
  detached_ = true;
  arguments_->Detach();
}

bool ProcessMessageImpl::Usable(const char* call) {
  if (detached_) {
    return Misuse(call, "a received message goes when its handler returns; Copy() to keep it");
  }
  return true;
}

bool ProcessMessageImpl::IsReadOnly() {
  return Usable("CefProcessMessage::IsReadOnly") && read_only_;
}

CefRefPtr<CefProcessMessage> ProcessMessageImpl::Copy() {
  if (!Usable("CefProcessMessage::Copy")) return nullptr;
  return new ProcessMessageImpl(name_, new ListValueImpl(arguments_->entries()));
}

CefString ProcessMessageImpl::GetName() {
  return Usable("CefProcessMessage::GetName") ? name_ : CefString();
}

CefRefPtr<CefListValue> ProcessMessageImpl::GetArgumentList() {
  return Usable("CefProcessMessage::GetArgumentList") ? arguments_ : nullptr;
}

}  // namespace tav::cef

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return new tav::cef::ProcessMessageImpl(name);
}
