/*
 * Tests the registry through the free functions over the stored texts, and through registries of
 * its own where the number of reads matters. The shared registry keeps what it has parsed for the
 * whole process, so the tests of lazy reading, threads and failure each build a fresh
 * PackRegistry. Contents are compared with the expected tables, and the English tables are checked
 * against the same listing.
 */
#include "ostrel-core/packs/packs.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ostrel-core/packs/builtin_packs_testing.hpp"
#include "ostrel-core/packs/pack_english.hpp"
#include "ostrel-core/packs/pack_texts.hpp"

namespace ostrel::core {
namespace {

// Lets the threads that arrive go on together once `count` have arrived. (std::latch hangs at random in
// the MinGW-w64 build's runtime.)
class StartGate {
public:
    // Good for one meeting only: the count is never reset, so exactly `count` threads must arrive.
    // One more would take it to -1 and wait for good.
    explicit StartGate(int count) : waiting_(count) {}
    void arrive_and_wait() {
        std::unique_lock lock(mutex_);
        // With a count of 2, the first thread takes it to 1 and waits; the second takes it to 0,
        // wakes the first and goes on without waiting.
        if (--waiting_ == 0) {
            arrived_.notify_all();
            return;
        }
        // The condition is checked under the mutex before sleeping and after each wake-up, so a
        // spurious wake-up lets nobody through early.
        arrived_.wait(lock, [&] { return waiting_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    int waiting_;
};

PackRegistry::Texts stored_texts() {
    return {device_basics_pack_text(), browser_basics_pack_text(), windows_basics_pack_text()};
}

TEST(BuiltinPacks, ListedBrowserWindowsDeviceAsTheTablesGiveThem) {
    const auto packs = basic_packs();
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[0].get().pack_id, "browser-basics");
    EXPECT_EQ(packs[1].get().pack_id, "windows-basics");
    EXPECT_EQ(packs[2].get().pack_id, "device-basics");
    EXPECT_EQ(packs[0].get().skills.size(), 10u);
    EXPECT_EQ(packs[1].get().skills.size(), 8u);
    EXPECT_EQ(packs[2].get().skills.size(), 9u);
    // Read back whole, the browser pack with every action's params before its type.
    EXPECT_EQ(packs[0].get(), testing::expected_browser_basics());
    EXPECT_EQ(packs[1].get(), testing::expected_windows_basics());
    EXPECT_EQ(packs[2].get(), testing::expected_device_basics());
    // Same address, not just equal contents: both calls must give the one parsed pack.
    EXPECT_EQ(&browser_basics_pack(), &packs[0].get());
}

TEST(BuiltinPacks, FindsEveryFixedSkillIdAsAnIndependentCopy) {
    std::size_t found = 0;
    for (const Pack& pack : {testing::expected_browser_basics(), testing::expected_windows_basics(),
                             testing::expected_device_basics()}) {
        for (const BuiltinSkillTemplate& entry : pack.skills) {
            auto skill = find_builtin_skill(entry.skill.id);
            ASSERT_TRUE(skill.has_value()) << to_string(entry.skill.id);
            EXPECT_EQ(*skill, entry.skill) << to_string(entry.skill.id);
            ++found;
        }
    }
    EXPECT_EQ(found, 27u);

    auto mute = find_builtin_skill(*parse_uuid("b10d0000-0000-4000-8000-000000000004"));
    ASSERT_TRUE(mute.has_value());
    EXPECT_EQ(mute->name, "음소거 / 해제");
    EXPECT_EQ(mute->schema_version, 4u);
    EXPECT_EQ(mute->actions, std::vector<Action>{action::DeviceControl{device_command::ToggleMute{}}});
    EXPECT_EQ(mute->kind, std::nullopt);
    EXPECT_TRUE(mute->off_actions.empty());
    // Changes the returned copy and asks for the id again; the old name shows that the registry's
    // own skill was not touched.
    mute->name = "changed";
    EXPECT_EQ(find_builtin_skill(mute->id)->name, "음소거 / 해제");

    EXPECT_EQ(find_builtin_skill(*parse_uuid("0f8fad5b-d9cb-469f-a165-70867728950e")), std::nullopt);
}

// The English side names every pack and every template once, in listing order, and nothing else, so a
// template added to a pack without its English (or an English row left behind) fails here.
TEST(BuiltinPacks, EveryPackAndTemplateHasItsEnglishOnce) {
    // The cast matters where plain char is signed, as 0xEA would then compare as negative. For
    // example, "음" is EC 9D 8C: its lead byte is in the range, while continuation bytes
    // (0x80..0xBF) never are.
    const auto hangul = [](std::string_view text) {
        // Hangul syllables are U+AC00..U+D7A3: a lead byte 0xEA..0xED in UTF-8.
        return std::ranges::any_of(text, [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0xEA && byte <= 0xED;
        });
    };
    std::size_t pack_index = 0;
    // Runs on across packs because the English table is flat: the windows templates start at row
    // 10 and the device templates at row 18.
    std::size_t template_index = 0;
    for (const Pack& pack : basic_packs()) {
        ASSERT_LT(pack_index, pack_english_names().size());
        const PackEnglish& english = pack_english_names()[pack_index++];
        EXPECT_EQ(english.pack_id, pack.pack_id);
        EXPECT_EQ(pack_english_name(pack.pack_id), english.name);
        EXPECT_FALSE(english.name.empty() || hangul(english.name)) << pack.pack_id;
        for (const BuiltinSkillTemplate& entry : pack.skills) {
            // Stops the test before the span is read past its end when a pack has more templates
            // than the table has rows.
            ASSERT_LT(template_index, template_english_texts().size());
            const TemplateEnglish& text = template_english_texts()[template_index++];
            EXPECT_EQ(text.template_id, entry.template_id);
            // The address must match too, so an earlier row with the same id would fail here.
            EXPECT_EQ(template_english(entry.template_id), &text);
            for (std::string_view side : {text.name, text.description})
                EXPECT_FALSE(side.empty() || hangul(side)) << entry.template_id << ": " << side;
            EXPECT_TRUE(text.description.ends_with('.')) << entry.template_id;
        }
    }
    // Both indexes must end at the table sizes, which catches English rows left over after the
    // last pack.
    EXPECT_EQ(pack_index, pack_english_names().size());
    EXPECT_EQ(template_index, template_english_texts().size());
    EXPECT_EQ(template_english("windows.Capture-region"), nullptr);
    EXPECT_EQ(pack_english_name("Windows-basics"), std::nullopt);
}

TEST(BuiltinPacks, TemplateIdsMatchByteForByte) {
    const BuiltinSkillTemplate* mute = find_template("device.toggle-mute");
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->skill.id, *parse_uuid("b10d0000-0000-4000-8000-000000000004"));
    EXPECT_EQ(find_template("device.toggle-mute"), mute);  // the stored template itself
    // Near misses: other case, a space at either end, a mere prefix and the empty id must all find
    // nothing.
    for (std::string_view other : {"Device.toggle-mute", "DEVICE.TOGGLE-MUTE", "device.toggle-mute ",
                                   " device.toggle-mute", "device.toggle", ""})
        EXPECT_EQ(find_template(other), nullptr) << other;
}

// The count goes 0, 1, 1, 3, 3: building the registry reads nothing, the browser pack costs one
// read, listing all adds the two others, and repeats add none.
TEST(BuiltinPacks, TheBrowserPackIsReadAloneUntilAllAreNeeded) {
    PackRegistry registry(stored_texts());
    EXPECT_EQ(registry.reads(), 0u);
    EXPECT_EQ(registry.browser_basics_pack().pack_id, "browser-basics");
    EXPECT_EQ(registry.reads(), 1u);
    registry.browser_basics_pack();
    EXPECT_EQ(registry.reads(), 1u);
    registry.basic_packs();
    EXPECT_EQ(registry.reads(), 3u);
    registry.find_template("windows.lock-screen");
    registry.find_builtin_skill(Uuid{});
    EXPECT_EQ(registry.reads(), 3u);
}

// Only unread slots can race, so each round builds a new registry, and the gate releases both
// threads together. The template sought is in the device pack, the last one listed.
TEST(BuiltinPacks, TwoThreadsUsingTheRegistryFirstReadEachPackOnce) {
    for (int round = 0; round < 20; ++round) {
        PackRegistry registry(stored_texts());
        StartGate start(2);
        const BuiltinSkillTemplate* seen[2] = {nullptr, nullptr};
        auto use = [&](int i) {
            start.arrive_and_wait();
            seen[i] = registry.find_template("device.play-pause");
        };
        std::thread first(use, 0);
        std::thread second(use, 1);
        // Each thread writes its own element of `seen`, and joining both makes the results visible
        // here without a lock.
        first.join();
        second.join();
        ASSERT_NE(seen[0], nullptr);
        EXPECT_EQ(seen[0], seen[1]);
        EXPECT_EQ(registry.reads(), 3u);
    }
}

TEST(BuiltinPacksDeathTest, AnUnreadableTextEndsTheProgramWithTheReadersError) {
    // This style runs the test program anew for the dying child instead of only forking the
    // current process, which is safer once threads have been used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The constructor reads nothing, so basic_packs is needed to trigger the failure. The device
    // text lacks `skills`; it is 55 characters long, so the reported column is its closing brace.
    EXPECT_DEATH(
        {
            PackRegistry registry({R"({"pack_id":"device-basics","pack_version":1,"name":"n"})",
                                   browser_basics_pack_text(), windows_basics_pack_text()});
            registry.basic_packs();
        },
        "shipped packs are validated by the registry tests: missing field `skills` at line 1 column 55");
}

}  // namespace
}  // namespace ostrel::core
