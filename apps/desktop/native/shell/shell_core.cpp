#include "shell/shell_core.hpp"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <cstdio>
#include <utility>

#include "ostrel-core/support/try.hpp"
#include "ostrel-core/text/ascii.hpp"

#include "ostrel-platform-windows/utf16.hpp"
#include "shell/accelerator.hpp"
#include "shell/pixels.hpp"

namespace ostrel::desktop::shell {

namespace asio = boost::asio;

namespace {

using platform::sim::Hwnd;
using platform::sim::Rect;
namespace sim = platform::sim;

// What a framed window's border and title bar add to its page, in physical pixels.
constexpr sim::Insets kFrame{8, 31, 8, 8};
constexpr std::u16string_view kWindowClass = u"KESTOVAN";

std::int32_t centred(std::int32_t start, std::int64_t room, std::int64_t size) {
    return static_cast<std::int32_t>(start + (room > size ? (room - size) / 2 : 0));
}

std::uint32_t extent(std::int32_t from, std::int32_t to) {
    return to > from ? static_cast<std::uint32_t>(std::int64_t{to} - from) : 0;
}

PhysicalSize size_of(const Rect& r) { return {extent(r.left, r.right), extent(r.top, r.bottom)}; }

ScreenRect screen_rect(const Rect& r) {
    return {r.left, r.top, extent(r.left, r.right), extent(r.top, r.bottom)};
}

Rect sized(std::int32_t left, std::int32_t top, PhysicalSize size) {
    return {left, top, saturate_i32(std::int64_t{left} + size.width),
            saturate_i32(std::int64_t{top} + size.height)};
}

MonitorInfo monitor_info(const sim::MonitorState& m) {
    return {platform::from_utf16(m.device), screen_rect(m.bounds), screen_rect(m.work), m.scale};
}

}  // namespace

struct ShellCore::Tray {
    TrayDefinition definition;
    bool menu_open = false;
};

struct ShellCore::PendingDialog {
    DialogKind kind = DialogKind::Open;
    MessageButtons buttons = MessageButtons::Ok;
    OpenDialogDone open;
    SaveDialogDone save;
    MessageDialogDone message;
};

namespace {
std::unique_ptr<sim::SimDesktop> desktop_of_its_own() {
    // One 1920 × 1080 monitor; the work area leaves the taskbar's 40 pixels at the bottom.
    auto desktop = std::make_unique<sim::SimDesktop>(core::system_clock());
    desktop->add_monitor(
        {.bounds = {0, 0, 1920, 1080}, .work = std::nullopt, .primary = true, .device = {}, .scale = 1.0});
    return desktop;
}
}  // namespace

ShellCore::ShellCore(const config::AppContext& context, Options options, sim::SimDesktop* desktop)
    : context_(context),
      options_(options),
      owned_desktop_(desktop ? nullptr : desktop_of_its_own()),
      desktop_(desktop ? *desktop : *owned_desktop_) {
    if (!options_.pools_on_main_thread) {
        tasks_ = std::make_unique<asio::thread_pool>(std::max(1u, options_.task_threads));
        blocking_ = std::make_unique<asio::thread_pool>(std::max(1u, options_.blocking_threads));
    }
    listener_ = desktop_.subscribe([this](const sim::WindowEvent& event) { on_desktop_event(event); });
}

ShellCore::~ShellCore() {
    stop_pools();
    desktop_.unsubscribe(listener_);
}

void ShellCore::stop_pools() {
    // Work still queued on the pools may reach back into the shell: end it before the shell goes.
    for (auto* pool : {tasks_.get(), blocking_.get()}) {
        if (!pool) continue;
        pool->stop();
        pool->join();
    }
}

// ---- The application ----

void ShellCore::set_setup_routine(SetupRoutine setup) {
    std::lock_guard lock(mutex_);
    setup_ = std::move(setup);
}

void ShellCore::set_command_handler(CommandHandler handler) {
    std::lock_guard lock(mutex_);
    command_handler_ = std::make_shared<CommandHandler>(std::move(handler));
}

void ShellCore::set_window_event_handler(WindowEventHandler handler) {
    std::lock_guard lock(mutex_);
    window_event_handler_ = std::make_shared<WindowEventHandler>(std::move(handler));
}

void ShellCore::set_second_instance_handler(SecondInstanceHandler handler) {
    std::lock_guard lock(mutex_);
    second_instance_handler_ = std::make_shared<SecondInstanceHandler>(std::move(handler));
}

void ShellCore::exit(int code) {
    {
        std::lock_guard lock(mutex_);
        if (!exit_code_) exit_code_ = code;
    }
    main_.stop();
    exit_requested(code);
}

std::optional<int> ShellCore::exit_code() const {
    std::lock_guard lock(mutex_);
    return exit_code_;
}

asio::any_io_executor ShellCore::task_executor() {
    if (tasks_) return tasks_->get_executor();
    return main_.get_executor();
}

asio::any_io_executor ShellCore::blocking_executor() {
    if (blocking_) return blocking_->get_executor();
    return main_.get_executor();
}

void ShellCore::start() {
    for (const auto& definition : context_.windows)
        if (definition.create_at_start) (void)create_window(definition);
    asio::post(main_, [this] {
        SetupRoutine setup;
        {
            std::lock_guard lock(mutex_);
            setup = setup_;
        }
        if (!setup) return;
        if (auto done = setup(); !done) {
            std::fprintf(stderr, "error while running KESTOVAN: %s\n", done.error().message.c_str());
            exit(101);
        }
    });
}

// ---- Windows ----
// The desktop is never called while `mutex_` is held: its listener takes that lock to name the window
// an event is about.

ShellError ShellCore::no_window(std::string_view label) {
    return ShellError{"window " + std::string(label) + " not found"};
}

std::optional<ShellCore::Window> ShellCore::lookup(std::string_view label) const {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end() || it->second.handle == 0) return std::nullopt;
    return it->second;
}

