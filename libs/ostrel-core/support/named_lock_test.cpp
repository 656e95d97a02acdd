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
        guard->mark_broken();
    }
    EXPECT_FALSE(lock.lock());
}

}  // namespace
}  // namespace ostrel::core
