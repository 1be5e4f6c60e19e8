// CefRefPtr and CefRawPtr: the API's names for counted and plain object pointers.
#ifndef CEF_INCLUDE_INTERNAL_CEF_PTR_H_
#define CEF_INCLUDE_INTERNAL_CEF_PTR_H_

#include "include/base/cef_ref_counted.h"

// The same type as scoped_refptr, so either spelling overrides the other.
template <class T>
using CefRefPtr = scoped_refptr<T>;

// A pointer that is only borrowed for the length of a call.
template <class T>
using CefRawPtr = T*;

#endif  // CEF_INCLUDE_INTERNAL_CEF_PTR_H_
