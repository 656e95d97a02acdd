#pragma once
// The skill file: a zip archive whose one required entry, `skill.json`, holds the skill's shared copy
// as pretty JSON. Both operations work on bytes in memory and touch nothing else; the only state they
// reach is the source of fresh ids.
//
// Reading trusts no size the archive declares. The file is at most 1 MiB and holds at most four
// entries; every entry is inflated through a reader that stops one byte past its limit, so a small
// file that inflates to a huge entry costs at most that many bytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel-core/model/skill.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/support/uuid.hpp"
#include "ostrel-share/permissions.hpp"
#include "ostrel-share/skill_file_error.hpp"

namespace ostrel::share {

inline constexpr std::size_t kMaxSkillFileBytes = 1'048'576;
inline constexpr std::size_t kMaxArchiveEntries = 4;
inline constexpr std::size_t kMaxSkillJsonBytes = 262'144;
inline constexpr std::size_t kMaxIconBytes = 524'288;
inline constexpr std::string_view kSkillEntryName = "skill.json";
inline constexpr std::string_view kIconEntryName = "icon.png";
// What an embedded picture becomes: pictures never travel with a skill file.
inline constexpr std::string_view kImportedIconValue = "bolt";

// What inspecting a skill file gives back before anything is stored.
struct ImportPreview {
    core::Skill skill;  // as it would be imported: a fresh id and a built-in icon
    std::vector<Permission> permissions;
    std::vector<RemapNeed> needs_remap;
    bool icon_replaced = false;  // the file held an icon.png, or the icon's value changed
    bool operator==(const ImportPreview&) const = default;
};

// The skill's shared copy written as a skill file. The skill must pass validation, and so must its
// shared copy; the file is then read back as the import reads it and refused with the reader's error
// ("파일이 너무 큽니다" for an entry or a file over its limit): a file the import would refuse is never
// written.
SkillFileResult<std::string> export_skill_archive(const core::Skill& skill, core::UuidSource& uuids);

// Checks a skill file's bytes and describes what it would import; nothing is stored.
SkillFileResult<ImportPreview> inspect_skill_archive(std::string_view bytes, core::UuidSource& uuids);

// True when a compose action of `actions` or `off_actions` calls another skill (`if` branches
// included). Flows of environment setups are not examined.
bool has_skill_calls(const core::Skill& skill);

// An embedded icon becomes the built-in "bolt"; a built-in icon keeps its value.
core::IconRef imported_icon(const core::IconRef& icon);

SkillFileError map_skill_json_error(const core::SkillDocumentError& error);

}  // namespace ostrel::share