ShellResult<std::pair<ShellCore::Window, sim::WindowState>> ShellCore::live(std::string_view label) const {
    auto record = lookup(label);
    if (!record) return std::unexpected(no_window(label));
    auto state = desktop_.window(record->handle);
    if (!state) return std::unexpected(no_window(label));
    return std::pair{std::move(*record), std::move(*state)};
}

double ShellCore::scale_of(const Window& w) const {
    auto monitor = desktop_.monitor_of(w.handle);
    return monitor ? monitor->scale : w.scale;
}

WindowSnapshot ShellCore::snapshot(const Window& w, const sim::WindowState& s) const {
    return WindowSnapshot{
        .label = w.label,
        .handle = s.handle,
        .visible = s.visible,
        .minimized = s.minimized,
        .focused = s.focused,
        .always_on_top = s.topmost,
        .position = {s.outer.left, s.outer.top},
        .inner = size_of(s.inner),
        .outer = size_of(s.outer),
        .scale_factor = scale_of(w),
        .settings = w.settings,
    };
}

void ShellCore::on_desktop_event(const sim::WindowEvent& e) {
    WindowEvents events;
    bool close_requested = false;
    bool closed_by_desktop = false;
    std::string label;
    {
        std::lock_guard lock(mutex_);
        auto it = std::ranges::find_if(windows_,
                                       [&](const auto& entry) { return entry.second.handle == e.window; });
        if (it == windows_.end()) {
            // A window the program destroyed: only its going is still to tell.
            auto gone = departed_.find(e.window);
            if (gone == departed_.end()) return;  // another program's window
            if (e.kind != sim::WindowEventKind::Closed) return;
            events.emplace_back(gone->second, WindowEvent::destroyed());
            departed_.erase(gone);
        } else {
            Window& w = it->second;
            label = w.label;
            switch (e.kind) {
                case sim::WindowEventKind::CloseRequested:
                    close_requested = true;
                    break;
                case sim::WindowEventKind::Closed:
                    // Gone without the program destroying it.
                    events.emplace_back(label, WindowEvent::destroyed());
                    windows_.erase(it);
                    closed_by_desktop = true;
                    break;
                case sim::WindowEventKind::FocusChanged:
                    events.emplace_back(label, WindowEvent::focused(e.focused));
                    break;
                case sim::WindowEventKind::ScaleChanged:
                    w.scale = e.scale;
                    events.emplace_back(label, WindowEvent::scale_factor_changed(e.scale));
                    break;
                case sim::WindowEventKind::Moved: {
                    const sim::Insets f = w.settings.decorated ? kFrame : sim::Insets{};
                    const PhysicalSize inner{extent(e.rect.left + f.left, e.rect.right - f.right),
                                             extent(e.rect.top + f.top, e.rect.bottom - f.bottom)};
                    events.emplace_back(
                        label, inner == w.last_inner ? WindowEvent::moved() : WindowEvent::resized());
                    w.last_inner = inner;
                    break;
                }
            }
        }
    }
    if (close_requested) return run_close_request(label);
    if (closed_by_desktop) window_destroyed(label);
    post_window_events(std::move(events));
}

