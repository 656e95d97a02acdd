#include "ostrel-platform-windows/conformance/ui_world.hpp"

#include <windows.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "ostrel-platform-windows/win32/handles.hpp"

namespace ostrel::platform::conformance {
namespace {

using win32::utf16;

constexpr ULONGLONG kBoxWaitMs = 10000;
constexpr DWORD kPollMs = 20;
constexpr std::int32_t kPressDefault = 0;

std::wstring class_of(HWND window) {
    wchar_t name[64];
    const int length = GetClassNameW(window, name, 64);
    return std::wstring(name, length > 0 ? length : 0);
}

std::u16string text_of(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    return utf16(text.data(), copied > 0 ? copied : 0);
}

// A shown message box of this process: a top-level dialog of the system's dialog class.
BOOL CALLBACK find_box(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window) || class_of(window) != L"#32770")
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

struct BoxParts {
    std::u16string text;
    std::vector<std::pair<LONG, HWND>> buttons;  // by their left edge
};

// The box's sentence sits in its one static control with text (the other shows the icon); its buttons
// are the push buttons shown.
BOOL CALLBACK read_part(HWND child, LPARAM into) {
    auto& parts = *reinterpret_cast<BoxParts*>(into);
    if (!IsWindowVisible(child)) return TRUE;
    const std::wstring name = class_of(child);
    if (name == L"Static" && parts.text.empty()) parts.text = text_of(child);
    if (name == L"Button") {
        RECT rect{};
        GetWindowRect(child, &rect);
        parts.buttons.emplace_back(rect.left, child);
    }
    return TRUE;
}

// The button Enter chooses: the dialog's default id, else the push button drawn as the default.
HWND default_button(HWND box, const BoxParts& parts) {
    const LRESULT id = SendMessageW(box, DM_GETDEFID, 0, 0);
    if (HIWORD(id) == DC_HASDEFID)
        if (HWND button = GetDlgItem(box, LOWORD(id))) return button;
    for (const auto& [left, button] : parts.buttons)
        if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return button;
    return nullptr;
}

}  // namespace

struct UiWorld::State {
    std::thread person;
    std::optional<MessageBoxSeen> seen;

    void finish() {
        if (person.joinable()) person.join();
    }

    // Waits for the box, reads it and presses `button` (or its default) as a click would.
    void answer(std::int32_t button) {
        finish();
        seen.reset();
        person = std::thread([this, button] {
            HWND box = nullptr;
            const ULONGLONG until = GetTickCount64() + kBoxWaitMs;
            while (box == nullptr && GetTickCount64() < until) {
                EnumWindows(find_box, reinterpret_cast<LPARAM>(&box));
                if (box == nullptr) Sleep(kPollMs);
            }
            if (box == nullptr) return;
            BoxParts parts;
            EnumChildWindows(box, read_part, reinterpret_cast<LPARAM>(&parts));
            std::ranges::sort(parts.buttons, {}, &std::pair<LONG, HWND>::first);
            MessageBoxSeen shown{text_of(box), parts.text, {}};
            for (const auto& [left, control] : parts.buttons) shown.buttons.push_back(GetDlgCtrlID(control));
            seen = std::move(shown);
            HWND pressed = button == kPressDefault ? default_button(box, parts) : GetDlgItem(box, button);
            if (pressed == nullptr) return;
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(pressed), BN_CLICKED),
                         reinterpret_cast<LPARAM>(pressed));
        });
    }
};

UiWorld::UiWorld(const Backend&) : state_(new State{}) {}
UiWorld::~UiWorld() { state_->finish(); }

void UiWorld::answer_next_message_box(std::int32_t button) { state_->answer(button); }

void UiWorld::answer_next_message_box_with_default() { state_->answer(kPressDefault); }

std::optional<MessageBoxSeen> UiWorld::answered_message_box() {
    state_->finish();
    return state_->seen;
}

}  // namespace ostrel::platform::conformance
