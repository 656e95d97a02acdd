#pragma once
// Settling a page's call with a handler's outcome: the result as compact JSON by its record's writer
// (null for none), a UiError through the value tree (keys sorted, `code` only when set), a failure
// text as a JSON string.
#include <expected>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "codecs/ui_error.hpp"
#include "ostrel-core/json/document.hpp"
#include "shell/command.hpp"

namespace ostrel::desktop::commands {

// The failure of the few handlers that report it as a plain text instead of a UiError.
struct FailureText {
    std::string text;
    friend bool operator==(const FailureText&, const FailureText&) = default;
};

template <class T>
using Answer = std::expected<T, UiError>;
template <class T>
using TextAnswer = std::expected<T, FailureText>;

namespace detail {
template <class T>
struct IsExpected : std::false_type {};
template <class T, class E>
struct IsExpected<std::expected<T, E>> : std::true_type {};
}  // namespace detail

// The JSON text of a result, by its type's codec: a record's table, a list, null for an absent
// optional value.
template <class T>
std::string reply_json(const T& value) {
    return core::json::write_json_document_as(value);
}

void reject_with(shell::CommandReply& reply, const UiError& error);
inline void reject_with(shell::CommandReply& reply, const FailureText& failure) {
    reply.reject_text(failure.text);
}

// Settles the reply with what a handler gave: a value, void, or an expected of either.
template <class R>
void settle(shell::CommandReply& reply, R&& outcome) {
    using T = std::remove_cvref_t<R>;
    if constexpr (detail::IsExpected<T>::value) {
        if (!outcome) return reject_with(reply, outcome.error());
        if constexpr (std::is_void_v<typename T::value_type>)
            reply.resolve_null();
        else
            reply.resolve_json(reply_json(*outcome));
    } else {
        reply.resolve_json(reply_json(outcome));
    }
}

}  // namespace ostrel::desktop::commands
