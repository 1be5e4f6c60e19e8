// A process message: its name and its own argument list.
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
  ListValueImpl* arguments() const { return arguments_.get(); }

  bool IsValid() override { return true; }
  bool IsReadOnly() override { return read_only_; }
  CefRefPtr<CefProcessMessage> Copy() override;
  CefString GetName() override { return name_; }
  CefRefPtr<CefListValue> GetArgumentList() override { return arguments_; }

 private:
  const CefString name_;
  CefRefPtr<ListValueImpl> arguments_;
  bool read_only_ = false;

  IMPLEMENT_REFCOUNTING(ProcessMessageImpl);
};

}  // namespace tav::cef

#endif  // TAV_PLATFORM_CEF_SRC_API_PROCESSMESSAGEIMPL_H_
