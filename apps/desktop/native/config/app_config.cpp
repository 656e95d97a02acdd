/*
 * Holds one fixed table of window definitions and answers lookups by label from it. The main
 * window is written out in full, while the other three come from a shared builder that takes only
 * what varies. The table is built at compile time and has static storage, so the spans and
 * pointers handed out stay valid for the whole run.
 */
#include "config/app_config.hpp"

namespace ostrel::desktop::config {
namespace {

constexpr WindowDefinition kMain{
    .label = "main",
    .page = "index.html",
    .title = "KESTOVAN",
    .size = {1120, 720},
    .min_size = LogicalSize{1060, 720},
    .max_size = LogicalSize{1600, 1200},
    .create_at_start = false,
    .visible = true,
    .focus = true,
    .center = true,
    .resizable = true,
    .maximizable = false,
    .minimizable = true,
    .decorations = true,
    .transparent = false,
    .shadow = true,
    .always_on_top = false,
    .skip_taskbar = false,
    .drag_drop = false,
};

// The three floating surfaces differ only in title, size, what stays on top and minimising.
constexpr WindowDefinition floating(std::string_view label, std::string_view title, LogicalSize size,
                                    bool always_on_top, bool minimizable, bool drag_drop) {
    // Designated initialisers must follow the declaration order of the fields, so reordering the
    // struct means reordering here and in kMain. Fields not named keep their header defaults.
    return WindowDefinition{
        .label = label,
        .page = "index.html",
        .title = title,
        .size = size,
        .min_size = std::nullopt,
        .max_size = std::nullopt,
        .create_at_start = true,
        .visible = false,
        .focus = false,
        .center = false,
        .resizable = false,
        .maximizable = true,
        .minimizable = minimizable,
        .decorations = false,
        .transparent = true,
        .shadow = false,
        .always_on_top = always_on_top,
        .skip_taskbar = true,
        .drag_drop = drag_drop,
    };
}

constexpr std::array kWindows{
    kMain,
    floating("bar", "KESTOVAN Bar", {560, 72}, /*always_on_top=*/true, /*minimizable=*/true,
             /*drag_drop=*/false),
    floating("panel", "KESTOVAN Panel", {640, 520}, false, false, true),
    floating("popup", "KESTOVAN Pad", {640, 520}, true, true, true),
};

}  // namespace

std::span<const WindowDefinition> window_definitions() { return kWindows; }

const WindowDefinition* find_window_definition(std::string_view label) {
    // The loop variable must be a reference: the address returned has to be that of the table's
    // entry, not of a local copy.
    for (const auto& w : kWindows)
        if (w.label == label) return &w;
    return nullptr;
}

bool is_window_label(std::string_view label) { return find_window_definition(label) != nullptr; }

}  // namespace ostrel::desktop::config
