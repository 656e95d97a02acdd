#pragma once
// Building a value tree with the calls of JsonWriter, so that one record writer, templated on its
// sink, gives both the text written in declaration order and the value tree, whose objects keep their
// members in ascending byte order of the keys:
//
//     template <class Sink> void write_app_ref(Sink& out, const AppRef& app);
//     JsonWriter text;    write_app_ref(text, app);     // {"binding_id":…,"display_name":…}
//     ValueBuilder tree;  write_app_ref(tree, app);     // Value, keys sorted
//     Value value = std::move(tree).take();
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ostrel-core/json/value.hpp"

namespace ostrel::core {
struct Uuid;
}

namespace ostrel::core::json {

class ValueBuilder {
public:
    ValueBuilder& begin_object();
    ValueBuilder& end_object();  // a key given twice keeps the later value, as in a parsed object
    ValueBuilder& begin_array();
    ValueBuilder& end_array();
    ValueBuilder& key(std::string_view name);

    ValueBuilder& null();
    ValueBuilder& boolean(bool value);
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) ValueBuilder& integer(T value) {
        if constexpr (std::is_signed_v<T>)
            return put(Value::of_signed(static_cast<std::int64_t>(value)));
        else
            return put(Value::of_unsigned(static_cast<std::uint64_t>(value)));
    }
    ValueBuilder& f64(double value);
    ValueBuilder& string(std::string_view value);
    ValueBuilder& uuid(const Uuid& value);  // its 36 lower-case characters
    ValueBuilder& value(Value value);

    ValueBuilder& optional_string(const std::optional<std::string>& value) {
        return value ? string(*value) : null();
    }
    template <std::integral T>
    ValueBuilder& optional_integer(const std::optional<T>& value) {
        return value ? integer(*value) : null();
    }

    // The finished tree: the one value written at the top (null when nothing was).
    Value take() &&;

private:
    struct Frame {
        bool is_object;
        Value::Object members;
        Value::Array elements;
        std::string key;
    };
    ValueBuilder& put(Value value);

    std::vector<Frame> open_;
    Value root_;
};

}  // namespace ostrel::core::json
