/*
 * Plays user32 for the program's own windows: classes, procedures, a scripted message queue,
 * timers, painting, icons and message boxes. A class must be registered before create_window can
 * find it; the loop then takes messages from get_message, and dispatch_message hands them to the
 * window's procedure. The model is touched inside desktop_.access, while procedures and the idle
 * wait run outside it. An own window is in the desktop's window list and also in ui.windows, which
 * holds its procedure; one found only in the desktop's list is treated as another program's.
 */
#include "ostrel-platform-windows/sim/sim_ui.hpp"

#include <fmt/format.h>

#include "ostrel-platform-windows/sim/sim_gdi.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {
namespace {

constexpr win::Hcursor kCrossCursor = 0xC0010;
constexpr std::uint32_t kProgramIconGroup = 32512;

// MessageBoxW's button sets (MB_TYPEMASK) and the default button's place (MB_DEFMASK).
constexpr std::uint32_t kMbTypeMask = 0x0000000F;
// This holds a place, not a set of bits: 0x100 is the second button, 0x200 the third, 0x300 the
// fourth.
constexpr std::uint32_t kMbDefMask = 0x00000F00;
constexpr std::uint32_t kMbDefShift = 8;
constexpr std::int32_t kIdOk = 1, kIdCancel = 2, kIdAbort = 3, kIdRetry = 4, kIdIgnore = 5, kIdTryAgain = 10,
                       kIdContinue = 11;

// What the loop hands out next, decided under the lock.
struct Next {
    // Failed becomes -1 from get_message, End 0, and the other two 1; Timer differs from Message
    // in that the idle wait runs first.
    enum class Kind { Message, Timer, End, Failed } kind = Kind::Message;
    win::Message message{};
    std::chrono::milliseconds wait{0};
};

// Closes another program's window, at once or from the schedule. A scheduled close may come due
// after the window has gone, and then does nothing.
void close_now(SimModel& m, win::Hwnd window) {
    if (!m.desktop.find(window)) return;
    m.desktop.destroy_window(window);
    m.ui.close_delays.erase(window);
}

}  // namespace

// Adds behind whatever is queued already, posted messages included. The window named in each
// message does not matter, as get_message puts the pumped window in its place.
void SimUi::queue_input(std::vector<win::Message> messages) {
    desktop_.access(
        [&](SimModel& m) { m.ui.input.insert(m.ui.input.end(), messages.begin(), messages.end()); });
}

// Held here and not in the model, so it is written without the lock. Until it is set, get_message
// passes over timers and ends the stream once the input is used up.
void SimUi::set_idle_wait(std::function<void(std::chrono::milliseconds)> wait) {
    idle_wait_ = std::move(wait);
}

// There are three cases: a window with no entry closes at once, an entry with a time closes that
// much later, and an entry holding nullopt ignores the close.
void SimUi::set_close_delay(win::Hwnd window, std::optional<std::chrono::milliseconds> delay) {
    desktop_.access([&](SimModel& m) { m.ui.close_delays.insert_or_assign(window, delay); });
}

std::vector<std::int32_t> message_box_buttons(std::uint32_t flags) {
    // By MB_TYPEMASK's value: MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO,
    // MB_RETRYCANCEL, MB_CANCELTRYCONTINUE.
    static const std::vector<std::int32_t> kButtonSets[] = {
        {kIdOk},
        {kIdOk, kIdCancel},
        {kIdAbort, kIdRetry, kIdIgnore},
        {win::kIdYes, win::kIdNo, kIdCancel},
        {win::kIdYes, win::kIdNo},
        {kIdRetry, kIdCancel},
        {kIdCancel, kIdTryAgain, kIdContinue},
    };
    // The mask leaves 0 to 15 but the table stops at 6, so a higher value gets the OK set.
    // MB_YESNO is 4 and gives Yes and No.
    const std::size_t set = flags & kMbTypeMask;
    return set < std::size(kButtonSets) ? kButtonSets[set] : kButtonSets[0];
}

