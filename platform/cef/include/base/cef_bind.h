// base::Bind: binds leading arguments of a function or method into a base::Callback.
#ifndef CEF_INCLUDE_BASE_CEF_BIND_H_
#define CEF_INCLUDE_BASE_CEF_BIND_H_

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "include/base/cef_callback.h"
#include "include/base/internal/cef_bind_internal.h"

namespace base {
namespace cef_internal {

template <typename RunType>
struct BindHelper;

template <typename R, typename... Unbound>
struct BindHelper<R(Unbound...)> {
  template <typename Functor, typename... Bound>
  static Callback<R(Unbound...)> Make(Functor functor, Bound&&... bound) {
    // Bound arguments are kept as copies and handed to every run as const lvalues, so a
    // callback can run more than once and never moves out of its own state.
    return Callback<R(Unbound...)>(
        [functor, state = std::make_tuple(std::decay_t<Bound>(std::forward<Bound>(bound))...)](
            Unbound... unbound) -> R {
          return std::apply(
              [&](const auto&... kept) -> R {
                return std::invoke(functor, kept..., std::forward<Unbound>(unbound)...);
              },
              state);
        });
  }
};

}  // namespace cef_internal

// Bind(&Function, a, b) or Bind(&Class::Method, object, a): the object of a method is a raw
// pointer or a scoped_refptr (which the callback then keeps alive). The arguments left over
// become the callback's parameters.
template <typename Functor, typename... Bound>
auto Bind(Functor functor, Bound&&... bound) {
  typedef cef_internal::FunctorTraits<Functor> Traits;
  constexpr size_t kBoundParams = sizeof...(Bound) - (Traits::kIsMethod ? 1 : 0);
  typedef typename cef_internal::DropTypes<kBoundParams, typename Traits::Params>::Type Unbound;
  typedef typename cef_internal::MakeRunType<typename Traits::ReturnType, Unbound>::Type RunType;
  return cef_internal::BindHelper<RunType>::Make(functor, std::forward<Bound>(bound)...);
}

}  // namespace base

#endif  // CEF_INCLUDE_BASE_CEF_BIND_H_
