#include "ostrel-core/json/value.hpp"

#include <algorithm>

#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/support/try.hpp"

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
    auto it = std::lower_bound(members.begin(), members.end(), key, [](const Member& m, std::string_view k) {
        return std::string_view(m.first) < k;
    });
    if (it == members.end() || it->first != key) return nullptr;
    return &it->second;
}

Value* Value::find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

void Value::insert(std::string key, Value value) {
    Object& members = as_object();
    auto it = std::lower_bound(members.begin(), members.end(), key,
                               [](const Member& m, const std::string& k) { return m.first < k; });
    if (it != members.end() && it->first == key)
        it->second = std::move(value);
    else
        members.emplace(it, std::move(key), std::move(value));
}

Unexpected Value::unexpected() const {
    switch (kind()) {
        case Kind::Null:
            return Unexpected::null();
        case Kind::Bool:
            return Unexpected::of_bool(as_bool());
        case Kind::Number:
            return as_number().unexpected();
        case Kind::String:
            return Unexpected::of_string(as_string());
        case Kind::Array:
            return Unexpected::sequence();
        case Kind::Object:
            break;
    }
    return Unexpected::map();
}

JsonResult<Value> parse_json_value(std::string_view text) {
    TextReader reader(text);
    OSTREL_TRY(value, read_json_value(reader));
    OSTREL_TRY_VOID(reader.end_document());
    return value;
}

namespace {

// Members and elements of the open objects and arrays are gathered on two stacks shared by the
// whole read; each closed one is moved into a vector of its exact size.
class TreeReader {
public:
    explicit TreeReader(TextReader& reader) : reader_(reader) {}

    JsonResult<Value> read() {
        switch (reader_.peek()) {
            case Peek::Null: {
                OSTREL_TRY_VOID(reader_.read_null());
                return Value();
            }
            case Peek::True:
            case Peek::False: {
                OSTREL_TRY(b, reader_.read_bool());
                return Value::of_bool(b);
            }
            case Peek::Number: {
                OSTREL_TRY(n, reader_.read_number("a number"));
                return Value::of_number(n);
            }
            case Peek::String: {
                OSTREL_TRY(s, reader_.read_string(scratch_));
                return Value::of_string(std::string(s));
            }
            case Peek::Array:
                return read_array();
            case Peek::Object:
                return read_object();
            case Peek::End:
            case Peek::Other:
                break;
        }
        return std::unexpected(reader_.invalid_type_here("any valid JSON value"));
    }

private:
    JsonResult<Value> read_array() {
        OSTREL_TRY_VOID(reader_.begin_array());
        const std::size_t first = elements_.size();
        while (true) {
            OSTREL_TRY(more, reader_.next_element());
            if (!more) break;
            OSTREL_TRY(element, read());
            elements_.push_back(std::move(element));
        }
        OSTREL_TRY_VOID(reader_.end_array());
        Value::Array array(std::make_move_iterator(elements_.begin() + static_cast<std::ptrdiff_t>(first)),
                           std::make_move_iterator(elements_.end()));
        elements_.resize(first);
        return Value::of_array(std::move(array));
    }

    JsonResult<Value> read_object() {
        OSTREL_TRY_VOID(reader_.begin_object());
        const std::size_t first = members_.size();
        while (true) {
            OSTREL_TRY(key, reader_.next_key(scratch_));
            if (!key) break;
            std::string name(*key);
            OSTREL_TRY_VOID(reader_.read_colon());
            OSTREL_TRY(member, read());
            members_.emplace_back(std::move(name), std::move(member));
        }
        OSTREL_TRY_VOID(reader_.end_object());
        Value::Object object(std::make_move_iterator(members_.begin() + static_cast<std::ptrdiff_t>(first)),
                             std::make_move_iterator(members_.end()));
        members_.resize(first);
        return Value::of_object(std::move(object));
    }

    TextReader& reader_;
    std::string scratch_;
    std::vector<Value> elements_;
    std::vector<Value::Member> members_;
};

}  // namespace

JsonResult<Value> read_json_value(TextReader& reader) { return TreeReader(reader).read(); }

}  // namespace ostrel::core::json