// For flags 0x104 the set is Yes and No and the place is 1, so the answer is No. For 0x304 the
// place is 3, past both buttons, so it is Yes. front() can be taken because no button set is
// empty.
std::int32_t message_box_default_button(std::uint32_t flags) {
    const std::vector<std::int32_t> buttons = message_box_buttons(flags);
    const std::size_t place = (flags & kMbDefMask) >> kMbDefShift;
    return place < buttons.size() ? buttons[place] : buttons.front();
}

// Of this and answer_message_boxes_with_default the later call wins. The answer is given as it
// stands, even to a box whose flags show no such button.
void SimUi::set_message_box_answer(std::int32_t answer) {
    desktop_.access([&](SimModel& m) {
        m.ui.message_box_answer = answer;
        m.ui.message_box_takes_default = false;
    });
}

void SimUi::answer_message_boxes_with_default() {
    desktop_.access([](SimModel& m) { m.ui.message_box_takes_default = true; });
}

void SimUi::set_ui_language(std::uint16_t language) {
    desktop_.access([&](SimModel& m) { m.ui.ui_language = language; });
}

// Read when get_icon_info draws the picture, so it also applies to icons loaded earlier.
void SimUi::set_icons_have_alpha(bool alpha) {
    desktop_.access([&](SimModel& m) { m.ui.icons_have_alpha = alpha; });
}

std::vector<MessageBoxShown> SimUi::message_boxes() const {
    return desktop_.access([](SimModel& m) { return m.ui.message_boxes; });
}

std::vector<win::Message> SimUi::posted() const {
    return desktop_.access([](SimModel& m) { return m.ui.posted; });
}

// Nullopt means that no WM_SETICON has filled the slot; a slot set to a zero icon answers 0
// instead.
std::optional<win::Hicon> SimUi::window_icon(win::Hwnd window, std::uint64_t slot) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hicon> {
        auto it = m.ui.window_icons.find(window);
        if (it == m.ui.window_icons.end()) return std::nullopt;
        auto icon = it->second.find(slot);
        if (icon == it->second.end()) return std::nullopt;
        return icon->second;
    });
}

std::optional<std::int32_t> SimUi::icon_size(win::Hicon icon) const {
    return desktop_.access([&](SimModel& m) -> std::optional<std::int32_t> {
        auto it = m.ui.icons.find(icon);
        if (it == m.ui.icons.end()) return std::nullopt;
        return it->second.size;
    });
}

std::size_t SimUi::live_windows() const {
    return desktop_.access([](SimModel& m) { return m.ui.windows.size(); });
}

std::optional<win::Hcursor> SimUi::load_cursor(std::uint32_t id) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hcursor> {
        m.journal.count(call::kLoadCursor);
        if (id != win::kIdcCross || m.faults.take(call::kLoadCursor)) return std::nullopt;
        return kCrossCursor;
    });
}

std::uint16_t SimUi::register_class(const win::WindowClass& window_class) const {
    return desktop_.access([&](SimModel& m) -> std::uint16_t {
        m.journal.count("RegisterClassW");
        // emplace leaves an existing entry alone, so registering a name again keeps the first
        // procedure and cursor.
        const auto [it, added] = m.ui.classes.emplace(
            std::u16string(window_class.name), WindowClassEntry{window_class.procedure, window_class.cursor});
        if (!added) return 0;  // ERROR_CLASS_ALREADY_EXISTS
        // The size already counts the new class: the class that makes it 1 answers 0xC001, the
        // next 0xC002.
        return static_cast<std::uint16_t>(0xC000 + m.ui.classes.size());
    });
}

