/*
 * Serves the quick deck and button appearances straight from storage, each handler taking the
 * storage lock for its own database work. Storage errors of the deck handlers pass through the log
 * on their way to becoming refusals, and a successful save is announced to the windows so that
 * they can reload.
 */
#include "commands/deck.hpp"

#include <vector>

#include "codecs/appearance_records.hpp"
#include "codecs/deck_records.hpp"
#include "ostrel-core/support/try.hpp"
#include "runs/appearances.hpp"

namespace ostrel::desktop::commands {
namespace {

Answer<std::vector<storage::QuickDeckBinding>> list_quick_deck(const NoArguments&, CommandContext& context) {
    OSTREL_TRY_MAP(deck, from_storage(context.log()),
                   storage::load_quick_deck(*take_lock(*context.state().storage)));
    return std::move(deck);
}

struct SaveQuickDeckArgs {
    std::vector<storage::QuickDeckBinding> bindings;
};
constexpr auto kSaveQuickDeckArgs =
    arguments<SaveQuickDeckArgs>(argument<&SaveQuickDeckArgs::bindings>("bindings"));

// A failed replace returns before the event, so listeners hear only of decks that were stored. The
// emit result is dropped on purpose: the deck is already saved, and a failed announcement must not
// turn that into a refusal.
Answer<void> save_quick_deck(const SaveQuickDeckArgs& args, CommandContext& context) {
    OSTREL_TRY_MAP_VOID(from_storage(context.log()),
                        storage::replace_quick_deck(*take_lock(*context.state().storage), args.bindings));
    (void)context.shell().emit_all(kDeckChangedEvent, "null");
    return {};
}

Answer<ButtonAppearances> list_button_appearances(const NoArguments&, CommandContext& context) {
    return runs::load_button_appearances(*take_lock(*context.state().storage), context.log());
}

constexpr CommandRow kRows[] = {
    command<kNoArguments, &list_quick_deck>("list_quick_deck", CommandKind::Blocking),
    command<kSaveQuickDeckArgs, &save_quick_deck>("save_quick_deck", CommandKind::Blocking),
    command<kNoArguments, &list_button_appearances>("list_button_appearances", CommandKind::Blocking),
};

}  // namespace

std::span<const CommandRow> deck_commands() { return kRows; }

}  // namespace ostrel::desktop::commands
