/*
 * Turns a stream of calls, or a whole Value, into JSON text, compact or indented. The append
 * functions format single scalars and know nothing of nesting; JsonWriter adds the commas, line
 * breaks and brackets around them. Its state is a stack with one level per open container and a
 * flag that a key is waiting for its value. Every value and every key passes through before_value,
 * which reads and updates that state before any text goes out.
 */
#include "ostrel-core/json/writer.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "ostrel-core/json/float_digits.hpp"
#include "ostrel-core/json/value.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core::json {
namespace {

// For each byte, the letter after the backslash, 'u' for \u00xx, or 0 when the byte is copied.
constexpr std::array<char, 256> kEscapes = [] {
    // The control range is filled first so that the short forms below can replace 'u' for five of
    // its bytes. Bytes from 0x80 up stay 0, so multi-byte characters are copied as they are.
    std::array<char, 256> table{};
    for (int b = 0; b < 0x20; ++b) table[b] = 'u';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

// Plain notation for a decimal exponent in [low, high]; exponent form outside.
template <class T>
void append_float(std::string& out, T value, int low, int high) {
    // JSON has no notation for infinities or NaN, so they become null, without a sign.
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    // signbit also sees the sign of negative zero, which a test for value < 0 would miss: -0.0 is
    // written as "-0.0".
    if (std::signbit(value)) out.push_back('-');
    T magnitude = std::fabs(value);
    if (magnitude == 0) {
        out.append("0.0");
        return;
    }
    const auto digits = detail::shortest_digits(magnitude);
    if (digits.exponent >= low && digits.exponent <= high)
        detail::append_plain(out, digits);
    else
        detail::append_exponent_form(out, digits);
}

constexpr char kIndentUnit[] = "  ";

}  // namespace

// Bytes that need no escape are gathered into a run and appended together. For a"b the quote
// flushes the run a, the pair \" follows, and the last append after the loop writes b.
void append_json_string(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* run = p;
    for (; p != end; ++p) {
        // The cast matters where char is signed: a byte such as 0xc3 would otherwise give a
        // negative index.
        const char escape = kEscapes[static_cast<unsigned char>(*p)];
        if (escape == 0) continue;
        out.append(run, p);
        if (escape == 'u') {
            const auto byte = static_cast<unsigned char>(*p);
            const char seq[6] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0x0f]};
            out.append(seq, sizeof seq);
        } else {
            const char seq[2] = {'\\', escape};
            out.append(seq, sizeof seq);
        }
        run = p + 1;
    }
    out.append(run, end);
    out.push_back('"');
}

void append_json_integer(std::string& out, std::uint64_t value) {
    // The largest value has 20 digits, so to_chars cannot run out of room and its error code needs
    // no check. The signed overload fits too: its longest text is a minus sign and 19 digits.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void append_json_integer(std::string& out, std::int64_t value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void append_json_f64(std::string& out, double value) { append_float(out, value, -5, 15); }

void append_json_f32(std::string& out, float value) { append_float(out, value, -6, 12); }

JsonWriter::JsonWriter(Layout layout) : layout_(layout) { own_.reserve(kInitialOutputCapacity); }

// The writer keeps a pointer to the string, which must outlive it.
JsonWriter::JsonWriter(std::string& out, Layout layout) : external_(&out), layout_(layout) {}

void JsonWriter::new_line() {
    std::string& o = out();
    o.push_back('\n');
    for (std::size_t i = 0; i < levels_.size(); ++i) o.append(kIndentUnit, sizeof kIndentUnit - 1);
}

// A value right after its key takes no separator, because key() has already written the comma and
// the line for the member. In an array the first item only sets has_items; each later one puts a
// comma first. At the top level nothing is added.
void JsonWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (level.has_items) out().push_back(',');
    level.has_items = true;
    if (layout_ == Layout::Pretty) new_line();
}

