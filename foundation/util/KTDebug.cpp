#include "foundation/util/KTDebug.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>

#include "foundation/base/KTAssert.h"
#include "foundation/data/IKTString.h"
#include "foundation/data/IKTStringAppender.h"
#include "foundation/impl/UTF16Builder.h"

namespace ktfoundation {
namespace util {

namespace {
constexpr int kCaptureLimit = 48;

// Appends the demangled text, or nothing and false when the symbol does not demangle.
bool AppendDemangled(const char* symbol, data::IKTStringAppender& out) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
  if (status != 0 || demangled == nullptr) {
    free(demangled);
    return false;
  }
  try {
    out.AppendAscii(demangled);
  } catch (...) {
    free(demangled);
    throw;
  }
  free(demangled);
  return true;
}
}  // namespace

void KTDebug::UndecorateSymbol(const char* symbol, data::IKTStringAppender& out) {
  base::KTAssert::CheckNotNull(symbol);
  if (!AppendDemangled(symbol, out)) out.AppendAscii(symbol);
}

base::KTRef<data::IKTString> KTDebug::CopyUndecoratedSymbol(const char* symbol) {
  impl::UTF16BuilderT<255> builder;
  UndecorateSymbol(symbol, builder);
  return builder.CreateString(builder.Length());
}

data::IKTString* KTDebug::UndecorateSymbol(const char* symbol) {
  return CopyUndecoratedSymbol(symbol).AutoRelease();
}

data::IKTString* KTDebug::TypeName(const std::type_info& type) {
  return UndecorateSymbol(type.name());
}

void KTDebug::TypeName(const std::type_info& type, data::IKTStringAppender& out) {
  UndecorateSymbol(type.name(), out);
}

const std::type_info& KTDebug::DynamicType(const void* polymorphic) {
  // The Itanium C++ ABI keeps the most derived type's type_info right before the address point of
  // every virtual table, primary or secondary: what typeid reads for a polymorphic object.
  const std::type_info* const* table;
  memcpy(&table, polymorphic, sizeof(table));
  return *table[-1];
}

int KTDebug::CaptureStackTrace(void** frames, int max, int skip) {
  if (frames == nullptr || max <= 0) return 0;
  if (skip < 0) skip = 0;
  void* captured[kCaptureLimit];
  // Two addresses of slack for wrappers that sit between this function and the system's
  // backtrace (the sanitizers' interceptors do).
  const long wanted = static_cast<long>(skip) + max + 3;
  const int got =
      backtrace(captured, wanted < kCaptureLimit ? static_cast<int>(wanted) : kCaptureLimit);
  // The caller's frame is the one this function returns to; normally it follows this function's
  // own, the first address.
  void* const caller = __builtin_return_address(0);
  long first = 1;
  for (int i = 0; i < got && i < 4; ++i) {
    if (captured[i] == caller) {
      first = i;
      break;
    }
  }
  const long dropped = first + skip;
  if (got <= dropped) return 0;
  const long available = got - dropped;
  const int count = available < max ? static_cast<int>(available) : max;
  memcpy(frames, captured + dropped, static_cast<size_t>(count) * sizeof(void*));
  return count;
}

void KTDebug::PrintStackTrace(void** frames, int count, data::IKTStringAppender& out) {
  if (frames == nullptr || count < 1) return;
  for (int i = 0; i < count; ++i) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(frames[i]);
    Dl_info info;
    memset(&info, 0, sizeof(info));
    // A return address may be just past the end of its function: look up the call itself.
    const bool found = dladdr(reinterpret_cast<void*>(address - 1), &info) != 0;
    const char* image = "???";
    if (found && info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
      const char* slash = strrchr(info.dli_fname, '/');
      image = slash != nullptr ? slash + 1 : info.dli_fname;
    }
    out.AppendFormat("%-4d%-35s 0x%016lx ", i, image, static_cast<unsigned long>(address));
    if (found && info.dli_sname != nullptr) {
      UndecorateSymbol(info.dli_sname, out);
      out.AppendFormat(" + %lu\n", static_cast<unsigned long>(
                                       address - reinterpret_cast<uintptr_t>(info.dli_saddr)));
    } else {
      // No symbol: the image's load address and the offset into the image.
      const uintptr_t base = found ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
      out.AppendFormat("0x%lx + %lu\n", static_cast<unsigned long>(base),
                       static_cast<unsigned long>(address - base));
    }
  }
}

}  // namespace util
}  // namespace ktfoundation
