#pragma once
// The TypeScript form of what a JSON codec reads and writes, for the pages' generated contract. The
// form comes from the same tables the codecs run on, so a key, a name or a variant is spelled once:
// a record's field table gives an interface (a row the writer may leave out is optional), a plain-name
// table a union of its names, a tagged union one object type per variant with its tag. A codec whose
// table is out of sight (the model's records, declared in a header and defined from tables in their
// own source files) is described from the tables its *_tables.hpp header gives, under the type's own
// name; a type with no such table is named only, and the pages keep it by hand under that name.
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/names.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model/device_params.hpp"
#include "ostrel-core/model/flow_parts.hpp"
#include "ostrel-core/model/utility_params.hpp"
#include "ostrel-core/model_json/action_tables.hpp"
#include "ostrel-core/model_json/browser_capture_tables.hpp"
#include "ostrel-core/model_json/device_params_tables.hpp"
#include "ostrel-core/model_json/flow_tables.hpp"
#include "ostrel-core/model_json/open_params_tables.hpp"
#include "ostrel-core/model_json/pack_tables.hpp"
#include "ostrel-core/model_json/skill_tables.hpp"
#include "ostrel-core/model_json/utility_params_tables.hpp"
#include "ostrel-core/model_json/window_text_params_tables.hpp"

namespace ostrel::desktop::contract {

// The named types met while describing, each once.
struct TypeScriptTypes {
    std::map<std::string, std::string, std::less<>> declarations;  // name -> its declaration
    std::set<std::string, std::less<>> page_side;                  // named only, kept by the pages
    std::set<std::string, std::less<>> clashes;                    // one name, two different forms
};

// The unqualified C++ name of T, from the compiler's own spelling of this function.
template <class T>
std::string_view type_name() {
    std::string_view text = __PRETTY_FUNCTION__;
    const std::size_t start = text.find("T = ") + 4;
    std::size_t end = start;
    for (int depth = 0; end < text.size(); ++end) {
        const char c = text[end];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && (c == ';' || c == ']')) break;
    }
    std::string_view name = text.substr(start, end - start);
    if (const std::size_t last = name.rfind("::"); last != std::string_view::npos)
        name.remove_prefix(last + 2);
    return name;
}

// The last word of a table's expected text: "struct PadLayout", "internally tagged enum Source".
inline std::string_view expected_name(std::string_view expected) {
    const std::size_t space = expected.rfind(' ');
    return space == std::string_view::npos ? expected : expected.substr(space + 1);
}

inline std::string quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// An element type inside `T[]` needs brackets when it is a union.
inline std::string as_element(const std::string& type) {
    return type.find(" | ") == std::string::npos ? type : "(" + type + ")";
}

// An empty declaration holds the name of a type being described, so a type that holds itself ends.
inline void declare(TypeScriptTypes& types, std::string_view name, std::string declaration) {
    auto [at, added] = types.declarations.try_emplace(std::string(name), declaration);
    if (added) return;
    if (at->second.empty())
        at->second = std::move(declaration);
    else if (at->second != declaration)
        types.clashes.emplace(name);
}

template <class C>
std::string typescript_of(TypeScriptTypes& types);

template <class T>
std::string typescript_of_type(TypeScriptTypes& types) {
    return typescript_of<core::json::JsonCodec<T>>(types);
}

// ---- The forms, one overload per codec family ----

inline std::string describe(const core::json::StringCodec*, TypeScriptTypes&) { return "string"; }
inline std::string describe(const core::json::BoolCodec*, TypeScriptTypes&) { return "boolean"; }
inline std::string describe(const core::json::UuidCodec*, TypeScriptTypes&) { return "string"; }
inline std::string describe(const core::json::UnitCodec*, TypeScriptTypes&) { return "null"; }
template <std::integral T, class Word>
std::string describe(const core::json::BasicIntegerCodec<T, Word>*, TypeScriptTypes&) {
    return "number";
}
template <std::floating_point T>
std::string describe(const core::json::FloatCodec<T>*, TypeScriptTypes&) {
    return "number";
}
template <class Element>
std::string describe(const core::json::ListCodec<Element>*, TypeScriptTypes& types) {
    return as_element(typescript_of<Element>(types)) + "[]";
}
template <class Inner>
std::string describe(const core::json::OptionalCodec<Inner>*, TypeScriptTypes& types) {
    return typescript_of<Inner>(types) + " | null";
}
template <class Inner, class Map>
std::string describe(const core::json::TextMapCodec<Inner, Map>*, TypeScriptTypes& types) {
    return "Record<string, " + typescript_of<Inner>(types) + ">";
}
template <class Inner, auto Convert>
std::string describe(const core::json::ConvertedCodec<Inner, Convert>*, TypeScriptTypes& types) {
    return typescript_of<Inner>(types);
}
template <const std::string_view& Message, class First, class... Others>
std::string describe(const core::json::UntaggedCodec<Message, First, Others...>*, TypeScriptTypes& types) {
    std::set<std::string> forms{typescript_of<First>(types), typescript_of<Others>(types)...};
    std::string out;
    for (const std::string& form : forms) out += (out.empty() ? "" : " | ") + form;
    return out;
}

