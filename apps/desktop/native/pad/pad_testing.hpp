#pragma once
// For the pad's store tests: a real library in a private temporary folder on a settable clock, the
// settings rows read and written as they stand, skills of the shapes the pad treats apart, and
// storage that refuses.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "codecs/memory_log.hpp"
#include "codecs/pad_records.hpp"
#include "codecs/ui_error.hpp"
#include "ostrel-core/model/model_testing.hpp"
#include "ostrel-core/support/clock.hpp"
#include "ostrel-core/support/temp_folder.hpp"
#include "ostrel-storage/database.hpp"
#include "ostrel-storage/quick_deck.hpp"
#include "ostrel-storage/settings.hpp"
#include "ostrel-storage/skills.hpp"
#include "pad/texts.hpp"

namespace ostrel::desktop {
// Failing comparisons print the records as their JSON.
inline void PrintTo(const UiError& error, std::ostream* os) {
    *os << core::json::write_json_document_as(error);
}
inline void PrintTo(const PadFrame& frame, std::ostream* os) { *os << write_pad_frame_json(frame); }
}  // namespace ostrel::desktop

namespace ostrel::desktop::pad::testing {

class SettableClock final : public core::Clock {
public:
    std::int64_t wall_ms() const override { return ms; }
    std::chrono::steady_clock::time_point now() const override {
        return std::chrono::steady_clock::time_point{std::chrono::milliseconds{ms}};
    }
    std::int64_t ms = 1'700'000'000'000;
};

class CountedUuids final : public core::UuidSource {
public:
    core::Uuid new_v4() override { return core::testing::uuid_ending(++next_); }

private:
    std::uint8_t next_ = 200;
};

// "00000000-0000-0000-0000-0000000000NN", the id of the skill numbered n below.
inline std::string skill_id_text(std::uint8_t n) { return core::to_string(core::testing::uuid_ending(n)); }
inline std::string skill_item(std::uint8_t n) { return "skill:" + skill_id_text(n); }

// A skill the pad offers as a key: one web address.
inline core::Skill offered_skill(std::uint8_t n) {
    core::Skill skill = core::testing::plain_skill(core::kMaxSchemaVersion, {core::testing::open_web()},
                                                   core::SkillKind::Skill);
    skill.id = core::testing::uuid_ending(n);
    skill.name = "Skill " + std::to_string(n);
    return skill;
}
// A skill kept in the library but offered nowhere: it opens a document it asks for.
inline core::Skill hidden_skill(std::uint8_t n) {
    core::Skill skill = offered_skill(n);
    skill.actions = {core::testing::document_input()};
    return skill;
}
// A program schedule: a key on the pad, never on the bar.
inline core::Skill schedule_skill(std::uint8_t n) {
    core::Skill skill = offered_skill(n);
    skill.actions = {
        core::action::ProgramSchedule{{core::AppRef{"app-1", "Notes"}, 1'800'000'000, std::nullopt}}};
    return skill;
}

class PadStoreTest : public ::testing::Test {
protected:
    PadStoreTest() {
        folder_ = core::new_temp_folder("ostrel-pad-");
        auto opened = storage::open_database(folder_ / "ostrel.db", storage::DatabaseOptions{&clock, &uuids});
        if (!opened) {
            ADD_FAILURE() << opened.error().debug();
            std::abort();
        }
        db.emplace(std::move(*opened));
    }
    ~PadStoreTest() override {
        db.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Stores the skill one second after the one before, so creation order is storing order.
    void store(const core::Skill& skill) {
        clock.ms += 1000;
        auto stored = storage::store_skill(*db, skill);
        ASSERT_TRUE(stored) << stored.error().debug();
    }
    void deck(std::initializer_list<std::uint8_t> skills) {
        std::vector<storage::QuickDeckBinding> bindings;
        for (std::uint8_t n : skills)
            bindings.push_back({core::testing::uuid_ending(n), std::nullopt, std::nullopt});
        auto replaced = storage::replace_quick_deck(*db, bindings);
        ASSERT_TRUE(replaced) << replaced.error().debug();
    }
    void set(std::string_view key, std::string_view value) {
        auto written = storage::write_setting(*db, key, value);
        ASSERT_TRUE(written) << written.error().debug();
    }
    std::optional<std::string> setting(std::string_view key) {
        auto value = storage::read_setting(*db, key);
        EXPECT_TRUE(value) << value.error().debug();
        return value ? *value : std::nullopt;
    }
    void execute(const std::string& sql) {
        auto done = db->execute_batch(sql);
        ASSERT_TRUE(done) << done.error().debug();
    }
    // Every insert and update of a setting fails; reads go on.
    void refuse_settings_writes() {
        execute(
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'read only'); "
            "END;"
            "CREATE TRIGGER refuse_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'read only'); "
            "END;");
    }
    // Only this key's writes fail, so a transaction that writes it fails after its first writes.
    void refuse_writes_of(std::string_view key) {
        execute(fmt_trigger("insert", "INSERT", key) + fmt_trigger("update", "UPDATE", key));
    }

    SettableClock clock;
    CountedUuids uuids;
    MemoryLog log;
    std::optional<storage::Database> db;

private:
    static std::string fmt_trigger(std::string_view name, std::string_view what, std::string_view key) {
        return "CREATE TRIGGER refuse_" + std::string(name) + "_" + std::string(key) + " BEFORE " +
               std::string(what) + " ON settings WHEN NEW.key = '" + std::string(key) +
               "' BEGIN SELECT RAISE(ABORT, 'read only'); END;";
    }
    std::filesystem::path folder_;
};

inline constexpr std::string_view kStorageSentence =
    "저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요";
// A refusal with one of the pad's own sentences, as the pad gives it: with the key of its row.
inline UiError pad_refusal(std::string_view sentence) {
    return plain_ui_error(text_row(texts::kTextRows, sentence));
}

// The refusal a storage failure reaches the page as: that sentence, with its row's key.
inline UiError storage_sentence() {
    return UiError{std::string(kStorageSentence), false, std::nullopt, "codecs.storage_unavailable"};
}

}  // namespace ostrel::desktop::pad::testing
