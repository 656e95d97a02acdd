/*
 * Passes both requests straight on and keeps no state of its own between calls.
 */
#include "app/surface_host.hpp"

#include "app/tray.hpp"

namespace ostrel::desktop {

void FrameSurfaceHost::set_webview_memory_target(bool low) const { platform_.set_webview_memory_target(low); }

// Without `desktop::` the name would find this member, which takes no argument.
bool FrameSurfaceHost::cursor_on_tray_icon() const { return desktop::cursor_on_tray_icon(shell_); }

}  // namespace ostrel::desktop
