/*
 * Builds buffered values from JSON text or from a parsed tree, and compares them. Reading from
 * text starts with a peek: a scalar is made directly in its slot, while an array or object goes
 * through Buffering, which recurses into the children, gathers them on a stack and moves each
 * finished run into its container. Texts with escapes pass through a scratch string that is handed
 * over to the value. Key order is a separate pass over the finished value, made after the whole
 * text has been accepted.
 */
#include "ostrel-core/json/buffered.hpp"

#include "internal/gather_stack.hpp"
#include "internal/key_order.hpp"
#include "ostrel-core/json/text_reader.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/support/try.hpp"

namespace ostrel::core::json {

// The class of the number is kept, so 1 becomes Unsigned and -1 Signed. That matters for
// comparison, since same() tells values of different kinds apart before it looks at their numbers.
BufferedValue BufferedValue::of_number(const Number& n) {
    switch (n.kind()) {
        case Number::Kind::Unsigned:
            return of_unsigned(n.as_unsigned());
        case Number::Kind::Signed:
            return of_signed(n.as_signed());
        case Number::Kind::Float:
            break;
    }
    return of_float(n.as_float());
}

BufferedValue BufferedValue::of_sequence(Sequence v) {
    BufferedValue value;
    // A fresh value is null and has no live union member, so the vector must be constructed in
    // place and not assigned. The tag follows once the member exists, because the destructor goes
    // by the tag to choose what to destroy.
    std::construct_at(&value.sequence_, std::move(v));
    value.tag_ = Tag::Sequence;
    return value;
}

BufferedValue BufferedValue::of_map(Map v) {
    BufferedValue value;
    std::construct_at(&value.map_, std::move(v));
    value.tag_ = Tag::Map;
    return value;
}

// Borrowed and Held both give String, so code that switches on the kind does not depend on who
// owns the bytes.
BufferedValue::Kind BufferedValue::kind() const {
    switch (tag_) {
        case Tag::Null:
            return Kind::Null;
        case Tag::Bool:
            return Kind::Bool;
        case Tag::Unsigned:
            return Kind::Unsigned;
        case Tag::Signed:
            return Kind::Signed;
        case Tag::Float:
            return Kind::Float;
        case Tag::Borrowed:
        case Tag::Held:
            return Kind::String;
        case Tag::Sequence:
            return Kind::Sequence;
        case Tag::Map:
            break;
    }
    return Kind::Map;
}

Number BufferedValue::as_number() const {
    switch (tag_) {
        case Tag::Unsigned:
            return Number::of_unsigned(unsigned_);
        case Tag::Signed:
            return Number::of_signed(signed_);
        // Stands for Float. The value must already be known to be a number, as in unexpected() and
        // same(), which switch on the kind first; for another tag this would read a member that is
        // not live.
        default:
            return Number::of_float(float_);
    }
}

std::string BufferedValue::take_string() {
    if (tag_ == Tag::Borrowed) return std::string(borrowed_);
    // The tag stays Held after the move, so the value is still a string but its content can no
    // longer be relied on. A borrowed text can be taken again.
    return std::move(held_);
}

Unexpected BufferedValue::unexpected() const {
    switch (kind()) {
        case Kind::Null:
            return Unexpected::null();
        case Kind::Bool:
            return Unexpected::of_bool(as_bool());
        case Kind::Unsigned:
        case Kind::Signed:
        case Kind::Float:
            return as_number().unexpected();
        case Kind::String:
            return Unexpected::of_string(as_string());
        case Kind::Sequence:
            return Unexpected::sequence();
        case Kind::Map:
            break;
    }
    return Unexpected::map();
}

namespace {

// Texts compare by their bytes, whether held or borrowed.
bool same(const BufferedValue& a, const BufferedValue& b);

// Order counts: {"a":1,"b":2} and {"b":2,"a":1} differ here. The size check comes first so that
// the index is in range for both maps.
bool same_entries(const BufferedValue::Map& a, const BufferedValue::Map& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i].key, b[i].key) || !same(a[i].value, b[i].value)) return false;
    return true;
}

