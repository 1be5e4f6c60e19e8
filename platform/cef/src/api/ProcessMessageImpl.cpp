#include "src/api/ProcessMessageImpl.h"

namespace tav::cef {

ProcessMessageImpl::ProcessMessageImpl(const CefString& name, CefRefPtr<ListValueImpl> arguments)
    : name_(name), arguments_(arguments) {
  arguments_->SetOwned(true);
}

void ProcessMessageImpl::SetReadOnly() {
  read_only_ = true;
  arguments_->SetReadOnly(true);
}

CefRefPtr<CefProcessMessage> ProcessMessageImpl::Copy() {
  return new ProcessMessageImpl(name_, new ListValueImpl(arguments_->entries()));
}

}  // namespace tav::cef

CefRefPtr<CefProcessMessage> CefProcessMessage::Create(const CefString& name) {
  return new tav::cef::ProcessMessageImpl(name);
}