void ShellCore::post_window_events(WindowEvents events) {
    if (events.empty()) return;
    asio::post(main_, [this, events = std::move(events)]() mutable {
        std::shared_ptr<WindowEventHandler> handler;
        {
            std::lock_guard lock(mutex_);
            handler = window_event_handler_;
        }
        if (!handler) return;
        for (auto& [label, event] : events) (*handler)(label, event);
    });
}

void ShellCore::run_close_request(const std::string& label) {
    asio::post(main_, [this, label] {
        std::shared_ptr<WindowEventHandler> handler;
        {
            std::lock_guard lock(mutex_);
            handler = window_event_handler_;
        }
        auto event = WindowEvent::close_requested();
        if (handler) (*handler)(label, event);
        if (!event.close_prevented()) (void)destroy(label);
    });
}

bool ShellCore::has_window(std::string_view label) const { return lookup(label).has_value(); }

std::vector<std::string> ShellCore::window_labels() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> labels;
    for (const auto& [label, w] : windows_)
        if (w.handle != 0) labels.push_back(label);
    return labels;
}

ShellResult<void> ShellCore::create_window(const config::WindowDefinition& def) {
    const std::string label(def.label);
    {
        // The label is taken before the desktop is asked, so two builds of one window cannot both run.
        std::lock_guard lock(mutex_);
        if (windows_.contains(label))
            return std::unexpected(ShellError{"a window labelled " + label + " exists"});
        Window placeholder;
        placeholder.label = label;
        windows_.emplace(label, std::move(placeholder));
    }
    const auto monitors = desktop_.monitors();
    auto primary = std::ranges::find_if(monitors, &sim::MonitorState::primary);
    if (primary == monitors.end()) primary = monitors.begin();
    const double s = primary == monitors.end() ? 1.0 : primary->scale;
    const Rect area = primary == monitors.end() ? Rect{0, 0, 1920, 1040} : primary->work;

    Window w;
    w.label = label;
    WindowSettings& settings = w.settings;
    settings.title = def.title;
    settings.decorated = def.decorations;
    settings.resizable = def.resizable;
    settings.maximizable = def.maximizable;
    settings.minimizable = def.minimizable;
    settings.closable = def.closable;
    settings.skip_taskbar = def.skip_taskbar;
    if (def.min_size)
        settings.min_inner = PhysicalSize{scaled(def.min_size->width, s), scaled(def.min_size->height, s)};
    if (def.max_size)
        settings.max_inner = PhysicalSize{scaled(def.max_size->width, s), scaled(def.max_size->height, s)};
    w.scale = s;
    w.last_inner = {scaled(def.size.width, s), scaled(def.size.height, s)};
    const sim::Insets frame = def.decorations ? kFrame : sim::Insets{};
    const PhysicalSize outer{w.last_inner.width + static_cast<std::uint32_t>(frame.left + frame.right),
                             w.last_inner.height + static_cast<std::uint32_t>(frame.top + frame.bottom)};
    const std::int32_t left =
        def.center ? centred(area.left, std::int64_t{area.right} - area.left, outer.width) : area.left;
    const std::int32_t top =
        def.center ? centred(area.top, std::int64_t{area.bottom} - area.top, outer.height) : area.top;

    std::uint32_t ex_style = 0;
    if (def.always_on_top) ex_style |= platform::win::ex_style::kTopmost;
    if (def.skip_taskbar) ex_style |= platform::win::ex_style::kToolWindow;
    sim::NewWindow wanted;
    wanted.class_name = std::u16string(kWindowClass);
    wanted.title = platform::to_utf16(def.title);
    wanted.ex_style = ex_style;
    wanted.visible = def.visible;
    wanted.rect = sized(left, top, outer);
    wanted.frame = frame;
    w.handle = desktop_.create_window(std::move(wanted));
    const Hwnd handle = w.handle;
    {
        std::lock_guard lock(mutex_);
        windows_[label] = std::move(w);
    }
    // Focused once the shell knows the window, so the focus event names it.
    if (def.visible && def.focus) desktop_.focus(handle);
    return {};
}

