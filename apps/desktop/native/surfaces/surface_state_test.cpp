// The surface registry: hit rectangles, holds and labels that are not in it.
#include "surfaces/surface_state.hpp"

#include <gtest/gtest.h>

#include "process/locks.hpp"

namespace ostrel::desktop {
namespace {

TEST(SurfaceRegistry, HitRectanglesHoldsAndUnknownLabels) {
    SurfaceState s;
    {
        auto registry = take_lock(s.surfaces);
        for (std::string_view label : {"bar", "panel", "popup"})
            registry->push_back(SurfaceEntry{std::nullopt, std::string(label), 7, std::nullopt, false});
    }
    const HitRect r{10, 20, 110, 220};
    struct Step {
        std::string_view label;
        HitRect rect;
        bool place_again;
    };
    const Step steps[] = {
        {"panel", r, true},                   // the first rectangle
        {"panel", r, false},                  // the same again
        {"panel", {10, 20, 110, 221}, true},  // changed
        {"panel", {50, 20, 50, 300}, false},  // empty: left equal to right
        {"panel", {10, 20, 110, 220}, true},  // changed back from the empty one
        {"bar", r, false},                    // only the panel is placed by its rectangle
        {"popup", r, false},
        {"Panel", r, false},  // labels compare exactly
    };
    for (const auto& step : steps)
        EXPECT_EQ(s.record_surface_hit_rect(step.label, step.rect), step.place_again) << step.label;
    {
        auto registry = take_lock(s.surfaces);
        EXPECT_EQ((*registry)[0].hit_rect, r);  // stored in every case
        EXPECT_EQ((*registry)[2].hit_rect, r);
    }

    s.grab_surface("panel", {0.25, 0.5});
    EXPECT_TRUE(s.is_surface_held("panel"));
    EXPECT_FALSE(s.record_surface_hit_rect("panel", {0, 0, 5, 5}));  // held: not placed
    s.release_surface("panel");
    EXPECT_FALSE(s.is_surface_held("panel"));
    s.mark_surface_held("bar");
    {
        auto registry = take_lock(s.surfaces);
        EXPECT_TRUE((*registry)[0].held);
        EXPECT_EQ((*registry)[0].grab_origin, std::nullopt);
        EXPECT_EQ((*registry)[1].grab_origin, std::nullopt);  // released
    }
    s.grab_surface("bar", {0.1, 0.9});
    EXPECT_EQ(take_lock(s.surfaces)->front().grab_origin, (GrabOrigin{0.1, 0.9}));

    // A label not in the list changes nothing.
    const auto before = *take_lock(s.surfaces);
    s.grab_surface("main", {1, 1});
    s.mark_surface_held("main");
    s.release_surface("bar ");
    EXPECT_FALSE(s.is_surface_held("main"));
    EXPECT_EQ(*take_lock(s.surfaces), before);
}

}  // namespace
}  // namespace ostrel::desktop
