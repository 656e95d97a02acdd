/*
 * Adapts the skill library's functions to rows of the command table: each handler takes parsed
 * arguments, picks what it needs out of the context and returns an `Answer`, which carries either
 * a value or a refusal. Most of the work is done by the `library` functions; the startup payload
 * and the two reservation handlers are put together here. The reservation handlers go to storage
 * directly and take its lock for a single call.
 */
#include "commands/library.hpp"

#include <vector>

#include "app/reservation_watcher.hpp"
#include "codecs/app_binding_records.hpp"
#include "codecs/appearance_records.hpp"
#include "codecs/library_records.hpp"
#include "codecs/reservation_records.hpp"
#include "library/button_details.hpp"
#include "library/kept.hpp"
#include "library/saves.hpp"
#include "library/skills.hpp"
#include "library/visible.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-storage/reservations.hpp"

namespace ostrel::desktop::commands {
namespace {

// The id stays text, so a malformed one is not refused while the arguments are read; what it then
// means is up to the handler.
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
    // A failed read leaves the handler here with its error, so summaries are only built from a
    // list that was read.
    OSTREL_TRY(listed, library::read_library_list(context.state(), context.log()));
    return library::listed_summaries(*listed);
}

Answer<std::optional<core::Skill>> get_skill(const IdArgs& args, CommandContext& context) {
    return library::get_skill(*context.state().storage, args.id, context.log());
}

Answer<std::uint64_t> count_hidden_buttons(const NoArguments&, CommandContext& context) {
    return library::count_hidden_buttons(context.state(), context.log());
}

Answer<core::Skill> duplicate_skill(const IdArgs& args, CommandContext& context) {
    // The source of new ids is passed in: here the copy gets a random UUID.
    return library::duplicate_skill(*context.state().storage, args.id, core::random_uuid_source(),
                                    context.log());
}

Answer<void> rename_skill(const RenameSkillArgs& args, CommandContext& context) {
    return library::rename_skill(context.shell(), context.state(), context.modes(), args.id, args.name,
                                 context.log());
}

Answer<bool> delete_skill(const IdArgs& args, CommandContext& context) {
    // Works through the start shortcuts because a deleted skill also loses its start methods and
    // registered keys. False means no skill was stored under the id, though leftovers of an
    // earlier, half-finished delete may still have been cleared.
    return library::delete_skill(context.start_shortcuts(), args.id, context.log());
}

// The target check runs after the library is read, with no lock held.
Answer<std::vector<ButtonDetail>> list_button_details(const NoArguments&, CommandContext& context) {
    return library::list_button_details(context.state(), context.library(), context.log());
}

// ---- Saving skills and their setups ----

struct SaveSkillArgs {
    core::Skill skill;
};
constexpr auto kSaveSkillArgs = arguments<SaveSkillArgs>(argument<&SaveSkillArgs::skill>("skill"));

Answer<void> save_skill(const SaveSkillArgs& args, CommandContext& context) {
    return library::save_skill(context.shell(), context.state(), args.skill, context.log());
}

struct SaveSkillSetupArgs {
    core::Skill skill;
    ButtonAppearance appearance;
    // Text of only spaces switches the starts off; other text is trimmed before it is registered.
    std::optional<std::string> shortcut;
    // Stored along with the skill, so the skill's action can name a program that had no row
    // before.
    std::optional<storage::AppBindingRecord> pending_app;
};
constexpr auto kSaveSkillSetupArgs = arguments<SaveSkillSetupArgs>(
    argument<&SaveSkillSetupArgs::skill>("skill"), argument<&SaveSkillSetupArgs::appearance>("appearance"),
    optional_argument<&SaveSkillSetupArgs::shortcut>("shortcut"),
    optional_argument<&SaveSkillSetupArgs::pending_app>("pendingApp"));

Answer<void> save_skill_setup(const SaveSkillSetupArgs& args, CommandContext& context) {
    return library::save_skill_setup(context.start_shortcuts(), args.skill, args.appearance, args.shortcut,
                                     args.pending_app, context.log());
}

// Whether the installed-app list is read is noted first; the listing does not wait for it.
Answer<Startup> startup(const NoArguments&, CommandContext& context) {
    // Tests only whether a list is there, not what it holds.
    const bool apps_ready = context.state().installed_apps->get() != nullptr;
    OSTREL_TRY(listed, library::read_library_list(context.state(), context.log()));
    return Startup{library::listed_summaries(*listed), apps_ready};
}

// ---- Program reservations ----

// An id that is no UUID names no skill and has no rows.
Answer<std::vector<storage::ProgramReservation>> get_reservations(const IdArgs& args,
                                                                  CommandContext& context) {
    const auto skill_id = core::parse_uuid(args.id);
    if (!skill_id) return std::vector<storage::ProgramReservation>{};
    // The lock is a temporary of this expression, so storage is held for this one query and not
    // while the answer is built.
    OSTREL_TRY_MAP(rows, from_storage(context.log()),
                   storage::list_skill_reservations(*take_lock(*context.state().storage), *skill_id));
    return std::move(rows);
}

// Announced also when nothing was pending, so every page reloads what it shows.
Answer<void> cancel_reservations(const IdArgs& args, CommandContext& context) {
    // `guard` holds the exclusive-action slot until the handler returns, so the event below goes
    // out while it is still held. When another action has the slot, the refusal returns from here
    // before anything is cancelled or announced.
    OSTREL_TRY(guard, begin_exclusive_action(context.state().active_run));
    // An id that is no UUID skips the cancelling, yet the command still announces and succeeds. A
    // storage error returns before the event.
    if (const auto skill_id = core::parse_uuid(args.id)) {
        OSTREL_TRY_MAP_VOID(
            from_storage(context.log()),
            storage::cancel_pending_reservations(*take_lock(*context.state().storage), *skill_id));
    }
    (void)context.shell().emit_all(kReservationsChangedEvent, "null");
    // The result of the announcement is dropped: the cancelling is done by then, so a failed event
    // does not fail the command.
    return {};
}

// Each row ties the name a page calls to the description that parses its arguments and to the
// handler that receives them.
constexpr CommandRow kRows[] = {
    command<kNoArguments, &list_skills>("list_skills", CommandKind::Blocking),
    command<kIdArgs, &get_skill>("get_skill", CommandKind::Blocking),
    command<kNoArguments, &count_hidden_buttons>("count_hidden_buttons", CommandKind::Blocking),
    command<kIdArgs, &duplicate_skill>("duplicate_skill", CommandKind::Blocking),
    command<kRenameSkillArgs, &rename_skill>("rename_skill", CommandKind::Blocking),
    command<kIdArgs, &delete_skill>("delete_skill", CommandKind::Blocking),
    command<kNoArguments, &list_button_details>("list_button_details", CommandKind::Blocking),
    command<kSaveSkillArgs, &save_skill>("save_skill", CommandKind::Blocking),
    command<kSaveSkillSetupArgs, &save_skill_setup>("save_skill_setup", CommandKind::Blocking),
    command<kNoArguments, &startup>("startup", CommandKind::Blocking),
    command<kIdArgs, &get_reservations>("get_reservations", CommandKind::Async),
    command<kIdArgs, &cancel_reservations>("cancel_reservations", CommandKind::Async),
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const CommandRow> library_commands() { return kRows; }

}  // namespace ostrel::desktop::commands
