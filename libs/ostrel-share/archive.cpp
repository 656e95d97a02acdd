#include "ostrel-share/archive.hpp"

#include "internal/zip_container.hpp"
#include "ostrel-core/model/flow.hpp"
#include "ostrel-core/model/skill_writer.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-share/shared_copy.hpp"

namespace ostrel::share {
namespace {

using Kind = SkillFileErrorKind;

std::unexpected<SkillFileError> fail(Kind kind) { return std::unexpected(SkillFileError{kind}); }

struct Contents {
    const zip::Entry* skill = nullptr;
    const zip::Entry* icon = nullptr;
};

// Entry names, in directory order, compared byte for byte: only one skill.json and one icon.png.
SkillFileResult<Contents> list_entries(const std::vector<zip::Entry>& entries) {
    Contents contents;
    for (const zip::Entry& entry : entries) {
        const zip::Entry** seen = entry.name == kSkillEntryName  ? &contents.skill
                                  : entry.name == kIconEntryName ? &contents.icon
                                                                 : nullptr;
        if (!seen || *seen) return fail(Kind::ForeignContent);
        *seen = &entry;
    }
    return contents;
}

// The ids of a preview that is only made to be dropped.
class UnusedIds final : public core::UuidSource {
public:
    core::Uuid new_v4() override { return core::Uuid{}; }
};

}  // namespace

SkillFileResult<std::string> export_skill_archive(const core::Skill& skill, core::UuidSource& uuids) {
    OSTREL_TRY_MAP_VOID(SkillFileError::validation, core::validate_skill(skill));
    const core::Skill shared = shared_copy(skill, uuids);
    OSTREL_TRY_MAP_VOID(SkillFileError::validation, core::validate_skill(shared));
    // The import refuses calls into other skills; the caller folds them in before.
    if (has_skill_calls(shared)) return fail(Kind::ForeignContent);
    OSTREL_TRY(bytes, zip::write_single_entry(kSkillEntryName, core::write_skill_pretty_json(shared)));
    // Read back as the import reads it: a file that breaks any of the reader's limits (the entry or
    // the whole file too large, JSON nested deeper than it reads) is refused here with the reader's
    // own error, so no file is written that the import would turn away.
    UnusedIds ids;
    OSTREL_TRY_VOID(inspect_skill_archive(bytes, ids));
    return bytes;
}

SkillFileResult<ImportPreview> inspect_skill_archive(std::string_view bytes, core::UuidSource& uuids) {
    if (bytes.size() > kMaxSkillFileBytes) return fail(Kind::FileTooLarge);
    if (bytes.empty()) return fail(Kind::NotASkillFile);

    OSTREL_TRY(entries, zip::read_directory(bytes, kMaxArchiveEntries));
    OSTREL_TRY(contents, list_entries(entries));
    if (!contents.skill) return fail(Kind::NoSkill);
    OSTREL_TRY(json, zip::read_entry(bytes, *contents.skill, kMaxSkillJsonBytes));
    // Read in full within its limit, then dropped: a picture never comes in with a skill.
    if (contents.icon) OSTREL_TRY_VOID(zip::read_entry(bytes, *contents.icon, kMaxIconBytes));

    if (!core::is_valid_utf8(json)) return fail(Kind::Damaged);
    OSTREL_TRY_MAP(read, map_skill_json_error, core::parse_skill_json(json));
    core::Skill skill = std::move(read);
    OSTREL_TRY_MAP_VOID(SkillFileError::validation, core::validate_skill(skill));
    if (has_skill_calls(skill)) return fail(Kind::ForeignContent);

    skill.id = uuids.new_v4();
    const core::IconRef icon = imported_icon(skill.icon);
    const bool icon_changed = icon.value != skill.icon.value;
    skill.icon = icon;
    ImportPreview preview;
    preview.permissions = skill_permissions(skill);
    preview.needs_remap = collect_remap_needs(skill);
    preview.icon_replaced = contents.icon != nullptr || icon_changed;
    preview.skill = std::move(skill);
    return preview;
}

bool has_skill_calls(const core::Skill& skill) {
    for (const auto* list : {&skill.actions, &skill.off_actions})
        for (const core::Action& action : *list)
            if (const auto* compose = std::get_if<core::action::Compose>(&action))
                if (!core::called_skill_ids(compose->params).empty()) return true;
    return false;
}

core::IconRef imported_icon(const core::IconRef& icon) {
    if (icon.kind == core::IconKind::Embedded)
        return {core::IconKind::Builtin, std::string(kImportedIconValue)};
    return {core::IconKind::Builtin, icon.value};
}

SkillFileError map_skill_json_error(const core::SkillDocumentError& error) {
    if (std::holds_alternative<core::skill_document_error::UnsupportedSchemaVersion>(error))
        return SkillFileError{Kind::NewerVersion};
    return SkillFileError{Kind::UnknownAction};
}

}  // namespace ostrel::share
