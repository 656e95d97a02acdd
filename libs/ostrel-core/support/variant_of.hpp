#pragma once
// The std::variant a union is: the type itself, or the `Variant` of a recursive union declared as a
// struct deriving from it (and inheriting its constructors), so that it can be forward-declared.

namespace ostrel::core {

template <class T>
struct VariantOf {
    using type = T;
};
template <class T>
requires requires { typename T::Variant; }
struct VariantOf<T> {
    using type = typename T::Variant;
};
template <class T>
using variant_of_t = typename VariantOf<T>::type;

}  // namespace ostrel::core
