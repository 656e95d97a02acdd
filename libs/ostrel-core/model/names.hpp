#pragma once
// The written names of the model's plain enumerations and of the variants of its unions.
//
// Every enumeration and union of the model has a declared order; a value's position in it is its
// index, and the JSON forms name it by the string at that index. Each type specialises `NameTable`
// with its names (and, for a union, its tag key) once, next to its declaration; writers and readers
// use these tables and never spell a name a second time.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "ostrel-core/support/variant_of.hpp"

namespace ostrel::core {

// Specialised for every plain enumeration and union of the model:
//   static constexpr std::array<std::string_view, N> names;   // declared order
//   static constexpr std::string_view tag_key;                 // unions only
template <class T>
struct NameTable;

template <class T>
concept Named = requires {
    NameTable<T>::names;
};

// The written name of an enumerator.
template <class E>
requires(std::is_enum_v<E>&& Named<E>) constexpr std::string_view name_of(E value) {
    return NameTable<E>::names[static_cast<std::size_t>(value)];
}

// The written name of the variant a union holds.
template <class V>
requires(!std::is_enum_v<V> && Named<V>) constexpr std::string_view name_of(const V& value) {
    return NameTable<V>::names[value.index()];
}

// The index whose name is `name`, compared byte for byte (case included).
template <Named T>
constexpr std::optional<std::size_t> index_of_name(std::string_view name) {
    const auto& names = NameTable<T>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return std::nullopt;
}

// The enumerator whose name is `name`, compared byte for byte.
template <class E>
requires(std::is_enum_v<E>&& Named<E>) constexpr std::optional<E> enum_from_name(std::string_view name) {
    if (auto index = index_of_name<E>(name)) return static_cast<E>(*index);
    return std::nullopt;
}

// The enumerator at `index`, or none past the last one.
template <class E>
requires(std::is_enum_v<E>&& Named<E>) constexpr std::optional<E> enum_from_index(std::size_t index) {
    if (index < NameTable<E>::names.size()) return static_cast<E>(index);
    return std::nullopt;
}

}  // namespace ostrel::core

// The NameTable of a plain enumeration, pointing at its `k...Names` array.
#define OSTREL_NAME_TABLE(Type, kNames)              \
    template <>                                      \
    struct NameTable<Type> {                         \
        static constexpr const auto& names = kNames; \
    }

// The NameTable of a union: its variant names (as many as its alternatives) and its tag key.
#define OSTREL_UNION_NAME_TABLE(Type, TagKey, kNames)                            \
    template <>                                                                  \
    struct NameTable<Type> {                                                     \
        static constexpr const auto& names = kNames;                             \
        static constexpr std::string_view tag_key = TagKey;                      \
        static_assert(kNames.size() == std::variant_size_v<variant_of_t<Type>>); \
    }