ShellResult<void> ShellCore::show(std::string_view label) {
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    desktop_.set_visible(w->handle, true);
    window_shown(label);
    return {};
}

ShellResult<void> ShellCore::hide(std::string_view label) {
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    desktop_.set_visible(w->handle, false);
    return {};
}

ShellResult<void> ShellCore::unminimize(std::string_view label) {
    OSTREL_TRY(found, live(label));
    if (found.second.minimized) desktop_.restore(found.first.handle);
    return {};
}

ShellResult<void> ShellCore::set_focus(std::string_view label) {
    OSTREL_TRY(found, live(label));
    // A hidden or minimised window cannot take the keyboard; the request does nothing.
    if (found.second.visible && !found.second.minimized) desktop_.focus(found.first.handle);
    return {};
}

ShellResult<void> ShellCore::destroy(std::string_view label) {
    NativeHandle handle = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = windows_.find(label);
        if (it == windows_.end() || it->second.handle == 0) return std::unexpected(no_window(label));
        handle = it->second.handle;
        departed_.emplace(handle, it->second.label);
        windows_.erase(it);
    }
    desktop_.destroy_window(handle);
    window_destroyed(label);
    return {};
}

ShellResult<bool> ShellCore::is_visible(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return found.second.visible;
}

ShellResult<bool> ShellCore::is_minimized(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return found.second.minimized;
}

ShellResult<bool> ShellCore::is_focused(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return found.second.focused;
}

ShellResult<double> ShellCore::scale_factor(std::string_view label) const {
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    return scale_of(*w);
}

ShellResult<PhysicalSize> ShellCore::inner_size(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return size_of(found.second.inner);
}

ShellResult<PhysicalSize> ShellCore::outer_size(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return size_of(found.second.outer);
}

ShellResult<PhysicalPosition> ShellCore::outer_position(std::string_view label) const {
    OSTREL_TRY(found, live(label));
    return PhysicalPosition{found.second.outer.left, found.second.outer.top};
}

ShellResult<std::optional<MonitorInfo>> ShellCore::current_monitor(std::string_view label) const {
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    auto monitor = desktop_.monitor_of(w->handle);
    if (!monitor) return std::optional<MonitorInfo>{};
    return std::optional<MonitorInfo>(monitor_info(*monitor));
}

std::optional<NativeHandle> ShellCore::native_handle(std::string_view label) const {
    auto w = lookup(label);
    return w ? std::optional<NativeHandle>(w->handle) : std::nullopt;
}

std::optional<MonitorInfo> ShellCore::primary_monitor() const {
    const auto monitors = desktop_.monitors();
    auto primary = std::ranges::find_if(monitors, &sim::MonitorState::primary);
    if (primary == monitors.end()) primary = monitors.begin();
    if (primary == monitors.end()) return std::nullopt;
    return monitor_info(*primary);
}

std::vector<MonitorInfo> ShellCore::available_monitors() const {
    std::vector<MonitorInfo> out;
    for (const auto& m : desktop_.monitors()) out.push_back(monitor_info(m));
    return out;
}

ShellResult<void> ShellCore::set_min_inner_size(std::string_view label, std::optional<PhysicalSize> size) {
    OSTREL_TRY(found, live(label));
    {
        std::lock_guard lock(mutex_);
        if (auto it = windows_.find(label); it != windows_.end()) it->second.settings.min_inner = size;
    }
    const PhysicalSize inner = size_of(found.second.inner);
    if (size && (inner.width < size->width || inner.height < size->height))
        desktop_.set_inner_rect(found.first.handle, sized(found.second.inner.left, found.second.inner.top,
                                                          {std::max(inner.width, size->width),
                                                           std::max(inner.height, size->height)}));
    return {};
}

ShellResult<void> ShellCore::set_inner_size(std::string_view label, PhysicalSize size) {
    OSTREL_TRY(found, live(label));
    const Window& w = found.first;
    // The system keeps a window inside its size limits, whoever asks.
    if (const auto& max = w.settings.max_inner)
        size = {std::min(size.width, max->width), std::min(size.height, max->height)};
    if (const auto& min = w.settings.min_inner)
        size = {std::max(size.width, min->width), std::max(size.height, min->height)};
    desktop_.set_inner_rect(w.handle, sized(found.second.inner.left, found.second.inner.top, size));
    return {};
}