bool same(const BufferedValue& a, const BufferedValue& b) {
    // The accessors below are valid only for their own kind, so both kinds must agree before
    // either value is read. It also means that an Unsigned 1 and a Float 1.0 are unequal.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case BufferedValue::Kind::Null:
            return true;
        case BufferedValue::Kind::Bool:
            return a.as_bool() == b.as_bool();
        case BufferedValue::Kind::Unsigned:
        case BufferedValue::Kind::Signed:
        case BufferedValue::Kind::Float:
            return a.as_number() == b.as_number();
        case BufferedValue::Kind::String:
            return a.as_string() == b.as_string();
        case BufferedValue::Kind::Sequence: {
            const auto& x = a.as_sequence();
            const auto& y = b.as_sequence();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!same(x[i], y[i])) return false;
            return true;
        }
        case BufferedValue::Kind::Map:
            break;
    }
    return same_entries(a.as_map(), b.as_map());
}

// A text found in the source stays a view and needs no copy. Otherwise the scratch is moved into
// the value, after which the caller must no longer use `text`, which pointed into it.
BufferedValue text_value(const TextReader& reader, std::string_view text, std::string& scratch) {
    if (reader.borrows(text)) return BufferedValue::borrowed_string(text);
    return BufferedValue::held_string(std::move(scratch));  // the text is the scratch's content
}

// Makes the value `make()` gives in `slot`, a null value, without moving it there.
template <class Make>
void make_in(BufferedValue& slot, Make make) {
    ::new (static_cast<void*>(&slot)) BufferedValue(make());
}

// A value that is neither an array nor an object, into `out` (a null value): it needs no gathering
// stacks, which matters because most values buffered while a tag is looked for are single texts or
// numbers.
JsonResult<void> buffer_scalar_into(TextReader& reader, Peek next, std::string& scratch, BufferedValue& out) {
    switch (next) {
        case Peek::Null:
            // Nothing is written on success, because `out` is null already; a caller that passed
            // another value would keep that one.
            return reader.read_null();
        case Peek::True:
        case Peek::False: {
            OSTREL_TRY(b, reader.read_bool());
            make_in(out, [&] { return BufferedValue::of_bool(b); });
            return {};
        }
        case Peek::Number: {
            OSTREL_TRY(n, reader.read_number("a number"));
            make_in(out, [&] { return BufferedValue::of_number(n); });
            return {};
        }
        case Peek::String: {
            OSTREL_TRY(s, reader.read_string(scratch));
            make_in(out, [&] { return text_value(reader, s, scratch); });
            return {};
        }
        // Both callers send arrays and objects elsewhere, so what arrives here is the end of the
        // text or a byte that starts no value. The reader builds the error for its current
        // position.
        case Peek::Array:
        case Peek::Object:
        case Peek::End:
        case Peek::Other:
            break;
    }
    return std::unexpected(reader.invalid_type_here("any value"));
}

}  // namespace

bool operator==(const BufferedValue& a, const BufferedValue& b) { return same(a, b); }

namespace {

// Entries and elements of the open maps and sequences are gathered on two stacks shared by the whole
// read (see GatherStack) and each closed one is placed in the read's arena. Each value is made in its
// place: a scalar on its stack, a sequence or map there once it is closed, and from there it moves
// once, into its sequence or map.
class Buffering {
public:
    explicit Buffering(TextReader& reader)
        : reader_(reader), arena_(detail::first_block_of_read(reader.text(), reader.offset())) {}

