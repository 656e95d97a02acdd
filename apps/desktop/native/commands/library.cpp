#include "commands/library.hpp"

#include <vector>

#include "codecs/library_records.hpp"
#include "library/skills.hpp"
#include "library/visible.hpp"
#include "ostrel-core/model_json/skill.hpp"

namespace ostrel::desktop::commands {
namespace {

struct IdArgs {
    std::string id;
};
constexpr auto kIdArgs = arguments<IdArgs>(argument<&IdArgs::id>("id"));

struct RenameSkillArgs {
    std::string id;
    std::string name;
};
constexpr auto kRenameSkillArgs = arguments<RenameSkillArgs>(argument<&RenameSkillArgs::id>("id"),
                                                             argument<&RenameSkillArgs::name>("name"));

Answer<std::vector<storage::SkillSummary>> list_skills(const NoArguments&, CommandContext& context) {
    return library::list_visible_skills(*take_lock(*context.state().storage), context.log());
}

Answer<std::optional<core::Skill>> get_skill(const IdArgs& args, CommandContext& context) {
    return library::get_skill(context.app(), args.id, context.log());
}

Answer<std::uint64_t> count_hidden_buttons(const NoArguments&, CommandContext& context) {
    return library::count_hidden_buttons(context.app(), context.log());
}

Answer<core::Skill> duplicate_skill(const IdArgs& args, CommandContext& context) {
    return library::duplicate_skill(context.app(), args.id, core::random_uuid_source(), context.log());
}

Answer<void> rename_skill(const RenameSkillArgs& args, CommandContext& context) {
    return library::rename_skill(context.app(), args.id, args.name, context.log());
}

// Whether the installed-app list is read is noted first; the listing does not wait for it.
Answer<Startup> startup(const NoArguments&, CommandContext& context) {
    const bool apps_ready = context.state().installed_apps->get() != nullptr;
    auto skills = library::list_visible_skills(*take_lock(*context.state().storage), context.log());
    if (!skills) return std::unexpected(std::move(skills.error()));
    return Startup{std::move(*skills), apps_ready};
}

constexpr CommandRow kRows[] = {
    command<kNoArguments, &list_skills>("list_skills", CommandKind::Blocking),
    command<kIdArgs, &get_skill>("get_skill", CommandKind::Blocking),
    command<kNoArguments, &count_hidden_buttons>("count_hidden_buttons", CommandKind::Blocking),
    command<kIdArgs, &duplicate_skill>("duplicate_skill", CommandKind::Blocking),
    command<kRenameSkillArgs, &rename_skill>("rename_skill", CommandKind::Blocking),
    command<kNoArguments, &startup>("startup", CommandKind::Blocking),
};

}  // namespace

std::span<const CommandRow> library_commands() { return kRows; }

}  // namespace ostrel::desktop::commands
