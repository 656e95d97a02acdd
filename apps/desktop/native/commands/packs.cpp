#include "commands/packs.hpp"

#include <vector>

#include "ostrel-core/model_json/pack.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/packs/packs.hpp"
#include "runs/templates.hpp"

namespace ostrel::desktop::commands {
namespace {

std::vector<core::Pack> list_basic_packs(const NoArguments&, CommandContext&) {
    std::vector<core::Pack> packs;
    for (const core::Pack& pack : core::basic_packs()) packs.push_back(pack);
    return packs;
}

// Its row fails with a UiError, as the pages expect of it; the built-in pack itself never does.
Answer<core::Pack> list_basic_pack(const NoArguments&, CommandContext&) {
    return core::browser_basics_pack();
}

struct DuplicateTemplateArgs {
    std::string template_id;
};
constexpr auto kDuplicateTemplateArgs =
    arguments<DuplicateTemplateArgs>(argument<&DuplicateTemplateArgs::template_id>("template_id"));

// Emits nothing: the page that asked reloads the library itself.
Answer<core::Skill> duplicate_template(const DuplicateTemplateArgs& args, CommandContext& context) {
    return runs::copy_builtin_template(*take_lock(*context.state().storage), args.template_id,
                                       core::random_uuid_source(), context.log());
}

constexpr CommandRow kRows[] = {
    command<kNoArguments, &list_basic_packs>("list_basic_packs", CommandKind::Async),
    command<kNoArguments, &list_basic_pack>("list_basic_pack", CommandKind::Async),
    command<kDuplicateTemplateArgs, &duplicate_template>("duplicate_template", CommandKind::Blocking),
};

}  // namespace

std::span<const CommandRow> packs_commands() { return kRows; }

}  // namespace ostrel::desktop::commands