    // The value whose first byte was peeked as `next`.
    JsonResult<BufferedValue> any(Peek next) {
        // The value is finished in root_ and then moved out. Each entry point below makes a fresh
        // Buffering for its one read.
        OSTREL_TRY_VOID(read_into(next, kRoot));
        return std::move(root_);
    }
    // For a caller that has consumed the '{' itself: it skips read_into(), which would call
    // begin_object() a second time.
    JsonResult<BufferedValue> object_rest() {
        OSTREL_TRY_VOID(object_rest_into(kRoot));
        return std::move(root_);
    }
    JsonResult<BufferedValue> array_rest() {
        OSTREL_TRY_VOID(array_rest_into(kRoot));
        return std::move(root_);
    }

private:
    // Where a value being read goes: the root, or a place on one of the stacks, which may move while
    // the values inside it are read.
    struct Place {
        enum Where : std::uint8_t { Root, Element, Entry } where;
        std::size_t index;
    };
    static constexpr Place kRoot{Place::Root, 0};
    // The reference holds only until the next push onto the same stack, so a place is resolved
    // just before it is written and not kept across a nested read.
    BufferedValue& at(Place place) {
        switch (place.where) {
            case Place::Element:
                return elements_.at(0, place.index);
            case Place::Entry:
                return entries_.at(0, place.index).value;
            case Place::Root:
                break;
        }
        return root_;
    }

    // Recurses through the two functions below for nested values. Each level passes begin_array()
    // or begin_object() first, where the nesting budget is spent, and that bounds the depth of the
    // recursion.
    JsonResult<void> read_into(Peek next, Place place) {
        switch (next) {
            case Peek::Array: {
                OSTREL_TRY_VOID(reader_.begin_array());
                return array_rest_into(place);
            }
            case Peek::Object: {
                OSTREL_TRY_VOID(reader_.begin_object());
                return object_rest_into(place);
            }
            default:
                // A scalar pushes nothing, so the reference from at() stays valid while it is
                // read.
                return buffer_scalar_into(reader_, next, scratch_, at(place));
        }
    }

    JsonResult<void> object_rest_into(Place place) {
        // Entries below this mark belong to objects still open outside. For {"a":1,"b":{"c":2}}
        // the outer mark is 0 and the inner one 2: closing the inner object takes entry 2 alone
        // and puts its map into entry 1, then the outer one takes entries 0 and 1.
        const std::size_t first = entries_.mark();
        while (true) {
            OSTREL_TRY(key, reader_.next_key(scratch_));
            if (!key) break;
            // Taken before the push, so it is the index of the new entry. An index survives when
            // nested objects grow this stack; a reference would not.
            const std::size_t index = entries_.mark();
            entries_.push();
            // The key is stored before its value is read because both use the same scratch: an
            // escaped key left there would be overwritten by an escaped text in the value.
            make_in(entries_.at(0, index).key, [&] { return text_value(reader_, *key, scratch_); });
            OSTREL_TRY_VOID(reader_.read_colon());
            OSTREL_TRY_VOID(read_into(reader_.peek(), Place{Place::Entry, index}));
        }
        OSTREL_TRY_VOID(reader_.end_object());
        // The entries leave the stack before the map is placed. The receiving slot, if it is on
        // this stack, lies below `first` and is not among those taken.
        BufferedValue::Map map = entries_.take_from(first, BufferedValue::Map::allocator_type(arena_.get()));
        make_in(at(place), [&] { return BufferedValue::of_map(std::move(map)); });
        return {};
    }

    JsonResult<void> array_rest_into(Place place) {
        // Works as for objects, on the other stack. For [[1,2],3] slot 0 is pushed for the inner
        // array, whose mark is 1; 1 and 2 go to slots 1 and 2, closing moves both into slot 0, and
        // 3 then takes slot 1.
        const std::size_t first = elements_.mark();
        while (true) {
            OSTREL_TRY(more, reader_.next_element());
            if (!more) break;
            const std::size_t index = elements_.mark();
            elements_.push();
            OSTREL_TRY_VOID(read_into(reader_.peek(), Place{Place::Element, index}));
        }
        OSTREL_TRY_VOID(reader_.end_array());
        BufferedValue::Sequence sequence =
            elements_.take_from(first, BufferedValue::Sequence::allocator_type(arena_.get()));
        make_in(at(place), [&] { return BufferedValue::of_sequence(std::move(sequence)); });
        return {};
    }

