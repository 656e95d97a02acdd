/*
 * Keeps the English names and descriptions in two constant tables and looks rows up by id with a
 * linear scan. The span functions hand out the whole tables, and the two finders search the same
 * arrays, so a pointer from template_english is the address of a row in the span. Rows stand in
 * the order in which the registry lists packs and templates. The tests in packs_test.cpp walk both
 * side by side, so adding, moving or renaming a template needs the same change here.
 */
#include "ostrel-core/packs/pack_english.hpp"

#include <algorithm>

namespace ostrel::core {
namespace {

// Browser, windows, device: the library's listing order, not the device-first order of the stored
// texts.
constexpr PackEnglish kPacks[] = {
    {"browser-basics", "Browser basics"},
    {"windows-basics", "Windows basics"},
    {"device-basics", "Device & media basics"},
};

// Where another table of the pages already gives a text's English (a template of the button library,
// an action's label), the same English stands here, so one Korean text reads the same everywhere.
constexpr TemplateEnglish kTemplates[] = {
    {"browser.stash-tabs", "Put tabs away",
     "Keep your tabs on this PC, then close the web tabs that are not pinned."},
    {"browser.restore-last-stash", "Bring back put-away tabs",
     "Open the tabs you put away most recently, in their original order."},
    {"browser.restore-recently-closed", "Reopen last closed tab", "Reopen the last closed tab or window."},
    {"browser.close-duplicates", "Close duplicate tabs",
     "Close tabs with the same address, keeping pinned tabs and the current tab first."},
    {"browser.close-others", "Keep current tab",
     "Close the web tabs in this window, keeping the current tab and pinned tabs."},
    {"browser.close-right", "Close tabs to the right",
     "Close the web tabs to the right in this window, keeping pinned tabs."},
    {"browser.toggle-pin", "Pin / unpin tab", "Pin or unpin the current tab."},
    {"browser.toggle-mute", "Mute / unmute tab", "Mute or unmute the current tab."},
    {"browser.copy-current-link", "Copy page link",
     "Copy the current page's title and address to the clipboard."},
    {"browser.copy-window-links", "Copy all tab links",
     "Copy the titles and addresses of this window's web tabs in tab order."},
    {"windows.capture-region", "Screen capture",
     "Open the Windows snipping tool and put the picture on the clipboard."},
    {"windows.clipboard-history", "Clipboard history", "Open your Windows clipboard history."},
    {"windows.task-view", "Task view", "See all open windows at a glance."},
    {"windows.show-desktop", "Show desktop", "Minimize all windows to show the desktop."},
    {"windows.file-explorer", "File Explorer", "Open a new File Explorer window."},
    {"windows.snap-layout", "Choose window layout", "Choose where to snap the current window."},
    {"windows.snap-left", "Window to the left",
     "Snap the window you were using to the left half of the display."},
    {"windows.snap-right", "Window to the right",
     "Snap the window you were using to the right half of the display."},
    {"device.play-pause", "Play / pause", "Play or pause the app that is playing sound."},
    {"device.next-track", "Next track", "Skip to the next track."},
    {"device.previous-track", "Previous track", "Go back to the previous track."},
    {"device.toggle-mute", "Mute / unmute", "Turn this PC's sound off or back on."},
    {"device.volume-up", "Volume up", "Turn the volume up one step."},
    {"device.volume-down", "Volume down", "Turn the volume down one step."},
    {"device.sound-settings", "Sound settings", "Open the Windows sound settings."},
    {"device.bluetooth-settings", "Bluetooth settings", "Open the Windows Bluetooth settings."},
    {"device.display-settings", "Display settings", "Open the Windows display settings."},
};

}  // namespace

// Both spans view static arrays of string literals, so they and the views in their rows stay valid
// for the rest of the run.
std::span<const PackEnglish> pack_english_names() { return kPacks; }
std::span<const TemplateEnglish> template_english_texts() { return kTemplates; }

// Compares whole ids byte for byte, so "Windows-basics" with a capital W finds nothing. The scan
// stops at the first match.
std::optional<std::string_view> pack_english_name(std::string_view pack_id) {
    const auto found = std::ranges::find(kPacks, pack_id, &PackEnglish::pack_id);
    if (found == std::end(kPacks)) return std::nullopt;
    return found->name;
}

// Gives the row itself, not a copy, or null for an unknown id, so a caller must test the result
// before using it. `&*found` turns the iterator into a plain pointer into kTemplates.
const TemplateEnglish* template_english(std::string_view template_id) {
    const auto found = std::ranges::find(kTemplates, template_id, &TemplateEnglish::template_id);
    return found == std::end(kTemplates) ? nullptr : &*found;
}

}  // namespace ostrel::core
