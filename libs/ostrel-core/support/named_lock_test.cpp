/*
 * Exercises NamedLock through its guards: a normal release, an exception leaving the holding
 * scope, an explicit mark, and queries from a second thread.
 */
#include "ostrel-core/support/named_lock.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace ostrel::core {
namespace {

TEST(NamedLock, GuardsTheValueAndBreaksWhenAHolderEndsAbnormally) {
    NamedLock<int> lock{"storage lock", 1};
    {
        auto guard = lock.lock();
        ASSERT_TRUE(guard);
        **guard += 1;
    }
    std::thread holder([&] {
        try {
            auto guard = lock.lock();
            // Unwinding destroys the guard while one more exception is in flight than when it was
            // made, so its destructor breaks the lock.
            throw std::runtime_error("failed inside");
        } catch (...) {
        }
    });
    holder.join();
    EXPECT_TRUE(lock.is_broken());
    auto refused = lock.lock();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().name, "storage lock");
}

TEST(NamedLock, HolderCanMarkItBroken) {
    NamedLock<int> lock{"icon lock"};
    {
        auto guard = lock.lock();
        // The arrow on the expected reaches the Guard, not the int, so this is the guard's own
        // mark_broken.
        guard->mark_broken();
    }
    EXPECT_FALSE(lock.lock());
}

TEST(NamedLock, TellsAnotherThreadWhetherItIsHeld) {
    NamedLock<int> lock{"surface lock"};
    const auto held_seen_elsewhere = [&] {
        bool held = false;
        std::thread([&] { held = lock.is_held(); }).join();
        return held;
    };
    EXPECT_FALSE(held_seen_elsewhere());
    {
        auto guard = lock.lock();
        EXPECT_TRUE(held_seen_elsewhere());
    }
    EXPECT_FALSE(held_seen_elsewhere());
    EXPECT_TRUE(lock.lock()) << "asking never breaks or keeps the lock";
}

}  // namespace
}  // namespace ostrel::core
