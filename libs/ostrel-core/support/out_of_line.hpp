#pragma once
// An optional value kept on the heap, for a large member that is seldom set: the record holding it
// stays small (one pointer) and pays for the value only where there is one. It reads, copies and
// compares like std::optional<T>: a copy is a deep copy, and two are equal when both are empty or both
// hold equal values.
#include <memory>
#include <optional>
#include <utility>

namespace ostrel::core {

template <class T>
class OutOfLine {
public:
    OutOfLine() = default;
    OutOfLine(std::nullopt_t) {}
    OutOfLine(T value) : value_(std::make_unique<T>(std::move(value))) {}
    OutOfLine(std::optional<T> value) {
        if (value) value_ = std::make_unique<T>(*std::move(value));
    }
    OutOfLine(const OutOfLine& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    OutOfLine(OutOfLine&&) noexcept = default;
    OutOfLine& operator=(const OutOfLine& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    OutOfLine& operator=(OutOfLine&&) noexcept = default;
    OutOfLine& operator=(std::nullopt_t) {
        value_.reset();
        return *this;
    }
    OutOfLine& operator=(T value) {
        value_ = std::make_unique<T>(std::move(value));
        return *this;
    }
    ~OutOfLine() = default;

    bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    // Valid only while a value is held.
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return value_.get(); }
    const T* operator->() const { return value_.get(); }
    void reset() { value_.reset(); }

    friend bool operator==(const OutOfLine& a, const OutOfLine& b) {
        return a.value_ ? b.value_ && *a.value_ == *b.value_ : !b.value_;
    }
    friend bool operator==(const OutOfLine& a, const T& b) { return a.value_ && *a.value_ == b; }
    friend bool operator==(const OutOfLine& a, std::nullopt_t) { return !a.value_; }

private:
    std::unique_ptr<T> value_;
};

}  // namespace ostrel::core