ShellResult<void> ShellCore::set_outer_position(std::string_view label, PhysicalPosition position) {
    OSTREL_TRY(found, live(label));
    desktop_.set_outer_rect(found.first.handle, sized(position.x, position.y, size_of(found.second.outer)));
    return {};
}

ShellResult<void> ShellCore::set_theme(std::string_view label, std::optional<Theme> theme) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end() || it->second.handle == 0) return std::unexpected(no_window(label));
    it->second.settings.theme = theme;
    return {};
}

ShellResult<void> ShellCore::set_icons(std::string_view label, const RgbaImage& small_icon,
                                       const RgbaImage& big_icon) {
    for (const auto* icon : {&small_icon, &big_icon})
        if (icon->width == 0 || icon->rgba.size() != std::size_t{icon->width} * icon->height * 4)
            return std::unexpected(ShellError{"the icon's pixels do not match its size"});
    std::lock_guard lock(mutex_);
    auto it = windows_.find(label);
    if (it == windows_.end() || it->second.handle == 0) return std::unexpected(no_window(label));
    it->second.settings.small_icon = small_icon.width;
    it->second.settings.big_icon = big_icon.width;
    return {};
}

std::optional<NativeHandle> ShellCore::foreground_window() const { return desktop_.foreground(); }

PhysicalPosition ShellCore::cursor_position() const {
    const auto cursor = desktop_.cursor();
    return {cursor.position.x, cursor.position.y};
}

// ---- Events ----

ShellResult<void> ShellCore::emit_all(std::string_view event, std::string_view payload_json) {
    deliver_event(nullptr, event, payload_json);
    return {};
}

ShellResult<void> ShellCore::emit_to(std::string_view label, std::string_view event,
                                     std::string_view payload_json) {
    const std::string target(label);
    deliver_event(&target, event, payload_json);
    return {};
}

// ---- Tray ----

ShellResult<void> ShellCore::create_tray(TrayDefinition tray) {
    if (tray.id.empty()) return std::unexpected(ShellError{"a tray icon needs an id"});
    const auto& icon = tray.icon;
    if (icon.width == 0 || icon.rgba.size() != std::size_t{icon.width} * icon.height * 4)
        return std::unexpected(ShellError{"the icon's pixels do not match its size"});
    std::lock_guard lock(mutex_);
    if (trays_.contains(tray.id)) return std::unexpected(ShellError{"a tray icon " + tray.id + " exists"});
    auto entry = std::make_unique<Tray>();
    std::string id = tray.id;
    entry->definition = std::move(tray);
    trays_.emplace(std::move(id), std::move(entry));
    return {};
}

bool ShellCore::has_tray(std::string_view id) const {
    std::lock_guard lock(mutex_);
    return trays_.find(id) != trays_.end();
}

ShellResult<void> ShellCore::set_tray_menu(std::string_view id, std::vector<TrayMenuItem> menu) {
    std::lock_guard lock(mutex_);
    auto it = trays_.find(id);
    if (it == trays_.end()) return std::unexpected(ShellError{"tray icon " + std::string(id) + " not found"});
    it->second->definition.menu = std::move(menu);
    return {};
}

ShellResult<void> ShellCore::set_tray_tooltip(std::string_view id, std::string tooltip) {
    std::lock_guard lock(mutex_);
    auto it = trays_.find(id);
    if (it == trays_.end()) return std::unexpected(ShellError{"tray icon " + std::string(id) + " not found"});
    it->second->definition.tooltip = std::move(tooltip);
    return {};
}

std::optional<ScreenRect> ShellCore::tray_rect(std::string_view id) const {
    if (!has_tray(id)) return std::nullopt;
    auto monitor = primary_monitor();
    if (!monitor) return std::nullopt;
    // The notification area sits at the bottom right of the primary monitor, in the taskbar.
    const MonitorInfo& m = *monitor;
    const std::uint32_t size = scaled(24, m.scale_factor);
    return ScreenRect{
        static_cast<std::int32_t>(std::int64_t{m.bounds.left} + m.bounds.width - scaled(120, m.scale_factor)),
        static_cast<std::int32_t>(std::int64_t{m.bounds.top} + m.bounds.height - scaled(32, m.scale_factor)),
        size, size};
}

