#pragma once
// The skills store: one `skills` row per saved skill or mode, one `actions` row per action and one
// `mode_off_actions` row per off action, each holding its kind's name and its parameters as JSON text.
// A skill is checked by skill validation before it is written and again after it is read, so a stored
// skill the current rules refuse is never handed out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-storage/database.hpp"

namespace ostrel::storage {

// One entry of the library list.
struct SkillSummary {
    core::Uuid id;
    std::string name;
    core::IconRef icon;
    std::uint64_t action_count = 0;  // actions only, off actions not counted
    core::SkillKind kind = core::SkillKind::Skill;
    std::int64_t created_at = 0;                 // Unix ms
    std::int64_t updated_at = 0;                 // Unix ms
    std::optional<core::InputKind> wants_input;  // the first input-taking action, off actions included
    bool wants_document = false;                 // wants_input is Document
    bool is_schedule = false;                    // one of the actions is a program_schedule
    friend bool operator==(const SkillSummary&, const SkillSummary&) = default;
};

// Every skill, most recently updated first. A row whose id does not read as a UUID is left out; any
// other row that does not read fails the whole list: a column of the wrong type is Sqlite, a params
// text that is not JSON is Corrupt.
[[nodiscard]] StorageResult<std::vector<SkillSummary>> load_skill_summaries(Database& db);

// The skill, or none when no row has the id. A stored action that does not read back is Corrupt; a
// skill refused by validation as it stands now is InvalidSkill.
[[nodiscard]] StorageResult<std::optional<core::Skill>> load_skill(Database& db, const core::Uuid& id);

// Every stored skill read at once, for work on the whole library: three statements in one read
// transaction (the caller's, when one is open) instead of a transaction and three statements per skill.
// Each skill is read, decoded and validated as load_skill does; `find` gives for an id what load_skill
// would have given at the moment of reading, so one stored skill that does not read back is that
// skill's error alone.
//
// The same rows also give the library list's entries, so the list needs no second reading: when every
// row read back whole and valid, `summaries` is what load_skill_summaries gives for that state of the
// file. A library with any row that does not (a column of the wrong type, a params text that does not
// decode, a skill the rules refuse, an action whose skill is not there) gives none, and the caller
// reads them with load_skill_summaries in the same transaction, whose errors are the ones to report.
//
// `Rows::LoneCompose` reads only the rows whose shape an older environment setup has: a kind other than
// the text "skill" (or none), exactly one action, which is a compose, and no off actions. The summaries
// are then the library list's entries for those rows, in its order.
class StoredSkills {
public:
    enum class Rows { All, LoneCompose };
    [[nodiscard]] static StorageResult<StoredSkills> read(Database& db, Rows rows = Rows::All);

    // The skill (valid while this object lives), null when no row has the id, or its error.
    [[nodiscard]] StorageResult<const core::Skill*> find(const core::Uuid& id) const;

    // The library list's entries, most recently updated first, handed over once; none when a row did
    // not read back.
    [[nodiscard]] std::optional<std::vector<SkillSummary>> take_summaries() { return std::move(summaries_); }

private:
    // What the summary needs beyond the skill, gathered while its rows are read.
    struct Listing {
        std::int64_t created_at = 0;
        std::int64_t updated_at = 0;
        bool has_compose = false;   // one of the actions is a compose
        bool has_schedule = false;  // one of the actions is a program_schedule
        // The first input-taking action, actions and off actions ranked by position as one list.
        std::optional<std::int64_t> input_position;
        std::optional<core::InputKind> wants_input;
    };
    struct Entry {
        core::Skill skill;
        std::optional<StorageError> error;  // the first of its rows that did not read back
        Listing listing;
    };
    std::unordered_map<std::string, Entry> by_id_;  // by the id text as stored
    std::optional<std::vector<SkillSummary>> summaries_;
};

// Saves the skill in a transaction of its own: all of it or nothing.
[[nodiscard]] StorageResult<void> store_skill(Database& db, const core::Skill& skill);

// The save steps inside a transaction the caller owns and commits: validation (nothing is written on
// refusal), the skill row (created_at kept on an update), its pending reservations cancelled, and its
// action and off-action rows rewritten at positions 0, 1, 2, …
[[nodiscard]] StorageResult<void> upsert_skill_rows(Transaction& tx, const core::Skill& skill);

// Renames a skill to `new_name` with white space trimmed from both ends, after validating the skill
// with that name. False when no skill has the id.
[[nodiscard]] StorageResult<bool> rename_skill_row(Database& db, const core::Uuid& id,
                                                   std::string_view new_name);

// Deletes the skill (its actions, off actions and reservations go by cascade) and its quick-deck
// entry, in one transaction. False when no skill had the id.
[[nodiscard]] StorageResult<bool> delete_skill_rows(Database& db, const core::Uuid& id);

// The two deletions of delete_skill_rows inside a transaction the caller owns; true when a skill row
// went.
[[nodiscard]] StorageResult<bool> delete_skill_and_deck_entry(Transaction& tx, const core::Uuid& id);

}  // namespace ostrel::storage
