/*
 * Checks that key events sent through the input system arrive as typed text in the window in
 * front. The typing cases first make a focused window, because the events name no target, then
 * turn text into press and release events, send them in one call and compare what the window
 * received.
 */
#include <vector>

#include "ostrel-platform-windows/conformance/backend.hpp"
#include "ostrel-platform-windows/conformance/input_world.hpp"

namespace ostrel::platform::conformance {
namespace {

using win::KeyboardInput;
namespace key_flag = win::key_flag;

// Each unit of the text as a key press and release of that unit.
std::vector<KeyboardInput> unicode_keys(std::u16string_view text) {
    std::vector<KeyboardInput> events;
    // A character beyond the basic plane is two units, so it makes four events: press and release
    // of the high surrogate, then of the low one.
    for (char16_t unit : text) {
        events.push_back({.scan = unit, .flags = key_flag::kUnicode});
        events.push_back({.scan = unit, .flags = key_flag::kUnicode | key_flag::kKeyUp});
    }
    return events;
}

class InputSystemConformance : public ConformanceTest {
protected:
    const win::InputSystem& input() const { return systems().input; }
    InputWorld world{backend};
};

TEST_F(InputSystemConformance, UnicodeKeysReachTheWindowInFront) {
    const win::Hwnd window = world.make_focused_window();
    ASSERT_EQ(systems().windows.foreground_window(), window);
    // Hangul, Latin, and a character beyond the basic plane as its two surrogate units.
    const std::u16string text = u"안녕 Hi 😀";
    const auto events = unicode_keys(text);
    EXPECT_EQ(input().send_input(events), events.size());
    EXPECT_EQ(world.received_text(window, text.size()), text);
}

TEST_F(InputSystemConformance, EnterTypesALineBreak) {
    const win::Hwnd window = world.make_focused_window();
    std::vector<KeyboardInput> events = unicode_keys(u"a");
    // Enter goes as a virtual key, without the Unicode flag the letters carry.
    events.push_back({.virtual_key = 0x0D});
    events.push_back({.virtual_key = 0x0D, .flags = key_flag::kKeyUp});
    const auto b = unicode_keys(u"b");
    events.insert(events.end(), b.begin(), b.end());
    EXPECT_EQ(input().send_input(events), events.size());
    // Three units are awaited: a, one line feed for Enter, and b.
    EXPECT_EQ(world.received_text(window, 3), u"a\nb");
}

TEST_F(InputSystemConformance, NoEventsInsertNone) { EXPECT_EQ(input().send_input({}), 0u); }

}  // namespace
}  // namespace ostrel::platform::conformance