std::optional<TraySnapshot> ShellCore::tray_state(std::string_view id) const {
    auto rect = tray_rect(id);
    std::lock_guard lock(mutex_);
    auto it = trays_.find(id);
    if (it == trays_.end() || !rect) return std::nullopt;
    const auto& d = it->second->definition;
    return TraySnapshot{d.id,
                        d.tooltip,
                        d.icon.width,
                        d.icon.height,
                        d.menu,
                        d.show_menu_on_left_click,
                        it->second->menu_open,
                        *rect};
}

ShellResult<void> ShellCore::click_tray(std::string_view id, TrayIconEvent event) {
    std::function<void(const TrayIconEvent&)> handler;
    {
        std::lock_guard lock(mutex_);
        auto it = trays_.find(id);
        if (it == trays_.end())
            return std::unexpected(ShellError{"tray icon " + std::string(id) + " not found"});
        auto& tray = *it->second;
        handler = tray.definition.on_icon_event;
        if (event.kind == TrayEventKind::Click && event.state == ButtonState::Up &&
            (event.button == MouseButton::Right ||
             (event.button == MouseButton::Left && tray.definition.show_menu_on_left_click)))
            tray.menu_open = true;
    }
    if (handler) asio::post(main_, [handler = std::move(handler), event] { handler(event); });
    return {};
}

ShellResult<void> ShellCore::choose_tray_item(std::string_view id, std::string_view item_id) {
    std::function<void(std::string_view)> handler;
    {
        std::lock_guard lock(mutex_);
        auto it = trays_.find(id);
        if (it == trays_.end())
            return std::unexpected(ShellError{"tray icon " + std::string(id) + " not found"});
        auto& tray = *it->second;
        const auto& menu = tray.definition.menu;
        if (std::ranges::find(menu, item_id, &TrayMenuItem::id) == menu.end())
            return std::unexpected(ShellError{"the tray menu has no item " + std::string(item_id)});
        tray.menu_open = false;
        handler = tray.definition.on_menu_item;
    }
    if (handler)
        asio::post(main_, [handler = std::move(handler), item = std::string(item_id)] { handler(item); });
    return {};
}

// ---- Global shortcuts ----

ShellResult<void> ShellCore::register_shortcut(std::string_view accelerator, ShortcutHandler handler) {
    auto key = canonical_accelerator(accelerator);
    if (!key) return std::unexpected(ShellError{"invalid shortcut " + std::string(accelerator)});
    std::lock_guard lock(mutex_);
    if (shortcuts_.contains(*key)) return std::unexpected(ShellError{*key + " is registered already"});
    if (shortcuts_elsewhere_.contains(*key))
        return std::unexpected(ShellError{*key + " is in use by another program"});
    shortcuts_.emplace(std::move(*key), std::make_shared<ShortcutHandler>(std::move(handler)));
    return {};
}

ShellResult<void> ShellCore::unregister_shortcut(std::string_view accelerator) {
    auto key = canonical_accelerator(accelerator);
    if (!key) return std::unexpected(ShellError{"invalid shortcut " + std::string(accelerator)});
    std::lock_guard lock(mutex_);
    if (shortcuts_.erase(*key) == 0) return std::unexpected(ShellError{*key + " is not registered"});
    return {};
}

bool ShellCore::is_shortcut_registered(std::string_view accelerator) const {
    auto key = canonical_accelerator(accelerator);
    std::lock_guard lock(mutex_);
    return key && shortcuts_.contains(*key);
}

bool ShellCore::press_shortcut(std::string_view accelerator) {
    auto key = canonical_accelerator(accelerator);
    if (!key) return false;
    std::shared_ptr<ShortcutHandler> handler;
    {
        std::lock_guard lock(mutex_);
        auto it = shortcuts_.find(*key);
        if (it == shortcuts_.end()) return false;
        handler = it->second;
    }
    asio::post(main_, [handler, key = *key] {
        (*handler)(key, ShortcutState::Pressed);
        (*handler)(key, ShortcutState::Released);
    });
    return true;
}

