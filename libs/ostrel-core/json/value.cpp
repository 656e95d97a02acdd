#include "ostrel-core/json/value.hpp"

#include <algorithm>

#include "ostrel-core/json/text_reader.hpp"

namespace ostrel::core::json {
namespace {

bool key_less(const Value::Member& a, const Value::Member& b) { return a.first < b.first; }

// Sorts members by key bytes; of equal keys only the last in the given order stays.
void sort_members(Value::Object& members) {
    if (members.size() < 2) return;
    auto out_of_order = [](const Value::Member& a, const Value::Member& b) { return a.first >= b.first; };
    if (std::adjacent_find(members.begin(), members.end(), out_of_order) == members.end())
        return;  // ascending and unique already: the common case of written texts
    constexpr std::size_t kSmallObject = 16;
    if (members.size() <= kSmallObject) {
        // Insertion sort: stable and without the buffer stable_sort allocates.
        for (std::size_t i = 1; i < members.size(); ++i) {
            std::size_t j = i;
            if (!key_less(members[j], members[j - 1])) continue;
            Value::Member moving = std::move(members[i]);
            for (; j > 0 && key_less(moving, members[j - 1]); --j) members[j] = std::move(members[j - 1]);
            members[j] = std::move(moving);
        }
    } else {
        std::stable_sort(members.begin(), members.end(), key_less);
    }
    // Keep the last of each run of equal keys.
    auto out = members.begin();
    for (auto it = members.begin(); it != members.end();) {
        auto next = it + 1;
        while (next != members.end() && next->first == it->first) ++next;
        if (out != next - 1) *out = std::move(*(next - 1));
        ++out;
        it = next;
    }
    members.erase(out, members.end());
}

}  // namespace

Value Value::of_object(Object members) {
    sort_members(members);
    return Value(Storage(std::in_place_index<5>, std::move(members)));
}

const Value* Value::find(std::string_view key) const {
    if (kind() != Kind::Object) return nullptr;
    const Object& members = as_object();
    auto it = std::lower_bound(members.begin(), members.end(), key,
                               [](const Member& m, std::string_view k) { return std::string_view(m.first) < k; });
    if (it == members.end() || it->first != key) return nullptr;
    return &it->second;
}

Value* Value::find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

void Value::insert(std::string key, Value value) {
    Object& members = as_object();
    auto it = std::lower_bound(members.begin(), members.end(), key,
                               [](const Member& m, const std::string& k) { return m.first < k; });
    if (it != members.end() && it->first == key) it->second = std::move(value);
    else members.emplace(it, std::move(key), std::move(value));
}

Unexpected Value::unexpected() const {
    switch (kind()) {
        case Kind::Null: return Unexpected::null();
        case Kind::Bool: return Unexpected::of_bool(as_bool());
        case Kind::Number: return as_number().unexpected();
        case Kind::String: return Unexpected::of_string(as_string());
        case Kind::Array: return Unexpected::sequence();
        case Kind::Object: break;
    }
    return Unexpected::map();
}

JsonResult<Value> parse_json_value(std::string_view text) {
    TextReader reader(text);
    auto value = read_json_value(reader);
    if (!value) return value;
    if (auto end = reader.end_document(); !end) return std::unexpected(std::move(end.error()));
    return value;
}

JsonResult<Value> read_json_value(TextReader& reader) {
    std::string scratch;
    switch (reader.peek()) {
        case Peek::Null: {
            if (auto r = reader.read_null(); !r) return std::unexpected(std::move(r.error()));
            return Value();
        }
        case Peek::True:
        case Peek::False: {
            auto b = reader.read_bool();
            if (!b) return std::unexpected(std::move(b.error()));
            return Value::of_bool(*b);
        }
        case Peek::Number: {
            auto n = reader.read_number("a number");
            if (!n) return std::unexpected(std::move(n.error()));
            return Value::of_number(*n);
        }
        case Peek::String: {
            auto s = reader.read_string(scratch);
            if (!s) return std::unexpected(std::move(s.error()));
            return Value::of_string(std::string(*s));
        }
        case Peek::Array: {
            if (auto r = reader.begin_array(); !r) return std::unexpected(std::move(r.error()));
            Value::Array elements;
            while (true) {
                auto more = reader.next_element();
                if (!more) return std::unexpected(std::move(more.error()));
                if (!*more) break;
                auto element = read_json_value(reader);
                if (!element) return element;
                elements.push_back(std::move(*element));
            }
            if (auto r = reader.end_array(); !r) return std::unexpected(std::move(r.error()));
            return Value::of_array(std::move(elements));
        }
        case Peek::Object: {
            if (auto r = reader.begin_object(); !r) return std::unexpected(std::move(r.error()));
            Value::Object members;
            while (true) {
                auto key = reader.next_key(scratch);
                if (!key) return std::unexpected(std::move(key.error()));
                if (!*key) break;
                std::string name(**key);
                if (auto c = reader.read_colon(); !c) return std::unexpected(std::move(c.error()));
                auto member = read_json_value(reader);
                if (!member) return member;
                members.emplace_back(std::move(name), std::move(*member));
            }
            if (auto r = reader.end_object(); !r) return std::unexpected(std::move(r.error()));
            return Value::of_object(std::move(members));
        }
        case Peek::End:
        case Peek::Other: break;
    }
    return std::unexpected(reader.invalid_type_here("any valid JSON value"));
}

}  // namespace ostrel::core::json