// Adds the window under the lock, sends WM_NCCREATE with the lock let go, then takes the lock
// again to ask for the first paint. The procedure can therefore call back in, for instance to keep
// create_param with set_window_long_ptr. The style argument has no effect.
std::optional<win::Hwnd> SimUi::create_window(std::uint32_t ex_style, std::u16string_view class_name,
                                              std::u16string_view title, std::uint32_t, const win::Rect& rect,
                                              std::int64_t create_param) const {
    const auto made =
        desktop_.access([&](SimModel& m) -> std::optional<std::pair<win::Hwnd, win::WindowProc>> {
            m.journal.count(call::kCreateWindowEx);
            auto entry = m.ui.classes.find(std::u16string(class_name));
            if (entry == m.ui.classes.end() || m.faults.take(call::kCreateWindowEx)) return std::nullopt;
            SimWindow window{.class_name = std::u16string(class_name),
                             .title = std::u16string(title),
                             .pid = m.desktop.own_pid,
                             .ex_style = ex_style,
                             .visible = false,
                             .rect = rect,
                             .normal_rect = rect};
            const win::Hwnd handle = m.desktop.add_window(std::move(window), false);
            m.ui.windows.emplace(handle, UiWindow{.procedure = entry->second.procedure});
            m.journal.write(
                fmt::format("CreateWindowExW({}, {})", from_utf16(class_name), from_utf16(title)));
            return std::pair{handle, entry->second.procedure};
        });
    if (!made) return std::nullopt;
    if (made->second) (void)made->second(*this, made->first, win::wm::kNcCreate, 0, create_param);
    // The window shows once it is told to; its first paint waits for that.
    desktop_.access([&](SimModel& m) {
        // Looked up afresh, since the procedure may have destroyed the window during WM_NCCREATE.
        if (auto it = m.ui.windows.find(made->first); it != m.ui.windows.end()) it->second.needs_paint = true;
    });
    return made->first;
}

// Works on the program's own windows only; for another handle it answers false and the desktop
// stays as it was.
bool SimUi::destroy_window(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.count("DestroyWindow");
        if (!m.ui.windows.erase(window)) return false;
        m.desktop.destroy_window(window);
        return true;
    });
}

// Answers the value held before, so 0 can mean a first call as well as an unknown window or an
// index other than kGwlpUserData.
std::intptr_t SimUi::set_window_long_ptr(win::Hwnd window, std::int32_t index, std::intptr_t value) const {
    return desktop_.access([&](SimModel& m) -> std::intptr_t {
        auto it = m.ui.windows.find(window);
        if (it == m.ui.windows.end() || index != win::kGwlpUserData) return 0;
        return std::exchange(it->second.user_data, value);
    });
}

std::intptr_t SimUi::get_window_long_ptr(win::Hwnd window, std::int32_t index) const {
    return desktop_.access([&](SimModel& m) -> std::intptr_t {
        auto it = m.ui.windows.find(window);
        if (it == m.ui.windows.end() || index != win::kGwlpUserData) return 0;
        return it->second.user_data;
    });
}

std::intptr_t SimUi::def_window_proc(win::Hwnd window, std::uint32_t message, std::uint64_t wparam,
                                     std::int64_t lparam) const {
    // WM_NCCREATE goes on, and WM_SETICON sets the icon and answers the one before; nothing else here
    // has a default answer other than 0.
    if (message == win::wm::kNcCreate) return 1;
    if (message != win::wm::kSetIcon) return 0;
    return desktop_.access([&](SimModel& m) -> std::intptr_t {
        if (!m.desktop.find(window)) return 0;
        // The window may be another program's, so icons have a map of their own outside
        // ui.windows. Setting icon 7 and then 9 in an empty slot answers 0 and then 7.
        auto& slots = m.ui.window_icons[window];
        const auto old = slots.find(wparam);
        const std::intptr_t before = old == slots.end() ? 0 : static_cast<std::intptr_t>(old->second);
        slots.insert_or_assign(wparam, static_cast<win::Hicon>(lparam));
        return before;
    });
}

// Setting an id again replaces its period and adds no second timer. No due time is kept:
// get_message waits the full period each time.
bool SimUi::set_timer(win::Hwnd window, std::uint64_t id, std::uint32_t period_ms) const {
    return desktop_.access([&](SimModel& m) {
        auto it = m.ui.windows.find(window);
        if (it == m.ui.windows.end()) return false;
        it->second.timers.insert_or_assign(id, period_ms);
        return true;
    });
}

bool SimUi::kill_timer(win::Hwnd window, std::uint64_t id) const {
    return desktop_.access([&](SimModel& m) {
        auto it = m.ui.windows.find(window);
        return it != m.ui.windows.end() && it->second.timers.erase(id) == 1;
    });
}

