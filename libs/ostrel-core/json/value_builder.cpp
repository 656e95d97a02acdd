/*
 * Collects writer-style calls into a value tree. Each begin pushes a frame on open_; the matching
 * end pops it and passes the finished container to put, which stores it in the frame now on top,
 * or as the root when none is open.
 */
#include "ostrel-core/json/value_builder.hpp"

#include <utility>

#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core::json {

ValueBuilder& ValueBuilder::begin_object() {
    open_.push_back(Frame{true, {}, {}, {}});
    return *this;
}

ValueBuilder& ValueBuilder::end_object() {
    // Popped before put runs, so the object lands in its parent and not in itself. A frame must be
    // open, since back() on an empty vector is undefined.
    Frame frame = std::move(open_.back());
    open_.pop_back();
    return put(Value::of_object(std::move(frame.members)));
}

ValueBuilder& ValueBuilder::begin_array() {
    open_.push_back(Frame{false, {}, {}, {}});
    return *this;
}

ValueBuilder& ValueBuilder::end_array() {
    Frame frame = std::move(open_.back());
    open_.pop_back();
    return put(Value::of_array(std::move(frame.elements)));
}

ValueBuilder& ValueBuilder::key(std::string_view name) {
    open_.back().key.assign(name);
    return *this;
}

ValueBuilder& ValueBuilder::null() { return put(Value::null()); }
ValueBuilder& ValueBuilder::boolean(bool value) { return put(Value::of_bool(value)); }
ValueBuilder& ValueBuilder::f64(double value) { return put(Value::of_float(value)); }
ValueBuilder& ValueBuilder::string(std::string_view value) {
    return put(Value::of_string(std::string(value)));
}
ValueBuilder& ValueBuilder::uuid(const Uuid& value) { return put(Value::of_string(to_string(value))); }
ValueBuilder& ValueBuilder::value(Value value) { return put(std::move(value)); }

ValueBuilder& ValueBuilder::put(Value value) {
    if (open_.empty()) {
        // A second value at the top replaces the first.
        root_ = std::move(value);
    } else if (Frame& top = open_.back(); top.is_object) {
        // Members are appended in call order, repeats included; Value::of_object settles both. The
        // clear gives the moved-from key a known empty state.
        top.members.emplace_back(std::move(top.key), std::move(value));
        top.key.clear();
    } else {
        top.elements.push_back(std::move(value));
    }
    return *this;
}

Value ValueBuilder::take() && { return std::move(root_); }

}  // namespace ostrel::core::json