// The few unions whose codecs are out of sight and whose C++ name is an alias of a std::variant: the
// name the pages know them by.
template <class T>
struct PageTypeName {};
template <>
struct PageTypeName<core::DeviceSetting> {
    static constexpr std::string_view name = "DeviceSetting";
};
template <>
struct PageTypeName<core::DeviceValue> {
    static constexpr std::string_view name = "DeviceValue";
};
template <>
struct PageTypeName<core::StudyCommand> {
    static constexpr std::string_view name = "StudyCommand";
};
template <>
struct PageTypeName<core::TargetValue> {
    static constexpr std::string_view name = "TargetValue";
};

template <class Codec>
struct OptionalInner {};
template <class Inner>
struct OptionalInner<core::json::OptionalCodec<Inner>> {
    using type = Inner;
};

// The type of a row as the writer gives it: a none optional that it leaves out is absent, never null.
// (What a reader also takes, null for such a row, is the pages' `Sent` of the record.)
template <class Codec>
std::string member_type(TypeScriptTypes& types, core::json::Omit omit) {
    if constexpr (requires { typename Codec::json_form; }) {
        return member_type<typename Codec::json_form>(types, omit);
    } else if constexpr (requires { typename OptionalInner<Codec>::type; }) {
        if (omit == core::json::Omit::when_none)
            return typescript_of<typename OptionalInner<Codec>::type>(types);
    }
    return typescript_of<Codec>(types);
}

// The members of a record's table, "{ a: T; b?: U }" (one a line when `separator` is a line feed),
// with `lead` (a variant's tag) first.
template <const auto& Table>
std::string record_members(TypeScriptTypes& types, std::string lead = {}, std::string_view separator = " ") {
    using TableType = std::remove_cvref_t<decltype(Table)>;
    const std::string indent = separator == " " ? "" : "  ";
    std::string out = "{";
    if (!lead.empty()) out += std::string(separator) + indent + lead + ";";
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((out += std::string(separator) + indent + std::string(Table.names[I]) +
                 (Table.omits[I] == core::json::Omit::never ? ": " : "?: ") +
                 member_type<typename std::tuple_element_t<I, typename TableType::field_types>::codec>(
                     types, Table.omits[I]) +
                 ";"),
         ...);
    }
    (std::make_index_sequence<TableType::size>{});
    return out + (out.size() > 1 ? std::string(separator) + "}" : "}");
}

template <const auto& Table>
std::string describe(const core::json::RecordCodec<Table>*, TypeScriptTypes& types) {
    const std::string_view name = expected_name(Table.expected);
    // Declared before its members are described, so a record that holds itself ends.
    if (!types.declarations.contains(name)) {
        types.declarations.emplace(std::string(name), std::string());
        types.declarations[std::string(name)] =
            "export interface " + std::string(name) + " " + record_members<Table>(types, {}, "\n");
    }
    return std::string(name);
}

template <class E, const auto& Names>
std::string describe(const core::json::PlainNameCodec<E, Names>*, TypeScriptTypes& types) {
    const std::string_view name = type_name<E>();
    std::string names;
    for (std::string_view each : Names) names += (names.empty() ? "" : " | ") + quoted(each);
    declare(types, name, "export type " + std::string(name) + " = " + names);
    return std::string(name);
}

template <const auto& Table>
constexpr const auto& record_table_of(const core::json::RecordCodec<Table>*) {
    return Table;
}

template <class Inner, auto Convert>
const Inner* converted_inner(const core::json::ConvertedCodec<Inner, Convert>*) {
    return nullptr;
}

// A variant of an internally tagged union: its tag beside the members of its body's record.
template <class Body>
std::string variant_form(TypeScriptTypes& types, const std::string& tag) {
    if constexpr (std::is_same_v<Body, core::json::UnitVariantBody>) {
        return "{ " + tag + " }";
    } else if constexpr (requires { record_table_of(static_cast<const Body*>(nullptr)); }) {
        static constexpr const auto& table = record_table_of(static_cast<const Body*>(nullptr));
        return record_members<table>(types, tag);
    } else {
        return "{ " + tag + " } & " + typescript_of<Body>(types);
    }
}

