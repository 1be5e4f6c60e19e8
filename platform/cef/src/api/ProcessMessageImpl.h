// A process message: its name and its own argument list. A received message is read-only and
// goes when its handler returns (IsValid then answers false, and every other call is a misuse);
// Copy() keeps what it carried.
#ifndef TAV_PLATFORM_CEF_SRC_API_PROCESSMESSAGEIMPL_H_
#define TAV_PLATFORM_CEF_SRC_API_PROCESSMESSAGEIMPL_H_

#include "include/cef_process_message.h"
#include "src/api/ListValueImpl.h"

namespace tav::cef {

class ProcessMessageImpl : public CefProcessMessage {
 public:
  explicit ProcessMessageImpl(const CefString& name,
                              CefRefPtr<ListValueImpl> arguments = new ListValueImpl());

  // A received message: neither it nor its arguments can change.
  void SetReadOnly();
  // The handler that received it has returned.
  void Detach();
  ListValueImpl* arguments() const { return arguments_.get(); }

  bool IsValid() override { return !detached_; }
  bool IsReadOnly() override;
  CefRefPtr<CefProcessMessage> Copy() override;
  CefString GetName() override;
  CefRefPtr<CefListValue> GetArgumentList() override;

 private:
  // Not detached; false after reporting the misuse.
  bool Usable(const char* call);

  const CefString name_;
  CefRefPtr<ListValueImpl> arguments_;
  bool read_only_ = false;
  bool detached_ = false;

  IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_API_PROCESSMESSAGEIMPL_H_
