// CefProcessMessage: a named message with an argument list, sent between processes.
#ifndef CEF_INCLUDE_CEF_PROCESS_MESSAGE_H_
#define CEF_INCLUDE_CEF_PROCESS_MESSAGE_H_

#include "include/cef_base.h"
#include "include/cef_values.h"

typedef cef_process_id_t CefProcessId;

class CefProcessMessage : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefProcessMessage> Create(const CefString& name);

  // False once a received message's handler has returned; every other call on it is then a
  // misuse.
  virtual bool IsValid() = 0;
  // A received message and its arguments cannot be changed.
  virtual bool IsReadOnly() = 0;
  // A writable copy with copied arguments.
  virtual CefRefPtr<CefProcessMessage> Copy() = 0;
  virtual CefString GetName() = 0;
  // The message's own list: changes to it are changes to the message.
  virtual CefRefPtr<CefListValue> GetArgumentList() = 0;
};

#endif  // CEF_INCLUDE_CEF_PROCESS_MESSAGE_H_
