#include "foundation/impl/KTProtector.h"

#include "foundation/base/IKTException.h"
#include "foundation/util/KTLog.h"

namespace ktfoundation {
namespace impl {

// The report is best effort: a failure while writing it must not keep the process alive.

void KTProtector::Terminate(const char* where, const char* what) noexcept {
  try {
    util::KTLog::Fatal("Fatal error in %s\n - %s", where, what);
  } catch (...) {
  }
  std::terminate();
}

void KTProtector::Unexpected(const char* where, const base::IKTException& e) noexcept {
  try {
    if (e.Trace() != nullptr) {
      util::KTLog::Fatal("Fatal error in %s\n%&: %@\nTrace: %@", where, &e, e.What(), e.Trace());
    } else {
      util::KTLog::Fatal("Fatal error in %s\n%&: %@", where, &e, e.What());
    }
  } catch (...) {
  }
  std::terminate();
}

void KTProtector::Unexpected(const char* where, const std::exception& e) noexcept {
  try {
    util::KTLog::Fatal("Fatal error in %s\n%& - %s", where, &e, e.what());
  } catch (...) {
  }
  std::terminate();
}

void KTProtector::Unexpected(const char* where) noexcept {
  try {
    util::KTLog::Fatal("Fatal error in %s", where);
  } catch (...) {
  }
  std::terminate();
}

}  // namespace impl
}  // namespace ktfoundation
