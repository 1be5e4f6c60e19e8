// The type machinery behind base::Bind.
#ifndef CEF_INCLUDE_BASE_INTERNAL_CEF_BIND_INTERNAL_H_
#define CEF_INCLUDE_BASE_INTERNAL_CEF_BIND_INTERNAL_H_

#include <cstddef>
#include <tuple>
#include <utility>

namespace base {
namespace cef_internal {

template <typename... T>
struct TypeList {};

// The list without its first N types.
template <size_t N, typename List>
struct DropTypes;
template <size_t N, typename... T>
struct DropTypes<N, TypeList<T...>> {
  static_assert(N <= sizeof...(T), "more arguments bound than the function takes");
  template <size_t... I>
  static TypeList<std::tuple_element_t<N + I, std::tuple<T...>>...> Make(std::index_sequence<I...>);
  typedef decltype(Make(std::make_index_sequence<sizeof...(T) - N>())) Type;
};

// What can be bound: plain functions and methods (const or not).
template <typename Functor>
struct FunctorTraits;
template <typename R, typename... P>
struct FunctorTraits<R (*)(P...)> {
  typedef R ReturnType;
  typedef TypeList<P...> Params;
  static constexpr bool kIsMethod = false;
};
template <typename R, typename C, typename... P>
struct FunctorTraits<R (C::*)(P...)> {
  typedef R ReturnType;
  typedef TypeList<P...> Params;
  static constexpr bool kIsMethod = true;
};
template <typename R, typename C, typename... P>
struct FunctorTraits<R (C::*)(P...) const> {
  typedef R ReturnType;
  typedef TypeList<P...> Params;
  static constexpr bool kIsMethod = true;
};

template <typename R, typename List>
struct MakeRunType;
template <typename R, typename... P>
struct MakeRunType<R, TypeList<P...>> {
  typedef R Type(P...);
};

}  // namespace cef_internal
}  // namespace base

#endif  // CEF_INCLUDE_BASE_INTERNAL_CEF_BIND_INTERNAL_H_
