#pragma once
// The records the shell's own calls are read into: the pages' plugin commands and the test control
// channel's requests. They read as the pages' plugin layer reads its arguments: a key that is
// missing, null or of another type counts as absent, never as an error, and keys a record does not
// name are passed over. Each record is a field table of the JSON module over codecs of that rule, read
// from the parsed value (the one form these calls arrive in):
//
//     struct WindowQuery { std::optional<std::string> label; };
//     inline constexpr auto kWindowQuery =
//         call_fields<WindowQuery>(call_field<&WindowQuery::label, OrNone<json::StringCodec>>("label"));
//     const WindowQuery query = read_call_fields<kWindowQuery>(std::move(arguments));
//
// The codecs (each reads a parsed value only):
//   OrNone<C>       a std::optional: C's value, none where C cannot read it
//   OrDefault<C>    C's value, the value-initialised one (false, empty) where C cannot read it
//   EachOf<C>       a list from an array, the elements C cannot read left out; nothing else reads
//   Fields<Table>   a record from an object by its table; anything else reads as an empty object
//   AnyValue        the value as it stands
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ostrel-core/json/codec.hpp"
#include "ostrel-core/json/record.hpp"

namespace ostrel::desktop::shell {

namespace json = core::json;

template <class C>
struct OrNone {
    using value_type = std::optional<typename C::value_type>;
    static json::JsonResult<value_type> from_value(json::Value&& value) {
        auto read = C::from_value(std::move(value));
        if (!read) return value_type{};
        return value_type{std::move(*read)};
    }
};

template <class C>
struct OrDefault {
    using value_type = typename C::value_type;
    static json::JsonResult<value_type> from_value(json::Value&& value) {
        auto read = C::from_value(std::move(value));
        if (!read) return value_type{};
        return std::move(*read);
    }
};

template <class C>
struct EachOf {
    using value_type = std::vector<typename C::value_type>;
    static json::JsonResult<value_type> from_value(json::Value&& value) {
        if (value.kind() != json::Value::Kind::Array)
            return json::fail(json::invalid_type(value.unexpected(), "a sequence"));
        value_type out;
        for (auto& element : value.as_array())
            if (auto read = C::from_value(std::move(element))) out.push_back(std::move(*read));
        return out;
    }
};

template <const auto& Table>
struct Fields {
    using value_type = typename std::remove_cvref_t<decltype(Table)>::record_type;
    static json::JsonResult<value_type> from_value(json::Value&& value) {
        if (value.kind() != json::Value::Kind::Object)
            return json::RecordCodec<Table>::from_value(json::Value::empty_object());
        return json::RecordCodec<Table>::from_value(std::move(value));
    }
};

struct AnyValue {
    using value_type = json::Value;
    static json::JsonResult<json::Value> from_value(json::Value&& value) { return std::move(value); }
};

// A row of a call's record: absent takes the member's value-initialised state, present is read by `C`
// (one of the codecs above, which never fail).
template <auto Member, class C>
constexpr auto call_field(std::string_view name) {
    return json::defaulted_field<Member, json::value_initialised, C>(name);
}

template <class R, class... F>
constexpr auto call_fields(F... fields) {
    return json::record<R>("struct", fields...).ignoring_unknown_keys();
}

// The call's record; every field read by the rule above, so reading never fails.
template <const auto& Table>
typename Fields<Table>::value_type read_call_fields(json::Value&& arguments) {
    auto read = Fields<Table>::from_value(std::move(arguments));
    return read ? std::move(*read) : typename Fields<Table>::value_type{};
}

}  // namespace ostrel::desktop::shell
