// base::Callback: a copyable call with its arguments bound by base::Bind.
#ifndef CEF_INCLUDE_BASE_CEF_CALLBACK_H_
#define CEF_INCLUDE_BASE_CEF_CALLBACK_H_

#include <functional>
#include <memory>
#include <utility>

#include "include/base/cef_callback_forward.h"

namespace base {

// Copies share one bound state, which is destroyed with the last copy, on whichever thread
// drops it. Running a null callback is a programming error.
template <typename R, typename... Args>
class Callback<R(Args...)> {
 public:
  typedef R(RunType)(Args...);

  Callback() = default;
  explicit Callback(std::function<R(Args...)> run)
      : run_(std::make_shared<const std::function<R(Args...)>>(std::move(run))) {}

  bool is_null() const { return run_ == nullptr; }
  void Reset() { run_.reset(); }
  // The same bound state.
  bool Equals(const Callback& other) const { return run_ == other.run_; }

  R Run(Args... args) const { return (*run_)(std::forward<Args>(args)...); }

 private:
  std::shared_ptr<const std::function<R(Args...)>> run_;
};

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_CALLBACK_H_
