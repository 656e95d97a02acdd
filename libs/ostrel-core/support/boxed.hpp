#pragma once
// An optional value kept on the heap: one pointer wide whether empty or not, for a large member that
// is rarely set (a browser command's result beside every action outcome of a run). It reads like a
// std::optional: tested as a flag, `*` and `->` when set, compared by value; copies are deep.
#include <memory>
#include <optional>
#include <utility>

namespace ostrel::core {

template <class T>
class Boxed {
public:
    using value_type = T;

    Boxed() noexcept = default;
    // Converting, as std::optional's constructors are.
    Boxed(std::nullopt_t) noexcept {}
    Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}
    Boxed(std::optional<T> value) : value_(value ? std::make_unique<T>(*std::move(value)) : nullptr) {}
    Boxed(const Boxed& other) : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;

    [[nodiscard]] bool has_value() const noexcept { return value_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }

    T& operator*() & noexcept { return *value_; }
    const T& operator*() const& noexcept { return *value_; }
    T&& operator*() && noexcept { return std::move(*value_); }
    T* operator->() noexcept { return value_.get(); }
    const T* operator->() const noexcept { return value_.get(); }

    void reset() noexcept { value_.reset(); }
    template <class... Args>
    T& emplace(Args&&... args) {
        value_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *value_;
    }

    friend bool operator==(const Boxed& a, const Boxed& b) {
        return a.value_ ? b.value_ && *a.value_ == *b.value_ : !b.value_;
    }
    friend bool operator==(const Boxed& a, const T& b) { return a.value_ && *a.value_ == b; }
    friend bool operator==(const Boxed& a, std::nullopt_t) noexcept { return !a.value_; }

private:
    std::unique_ptr<T> value_;
};

}  // namespace ostrel::core