// Picks the next message under the lock and acts on it with the lock let go, because the idle wait
// may itself call into the desktop. On failure `out` is left as it was.
std::int32_t SimUi::get_message(win::Message& out, win::Hwnd window) const {
    const Next next = desktop_.access([&](SimModel& m) -> Next {
        m.journal.count(call::kGetMessage);
        auto it = m.ui.windows.find(window);
        if (it == m.ui.windows.end() || m.faults.take(call::kGetMessage))
            return Next{.kind = Next::Kind::Failed};
        UiWindow& w = it->second;
        const SimWindow* shown = m.desktop.find(window);
        // A hidden window keeps its need to be painted until it is shown. The mark is cleared by
        // begin_paint, not here, so a procedure that leaves begin_paint out is handed WM_PAINT
        // again ahead of any input.
        if (w.needs_paint && shown && shown->visible) return Next{.message = {window, win::wm::kPaint, 0, 0}};
        if (!m.ui.input.empty()) {
            win::Message message = m.ui.input.front();
            m.ui.input.pop_front();
            message.window = window;
            return Next{.message = message};
        }
        if (!w.timers.empty() && idle_wait_) {
            const auto& [id, period] = *w.timers.begin();
            return Next{.kind = Next::Kind::Timer,
                        .message = {window, win::wm::kTimer, id, 0},
                        .wait = std::chrono::milliseconds(period)};
        }
        return Next{.kind = Next::Kind::End};
    });
    switch (next.kind) {
        case Next::Kind::Failed:
            return -1;
        case Next::Kind::End:
            out = win::Message{window, 0x0012 /* WM_QUIT */, 0, 0};
            return 0;
        case Next::Kind::Timer:
            // The message was fixed before this wait, so input that arrives during it comes after
            // the WM_TIMER.
            idle_wait_(next.wait);
            break;
        case Next::Kind::Message:
            break;
    }
    out = next.message;
    return 1;
}

bool SimUi::translate_message(const win::Message&) const { return false; }

// The procedure is read under the lock and called outside it. If the window was destroyed after
// its message was handed out, the message is dropped and the answer is 0.
std::intptr_t SimUi::dispatch_message(const win::Message& message) const {
    const win::WindowProc procedure = desktop_.access([&](SimModel& m) -> win::WindowProc {
        auto it = m.ui.windows.find(message.window);
        return it == m.ui.windows.end() ? nullptr : it->second.procedure;
    });
    if (!procedure) return 0;
    return procedure(*this, message.window, message.message, message.wparam, message.lparam);
}

// Sets a mark and not a count, so several calls before the next paint lead to one WM_PAINT.
bool SimUi::invalidate_rect(win::Hwnd window, bool) const {
    return desktop_.access([&](SimModel& m) {
        auto it = m.ui.windows.find(window);
        if (it == m.ui.windows.end()) return false;
        it->second.needs_paint = true;
        return true;
    });
}

std::optional<win::Hdc> SimUi::begin_paint(win::Hwnd window) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hdc> {
        auto it = m.ui.windows.find(window);
        if (it == m.ui.windows.end()) return std::nullopt;
        // Cleared as painting starts, so that an invalidate_rect made while painting asks for
        // another WM_PAINT.
        it->second.needs_paint = false;
        // The context stays in the screen's table until end_paint is given it together with this
        // same window.
        return m.screen.add_dc(SimDc{.kind = SimDc::Kind::Window, .window = window});
    });
}

bool SimUi::end_paint(win::Hwnd window, win::Hdc dc) const {
    return desktop_.access([&](SimModel& m) {
        auto it = m.screen.dcs.find(dc);
        if (it == m.screen.dcs.end() || it->second.window != window) return false;
        m.screen.dcs.erase(it);
        return true;
    });
}

std::optional<win::Point> SimUi::get_cursor_pos() const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Point> {
        m.journal.count(call::kGetCursorPos);
        if (m.faults.take(call::kGetCursorPos)) return std::nullopt;
        return m.desktop.cursor.position;
    });
}