    TextReader& reader_;
    BufferedValue root_;  // the value read, in its place
    detail::ReadArena arena_;
    // One buffer for every key and text of the read, so whatever was decoded into it must be
    // stored before the next string is read.
    std::string scratch_;
    // Kept apart from the entries so that the elements of one array stay a single run even when
    // objects lie between them.
    detail::GatherStack<BufferedValue> elements_;
    detail::GatherStack<BufferedEntry> entries_;
};

}  // namespace

JsonResult<BufferedValue> buffer_any_json_value(TextReader& reader) {
    const Peek next = reader.peek();
    if (next == Peek::Array || next == Peek::Object) return Buffering(reader).any(next);
    std::string scratch;
    // Starts as null, which buffer_scalar_into() requires.
    BufferedValue scalar;
    OSTREL_TRY_VOID(buffer_scalar_into(reader, next, scratch, scalar));
    return scalar;
}

JsonResult<BufferedValue> buffer_json_object(TextReader& reader) { return Buffering(reader).object_rest(); }

JsonResult<BufferedValue> buffer_json_array(TextReader& reader) { return Buffering(reader).array_rest(); }

namespace {

// Works from the inside out: the values of a map are ordered before its own entries.
// {"b":{"z":1,"y":2},"a":3,"b":4} ends as a:3, b:4; the first b is ordered too and then dropped as
// the earlier of two equal keys.
void put_in_key_order(BufferedValue& value) {
    if (value.is_sequence()) {
        // Elements keep their places; they are visited only for the maps inside them.
        for (BufferedValue& element : value.as_sequence()) put_in_key_order(element);
        return;
    }
    if (!value.is_map()) return;
    BufferedValue::Map& entries = value.as_map();
    for (BufferedEntry& entry : entries) put_in_key_order(entry.value);
    detail::sort_keeping_last(entries, [](const BufferedEntry& e) { return e.key.as_string(); });
}

}  // namespace

JsonResult<BufferedValue> buffer_json_text_in_key_order(std::string_view text) {
    TextReader reader(text);
    OSTREL_TRY(value, buffer_any_json_value(reader));
    // Must succeed before the ordering pass, so that a text with something after its value is
    // refused as a whole.
    OSTREL_TRY_VOID(reader.end_document());
    put_in_key_order(value);
    return value;
}

// Copies the shape of the tree and recurses into its children, but texts and keys remain views
// into it. Number classes are carried over by of_number().
BufferedValue buffer_parsed_json_value(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            return BufferedValue::null();
        case Value::Kind::Bool:
            return BufferedValue::of_bool(value.as_bool());
        case Value::Kind::Number:
            return BufferedValue::of_number(value.as_number());
        case Value::Kind::String:
            return BufferedValue::borrowed_string(value.as_string());
        case Value::Kind::Array: {
            BufferedValue::Sequence elements;
            // The final size is known, so the vector does not have to grow while elements are
            // added.
            elements.reserve(value.as_array().size());
            for (const Value& element : value.as_array())
                elements.push_back(buffer_parsed_json_value(element));
            return BufferedValue::of_sequence(std::move(elements));
        }
        case Value::Kind::Object:
            break;
    }
    BufferedValue::Map entries;
    entries.reserve(value.as_object().size());
    // The tree's own order is taken over as it is, and its keys are already unique, so no sorting
    // or dropping is needed here.
    for (const auto& [key, member] : value.as_object())
        entries.push_back({BufferedValue::borrowed_string(key), buffer_parsed_json_value(member)});
    return BufferedValue::of_map(std::move(entries));
}

}  // namespace ostrel::core::json
