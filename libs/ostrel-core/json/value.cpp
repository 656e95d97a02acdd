#include "ostrel-core/json/value.hpp"

#include <algorithm>

#include "internal/gather_stack.hpp"
#include "internal/key_order.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::core::json {

Value Value::of_object(Object members) {
    detail::sort_keeping_last(members, [](const Member& m) { return std::string_view(m.first); });
    return of_ordered_object(std::move(members));
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
        case Value::Kind::Null:
            return true;
        case Value::Kind::Bool:
            return a.bool_ == b.bool_;
        case Value::Kind::Number:
            return a.number_ == b.number_;
        case Value::Kind::String:
            return a.string_ == b.string_;
        case Value::Kind::Array:
            return a.array_ == b.array_;
        case Value::Kind::Object:
            break;
    }
    return a.object_ == b.object_;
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

namespace {

// Members and elements of the open objects and arrays are gathered on two stacks shared by the
// whole read (see GatherStack) and each closed one is placed in the read's arena.
class TreeReader {
public:
    TreeReader(TextReader& reader, std::size_t first_block) : reader_(reader), arena_(first_block) {}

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
        const std::size_t first = elements_.mark();
        while (true) {
            OSTREL_TRY(more, reader_.next_element());
            if (!more) break;
            OSTREL_TRY(element, read());
            elements_.push(std::move(element));
        }
        OSTREL_TRY_VOID(reader_.end_array());
        return Value::of_array(elements_.take_from(first, Value::Array::allocator_type(arena_.get())));
    }

    JsonResult<Value> read_object() {
        OSTREL_TRY_VOID(reader_.begin_object());
        const std::size_t first = members_.mark();
        const std::size_t first_escaped = escaped_keys_.size();
        while (true) {
            OSTREL_TRY(key, reader_.next_key(scratch_));
            if (!key) break;
            const bool escaped = !reader_.borrows(*key);
            const std::size_t at = escaped ? escaped_keys_.size()
                                           : static_cast<std::size_t>(key->data() - reader_.text().data());
            const std::size_t size = key->size();
            if (escaped) escaped_keys_.append(*key);
            OSTREL_TRY_VOID(reader_.read_colon());
            OSTREL_TRY(value, read());
            members_.push(at, size, escaped, std::move(value));
        }
        OSTREL_TRY_VOID(reader_.end_object());
        // Put in key order on their positions, so each member moves once, into its object.
        const std::size_t count = members_.mark() - first;
        const auto key_at = [&](std::size_t i) { return key_of(members_.at(first, i)); };
        const bool reordered = detail::order_keeping_last(count, key_at, order_);
        const std::size_t kept = reordered ? order_.size() : count;
        Value::Object object(Value::Object::allocator_type(arena_.get()));
        object.reserve(kept);
        for (std::size_t k = 0; k < kept; ++k) {
            OpenMember& member = members_.at(first, reordered ? order_[k] : k);
            object.emplace_back(std::string(key_of(member)), std::move(member.value));
        }
        members_.drop_from(first);
        escaped_keys_.resize(first_escaped);
        return Value::of_object(std::move(object));
    }

    // A member of an open object. Its key stays where the text holds it (or, when it has escapes, in
    // escaped_keys_) and becomes a string once, in its place in the finished object.
    struct OpenMember {
        std::size_t at;
        std::size_t size;
        bool escaped;
        Value value;
    };
    std::string_view key_of(const OpenMember& member) const {
        const char* base = member.escaped ? escaped_keys_.data() : reader_.text().data();
        return {base + member.at, member.size};
    }

    TextReader& reader_;
    detail::ReadArena arena_;
    std::string scratch_;
    detail::GatherStack<Value> elements_;
    detail::GatherStack<OpenMember> members_;
    std::string escaped_keys_;  // of the open objects, in the order they were read
    std::vector<std::uint32_t> order_;
};

}  // namespace

JsonResult<Value> parse_json_value(std::string_view text) {
    TextReader reader(text);
    OSTREL_TRY(value, read_json_value(reader));
    OSTREL_TRY_VOID(reader.end_document());
    return value;
}

JsonResult<Value> read_json_value(TextReader& reader) {
    return TreeReader(reader, detail::first_block_of_read(reader.text(), reader.offset())).read();
}

}  // namespace ostrel::core::json
