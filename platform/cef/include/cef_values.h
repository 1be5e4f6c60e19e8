// CefListValue: an ordered list of simple typed values, as process messages carry them.
#ifndef CEF_INCLUDE_CEF_VALUES_H_
#define CEF_INCLUDE_CEF_VALUES_H_

#include "include/cef_base.h"

typedef cef_value_type_t CefValueType;

// Null, bool, int, double and string entries. Setting an index at or past the end grows the
// list, filling the gap with nulls. A getter of the wrong type answers the type's empty value
// (an int entry reads as a double, as numbers do). A list owned by a received message is
// read-only (a change is a misuse) and goes with the message: any call on it afterwards is a
// misuse too.
class CefListValue : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefListValue> Create();

  virtual bool IsValid() = 0;
  virtual bool IsOwned() = 0;
  virtual bool IsReadOnly() = 0;
  // The same object.
  virtual bool IsSame(CefRefPtr<CefListValue> that) = 0;
  // The same entries.
  virtual bool IsEqual(CefRefPtr<CefListValue> that) = 0;
  // A writable, unowned copy.
  virtual CefRefPtr<CefListValue> Copy() = 0;

  virtual bool SetSize(size_t size) = 0;
  virtual size_t GetSize() = 0;
  virtual bool Clear() = 0;
  virtual bool Remove(size_t index) = 0;
  // VTYPE_INVALID for an index past the end.
  virtual CefValueType GetType(size_t index) = 0;

  virtual bool GetBool(size_t index) = 0;
  virtual int GetInt(size_t index) = 0;
  virtual double GetDouble(size_t index) = 0;
  virtual CefString GetString(size_t index) = 0;

  virtual bool SetNull(size_t index) = 0;
  virtual bool SetBool(size_t index, bool value) = 0;
  virtual bool SetInt(size_t index, int value) = 0;
  virtual bool SetDouble(size_t index, double value) = 0;
  virtual bool SetString(size_t index, const CefString& value) = 0;
};

#endif  // CEF_INCLUDE_CEF_VALUES_H_
