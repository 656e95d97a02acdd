// COM's start on a thread: the first call starts it, a second answers that it had started.
#include <thread>

#include "ostrel-platform-windows/conformance/backend.hpp"

namespace ostrel::platform::conformance {
namespace {

constexpr std::uint32_t kCoinit = win::kCoinitApartmentThreaded | win::kCoinitDisableOle1Dde;

class ComConformance : public ConformanceTest {};

TEST_F(ComConformance, AThreadStartsComOnceAndIsToldSoAfterwards) {
    // On a thread of its own, which nothing has started COM on before.
    win::Hresult first = win::kEFail;
    win::Hresult second = win::kEFail;
    std::thread thread([&] {
        first = systems().com.co_initialize_ex(kCoinit);
        second = systems().com.co_initialize_ex(kCoinit);
    });
    thread.join();
    EXPECT_EQ(first, win::kSOk);
    EXPECT_EQ(second, win::kSFalse);
}

}  // namespace
}  // namespace ostrel::platform::conformance