void ShellCore::take_shortcut_elsewhere(std::string_view accelerator) {
    auto key = canonical_accelerator(accelerator);
    if (!key) return;
    std::lock_guard lock(mutex_);
    shortcuts_elsewhere_.insert(std::move(*key));
}

std::vector<std::string> ShellCore::registered_shortcuts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& [key, handler] : shortcuts_) keys.push_back(key);
    return keys;
}

// ---- Dialogs ----

namespace {

// Whether a path already names its folder: absolute here, or a Windows path (a drive letter, or a
// backslash first), which the program reads by its own rules.
bool names_its_folder(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return true;
    return path.size() >= 2 && core::is_ascii_letter(path[0]) && path[1] == ':';
}

// A bare name, or a path under one, inside `folder`; any other path, or any path without a folder, as
// it is.
std::string in_folder(const std::filesystem::path& folder, std::string path) {
    if (folder.empty() || names_its_folder(path)) return path;
    return (folder / path).string();
}

void place_in_folder(const std::filesystem::path& folder, std::optional<std::string>& path) {
    if (path) path = in_folder(folder, std::move(*path));
}

}  // namespace

void ShellCore::settle_dialog(PendingDialog dialog, DialogAnswer answer) {
    if (dialog.kind != DialogKind::Message && answer.paths)
        for (std::string& path : *answer.paths) path = in_folder(options_.dialog_folder, std::move(path));
    asio::post(main_, [dialog = std::move(dialog), answer = std::move(answer)]() mutable {
        switch (dialog.kind) {
            case DialogKind::Open:
                if (dialog.open) dialog.open(std::move(answer.paths));
                break;
            case DialogKind::Save:
                if (!dialog.save) break;
                if (answer.paths && !answer.paths->empty())
                    dialog.save(std::move(answer.paths->front()));
                else
                    dialog.save(std::nullopt);
                break;
            case DialogKind::Message: {
                if (!dialog.message) break;
                const MessageAnswer fallback = dialog.buttons == MessageButtons::Ok ? MessageAnswer::Ok
                                               : dialog.buttons == MessageButtons::YesNo
                                                   ? MessageAnswer::No
                                                   : MessageAnswer::Cancel;
                dialog.message(answer.button.value_or(fallback));
                break;
            }
        }
    });
}

void ShellCore::open_dialog(OpenDialogOptions options, OpenDialogDone done) {
    place_in_folder(options_.dialog_folder, options.default_path);
    PendingDialog dialog{.kind = DialogKind::Open,
                         .buttons = MessageButtons::Ok,
                         .open = std::move(done),
                         .save = {},
                         .message = {}};
    std::unique_lock lock(mutex_);
    dialog_history_.push_back(
        DialogRecord{.kind = DialogKind::Open, .open = std::move(options), .save = {}, .message = {}});
    if (queued_answers_.empty()) return open_dialogs_.push_back(std::move(dialog));
    auto answer = std::move(queued_answers_.front());
    queued_answers_.pop_front();
    lock.unlock();
    settle_dialog(std::move(dialog), std::move(answer));
}

void ShellCore::save_dialog(SaveDialogOptions options, SaveDialogDone done) {
    place_in_folder(options_.dialog_folder, options.default_path);
    PendingDialog dialog{.kind = DialogKind::Save,
                         .buttons = MessageButtons::Ok,
                         .open = {},
                         .save = std::move(done),
                         .message = {}};
    std::unique_lock lock(mutex_);
    dialog_history_.push_back(
        DialogRecord{.kind = DialogKind::Save, .open = {}, .save = std::move(options), .message = {}});
    if (queued_answers_.empty()) return open_dialogs_.push_back(std::move(dialog));
    auto answer = std::move(queued_answers_.front());
    queued_answers_.pop_front();
    lock.unlock();
    settle_dialog(std::move(dialog), std::move(answer));
}

void ShellCore::message_dialog(MessageDialogOptions options, MessageDialogDone done) {
    PendingDialog dialog{.kind = DialogKind::Message,
                         .buttons = options.buttons,
                         .open = {},
                         .save = {},
                         .message = std::move(done)};
    std::unique_lock lock(mutex_);
    dialog_history_.push_back(
        DialogRecord{.kind = DialogKind::Message, .open = {}, .save = {}, .message = std::move(options)});
    if (queued_answers_.empty()) return open_dialogs_.push_back(std::move(dialog));
    auto answer = std::move(queued_answers_.front());
    queued_answers_.pop_front();
    lock.unlock();
    settle_dialog(std::move(dialog), std::move(answer));
}

