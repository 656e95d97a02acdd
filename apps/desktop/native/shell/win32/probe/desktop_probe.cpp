// ostrel-desktop-probe: plays the person at the Windows desktop for the run under Wine, beside a
// running ostrel-desktop.exe in the same Wine prefix. One command per start; what it saw goes to
// standard output, and the exit code is 0 when it did what was asked.
//
//     ostrel-desktop-probe keys Alt+Shift+Space    presses and releases the keys (SendInput)
//     ostrel-desktop-probe tray-menu 2             right-clicks the program's tray icon and chooses
//                                                  the menu's second item with the keyboard
//     ostrel-desktop-probe dialog 'C:\a\b.zip'     types the path into the file dialog that opens
//                                                  next and presses its OK button
//     ostrel-desktop-probe typing-target 'Hello'   shows a window with a text field in front, says
//                                                  "ready", and waits until the field holds the text
//     ostrel-desktop-probe record-address FILE URL writes URL to FILE and ends: registered as the web
//                                                  browser of the prefix, it records what was opened
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 20000;
// The program's message window, whose tray icon sends it this message (shell/win32/win32_tray.cpp).
constexpr wchar_t kMessageWindowClass[] = L"OstrelShellMessages";
constexpr UINT kTrayMessage = WM_APP + 0x3e0;

std::string narrow(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void key(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
    Sleep(30);
}

WORD vk_of(const std::string& name) {
    if (name == "Alt") return VK_MENU;
    if (name == "Ctrl") return VK_CONTROL;
    if (name == "Shift") return VK_SHIFT;
    if (name == "Super") return VK_LWIN;
    if (name == "Space") return VK_SPACE;
    if (name == "Enter") return VK_RETURN;
    if (name.size() == 1) return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    return 0;
}

int press_keys(const std::string& chord) {
    std::vector<WORD> keys;
    std::size_t start = 0;
    while (start <= chord.size()) {
        const std::size_t plus = chord.find('+', start);
        const std::string part =
            chord.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const WORD vk = vk_of(part);
        if (vk == 0) {
            say("unknown key " + part);
            return 2;
        }
        keys.push_back(vk);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    for (WORD vk : keys) key(vk, false);
    Sleep(150);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) key(*it, true);
    say("pressed " + chord);
    return 0;
}

template <class Test>
HWND wait_for_window(Test test) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kWaitMs) {
        HWND found = nullptr;
        struct Search {
            Test* test;
            HWND* found;
        } search{&test, &found};
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                if (!IsWindowVisible(window) || !(*s->test)(window)) return TRUE;
                *s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (found) return found;
        Sleep(100);
    }
    return nullptr;
}

std::wstring class_of(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

int tray_menu(int item) {
    HWND messages = FindWindowW(kMessageWindowClass, nullptr);
    if (!messages) {
        say("the program's message window is not there");
        return 1;
    }
    PostMessageW(messages, kTrayMessage, 1, WM_RBUTTONDOWN);
    PostMessageW(messages, kTrayMessage, 1, WM_RBUTTONUP);
    HWND menu = wait_for_window([](HWND w) { return class_of(w) == L"#32768"; });
    if (!menu) {
        say("no menu opened");
        return 1;
    }
    Sleep(200);
    for (int i = 0; i < item; ++i) {
        key(VK_DOWN, false);
        key(VK_DOWN, true);
    }
    key(VK_RETURN, false);
    key(VK_RETURN, true);
    say("chose item " + std::to_string(item));
    return 0;
}

// The dialog's file name field: an edit control, inside a combo box in the newer dialogs.
HWND name_field(HWND dialog) {
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            if (class_of(child) != L"Edit" || !IsWindowVisible(child)) return TRUE;
            *reinterpret_cast<HWND*>(data) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

int answer_dialog(const std::wstring& path) {
    const DWORD self = GetCurrentProcessId();
    HWND dialog = wait_for_window([self](HWND w) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        return process != self && class_of(w) == L"#32770";
    });
    if (!dialog) {
        say("no dialog opened");
        return 1;
    }
    Sleep(500);
    wchar_t title[256] = {};
    GetWindowTextW(dialog, title, 256);
    HWND field = name_field(dialog);
    if (!field) {
        say("the dialog " + narrow(title) + " has no name field");
        return 1;
    }
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    say("answered " + narrow(title));
    return 0;
}

int typing_target(const std::wstring& expected) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = instance;
    window_class.lpszClassName = L"OstrelTypingTarget";
    RegisterClassW(&window_class);
    HWND window =
        CreateWindowExW(0, L"OstrelTypingTarget", L"KESTOVAN typing target", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        100, 100, 480, 200, nullptr, nullptr, instance, nullptr);
    HWND field =
        CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL,
                        10, 10, 440, 140, window, nullptr, instance, nullptr);
    if (!window || !field) {
        say("no window");
        return 1;
    }
    SetForegroundWindow(window);
    SetFocus(field);
    say("ready");
    const DWORD start = GetTickCount();
    std::wstring text;
    while (GetTickCount() - start < kWaitMs) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        const int length = GetWindowTextLengthW(field);
        text.assign(static_cast<std::size_t>(length), L'\0');
        GetWindowTextW(field, text.data(), length + 1);
        if (text == expected) break;
        Sleep(20);
    }
    say("received " + narrow(text));
    return text == expected ? 0 : 1;
}

// The address as given, in UTF-8, so the run reads what the shell handed over.
int record_address(const std::wstring& file, const std::wstring& address) {
    const HANDLE out =
        CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 1;
    const std::string text = narrow(address) + "\n";
    DWORD written = 0;
    const bool wrote = WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                       written == text.size();
    CloseHandle(out);
    return wrote ? 0 : 1;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count < 3) {
        say("usage: ostrel-desktop-probe keys CHORD | tray-menu N | dialog PATH | typing-target TEXT | "
            "record-address FILE URL");
        return 2;
    }
    const std::string command = narrow(args[1]);
    const std::wstring argument = args[2];
    if (command == "keys") return press_keys(narrow(argument));
    if (command == "tray-menu") return tray_menu(std::stoi(narrow(argument)));
    if (command == "dialog") return answer_dialog(argument);
    if (command == "record-address") return count < 4 ? 2 : record_address(argument, args[3]);
    if (command == "typing-target") {
        // "\n" in the argument stands for a line break, which the edit field keeps as CR LF.
        std::wstring expected;
        for (std::size_t i = 0; i < argument.size(); ++i) {
            if (argument[i] == L'\\' && i + 1 < argument.size() && argument[i + 1] == L'n') {
                expected += L"\r\n";
                ++i;
            } else {
                expected += argument[i];
            }
        }
        return typing_target(expected);
    }
    say("unknown command " + command);
    return 2;
}
