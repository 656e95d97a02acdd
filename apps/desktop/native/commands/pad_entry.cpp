/*
 * Lets the pages drive the pad's onboarding and its drawer. Each handler unpacks its arguments,
 * calls one function of `pad_entry/` with the part of the context it needs, and most pass the
 * result through `as_text`, which turns an error into the text the page gets. The onboarding
 * handlers hand over the storage object itself and not a locked connection, so they hold no lock
 * while they call.
 */
#include "commands/pad_entry.hpp"

#include "pad_entry/pad_entry.hpp"

namespace ostrel::desktop::commands {
namespace {

// Only the error's display text survives the conversion, so a page cannot tell failures apart by
// anything else.
template <class T>
TextAnswer<T> as_text(PadEntryResult<T> answer) {
    if (!answer) return std::unexpected(FailureText{answer.error().display()});
    // A void result has no value to move out, so that line must not be compiled for it; a plain
    // `if` would not build.
    if constexpr (std::is_void_v<T>)
        return {};
    else
        return std::move(*answer);
}

TextAnswer<PadOnboarding> get_onboarding(const NoArguments&, CommandContext& context) {
    return as_text(get_pad_onboarding(*context.state().storage, context.log()));
}

// The stage is read as 32 bits while the answer is 8 bits wide, so a number such as 300 still
// reaches the onboarding function unshortened.
struct StageArgs {
    std::uint32_t stage = 0;
};
constexpr auto kStageArgs = arguments<StageArgs>(argument<&StageArgs::stage>("stage"));

TextAnswer<std::uint8_t> advance_onboarding(const StageArgs& args, CommandContext& context) {
    return as_text(advance_pad_onboarding(*context.state().storage, args.stage, context.log()));
}

struct PartArgs {
    std::string part;
};
constexpr auto kPartArgs = arguments<PartArgs>(argument<&PartArgs::part>("part"));

TextAnswer<void> dismiss_onboarding(const PartArgs& args, CommandContext& context) {
    return as_text(dismiss_pad_onboarding(*context.state().storage, args.part));
}

TextAnswer<void> reset_guide(const NoArguments&, CommandContext& context) {
    // Takes the shell where the other onboarding calls take the log or the storage alone.
    return as_text(reset_onboarding(*context.state().storage, context.shell()));
}

TextAnswer<void> open_drawer(const NoArguments&, CommandContext& context) {
    return as_text(open_popup_pad(context.surfaces(), false));
}

// Returns nothing, so unlike opening and closing, a toggle gives the page no failure text.
void toggle_drawer(const NoArguments&, CommandContext& context) {
    toggle_popup_pad(context.surfaces(), false);
}

TextAnswer<void> close_drawer(const NoArguments&, CommandContext& context) {
    return as_text(close_pad(context.surfaces()));
}

// The quoted names are what a page calls, and several differ from the handler's: `close_drawer`
// answers to "close_pad". Renaming a handler is free, renaming a string breaks its callers.
constexpr CommandRow kRows[] = {
    command<kNoArguments, &get_onboarding>("get_pad_onboarding", CommandKind::Async),
    command<kStageArgs, &advance_onboarding>("advance_pad_onboarding", CommandKind::Async),
    command<kPartArgs, &dismiss_onboarding>("dismiss_pad_onboarding", CommandKind::Async),
    command<kNoArguments, &reset_guide>("reset_onboarding", CommandKind::Async),
    command<kNoArguments, &open_drawer>("open_drawer", CommandKind::Async),
    command<kNoArguments, &toggle_drawer>("toggle_drawer", CommandKind::Async),
    command<kNoArguments, &close_drawer>("close_pad", CommandKind::Async),
};

}  // namespace

std::span<const CommandRow> pad_entry_commands() { return kRows; }

}  // namespace ostrel::desktop::commands
