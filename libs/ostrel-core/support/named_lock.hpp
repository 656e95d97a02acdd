#pragma once
// A mutex over one resource, named as the resource ("storage lock"). When a holder ends abnormally
// (an exception leaves the scope that holds it, or the holder marks it) the lock is broken: every later
// attempt to take it is refused with the lock's name, and the caller decides what that means.
#include <atomic>
#include <exception>
#include <expected>
#include <mutex>
#include <string_view>
#include <utility>

namespace ostrel::core {

struct BrokenLock {
    std::string_view name;  // "storage lock"
};

template <class T>
class NamedLock {
public:
    class Guard {
    public:
        Guard(Guard&& other) noexcept
            : owner_(std::exchange(other.owner_, nullptr)),
              lock_(std::move(other.lock_)),
              exceptions_(other.exceptions_) {}
        Guard& operator=(Guard&&) = delete;
        ~Guard() {
            if (owner_ && std::uncaught_exceptions() > exceptions_) owner_->mark_broken();
        }

        T& operator*() const { return owner_->value_; }
        T* operator->() const { return &owner_->value_; }

        // The holder could not finish its work on the resource; nobody may trust it after this.
        void mark_broken() const { owner_->mark_broken(); }

    private:
        friend class NamedLock;
        explicit Guard(NamedLock& owner)
            : owner_(&owner), lock_(owner.mutex_), exceptions_(std::uncaught_exceptions()) {}
        NamedLock* owner_;
        std::unique_lock<std::mutex> lock_;
        int exceptions_;
    };

    template <class... Args>
    explicit NamedLock(std::string_view name, Args&&... args)
        : name_(name), value_(std::forward<Args>(args)...) {}

    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    std::string_view name() const { return name_; }
    bool is_broken() const { return broken_.load(std::memory_order_acquire); }
    void mark_broken() { broken_.store(true, std::memory_order_release); }

    // Whether some thread holds the lock at this moment, for checks that watch another thread's
    // holding. Never ask it from the thread that may be the holder: as with std::mutex, that is
    // undefined.
    bool is_held() {
        if (!mutex_.try_lock()) return true;
        mutex_.unlock();
        return false;
    }

    [[nodiscard]] std::expected<Guard, BrokenLock> lock() {
        Guard guard{*this};
        if (is_broken()) return std::unexpected(BrokenLock{name_});
        return guard;
    }

private:
    std::string_view name_;
    std::mutex mutex_;
    std::atomic<bool> broken_{false};
    T value_;
};

}  // namespace ostrel::core