// The variants of a tagged union, one "\n  | {…}" each.
template <const auto& Table>
std::string union_forms(const core::json::InternallyTaggedCodec<Table>*, TypeScriptTypes& types) {
    using TableType = std::remove_cvref_t<decltype(Table)>;
    std::string forms;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((forms += "\n  | " + variant_form<std::tuple_element_t<I, typename TableType::body_types>>(
                                  types, std::string(Table.tag_key) + ": " + quoted(Table.names[I]))),
         ...);
    }
    (std::make_index_sequence<TableType::size>{});
    return forms;
}

template <const auto& Table>
std::string describe(const core::json::InternallyTaggedCodec<Table>*, TypeScriptTypes& types) {
    const std::string_view name = expected_name(Table.expected);
    declare(types, name,
            "export type " + std::string(name) + " =" +
                union_forms(static_cast<const core::json::InternallyTaggedCodec<Table>*>(nullptr), types));
    return std::string(name);
}

template <const auto& Table>
std::string union_forms(const core::json::AdjacentlyTaggedCodec<Table>*, TypeScriptTypes& types) {
    using TableType = std::remove_cvref_t<decltype(Table)>;
    std::string forms;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (
            [&] {
                using Content = std::tuple_element_t<I, typename TableType::content_types>;
                std::string form = "{ " + std::string(Table.tag_key) + ": " + quoted(Table.names[I]);
                if constexpr (!std::is_same_v<Content, core::json::UnitContent>)
                    form += "; " + std::string(Table.content_key) + ": " + typescript_of<Content>(types);
                forms += "\n  | " + form + " }";
            }(),
            ...);
    }
    (std::make_index_sequence<TableType::size>{});
    return forms;
}

template <const auto& Table>
std::string describe(const core::json::AdjacentlyTaggedCodec<Table>*, TypeScriptTypes& types) {
    const std::string_view name = expected_name(Table.expected);
    declare(types, name,
            "export type " + std::string(name) + " =" +
                union_forms(static_cast<const core::json::AdjacentlyTaggedCodec<Table>*>(nullptr), types));
    return std::string(name);
}

template <class C>
std::string typescript_of(TypeScriptTypes& types);

// A model type's form from its codec, declared under `name`: a record as an interface, a tagged union
// as its variants, a converted codec as what it converts from, any other form as an alias of it.
template <class C>
void declare_named(TypeScriptTypes& types, std::string_view name) {
    if constexpr (requires { typename C::json_form; }) {
        declare_named<typename C::json_form>(types, name);
    } else if constexpr (requires { record_table_of(static_cast<const C*>(nullptr)); }) {
        static constexpr const auto& table = record_table_of(static_cast<const C*>(nullptr));
        declare(types, name,
                "export interface " + std::string(name) + " " + record_members<table>(types, {}, "\n"));
    } else if constexpr (requires { union_forms(static_cast<const C*>(nullptr), types); }) {
        declare(
            types, name,
            "export type " + std::string(name) + " =" + union_forms(static_cast<const C*>(nullptr), types));
    } else if constexpr (requires { converted_inner(static_cast<const C*>(nullptr)); }) {
        declare_named<std::remove_pointer_t<decltype(converted_inner(static_cast<const C*>(nullptr)))>>(types,
                                                                                                        name);
    } else {
        declare(types, name, "export type " + std::string(name) + " = " + typescript_of<C>(types));
    }
}

// A type whose codec's table is out of sight: its name, kept by the pages (a list or an optional
// value of one is written as the list or optional value of the name).
template <class T>
std::string page_side_type(TypeScriptTypes& types) {
    if constexpr (core::json::detail::IsOptional<T>::value) {
        return page_side_type<typename T::value_type>(types) + " | null";
    } else if constexpr (requires {
                             typename T::value_type;
                             typename T::allocator_type;
                         }) {
        return as_element(page_side_type<typename T::value_type>(types)) + "[]";
    } else {
        std::string_view name = type_name<T>();
        if constexpr (requires { PageTypeName<T>::name; }) name = PageTypeName<T>::name;
        if constexpr (requires { typename core::json::ModelForm<T>::codec; }) {
            name = core::json::ModelForm<T>::name;
            if (types.declarations.try_emplace(std::string(name)).second)
                declare_named<typename core::json::ModelForm<T>::codec>(types, name);
        } else {
            types.page_side.emplace(name);
        }
        return std::string(name);
    }
}

// Any codec: its family's form, or (a codec whose table is out of sight) its type's name.
template <class C>
std::string typescript_of(TypeScriptTypes& types) {
    if constexpr (requires { typename C::json_form; }) {
        return typescript_of<typename C::json_form>(types);
    } else if constexpr (requires { describe(static_cast<const C*>(nullptr), types); }) {
        return describe(static_cast<const C*>(nullptr), types);
    } else {
        return page_side_type<typename C::value_type>(types);
    }
}

}  // namespace ostrel::desktop::contract
