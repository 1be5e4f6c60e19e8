#include "src/api/ListValueImpl.h"

#include "src/api/misuse.h"

namespace tav::cef {

bool ListValueImpl::Usable(const char* call, bool write) {
  if (detached_) return Misuse(call, "the list went with its received message; Copy() to keep it");
  if (write && read_only_) return Misuse(call, "the list is read-only");
  return true;
}

bool ListValueImpl::IsOwned() { return Usable("CefListValue::IsOwned") && owned_; }

bool ListValueImpl::IsReadOnly() { return Usable("CefListValue::IsReadOnly") && read_only_; }

bool ListValueImpl::IsSame(CefRefPtr<CefListValue> that) {
  return Usable("CefListValue::IsSame") && that.get() == this;
}

CefRefPtr<CefListValue> ListValueImpl::Copy() {
  if (!Usable("CefListValue::Copy")) return nullptr;
  return new ListValueImpl(entries_);
}

bool ListValueImpl::IsEqual(CefRefPtr<CefListValue> that) {
  if (!Usable("CefListValue::IsEqual") || !that) return false;
  const size_t size = that->GetSize();
  if (size != entries_.size()) return false;
  for (size_t i = 0; i < size; ++i) {
    const CefValueType type = GetType(i);
    if (that->GetType(i) != type) return false;
    switch (type) {
      case VTYPE_BOOL:
        if (that->GetBool(i) != GetBool(i)) return false;
        break;
      case VTYPE_INT:
        if (that->GetInt(i) != GetInt(i)) return false;
        break;
      case VTYPE_DOUBLE:
        if (that->GetDouble(i) != GetDouble(i)) return false;
        break;
      case VTYPE_STRING:
        if (that->GetString(i) != GetString(i)) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

bool ListValueImpl::SetSize(size_t size) {
  if (!Usable("CefListValue::SetSize", true)) return false;
  entries_.resize(size);
  return true;
}

size_t ListValueImpl::GetSize() { return Usable("CefListValue::GetSize") ? entries_.size() : 0; }

bool ListValueImpl::Clear() {
  if (!Usable("CefListValue::Clear", true)) return false;
  entries_.clear();
  return true;
}

bool ListValueImpl::Remove(size_t index) {
  if (!Usable("CefListValue::Remove", true) || index >= entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

CefValueType ListValueImpl::GetType(size_t index) {
  const Entry* entry = Usable("CefListValue::GetType") ? At(index) : nullptr;
  if (!entry) return VTYPE_INVALID;
  static constexpr CefValueType kTypes[] = {VTYPE_NULL, VTYPE_BOOL, VTYPE_INT, VTYPE_DOUBLE,
                                            VTYPE_STRING};
  return kTypes[entry->index()];
}

bool ListValueImpl::GetBool(size_t index) {
  const Entry* entry = Usable("CefListValue::GetBool") ? At(index) : nullptr;
  const bool* value = entry ? std::get_if<bool>(entry) : nullptr;
  return value && *value;
}

int ListValueImpl::GetInt(size_t index) {
  const Entry* entry = Usable("CefListValue::GetInt") ? At(index) : nullptr;
  const int* value = entry ? std::get_if<int>(entry) : nullptr;
  return value ? *value : 0;
}

double ListValueImpl::GetDouble(size_t index) {
  const Entry* entry = Usable("CefListValue::GetDouble") ? At(index) : nullptr;
  if (!entry) return 0;
  if (const double* value = std::get_if<double>(entry)) return *value;
  if (const int* value = std::get_if<int>(entry)) return *value;
  return 0;
}

CefString ListValueImpl::GetString(size_t index) {
  const Entry* entry = Usable("CefListValue::GetString") ? At(index) : nullptr;
  const CefString* value = entry ? std::get_if<CefString>(entry) : nullptr;
  return value ? *value : CefString();
}

bool ListValueImpl::Set(const char* call, size_t index, Entry entry) {
  if (!Usable(call, true)) return false;
  if (index >= entries_.size()) entries_.resize(index + 1);
  entries_[index] = std::move(entry);
  return true;
}

}  // namespace tav::cef

CefRefPtr<CefListValue> CefListValue::Create() { return new tav::cef::ListValueImpl(); }
