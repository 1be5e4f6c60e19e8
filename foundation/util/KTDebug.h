// Readable names for mangled symbols and types; stack traces.
#pragma once

#include <typeinfo>

#include "foundation/base/KTRef.h"

namespace ktfoundation {
namespace data {
class IKTString;
class IKTStringAppender;
}  // namespace data
namespace util {

class KTDebug {
 public:
  // Appends the demangled form of an Itanium-mangled symbol or type name, or the text itself when
  // it cannot be demangled. Null raises KTNullPtr.
  static void UndecorateSymbol(const char* symbol, data::IKTStringAppender& out);
  static base::KTRef<data::IKTString> CopyUndecoratedSymbol(const char* symbol);
  static data::IKTString* UndecorateSymbol(const char* symbol);
  // The qualified name of the type, e.g. "ktfoundation::data::Bool".
  static data::IKTString* TypeName(const std::type_info& type);
  static void TypeName(const std::type_info& type, data::IKTStringAppender& out);
  // The dynamic type of any object with a virtual table, given by a pointer to it (or to any of
  // its polymorphic base parts).
  static const std::type_info& DynamicType(const void* polymorphic);

  // Fills `frames` with at most `max` return addresses of the calling thread, leaving out this
  // function and `skip` callers above it; answers how many were stored.
  __attribute__((noinline)) static int CaptureStackTrace(void** frames, int max, int skip);
  // One line per frame: number, image, address, symbol and offset.
  static void PrintStackTrace(void** frames, int count, data::IKTStringAppender& out);
};

}  // namespace util
}  // namespace ktfoundation
