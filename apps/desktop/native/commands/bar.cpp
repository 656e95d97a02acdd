/*
 * Carries out the page's calls on the windows labelled bar, panel and popup: placing, sizing,
 * dragging and focusing them, plus the quick bar's options, pin and visibility. A drag runs
 * grab_bar, then move_bar as often as needed, then drop_bar: the grab stores where inside the
 * window the cursor holds it, a move marks the surface as held, and the drop releases it and saves
 * the spot. While the bar is held, update_bar_body stores a new body but leaves the window where
 * it is. CSS boxes and requested sizes become physical pixels here before they reach the shell or
 * the shared state.
 */
#include "commands/bar.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/texts.hpp"
#include "bar/bar.hpp"
#include "codecs/texts.hpp"
#include "commands/texts.hpp"
#include "ostrel-core/support/try.hpp"
#include "surfaces/spots.hpp"
#include "surfaces/surfaces.hpp"

namespace ostrel::desktop::commands {
namespace {

// Selects the row of kTextRows with which update_bar_body refuses a box outside its limits.
constexpr std::string_view kCheckBarSize = app_texts::kBarSizeInvalid;
using texts::kNoControlWindow;

// A window call the shell refused ends the command as work not done; the log keeps the shell's message.
auto shell_failure(LogSink& log) {
    // The returned function keeps a reference to the log, so it must not outlive it; the callers
    // here use it within a single statement.
    return
        [&log](const shell::ShellError& error) { return ui_error_from_task_failure({error.message()}, log); };
}

// The match is exact and case-sensitive. The label comes from the page, so this list keeps the
// commands that check it away from the program's other windows.
bool is_surface(std::string_view label) { return label == "bar" || label == "panel" || label == "popup"; }

// One of the three surfaces, with its window.
bool surface_window(const Surfaces& surfaces, std::string_view label) {
    // The label is tested first, so the shell is not asked about a name outside the list.
    return is_surface(label) && surfaces.shell.has_window(label);
}

// A scale the shell cannot report counts as 1.0, which leaves CSS and physical pixels equal.
double scale_of(const Surfaces& surfaces, std::string_view label) {
    return surfaces.shell.scale_factor(label).value_or(1.0);
}

// Converting a double outside the target's range is undefined in C++, so the value is clamped
// first. NaN needs its own test because clamp would hand it back unchanged. Infinities end at the
// limits, and a fraction is cut toward zero.
std::int32_t to_i32(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(value, double{std::numeric_limits<std::int32_t>::min()},
                                                double{std::numeric_limits<std::int32_t>::max()}));
}

// Same rules as to_i32, with negative values becoming 0.
std::uint32_t to_u32(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::uint32_t>(
        std::clamp(value, 0.0, double{std::numeric_limits<std::uint32_t>::max()}));
}

// A CSS box in physical pixels: left and top floored, right and bottom raised.
HitRect window_rect(double x, double y, double width, double height, double scale) {
    // The far edges are scaled from x + width, not from a rounded width, so the result covers the
    // whole box. With x 10.5, width 20 and scale 1.5, left is floor(15.75) = 15 and right is
    // ceil(45.75) = 46.
    return HitRect{to_i32(std::floor(x * scale)), to_i32(std::floor(y * scale)),
                   to_i32(std::ceil((x + width) * scale)), to_i32(std::ceil((y + height) * scale))};
}

struct BoxArgs {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
// The order of the rows decides which key is blamed first: a call lacking both x and width is
// refused over x.
constexpr auto kBoxArgs =
    arguments<BoxArgs>(argument<&BoxArgs::x>("x"), argument<&BoxArgs::y>("y"),
                       argument<&BoxArgs::width>("width"), argument<&BoxArgs::height>("height"));

// Takes the bar's drawn box in CSS pixels. The limits are checked before the window is looked up,
// so a bad box is refused even when there is no bar, while a good box without a bar succeeds and
// stores nothing.
Answer<void> update_bar_body(const BoxArgs& args, CommandContext& context) {
    const auto coordinate = [](double v) { return std::isfinite(v) && v >= 0 && v <= 16000; };
    // Unlike a coordinate, an extent may not be 0, so an empty body cannot be stored.
    const auto extent = [](double v) { return std::isfinite(v) && v > 0 && v <= 16000; };
    if (!coordinate(args.x) || !coordinate(args.y) || !extent(args.width) || !extent(args.height))
        return refuse(row_of(app_texts::kTextRows, kCheckBarSize));
    const Surfaces& surfaces = context.surfaces();
    if (!surfaces.shell.has_window("bar")) return {};
    const HitRect body = window_rect(args.x, args.y, args.width, args.height, scale_of(surfaces, "bar"));
    bool changed = false;
    {
        // The lock lasts only for this block: comparing and storing happen as one step, and
        // place_surface below runs after it is released.
        auto stored = take_lock(surfaces.state.bar_body);
        changed = *stored != body;
        *stored = body;
    }
    // An unchanged body causes no placement. A held bar is skipped because placing it would pull
    // it away from the drag; the new body is stored all the same.
    if (changed && !surfaces.state.is_surface_held("bar")) place_surface(surfaces, "bar");
    return {};
}

struct LabelledBoxArgs {
    std::string label;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};
constexpr auto kLabelledBoxArgs =
    arguments<LabelledBoxArgs>(argument<&LabelledBoxArgs::label>("label"), argument<&LabelledBoxArgs::x>("x"),
                               argument<&LabelledBoxArgs::y>("y"), argument<&LabelledBoxArgs::width>("width"),
                               argument<&LabelledBoxArgs::height>("height"));

// A label that is not an existing surface is ignored without an error. The window is placed again
// only when record_surface_hit_rect returns true.
void set_hit_rect(const LabelledBoxArgs& args, CommandContext& context) {
    const Surfaces& surfaces = context.surfaces();
    if (!surface_window(surfaces, args.label)) return;
    const HitRect rect = window_rect(args.x, args.y, args.width, args.height, scale_of(surfaces, args.label));
    if (surfaces.state.record_surface_hit_rect(args.label, rect)) place_surface(surfaces, args.label);
}

struct LabelArgs {
    std::string label;
};
constexpr auto kLabelArgs = arguments<LabelArgs>(argument<&LabelArgs::label>("label"));

// The bar while its position is locked, another label, or a missing window: the drag does nothing.
bool drag_refused(const Surfaces& surfaces, std::string_view label) {
    if (label == "bar" && load_quickbar_position_locked(surfaces)) return true;
    return !surface_window(surfaces, label);
}

// Starts a drag by storing the cursor's place in the window as fractions of its size, which stay
// meaningful if the window changes size during the drag. If the cursor, position or size cannot be
// read, no grab is stored.
void grab_bar(const LabelArgs& args, CommandContext& context) {
    const Surfaces& surfaces = context.surfaces();
    if (drag_refused(surfaces, args.label)) return;
    const auto cursor = read_cursor(surfaces);
    const auto position = surfaces.shell.outer_position(args.label);
    const auto size = surfaces.shell.outer_size(args.label);
    if (!cursor || !position || !size) return;
    // With the window at x 100, 200 wide, and the cursor at 150, the fraction is 50 / 200 = 0.25.
    // A cursor outside the window counts as on its edge, and a zero extent gives the middle
    // instead of dividing by zero.
    const auto fraction = [](std::int64_t offset, std::uint32_t extent) {
        if (extent == 0) return 0.5;
        return std::clamp(static_cast<double>(offset) / extent, 0.0, 1.0);
    };
    // Widening to 64 bits keeps the subtraction from overflowing when the two coordinates lie far
    // apart.
    surfaces.state.grab_surface(args.label, {fraction(std::int64_t{cursor->x} - position->x, size->width),
                                             fraction(std::int64_t{cursor->y} - position->y, size->height)});
}

// x and y count only as a pair; with one missing, the other is ignored and the position comes from
// drag_position.
struct MoveArgs {
    std::string label;
    std::optional<std::int32_t> x;
    std::optional<std::int32_t> y;
};
constexpr auto kMoveArgs =
    arguments<MoveArgs>(argument<&MoveArgs::label>("label"), optional_argument<&MoveArgs::x>("x"),
                        optional_argument<&MoveArgs::y>("y"));

// Moves the window one step of the drag. Nothing is saved here; the spot is written by drop_bar.
void move_bar(const MoveArgs& args, CommandContext& context) {
    const Surfaces& surfaces = context.surfaces();
    if (drag_refused(surfaces, args.label)) return;
    const auto size = surfaces.shell.outer_size(args.label);
    if (!size) return;
    std::optional<shell::PhysicalPosition> top_left;
    if (args.x && args.y) {
        // The given point is the window's centre, so half the size is taken off: x 500 with a
        // width of 201 gives a left edge of 500 - 100 = 400. The difference is formed in 64 bits
        // and then clamped to the 32-bit range.
        top_left = shell::PhysicalPosition{
            to_i32(static_cast<double>(std::int64_t{*args.x} - static_cast<std::int32_t>(size->width / 2))),
            to_i32(static_cast<double>(std::int64_t{*args.y} - static_cast<std::int32_t>(size->height / 2)))};
    } else {
        top_left = drag_position(surfaces, args.label, size->width, size->height);
    }
    if (!top_left) return;
    // The mark is set before the window moves, so that an update_bar_body running at the same time
    // does not place the bar back. It stays until drop_bar releases it.
    surfaces.state.mark_surface_held(args.label);
    (void)surfaces.shell.set_outer_position(args.label, *top_left);
}

// x and y are the drop point, used only as a pair. width and height are the drawn size and are
// required.
struct DropArgs {
    std::string label;
    std::optional<std::int32_t> x;
    std::optional<std::int32_t> y;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Offset of the drawn middle from the window's top left, in physical pixels. Both halves must
    // be present, or half the window's size is used for each axis.
    std::optional<std::int32_t> middle_x;
    std::optional<std::int32_t> middle_y;
};
constexpr auto kDropArgs = arguments<DropArgs>(
    argument<&DropArgs::label>("label"), optional_argument<&DropArgs::x>("x"),
    optional_argument<&DropArgs::y>("y"), argument<&DropArgs::width>("width"),
    argument<&DropArgs::height>("height"), optional_argument<&DropArgs::middle_x>("middleX"),
    optional_argument<&DropArgs::middle_y>("middleY"));

// Ends a drag and answers with the name of the edge the surface now belongs to. A locked bar
// answers with its stored edge and saves nothing; a label without a surface window answers with
// the name of Edge::None.
std::string drop_bar(const DropArgs& args, CommandContext& context) {
    const Surfaces& surfaces = context.surfaces();
    if (args.label == "bar" && load_quickbar_position_locked(surfaces))
        return std::string(edge_name(load_spot(surfaces, "bar").edge));
    if (!surface_window(surfaces, args.label)) return std::string(edge_name(Edge::None));
    std::optional<shell::PhysicalPosition> point;
    if (args.x && args.y) {
        // Without a given point, the drop point is the top left from drag_position plus the
        // middle: a left edge of 400 and a window 201 wide give 400 + 100 = 500. This undoes the
        // halving in move_bar.
        point = shell::PhysicalPosition{*args.x, *args.y};
    } else if (const auto size = surfaces.shell.outer_size(args.label)) {
        if (const auto top_left = drag_position(surfaces, args.label, size->width, size->height)) {
            const std::int64_t mx = args.middle_x && args.middle_y ? *args.middle_x : size->width / 2;
            const std::int64_t my = args.middle_x && args.middle_y ? *args.middle_y : size->height / 2;
            point = shell::PhysicalPosition{to_i32(static_cast<double>(top_left->x + mx)),
                                            to_i32(static_cast<double>(top_left->y + my))};
        }
    }
    // The release comes before the test for a point, so the hold ends even when no drop point
    // could be worked out; the stored edge is then the answer.
    surfaces.state.release_surface(args.label);
    if (!point) return std::string(edge_name(load_spot(surfaces, args.label).edge));
    // Sizes above the signed maximum are capped, since a plain cast would make them negative:
    // 3000000000 becomes 2147483647.
    const auto drawn = [](std::uint32_t v) {
        return static_cast<std::int32_t>(std::min<std::uint32_t>(v, 0x7fffffff));
    };
    return std::string(edge_name(
        save_dropped_spot(surfaces, args.label, point->x, point->y, drawn(args.width), drawn(args.height))));
}

// The position lock is not consulted, because it bars drags only; a locked bar is placed too.
void dock_bar(const LabelArgs& args, CommandContext& context) {
    if (surface_window(context.surfaces(), args.label)) place_surface(context.surfaces(), args.label);
}

// Reads the stored spot without checking for a window, so the label need not belong to an open
// surface.
std::string get_edge(const LabelArgs& args, CommandContext& context) {
    return std::string(edge_name(load_spot(context.surfaces(), args.label).edge));
}

void reset_spots(const NoArguments&, CommandContext& context) {
    // The spots are reset before the event goes out, so a page that asks for its edge on hearing
    // it finds the reset state. A failed broadcast does not undo the reset.
    reset_surface_spots(context.surfaces());
    (void)context.shell().emit_all(kSpotResetEvent, "null");
}

struct ResizeArgs {
    std::string label;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
constexpr auto kResizeArgs =
    arguments<ResizeArgs>(argument<&ResizeArgs::label>("label"), argument<&ResizeArgs::width>("width"),
                          argument<&ResizeArgs::height>("height"));

// Takes a size in CSS pixels, limits it, and sets size and place together so that the surface
// stays at its spot. A label without a surface window succeeds and changes nothing.
Answer<void> resize_bar(const ResizeArgs& args, CommandContext& context) {
    const Surfaces& surfaces = context.surfaces();
    if (!surface_window(surfaces, args.label)) return {};
    double scale = 1.0;
    // These limits hold for the bar, and for the panel or popup when no monitor is found;
    // otherwise the monitor's work area replaces the upper ones.
    double width = std::clamp<double>(args.width, 48, 1600);
    double height = std::clamp<double>(args.height, 36, 900);
    // One read of the settings for the monitor and the place.
    const SurfaceSettings settings = load_surface_settings(surfaces);
    std::optional<shell::MonitorInfo> monitor;
    if (args.label == "panel") {
        // The panel is measured against the monitor its saved spot lies on, which may differ from
        // the one its window is on now, and so may the scale.
        const Spot spot = load_spot(surfaces, settings, "panel");
        monitor = monitor_at_or_primary(surfaces, {spot.x, spot.y});
    } else if (args.label == "popup") {
        monitor = surfaces.shell.primary_monitor();
    }
    if (args.label == "bar") {
        scale = scale_of(surfaces, "bar");
    } else if (monitor) {
        scale = monitor->scale_factor > 0 ? monitor->scale_factor : 1.0;
        // The work area is brought to CSS pixels and rounded down so that the scaled size still
        // fits. For 2560 pixels at scale 1.5 the limit is 1706; a request for 1900 becomes 1706,
        // or 2559 physical pixels.
        const double max_width = std::max(1.0, std::floor(monitor->work_area.width / scale));
        const double max_height = std::max(1.0, std::floor(monitor->work_area.height / scale));
        // The work area has the last word: if it is narrower than 48, the result is smaller than
        // the usual minimum. std::clamp would not do here, as it requires the lower bound not to
        // exceed the upper.
        width = std::min(std::max<double>(args.width, 48), max_width);
        height = std::min(std::max<double>(args.height, 36), max_height);
    }
    const shell::PhysicalSize physical{to_u32(std::round(width * scale)), to_u32(std::round(height * scale))};
    const auto signed_size = [](std::uint32_t v) {
        return static_cast<std::int32_t>(std::min<std::uint32_t>(v, 0x7fffffff));
    };
    // The place is worked out from the new size, not the window's current one, so it has to follow
    // the size calculation.
    const auto top_left = surface_position(surfaces, settings, args.label, signed_size(physical.width),
                                           signed_size(physical.height));
    const auto& windows = surfaces.state.windows;
    const auto handle = surfaces.shell.native_handle(args.label);
    // Sets place and size in one call. Without a position, window service or handle, or if the
    // call returns false, the shell's two separate calls below take over.
    if (top_left && windows && handle &&
        windows->set_window_bounds(*handle, top_left->x, top_left->y, signed_size(physical.width),
                                   signed_size(physical.height)))
        return {};
    // A failed move is ignored, while a failed resize is reported to the caller.
    if (top_left) (void)surfaces.shell.set_outer_position(args.label, *top_left);
    OSTREL_TRY_MAP_VOID(shell_failure(context.log()), surfaces.shell.set_inner_size(args.label, physical));
    return {};
}

// A missing label means the bar, and a missing active means true, so a call without either focuses
// the bar.
struct FocusArgs {
    std::optional<std::string> label;
    std::optional<bool> active;
};
constexpr auto kFocusArgs = arguments<FocusArgs>(optional_argument<&FocusArgs::label>("label"),
                                                 optional_argument<&FocusArgs::active>("active"));

Answer<void> focus_bar(const FocusArgs& args, CommandContext& context) {
    const Surfaces& surfaces = context.surfaces();
    const std::string label = args.label.value_or("bar");
    if (!surface_window(surfaces, label)) return refuse(row_of(texts::kCommandTextRows, kNoControlWindow));
    const auto& windows = surfaces.state.windows;
    // Giving up focus changes only the panel, which is marked as not activating and put just above
    // the desktop. For other surfaces, or without a handle, this succeeds and does nothing.
    if (!args.active.value_or(true)) {
        const auto handle = surfaces.shell.native_handle(label);
        if (label == "panel" && windows && handle) {
            windows->set_no_activate(*handle);
            windows->place_above_desktop(*handle);
        }
        return {};
    }
    OSTREL_TRY_MAP(visible, shell_failure(context.log()), surfaces.shell.is_visible(label));
    // A hidden surface is left hidden; asking for focus does not show it, and the call still
    // succeeds.
    if (!visible) return {};
    apply_tool_window_style(surfaces, label);
    if (label == "panel") {
        const auto handle = surfaces.shell.native_handle(label);
        // Without a handle the panel's no-activate mark cannot be cleared, so the command fails
        // here instead of trying to focus it.
        if (!handle || !windows)
            return std::unexpected(
                ui_error_from_task_failure({"the panel has no window handle"}, context.log()));
        // Undoes the mark left by an earlier call with active false, and must come before
        // set_focus so that the panel can be activated.
        windows->clear_no_activate(*handle);
    }
    OSTREL_TRY_MAP_VOID(shell_failure(context.log()), surfaces.shell.set_focus(label));
    return {};
}

// ---- Options, pinning, summon ----

Answer<QuickbarOptions> get_quickbar_options(const NoArguments&, CommandContext& context) {
    return load_quickbar_options(context.surfaces(), context.log());
}

struct OptionsArgs {
    QuickbarOptions options;
};
constexpr auto kOptionsArgs = arguments<OptionsArgs>(argument<&OptionsArgs::options>("options"));

// The answer is what save_quickbar_options returns, not an echo of the argument, so the page
// should take over the returned options.
Answer<QuickbarOptions> set_quickbar_options(const OptionsArgs& args, CommandContext& context) {
    return save_quickbar_options(context.surfaces(), args.options, context.log());
}

bool get_quickbar_pinned(const NoArguments&, CommandContext& context) {
    return load_quickbar_pinned(context.surfaces());
}

struct OnArgs {
    bool on = false;
};
constexpr auto kOnArgs = arguments<OnArgs>(argument<&OnArgs::on>("on"));

Answer<void> set_quickbar_pinned(const OnArgs& args, CommandContext& context) {
    return save_quickbar_pinned(context.surfaces(), args.on, context.log());
}

void toggle_bar(const NoArguments&, CommandContext& context) { summon_or_collapse_bar(context.surfaces()); }
void hide_bar(const NoArguments&, CommandContext& context) { collapse_bar(context.surfaces()); }
void show_bar(const NoArguments&, CommandContext& context) { show_bar_window(context.surfaces()); }

// Each row joins the name a page calls to an argument table and its handler, whose first parameter
// must be that table's record. The window commands are Async; those for options, pinning and
// summoning are MainThread.
constexpr CommandRow kRows[] = {
    command<kBoxArgs, &update_bar_body>("update_bar_body", CommandKind::Async),
    command<kLabelledBoxArgs, &set_hit_rect>("set_hit_rect", CommandKind::Async),
    command<kLabelArgs, &grab_bar>("grab_bar", CommandKind::Async),
    command<kMoveArgs, &move_bar>("move_bar", CommandKind::Async),
    command<kDropArgs, &drop_bar>("drop_bar", CommandKind::Async),
    command<kLabelArgs, &dock_bar>("dock_bar", CommandKind::Async),
    command<kLabelArgs, &get_edge>("get_edge", CommandKind::Async),
    command<kNoArguments, &reset_spots>("reset_spots", CommandKind::Async),
    command<kResizeArgs, &resize_bar>("resize_bar", CommandKind::Async),
    command<kFocusArgs, &focus_bar>("focus_bar", CommandKind::Async),
    command<kNoArguments, &get_quickbar_options>("get_quickbar_options", CommandKind::MainThread),
    command<kOptionsArgs, &set_quickbar_options>("set_quickbar_options", CommandKind::MainThread),
    command<kNoArguments, &get_quickbar_pinned>("get_quickbar_pinned", CommandKind::MainThread),
    command<kOnArgs, &set_quickbar_pinned>("set_quickbar_pinned", CommandKind::MainThread),
    command<kNoArguments, &toggle_bar>("toggle_bar", CommandKind::MainThread),
    command<kNoArguments, &hide_bar>("hide_bar", CommandKind::MainThread),
    command<kNoArguments, &show_bar>("show_bar", CommandKind::MainThread),
};

}  // namespace

// The span points into kRows, which has static storage, so it stays valid after the return.
std::span<const CommandRow> bar_commands() { return kRows; }

}  // namespace ostrel::desktop::commands