void ShellCore::settle_oldest_dialog(std::unique_lock<std::mutex> lock, DialogAnswer answer) {
    auto dialog = std::move(open_dialogs_.front());
    open_dialogs_.pop_front();
    lock.unlock();
    settle_dialog(std::move(dialog), std::move(answer));
}

void ShellCore::answer_dialog(DialogAnswer answer) {
    std::unique_lock lock(mutex_);
    if (open_dialogs_.empty()) return queued_answers_.push_back(std::move(answer));
    settle_oldest_dialog(std::move(lock), std::move(answer));
}

bool ShellCore::answer_open_dialog(DialogAnswer answer) {
    std::unique_lock lock(mutex_);
    if (open_dialogs_.empty()) return false;
    settle_oldest_dialog(std::move(lock), std::move(answer));
    return true;
}

// A dialog is answered as soon as it opens while an answer waits, and the open ones are answered
// oldest first: so the open ones are always the last ones opened.
std::vector<DialogRecord> ShellCore::open_dialogs() const {
    std::lock_guard lock(mutex_);
    return {dialog_history_.end() - static_cast<std::ptrdiff_t>(open_dialogs_.size()), dialog_history_.end()};
}

std::size_t ShellCore::open_dialog_count() const {
    std::lock_guard lock(mutex_);
    return open_dialogs_.size();
}

std::vector<DialogRecord> ShellCore::dialog_history() const {
    std::lock_guard lock(mutex_);
    return dialog_history_;
}

// ---- Driving the desktop ----

ShellResult<void> ShellCore::request_close(std::string_view label) {
    auto w = lookup(label);
    if (!w) return std::unexpected(no_window(label));
    desktop_.request_close(w->handle);
    return {};
}

NativeHandle ShellCore::focus_other_program(std::string title) {
    return desktop_.add_app_window(
        {.image_path = u"C:\\Windows\\System32\\notepad.exe", .app_user_model_id = {}, .openable = true},
        {.title = platform::to_utf16(title), .activate = true});
}

void ShellCore::focus_desktop() {
    desktop_.access([](sim::SimModel& m) { m.desktop.set_foreground(std::nullopt); });
}

void ShellCore::set_cursor_position(PhysicalPosition position) {
    desktop_.move_cursor({position.x, position.y});
}

std::optional<WindowSnapshot> ShellCore::window_state(std::string_view label) const {
    auto found = live(label);
    if (!found) return std::nullopt;
    return snapshot(found->first, found->second);
}

std::vector<WindowSnapshot> ShellCore::window_states() const {
    std::vector<WindowSnapshot> all;
    for (const auto& label : window_labels())
        if (auto s = window_state(label)) all.push_back(std::move(*s));
    return all;
}

void ShellCore::notify_second_instance(std::vector<std::string> argv, std::string cwd) {
    asio::post(main_, [this, argv = std::move(argv), cwd = std::move(cwd)]() mutable {
        std::shared_ptr<SecondInstanceHandler> handler;
        {
            std::lock_guard lock(mutex_);
            handler = second_instance_handler_;
        }
        if (handler) (*handler)(std::move(argv), std::move(cwd));
    });
}

// ---- The command channel ----

void ShellCore::page_focused(std::string label) {
    asio::post(main_, [this, label = std::move(label)] { (void)set_focus(label); });
}

void ShellCore::route_call(CommandCall call, config::CallContext context) {
    if (config::is_plugin_command(call.name)) {
        // Refused before anything runs.
        if (!config::plugin_command_permitted(call.name, call.window, context)) {
            call.reply.reject_text(call.name + " not allowed on window " + call.window);
            return;
        }
        asio::post(main_, [this, call = std::move(call)]() mutable { run_plugin(call); });
        return;
    }
    asio::post(main_, [this, call = std::move(call)]() mutable {
        std::shared_ptr<CommandHandler> handler;
        {
            std::lock_guard lock(mutex_);
            handler = command_handler_;
        }
        if (!handler || !(*handler)(call)) call.reply.reject_text(command_not_found_text(call.name));
    });
}

}  // namespace ostrel::desktop::shell
