#include "ostrel-core/json/value.hpp"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "internal/gather_stack.hpp"
#include "internal/key_order.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::core::json {

void Key::assign(std::string_view text) {
    if (text.empty()) return;
    char* copy = new char[text.size()];
    std::memcpy(copy, text.data(), text.size());
    data_ = copy;
    size_ = text.size() | kOwned;
}

std::ostream& operator<<(std::ostream& out, const Key& key) { return out << key.view(); }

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

void Value::insert(Key key, Value value) {
    Object& members = as_object();
    auto it = std::lower_bound(members.begin(), members.end(), key.view(),
                               [](const Member& m, std::string_view k) { return m.first < k; });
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

// The first and the last sizeof(Word) bytes of `n` (at least that many, at most twice as many).
template <class Word>
void copy_ends(char* to, const char* from, std::size_t n) {
    Word head, tail;
    std::memcpy(&head, from, sizeof head);
    std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
}

// Copies `n` bytes with a few loads and stores: keys are short, and a call to memcpy costs more than
// the copy.
void copy_short(char* to, const char* from, std::size_t n) {
    if (n >= 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        copy_ends<std::uint64_t>(to, from, n);
    } else if (n >= 4) {
        copy_ends<std::uint32_t>(to, from, n);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

}  // namespace

namespace detail {

// Members and elements of the open objects and arrays are gathered on two stacks shared by the
// whole read (see GatherStack) and each closed one is placed in the read's arena. Each value is made
// in its place: a scalar on its stack, an array or object there once it is closed, and from there
// it moves once, into its array or object.
class TreeReader {
public:
    TreeReader(TextReader& reader, std::size_t first_block) : reader_(reader), arena_(first_block) {}

    JsonResult<Value> read() {
        OSTREL_TRY_VOID(read_into(Place{Place::Root, 0}));
        return std::move(root_);
    }

private:
    // Where a value being read goes: the root, or a place on one of the stacks, which may move while
    // the values inside it are read.
    struct Place {
        enum Where : std::uint8_t { Root, Element, Member } where;
        std::size_t index;
    };
    Value& at(Place place) {
        switch (place.where) {
            case Place::Element:
                return elements_.at(0, place.index);
            case Place::Member:
                return members_.at(0, place.index).value;
            case Place::Root:
                break;
        }
        return root_;
    }

    // Reads the next value into its place, a null value.
    JsonResult<void> read_into(Place place) {
        switch (reader_.peek()) {
            case Peek::Null:
                return reader_.read_null();
            case Peek::True:
            case Peek::False: {
                OSTREL_TRY(b, reader_.read_bool());
                Value& out = at(place);
                out.bool_ = b;
                out.kind_ = Value::Kind::Bool;
                return {};
            }
            case Peek::Number: {
                OSTREL_TRY(n, reader_.read_number("a number"));
                Value& out = at(place);
                std::construct_at(&out.number_, n);
                out.kind_ = Value::Kind::Number;
                return {};
            }
            case Peek::String: {
                OSTREL_TRY(s, reader_.read_string(scratch_));
                Value& out = at(place);
                std::construct_at(&out.string_, s);
                out.kind_ = Value::Kind::String;
                return {};
            }
            case Peek::Array:
                return read_array(place);
            case Peek::Object:
                return read_object(place);
            case Peek::End:
            case Peek::Other:
                break;
        }
        return std::unexpected(reader_.invalid_type_here("any valid JSON value"));
    }

    JsonResult<void> read_array(Place place) {
        OSTREL_TRY_VOID(reader_.begin_array());
        const std::size_t first = elements_.mark();
        while (true) {
            OSTREL_TRY(more, reader_.next_element());
            if (!more) break;
            const std::size_t index = elements_.mark();
            elements_.push();
            OSTREL_TRY_VOID(read_into(Place{Place::Element, index}));
        }
        OSTREL_TRY_VOID(reader_.end_array());
        Value::Array array = elements_.take_from(first, Value::Array::allocator_type(arena_.get()));
        Value& out = at(place);
        std::construct_at(&out.array_, std::move(array));
        out.kind_ = Value::Kind::Array;
        return {};
    }

    JsonResult<void> read_object(Place place) {
        OSTREL_TRY_VOID(reader_.begin_object());
        const std::size_t first = members_.mark();
        const std::size_t first_escaped = escaped_keys_.size();
        while (true) {
            OSTREL_TRY(key, reader_.next_key(scratch_));
            if (!key) break;
            const bool escaped = !reader_.borrows(*key);
            const std::size_t key_at = escaped
                                           ? escaped_keys_.size()
                                           : static_cast<std::size_t>(key->data() - reader_.text().data());
            if (escaped) escaped_keys_.append(*key);
            const std::size_t index = members_.mark();
            members_.push(key_at, key->size(), escaped, key_prefix(*key));
            OSTREL_TRY_VOID(reader_.read_colon());
            OSTREL_TRY_VOID(read_into(Place{Place::Member, index}));
        }
        OSTREL_TRY_VOID(reader_.end_object());
        // Put in key order on their positions, so each member moves once, into its object.
        const std::size_t count = members_.mark() - first;
        const bool reordered = order_keeping_last(
            count, [&](std::size_t i) { return members_.at(first, i).prefix; },
            [&](std::size_t i) { return key_of(members_.at(first, i)); }, order_);
        const std::size_t kept = reordered ? order_.size() : count;
        const auto kept_member = [&](std::size_t k) -> OpenMember& {
            return members_.at(first, reordered ? order_[k].position : k);
        };
        Value::Object object(Value::Object::allocator_type(arena_.get()));
        object.reserve(kept);
        // The keys' bytes go into the read's blocks together, after the members.
        std::size_t key_bytes = 0;
        for (std::size_t k = 0; k < kept; ++k) key_bytes += kept_member(k).size;
        char* keys = key_bytes ? static_cast<char*>(arena_.get()->allocate(key_bytes, 1)) : nullptr;
        for (std::size_t k = 0; k < kept; ++k) {
            OpenMember& member = kept_member(k);
            const std::string_view key = key_of(member);
            copy_short(keys, key.data(), key.size());
            object.emplace_back(Key::borrowed({keys, key.size()}), std::move(member.value));
            keys += key.size();
        }
        members_.drop_from(first);
        escaped_keys_.resize(first_escaped);
        // In key order already: placed as it is.
        Value& out = at(place);
        std::construct_at(&out.object_, std::move(object));
        out.kind_ = Value::Kind::Object;
        return {};
    }

    // A member of an open object. Its key stays where the text holds it (or, when it has escapes, in
    // escaped_keys_) until it is copied once, into the finished object's blocks.
    struct OpenMember {
        OpenMember(std::size_t at, std::size_t size, bool escaped, std::uint64_t prefix)
            : at(at), size(size), escaped(escaped), prefix(prefix) {}
        std::size_t at;
        std::size_t size;
        bool escaped;
        std::uint64_t prefix;  // key_prefix of the key, taken while its bytes are at hand
        Value value;
    };
    std::string_view key_of(const OpenMember& member) const {
        const char* base = member.escaped ? escaped_keys_.data() : reader_.text().data();
        return {base + member.at, member.size};
    }

    TextReader& reader_;
    Value root_;  // the value read, in its place
    ReadArena arena_;
    std::string scratch_;
    GatherStack<Value> elements_;
    GatherStack<OpenMember> members_;
    std::string escaped_keys_;  // of the open objects, in the order they were read
    std::vector<KeyRank> order_;
};

}  // namespace detail

JsonResult<Value> parse_json_value(std::string_view text) {
    TextReader reader(text);
    OSTREL_TRY(value, read_json_value(reader));
    OSTREL_TRY_VOID(reader.end_document());
    return value;
}

JsonResult<Value> read_json_value(TextReader& reader) {
    return detail::TreeReader(reader, detail::first_block_of_read(reader.text(), reader.offset())).read();
}

}  // namespace ostrel::core::json
