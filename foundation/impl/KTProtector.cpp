#include "foundation/impl/KTProtector.h"

#include "foundation/base/IKTException.h"
#include "foundation/util/KTLog.h"

namespace ktfoundation {
namespace impl {

namespace {

// The report is best effort: a failure while writing it must not keep the process alive. When
// the whole report cannot be written (no memory for it, say), its first line still can: that
// fits the log line's own storage.
template <typename Report>
void Write(const char* where, Report report) noexcept {
  try {
    report();
    return;
  } catch (...) {
    RethrowThreadEnd();
  }
  try {
    util::KTLog::Fatal("Fatal error in %s", where);
  } catch (...) {
    RethrowThreadEnd();
  }
}

}  // namespace

void KTProtector::Terminate(const char* where, const char* what) noexcept {
  Write(where, [&] { util::KTLog::Fatal("Fatal error in %s\n - %s", where, what); });
  std::terminate();
}

void KTProtector::Unexpected(const char* where, const base::IKTException& e) noexcept {
  Write(where, [&] {
    if (e.Trace() != nullptr) {
      util::KTLog::Fatal("Fatal error in %s\n%&: %@\nTrace: %@", where, &e, e.What(), e.Trace());
    } else {
      util::KTLog::Fatal("Fatal error in %s\n%&: %@", where, &e, e.What());
    }
  });
  std::terminate();
}

void KTProtector::Unexpected(const char* where, const std::exception& e) noexcept {
  Write(where, [&] { util::KTLog::Fatal("Fatal error in %s\n%& - %s", where, &e, e.what()); });
  std::terminate();
}

void KTProtector::Unexpected(const char* where) noexcept {
  Write(where, [&] { util::KTLog::Fatal("Fatal error in %s", where); });
  std::terminate();
}

}  // namespace impl
}  // namespace ktfoundation
