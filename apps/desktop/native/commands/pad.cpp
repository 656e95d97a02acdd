/*
 * Connects the pad's commands to the store operations in `pad/`. The dispatcher fills an argument
 * struct, the handler runs one operation through `with_library`, and a getter returns that result
 * as it is. A setter passes it on through `announced`, which sends the change event only on
 * success. The nesting matters: `with_library` has to return, and so give up the lock, before the
 * event goes out. The handlers keep no state of their own and share only the library connection.
 */
#include "commands/pad.hpp"

#include "codecs/pad_records.hpp"
#include "pad/frame.hpp"
#include "pad/layout_store.hpp"

namespace ostrel::desktop::commands {
namespace {

// Runs a store operation with the library, under the `storage` lock for that operation alone.
template <class Operation>
auto with_library(CommandContext& context, Operation&& operation) {
    // The guard is a local, so the lock ends when this function returns. The plain `auto` return
    // type makes the result a value, so the caller is not handed a reference into the locked
    // section.
    auto db = take_lock(*context.state().storage);
    return operation(*db, context.log());
}

// A setter's outcome: on success every window hears of it, after the lock is gone.
template <class T>
Answer<T> announced(CommandContext& context, pad::PadResult<T> outcome) {
    // The payload is null, so a window learns only that something changed and has to read again. A
    // failed emit is ignored, because the change is already stored and the caller should still get
    // its result.
    if (outcome) (void)context.shell().emit_all(kPadLayoutChangedEvent, "null");
    return outcome;
}

// ---- The layout ----

Answer<PadLayout> get_pad_layout(const NoArguments&, CommandContext& context) {
    // The load functions take the database and the log in the order `with_library` passes them, so
    // they need no lambda.
    return with_library(context, pad::load_pad_layout);
}

// Both fields have the same type, so the compiler will not notice a swap: `layout` is what to
// store, `expected_placement` is what the caller believes is stored now.
struct SavePadLayoutArgs {
    PadPlacement layout;
    PadPlacement expected_placement;
};
// The quoted names are the keys the pages send. `expectedPlacement` differs from its field's
// spelling, so renaming the field does not change the key.
constexpr auto kSavePadLayoutArgs =
    arguments<SavePadLayoutArgs>(argument<&SavePadLayoutArgs::layout>("layout"),
                                 argument<&SavePadLayoutArgs::expected_placement>("expectedPlacement"));

Answer<PadLayout> save_pad_layout(const SavePadLayoutArgs& args, CommandContext& context) {
    // The inner call is an argument, so it finishes and unlocks before the body of `announced`
    // starts.
    return announced(context, with_library(context, [&](storage::Database& db, LogSink& log) {
                         return pad::save_pad_placement(db, log, args.layout, args.expected_placement);
                     }));
}

struct SavePadControlAppearanceArgs {
    std::string control;
    PadDecoration appearance;
    std::optional<bool> add;
};
constexpr auto kSavePadControlAppearanceArgs =
    arguments<SavePadControlAppearanceArgs>(argument<&SavePadControlAppearanceArgs::control>("control"),
                                            argument<&SavePadControlAppearanceArgs::appearance>("appearance"),
                                            optional_argument<&SavePadControlAppearanceArgs::add>("add"));

Answer<PadLayout> save_pad_control_appearance(const SavePadControlAppearanceArgs& args,
                                              CommandContext& context) {
    return announced(context, with_library(context, [&](storage::Database& db, LogSink& log) {
                         // Leaving out `add` counts as false, so a caller has to ask for the
                         // control to be added.
                         return pad::set_pad_control_decoration(db, log, args.control, args.appearance,
                                                                args.add.value_or(false));
                     }));
}

// ---- The bar's selection ----

Answer<std::optional<QuickbarLayout>> get_quickbar_layout(const NoArguments&, CommandContext& context) {
    return with_library(context, pad::load_quickbar_layout);
}

// An empty optional is a real value here, not a missing one: it goes to the store as it is and
// stands for a bar that follows the pad.
struct SetQuickbarLayoutArgs {
    std::optional<QuickbarLayout> layout;
};
constexpr auto kSetQuickbarLayoutArgs =
    arguments<SetQuickbarLayoutArgs>(optional_argument<&SetQuickbarLayoutArgs::layout>("layout"));

Answer<std::optional<QuickbarLayout>> set_quickbar_layout(const SetQuickbarLayoutArgs& args,
                                                          CommandContext& context) {
    return announced(context, with_library(context, [&](storage::Database& db, LogSink& log) {
                         return pad::save_quickbar_layout(db, log, args.layout);
                     }));
}

// ---- The frame and the column count ----

// No event even when the read stored a grown frame: nothing the pages show has changed.
Answer<PadFrame> get_pad_frame(const NoArguments&, CommandContext& context) {
    return with_library(context, pad::load_pad_frame);
}

// Again two fields of one type: the new frame, and the one the caller last saw, which the store
// compares.
struct SetPadFrameArgs {
    PadFrame frame;
    PadFrame expected;
};
constexpr auto kSetPadFrameArgs = arguments<SetPadFrameArgs>(
    argument<&SetPadFrameArgs::frame>("frame"), argument<&SetPadFrameArgs::expected>("expected"));

Answer<PadFrame> set_pad_frame(const SetPadFrameArgs& args, CommandContext& context) {
    return announced(context, with_library(context, [&](storage::Database& db, LogSink& log) {
                         return pad::save_pad_frame(db, log, args.frame, args.expected);
                     }));
}

Answer<std::uint8_t> get_pad_columns(const NoArguments&, CommandContext& context) {
    return with_library(context, pad::load_pad_columns);
}

// The type alone admits 0 to 255. The handler passes the number on as sent, and a refusal by the
// store comes back as a failed outcome, which announces nothing.
struct SetPadColumnsArgs {
    std::uint8_t columns = 0;
};
constexpr auto kSetPadColumnsArgs =
    arguments<SetPadColumnsArgs>(argument<&SetPadColumnsArgs::columns>("columns"));

Answer<std::uint8_t> set_pad_columns(const SetPadColumnsArgs& args, CommandContext& context) {
    return announced(context, with_library(context, [&](storage::Database& db, LogSink& log) {
                         return pad::save_pad_columns(db, log, args.columns);
                     }));
}

// The argument table and the handler in a row must name the same struct. Every row is Blocking,
// getters included, since each of them waits for the storage lock.
constexpr CommandRow kRows[] = {
    command<kNoArguments, &get_pad_layout>("get_pad_layout", CommandKind::Blocking),
    command<kSavePadLayoutArgs, &save_pad_layout>("save_pad_layout", CommandKind::Blocking),
    command<kSavePadControlAppearanceArgs, &save_pad_control_appearance>("save_pad_control_appearance",
                                                                         CommandKind::Blocking),
    command<kNoArguments, &get_quickbar_layout>("get_quickbar_layout", CommandKind::Blocking),
    command<kSetQuickbarLayoutArgs, &set_quickbar_layout>("set_quickbar_layout", CommandKind::Blocking),
    command<kNoArguments, &get_pad_frame>("get_pad_frame", CommandKind::Blocking),
    command<kSetPadFrameArgs, &set_pad_frame>("set_pad_frame", CommandKind::Blocking),
    command<kNoArguments, &get_pad_columns>("get_pad_columns", CommandKind::Blocking),
    command<kSetPadColumnsArgs, &set_pad_columns>("set_pad_columns", CommandKind::Blocking),
};

}  // namespace

std::span<const CommandRow> pad_commands() { return kRows; }

}  // namespace ostrel::desktop::commands
