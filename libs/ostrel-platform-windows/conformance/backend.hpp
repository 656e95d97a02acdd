#pragma once
// What every conformance case gets: the families of the backend under test (the simulated desktop in
// this machine's build, the system itself in the Windows build) and which backend that is.
//
// A case states a promise of an interface and checks it through the interface alone; it arranges the
// desktop through its family's world (`<family>_world.hpp`), which has one form per backend. Where
// Wine does not serve what a promise needs, the case says so with OSTREL_WINE_CANNOT: it is skipped
// there, naming the reason, and runs everywhere else.
#include <gtest/gtest.h>

#include <memory>

#include "ostrel-platform-windows/systems.hpp"

namespace ostrel::platform::conformance {

enum class BackendKind { SimulatedDesktop, Windows };

// The objects behind one backend, defined by each backend's own files; a world reaches them through
// `Backend::parts`.
struct BackendParts;

// A fresh backend for one case: on the simulated desktop a new desktop with one primary monitor of
// 1920×1080, on Windows the system as it is.
class Backend {
public:
    Backend();
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    const Systems& systems() const;
    BackendKind kind() const;
    bool is_simulated() const { return kind() == BackendKind::SimulatedDesktop; }
    // Windows as Wine gives it.
    bool is_wine() const;
    BackendParts& parts() const { return *parts_; }

private:
    std::unique_ptr<BackendParts> parts_;
};

class ConformanceTest : public ::testing::Test {
protected:
    Backend backend;
    const Systems& systems() const { return backend.systems(); }
};

}  // namespace ostrel::platform::conformance

// Skips the rest of the case under Wine, which cannot serve what follows, and says why.
#define OSTREL_WINE_CANNOT(reason)                                                   \
    do {                                                                             \
        if (backend.is_wine()) GTEST_SKIP() << "Wine cannot serve this: " << reason; \
    } while (false)