// A fault comes first, then the handle check; a post that passes both is recorded. For an own
// window it joins the input queue, and for another program's window only WM_CLOSE has a further
// effect.
std::expected<void, win::Win32Error> SimUi::post_message(win::Hwnd window, std::uint32_t message,
                                                         std::uint64_t wparam, std::int64_t lparam) const {
    return desktop_.access([&](SimModel& m) -> std::expected<void, win::Win32Error> {
        m.journal.count(call::kPostMessage);
        if (auto fault = m.faults.take(call::kPostMessage, window))
            return std::unexpected(static_cast<win::Win32Error>(fault->code));
        if (!m.desktop.find(window)) return std::unexpected(win::kErrorInvalidWindowHandle);
        m.ui.posted.push_back({window, message, wparam, lparam});
        if (m.ui.windows.contains(window)) {
            m.ui.input.push_back({window, message, wparam, lparam});
            return {};
        }
        if (message != win::wm::kClose) return {};
        const auto delay = m.ui.close_delays.find(window);
        if (delay == m.ui.close_delays.end()) {
            close_now(m, window);
        } else if (delay->second) {
            // Posted at clock time T with a delay of 500 ms, the close is due at T + 500 ms. The
            // closure holds the window by value because it outlives this call.
            m.schedule.emplace(desktop_.clock().now() + *delay->second,
                               [window](SimModel& later) { close_now(later, window); });
        }
        return {};
    });
}

std::intptr_t SimUi::send_message(win::Hwnd window, std::uint32_t message, std::uint64_t wparam,
                                  std::int64_t lparam) const {
    // A window of the program's own goes to its procedure at once, with the lock let go; another
    // program's window takes only its icon.
    const win::WindowProc procedure = desktop_.access([&](SimModel& m) -> win::WindowProc {
        auto it = m.ui.windows.find(window);
        return it == m.ui.windows.end() ? nullptr : it->second.procedure;
    });
    // Unlike post_message, this adds nothing to the posted record, and the procedure runs on the
    // caller's thread, so its answer comes straight back.
    if (procedure) return procedure(*this, window, message, wparam, lparam);
    return def_window_proc(window, message, wparam, lparam);
}

std::optional<win::Hicon> SimUi::load_icon_resource(std::uint32_t resource, std::int32_t size) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::Hicon> {
        m.journal.count(call::kLoadImage);
        if (resource != kProgramIconGroup || size <= 0 || m.faults.take(call::kLoadImage))
            return std::nullopt;
        const win::Hicon icon = m.ui.next_icon++;
        m.ui.icons.emplace(icon, SimIcon{size});
        return icon;
    });
}

std::optional<win::IconInfo> SimUi::get_icon_info(win::Hicon icon) const {
    return desktop_.access([&](SimModel& m) -> std::optional<win::IconInfo> {
        m.journal.count(call::kGetIconInfo);
        auto it = m.ui.icons.find(icon);
        if (it == m.ui.icons.end() || m.faults.take(call::kGetIconInfo)) return std::nullopt;
        const std::int32_t n = it->second.size;
        SimBitmap colour = draw_icon_picture(n, m.ui.icons_have_alpha);
        // Zero-filled at four bytes a pixel: size 32 takes 32 * 32 * 4 = 4096 bytes. The cast
        // comes first so that the product is worked out in size_t.
        SimBitmap mask{n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * n * 4)};
        // Each call adds two new bitmaps to the screen's objects; as with the real GetIconInfo,
        // deleting them is up to the caller.
        return win::IconInfo{m.screen.add_object(std::move(colour)), m.screen.add_object(std::move(mask))};
    });
}

// Waits for nobody: the box is recorded and answered within the call.
std::int32_t SimUi::message_box(std::u16string_view text, std::u16string_view caption,
                                std::uint32_t flags) const {
    return desktop_.access([&](SimModel& m) {
        m.journal.write(fmt::format("MessageBoxW({})", from_utf16(caption)));
        m.ui.message_boxes.push_back({std::u16string(text), std::u16string(caption), flags});
        return m.ui.message_box_takes_default ? message_box_default_button(flags) : m.ui.message_box_answer;
    });
}

std::uint16_t SimUi::user_default_ui_language() const {
    return desktop_.access([](SimModel& m) { return m.ui.ui_language; });
}

}  // namespace ostrel::platform::sim
