#pragma once
// A command's arguments as one record, read from the call by a table of its keys in the order the
// command reads them:
//
//     struct SetThemeArgs { std::optional<std::string> theme; };
//     inline constexpr auto kSetThemeArgs =
//         arguments<SetThemeArgs>(optional_argument<&SetThemeArgs::theme>("theme"));
//
// The rules every command keeps:
// - keys are matched exactly; keys the table does not name are ignored;
// - a required key that is missing refuses the call ("command C missing required key K"); null is
//   read like any other value, so it fails wherever the codec expects something else;
// - an optional key that is missing or null is none;
// - the arguments are read one by one in table order, and the first that fails refuses the call with
//   "invalid args `K` for command `C`: " and the reason; later ones are not looked at;
// - a call that carries a raw byte body instead of JSON refuses its first argument with
//   "command C expected a value for key K but the IPC call used a bytes payload"; a command without
//   arguments ignores whatever the call carries.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ostrel-core/json/args.hpp"
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/support/try.hpp"
#include "shell/command.hpp"

namespace ostrel::desktop::commands {

// One key of a command's arguments, as the table of commands lists it.
struct ArgumentKey {
    std::string_view key;
    bool required = true;
    friend bool operator==(const ArgumentKey&, const ArgumentKey&) = default;
};

template <auto Member, class C, bool Required>
struct Argument {
    using args_type = typename core::json::detail::MemberTraits<decltype(Member)>::record;
    using member_type = core::json::member_type_t<Member>;
    using codec = C;
    static constexpr bool required = Required;
    std::string_view key;

    static core::json::ArgumentResult<void> read(core::json::Value& arguments, std::string_view command,
                                                 std::string_view key, args_type& out) {
        if constexpr (Required) {
            OSTREL_TRY(value, core::json::read_argument<C>(arguments, command, key));
            out.*Member = std::move(value);
        } else {
            OSTREL_TRY(value, core::json::read_optional_argument<C>(arguments, command, key));
            out.*Member = std::move(value);
        }
        return {};
    }
};

// A required argument, read by its member type's codec unless one is named.
template <auto Member, class C = core::json::JsonCodec<core::json::member_type_t<Member>>>
constexpr Argument<Member, C, true> argument(std::string_view key) {
    return {key};
}

// A std::optional<T> member: missing or null is none, anything else is read by T's codec.
template <auto Member,
          class Inner = core::json::JsonCodec<typename core::json::member_type_t<Member>::value_type>>
constexpr Argument<Member, Inner, false> optional_argument(std::string_view key) {
    return {key};
}

template <class Args, class... A>
struct ArgumentTable {
    using args_type = Args;
    static constexpr std::size_t size = sizeof...(A);
    static_assert((std::is_same_v<typename A::args_type, Args> && ...),
                  "every argument must belong to the arguments record");
    std::array<ArgumentKey, sizeof...(A)> keys;
};

template <class Args, class... A>
constexpr ArgumentTable<Args, A...> arguments(A... rows) {
    return {{ArgumentKey{rows.key, A::required}...}};
}

// The arguments of a command that takes none.
struct NoArguments {};
inline constexpr auto kNoArguments = arguments<NoArguments>();

// "command C expected a value for key K but the IPC call used a bytes payload", as the refusal.
core::json::ArgumentError bytes_payload_refusal(std::string_view command, std::string_view key);
// The argument text did not parse (the shell hands valid JSON, so this is a page that bypassed it):
// the first key is refused with the parser's message.
core::json::ArgumentError unreadable_arguments(std::string_view command, std::string_view key,
                                               const core::json::JsonReadError& error);

namespace detail {
template <class Table, class Tuple, std::size_t... I>
core::json::ArgumentResult<void> read_each(const Table& table, core::json::Value& arguments,
                                           std::string_view command, typename Table::args_type& out,
                                           std::index_sequence<I...>) {
    core::json::ArgumentResult<void> result;
    (void)((result = std::tuple_element_t<I, Tuple>::read(arguments, command, table.keys[I].key, out)) &&
           ...);
    return result;
}
template <class T>
struct RowTypes;
template <class Args, class... A>
struct RowTypes<ArgumentTable<Args, A...>> {
    using tuple = std::tuple<A...>;
};
}  // namespace detail

// Reads the call's arguments into the record by the table (see the rules above).
template <const auto& Table>
core::json::ArgumentResult<typename std::remove_cvref_t<decltype(Table)>::args_type> read_arguments(
    const shell::CommandCall& call) {
    using TableType = std::remove_cvref_t<decltype(Table)>;
    using Args = typename TableType::args_type;
    Args out{};
    if constexpr (TableType::size == 0) {
        return out;
    } else {
        const std::string_view command = call.name;
        if (call.has_bytes()) return std::unexpected(bytes_payload_refusal(command, Table.keys[0].key));
        OSTREL_TRY_MAP(
            parsed,
            [&](const auto& error) { return unreadable_arguments(command, Table.keys[0].key, error); },
            call.parse_arguments());
        OSTREL_TRY_VOID(detail::read_each<TableType, typename detail::RowTypes<TableType>::tuple>(
            Table, parsed, command, out, std::make_index_sequence<TableType::size>{}));
        return out;
    }
}

}  // namespace ostrel::desktop::commands
