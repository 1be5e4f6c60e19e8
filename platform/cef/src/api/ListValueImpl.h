// The list value of the API: null, bool, int, double and string entries. A list owned by a
// received message is read-only, and goes with the message when its handler returns: a change
// to a read-only list, and any call on one that went, is a misuse.
#ifndef TAV_PLATFORM_CEF_SRC_API_LISTVALUEIMPL_H_
#define TAV_PLATFORM_CEF_SRC_API_LISTVALUEIMPL_H_

#include <variant>
#include <vector>

#include "include/cef_values.h"

namespace tav::cef {

class ListValueImpl : public CefListValue {
 public:
  typedef std::variant<std::monostate, bool, int, double, CefString> Entry;

  ListValueImpl() = default;
  explicit ListValueImpl(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  const std::vector<Entry>& entries() const { return entries_; }
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  void SetOwned(bool owned) { owned_ = owned; }
  // The message that owns the list has gone.
  void Detach() { detached_ = true; }

  bool IsValid() override { return !detached_; }
  bool IsOwned() override;
  bool IsReadOnly() override;
  bool IsSame(CefRefPtr<CefListValue> that) override;
  bool IsEqual(CefRefPtr<CefListValue> that) override;
  CefRefPtr<CefListValue> Copy() override;

  bool SetSize(size_t size) override;
  size_t GetSize() override;
  bool Clear() override;
  bool Remove(size_t index) override;
  CefValueType GetType(size_t index) override;

  bool GetBool(size_t index) override;
  int GetInt(size_t index) override;
  double GetDouble(size_t index) override;
  CefString GetString(size_t index) override;

  bool SetNull(size_t index) override { return Set("CefListValue::SetNull", index, {}); }
  bool SetBool(size_t index, bool value) override {
    return Set("CefListValue::SetBool", index, value);
  }
  bool SetInt(size_t index, int value) override {
    return Set("CefListValue::SetInt", index, value);
  }
  bool SetDouble(size_t index, double value) override {
    return Set("CefListValue::SetDouble", index, value);
  }
  bool SetString(size_t index, const CefString& value) override {
    return Set("CefListValue::SetString", index, value);
  }

 private:
  // Not detached, and writable when |write|; false after reporting the misuse.
  bool Usable(const char* call, bool write = false);
  bool Set(const char* call, size_t index, Entry entry);
  const Entry* At(size_t index) const {
    return index < entries_.size() ? &entries_[index] : nullptr;
  }

  std::vector<Entry> entries_;
  bool read_only_ = false;
  bool owned_ = false;
  bool detached_ = false;

  IMPLEMENT_REFCOUNTING(ListValueImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_API_LISTVALUEIMPL_H_
