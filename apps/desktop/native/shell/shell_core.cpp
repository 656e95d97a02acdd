#include "shell/shell_core.hpp"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "shell/accelerator.hpp"

namespace ostrel::desktop::shell {

namespace asio = boost::asio;

namespace {

// What a framed window's border and title bar add to its page, in physical pixels.
constexpr PhysicalSize kFrame{16, 39};
// The one monitor of a fresh desktop: 1920 × 1080 with the taskbar's 40 pixels below the work area.
const MonitorInfo kDefaultMonitor{"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1.0};

std::uint32_t scaled(double logical, double scale) {
    const double v = std::round(logical * scale);
    if (!(v > 0)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

std::int32_t centred(std::int32_t start, std::uint32_t room, std::uint32_t size) {
    return start + static_cast<std::int32_t>(room > size ? (room - size) / 2 : 0);
}

}  // namespace

struct ShellCore::Window {
    std::string label;
    NativeHandle handle = 0;
    std::string title;
    bool visible = false;
    bool minimized = false;
    bool always_on_top = false;
    bool decorated = false;
    bool resizable = false;
    bool maximizable = false;
    bool minimizable = false;
    bool closable = true;
    bool skip_taskbar = false;
    PhysicalPosition position;
    PhysicalSize inner;
    PhysicalSize frame;
    std::optional<PhysicalSize> min_inner;
    std::optional<PhysicalSize> max_inner;
    std::optional<Theme> theme;
    std::optional<std::uint32_t> small_icon;
    std::optional<std::uint32_t> big_icon;
    double scale = 1.0;  // of the monitor it was last on

    PhysicalSize outer() const { return {inner.width + frame.width, inner.height + frame.height}; }
};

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

ShellCore::ShellCore(const config::AppContext& context, Options options)
    : context_(context), options_(options), monitors_{kDefaultMonitor} {
    if (!options_.pools_on_main_thread) {
        tasks_ = std::make_unique<asio::thread_pool>(std::max(1u, options_.task_threads));
        blocking_ = std::make_unique<asio::thread_pool>(std::max(1u, options_.blocking_threads));
    }
    cursor_ = {static_cast<std::int32_t>(kDefaultMonitor.bounds.width / 2),
               static_cast<std::int32_t>(kDefaultMonitor.bounds.height / 2)};
}

ShellCore::~ShellCore() { stop_pools(); }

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

ShellError ShellCore::no_window(std::string_view label) {
    return ShellError{"window " + std::string(label) + " not found"};
}

ShellCore::Window* ShellCore::find(std::string_view label) {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.get();
}

const ShellCore::Window* ShellCore::find(std::string_view label) const {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.get();
}

const MonitorInfo* ShellCore::monitor_of(const Window& w) const {
    const auto outer = w.outer();
    const PhysicalPosition middle{static_cast<std::int32_t>(std::int64_t{w.position.x} + outer.width / 2),
                                  static_cast<std::int32_t>(std::int64_t{w.position.y} + outer.height / 2)};
    for (const auto& m : monitors_)
        if (m.bounds.contains(middle)) return &m;
    return nullptr;
}

double ShellCore::scale_of(const Window& w) const {
    const MonitorInfo* m = monitor_of(w);
    return m ? m->scale_factor : w.scale;
}

WindowSnapshot ShellCore::snapshot(const Window& w) const {
    return WindowSnapshot{
        .label = w.label,
        .handle = w.handle,
        .title = w.title,
        .visible = w.visible,
        .minimized = w.minimized,
        .focused = foreground_ == w.handle,
        .always_on_top = w.always_on_top,
        .decorated = w.decorated,
        .resizable = w.resizable,
        .maximizable = w.maximizable,
        .minimizable = w.minimizable,
        .closable = w.closable,
        .skip_taskbar = w.skip_taskbar,
        .position = w.position,
        .inner = w.inner,
        .outer = w.outer(),
        .min_inner = w.min_inner,
        .max_inner = w.max_inner,
        .theme = w.theme,
        .small_icon = w.small_icon,
        .big_icon = w.big_icon,
        .scale_factor = scale_of(w),
    };
}

void ShellCore::move_focus(const std::string* label, std::optional<NativeHandle> foreground,
                           WindowEvents& events) {
    if (foreground_ == foreground) return;
    for (const auto& [l, w] : windows_)
        if (foreground_ == w->handle) events.emplace_back(l, WindowEvent::focused(false));
    foreground_ = foreground;
    if (label) events.emplace_back(*label, WindowEvent::focused(true));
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

bool ShellCore::has_window(std::string_view label) const {
    std::lock_guard lock(mutex_);
    return find(label) != nullptr;
}

std::vector<std::string> ShellCore::window_labels() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> labels;
    for (const auto& [label, w] : windows_) labels.push_back(label);
    return labels;
}

ShellResult<void> ShellCore::create_window(const config::WindowDefinition& def) {
    WindowEvents events;
    {
        std::lock_guard lock(mutex_);
        if (find(def.label))
            return std::unexpected(ShellError{"a window labelled " + std::string(def.label) + " exists"});
        auto w = std::make_unique<Window>();
        const MonitorInfo& monitor = monitors_.front();
        const double s = monitor.scale_factor;
        w->label = def.label;
        w->handle = next_handle_;
        next_handle_ += 0x10;
        w->title = def.title;
        w->visible = def.visible;
        w->always_on_top = def.always_on_top;
        w->decorated = def.decorations;
        w->resizable = def.resizable;
        w->maximizable = def.maximizable;
        w->minimizable = def.minimizable;
        w->closable = def.closable;
        w->skip_taskbar = def.skip_taskbar;
        w->frame = def.decorations ? kFrame : PhysicalSize{};
        w->inner = {scaled(def.size.width, s), scaled(def.size.height, s)};
        if (def.min_size)
            w->min_inner = PhysicalSize{scaled(def.min_size->width, s), scaled(def.min_size->height, s)};
        if (def.max_size)
            w->max_inner = PhysicalSize{scaled(def.max_size->width, s), scaled(def.max_size->height, s)};
        w->scale = s;
        const auto outer = w->outer();
        const auto& area = monitor.work_area;
        w->position = def.center ? PhysicalPosition{centred(area.left, area.width, outer.width),
                                                    centred(area.top, area.height, outer.height)}
                                 : PhysicalPosition{area.left, area.top};
        const std::string label(def.label);
        const NativeHandle handle = w->handle;
        const bool focus = def.visible && def.focus;
        windows_.emplace(label, std::move(w));
        if (focus) move_focus(&label, handle, events);
    }
    post_window_events(std::move(events));
    return {};
}

ShellResult<void> ShellCore::show(std::string_view label) {
    std::lock_guard lock(mutex_);
    Window* w = find(label);
    if (!w) return std::unexpected(no_window(label));
    w->visible = true;
    return {};
}

ShellResult<void> ShellCore::hide(std::string_view label) {
    WindowEvents events;
    {
        std::lock_guard lock(mutex_);
        Window* w = find(label);
        if (!w) return std::unexpected(no_window(label));
        w->visible = false;
        if (foreground_ == w->handle) move_focus(nullptr, std::nullopt, events);
    }
    post_window_events(std::move(events));
    return {};
}

ShellResult<void> ShellCore::unminimize(std::string_view label) {
    std::lock_guard lock(mutex_);
    Window* w = find(label);
    if (!w) return std::unexpected(no_window(label));
    w->minimized = false;
    return {};
}

ShellResult<void> ShellCore::set_focus(std::string_view label) {
    WindowEvents events;
    {
        std::lock_guard lock(mutex_);
        Window* w = find(label);
        if (!w) return std::unexpected(no_window(label));
        // A hidden or minimised window cannot take the keyboard; the request does nothing.
        if (w->visible && !w->minimized) move_focus(&w->label, w->handle, events);
    }
    post_window_events(std::move(events));
    return {};
}

ShellResult<void> ShellCore::destroy(std::string_view label) {
    WindowEvents events;
    std::string name(label);
    {
        std::lock_guard lock(mutex_);
        auto it = windows_.find(label);
        if (it == windows_.end()) return std::unexpected(no_window(label));
        if (foreground_ == it->second->handle) foreground_.reset();
        windows_.erase(it);
        events.emplace_back(name, WindowEvent::destroyed());
    }
    window_destroyed(name);
    post_window_events(std::move(events));
    return {};
}

#define OSTREL_WINDOW_QUERY(label, expr)              \
    std::lock_guard lock(mutex_);                     \
    const Window* w = find(label);                    \
    if (!w) return std::unexpected(no_window(label)); \
    return expr

ShellResult<bool> ShellCore::is_visible(std::string_view label) const {
    OSTREL_WINDOW_QUERY(label, w->visible);
}
ShellResult<bool> ShellCore::is_minimized(std::string_view label) const {
    OSTREL_WINDOW_QUERY(label, w->minimized);
}
ShellResult<bool> ShellCore::is_focused(std::string_view label) const {
    OSTREL_WINDOW_QUERY(label, foreground_ == w->handle);
}
ShellResult<double> ShellCore::scale_factor(std::string_view label) const {
    OSTREL_WINDOW_QUERY(label, scale_of(*w));
}
ShellResult<PhysicalSize> ShellCore::inner_size(std::string_view label) const {
    OSTREL_WINDOW_QUERY(label, w->inner);
}
ShellResult<PhysicalSize> ShellCore::outer_size(std::string_view label) const {
    OSTREL_WINDOW_QUERY(label, w->outer());
}
ShellResult<PhysicalPosition> ShellCore::outer_position(std::string_view label) const {
    OSTREL_WINDOW_QUERY(label, w->position);
}
ShellResult<std::optional<MonitorInfo>> ShellCore::current_monitor(std::string_view label) const {
    std::lock_guard lock(mutex_);
    const Window* w = find(label);
    if (!w) return std::unexpected(no_window(label));
    const MonitorInfo* m = monitor_of(*w);
    return m ? std::optional<MonitorInfo>(*m) : std::nullopt;
}
#undef OSTREL_WINDOW_QUERY

std::optional<NativeHandle> ShellCore::native_handle(std::string_view label) const {
    std::lock_guard lock(mutex_);
    const Window* w = find(label);
    return w ? std::optional<NativeHandle>(w->handle) : std::nullopt;
}

std::optional<MonitorInfo> ShellCore::primary_monitor() const {
    std::lock_guard lock(mutex_);
    if (monitors_.empty()) return std::nullopt;
    return monitors_.front();
}

std::vector<MonitorInfo> ShellCore::available_monitors() const {
    std::lock_guard lock(mutex_);
    return monitors_;
}

ShellResult<void> ShellCore::set_min_inner_size(std::string_view label, std::optional<PhysicalSize> size) {
    WindowEvents events;
    {
        std::lock_guard lock(mutex_);
        Window* w = find(label);
        if (!w) return std::unexpected(no_window(label));
        w->min_inner = size;
        if (size && (w->inner.width < size->width || w->inner.height < size->height)) {
            w->inner = {std::max(w->inner.width, size->width), std::max(w->inner.height, size->height)};
            events.emplace_back(w->label, WindowEvent::resized());
        }
    }
    post_window_events(std::move(events));
    return {};
}

ShellResult<void> ShellCore::set_inner_size(std::string_view label, PhysicalSize size) {
    WindowEvents events;
    {
        std::lock_guard lock(mutex_);
        Window* w = find(label);
        if (!w) return std::unexpected(no_window(label));
        // The system keeps a window inside its size limits, whoever asks.
        if (w->max_inner)
            size = {std::min(size.width, w->max_inner->width), std::min(size.height, w->max_inner->height)};
        if (w->min_inner)
            size = {std::max(size.width, w->min_inner->width), std::max(size.height, w->min_inner->height)};
        if (w->inner != size) {
            w->inner = size;
            events.emplace_back(w->label, WindowEvent::resized());
        }
    }
    post_window_events(std::move(events));
    return {};
}

ShellResult<void> ShellCore::set_outer_position(std::string_view label, PhysicalPosition position) {
    WindowEvents events;
    {
        std::lock_guard lock(mutex_);
        Window* w = find(label);
        if (!w) return std::unexpected(no_window(label));
        if (w->position != position) {
            w->position = position;
            events.emplace_back(w->label, WindowEvent::moved());
            if (const MonitorInfo* m = monitor_of(*w); m && m->scale_factor != w->scale) {
                w->scale = m->scale_factor;
                events.emplace_back(w->label, WindowEvent::scale_factor_changed(w->scale));
            }
        }
    }
    post_window_events(std::move(events));
    return {};
}

ShellResult<void> ShellCore::set_theme(std::string_view label, std::optional<Theme> theme) {
    std::lock_guard lock(mutex_);
    Window* w = find(label);
    if (!w) return std::unexpected(no_window(label));
    w->theme = theme;
    return {};
}

ShellResult<void> ShellCore::set_icons(std::string_view label, const RgbaImage& small_icon,
                                       const RgbaImage& big_icon) {
    for (const auto* icon : {&small_icon, &big_icon})
        if (icon->width == 0 || icon->rgba.size() != std::size_t{icon->width} * icon->height * 4)
            return std::unexpected(ShellError{"the icon's pixels do not match its size"});
    std::lock_guard lock(mutex_);
    Window* w = find(label);
    if (!w) return std::unexpected(no_window(label));
    w->small_icon = small_icon.width;
    w->big_icon = big_icon.width;
    return {};
}

std::optional<NativeHandle> ShellCore::foreground_window() const {
    std::lock_guard lock(mutex_);
    return foreground_;
}

PhysicalPosition ShellCore::cursor_position() const {
    std::lock_guard lock(mutex_);
    return cursor_;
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
    std::lock_guard lock(mutex_);
    if (trays_.find(id) == trays_.end() || monitors_.empty()) return std::nullopt;
    // The notification area sits at the bottom right of the primary monitor, in the taskbar.
    const MonitorInfo& m = monitors_.front();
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

void ShellCore::settle_dialog(PendingDialog dialog, DialogAnswer answer) {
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

void ShellCore::answer_dialog(DialogAnswer answer) {
    std::unique_lock lock(mutex_);
    if (open_dialogs_.empty()) return queued_answers_.push_back(std::move(answer));
    auto dialog = std::move(open_dialogs_.front());
    open_dialogs_.pop_front();
    lock.unlock();
    settle_dialog(std::move(dialog), std::move(answer));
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
    if (!has_window(label)) return std::unexpected(no_window(label));
    asio::post(main_, [this, label = std::string(label)] {
        std::shared_ptr<WindowEventHandler> handler;
        {
            std::lock_guard lock(mutex_);
            handler = window_event_handler_;
        }
        auto event = WindowEvent::close_requested();
        if (handler) (*handler)(label, event);
        if (!event.close_prevented()) (void)destroy(label);
    });
    return {};
}

NativeHandle ShellCore::focus_other_program(std::string title) {
    WindowEvents events;
    NativeHandle handle;
    {
        std::lock_guard lock(mutex_);
        handle = next_handle_;
        next_handle_ += 0x10;
        other_windows_.emplace(handle, std::move(title));
        move_focus(nullptr, handle, events);
    }
    post_window_events(std::move(events));
    return handle;
}

void ShellCore::focus_desktop() {
    WindowEvents events;
    {
        std::lock_guard lock(mutex_);
        move_focus(nullptr, std::nullopt, events);
    }
    post_window_events(std::move(events));
}

void ShellCore::set_monitors(std::vector<MonitorInfo> monitors) {
    WindowEvents events;
    {
        std::lock_guard lock(mutex_);
        monitors_ = std::move(monitors);
        for (auto& [label, w] : windows_)
            if (const MonitorInfo* m = monitor_of(*w); m && m->scale_factor != w->scale) {
                w->scale = m->scale_factor;
                events.emplace_back(label, WindowEvent::scale_factor_changed(w->scale));
            }
    }
    post_window_events(std::move(events));
}

void ShellCore::set_cursor_position(PhysicalPosition position) {
    std::lock_guard lock(mutex_);
    cursor_ = position;
}

std::optional<WindowSnapshot> ShellCore::window_state(std::string_view label) const {
    std::lock_guard lock(mutex_);
    const Window* w = find(label);
    if (!w) return std::nullopt;
    return snapshot(*w);
}

std::vector<WindowSnapshot> ShellCore::window_states() const {
    std::lock_guard lock(mutex_);
    std::vector<WindowSnapshot> all;
    for (const auto& [label, w] : windows_) all.push_back(snapshot(*w));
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