JsonWriter& JsonWriter::open(char bracket) {
    // Runs before the push because the comma and has_items belong to the enclosing container, not
    // to the new one.
    before_value();
    out().push_back(bracket);
    levels_.push_back({false});
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    // Read before the pop, which discards the level. Popping ahead of new_line puts the closing
    // bracket at the parent's indentation, and an empty container stays {} or [] even in the
    // pretty layout.
    const bool had_items = !levels_.empty() && levels_.back().has_items;
    if (!levels_.empty()) levels_.pop_back();
    if (had_items && layout_ == Layout::Pretty) new_line();
    out().push_back(bracket);
    return *this;
}

JsonWriter& JsonWriter::begin_object() { return open('{'); }
JsonWriter& JsonWriter::end_object() { return close('}'); }
JsonWriter& JsonWriter::begin_array() { return open('['); }
JsonWriter& JsonWriter::end_array() { return close(']'); }

JsonWriter& JsonWriter::key(std::string_view name) {
    before_value();  // the member's separator and line
    append_json_string(out(), name);
    if (layout_ == Layout::Pretty)
        out().append(": ");
    else
        out().push_back(':');
    // Set after before_value, which would otherwise take the key itself for the awaited value and
    // leave out its comma.
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::null() {
    before_value();
    out().append("null");
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    before_value();
    out().append(value ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::f64(double value) {
    before_value();
    append_json_f64(out(), value);
    return *this;
}

JsonWriter& JsonWriter::f32(float value) {
    before_value();
    append_json_f32(out(), value);
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view value) {
    before_value();
    append_json_string(out(), value);
    return *this;
}

JsonWriter& JsonWriter::uuid(const Uuid& value) {
    before_value();
    std::string& o = out();
    // Quoted directly: hex digits and hyphens never need an escape.
    o.push_back('"');
    o.append(to_string(value));
    o.push_back('"');
    return *this;
}

// The text goes in unchanged and counts as one item, so it must be one complete JSON value for the
// output to stay valid.
JsonWriter& JsonWriter::raw(std::string_view json) {
    before_value();
    out().append(json);
    return *this;
}

// Recurses once per nesting level, so a deep tree uses a matching depth of call stack. Members
// come out in the order the object stores them.
JsonWriter& JsonWriter::value(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return null();
        case Value::Kind::Bool:
            return boolean(v.as_bool());
        case Value::Kind::Number: {
            const Number& n = v.as_number();
            switch (n.kind()) {
                case Number::Kind::Unsigned:
                    return integer(n.as_unsigned());
                case Number::Kind::Signed:
                    return integer(n.as_signed());
                case Number::Kind::Float:
                    break;
            }
            return f64(n.as_float());
        }
        case Value::Kind::String:
            return string(v.as_string());
        case Value::Kind::Array:
            begin_array();
            for (const Value& element : v.as_array()) value(element);
            return end_array();
        case Value::Kind::Object:
            begin_object();
            for (const auto& [name, member] : v.as_object()) {
                key(name);
                value(member);
            }
            return end_object();
    }
    return *this;
}

JsonWriter& JsonWriter::optional_string(const std::optional<std::string>& value) {
    return value ? string(*value) : null();
}

std::string JsonWriter::take() && {
    // With an external string the result is a copy and the caller's string keeps its text; the
    // writer's own buffer is moved out instead.
    if (external_) return *external_;
    return std::move(own_);
}

// Appends: text already in buffer stays in front of the new value.
void write_json_value_compact(const Value& value, std::string& buffer) {
    JsonWriter writer(buffer);
    writer.value(value);
}

std::string to_compact_json(const Value& value) {
    JsonWriter writer;
    writer.value(value);
    return std::move(writer).take();
}

std::string to_pretty_json(const Value& value) {
    JsonWriter writer(JsonWriter::Layout::Pretty);
    writer.value(value);
    return std::move(writer).take();
}

}  // namespace ostrel::core::json
