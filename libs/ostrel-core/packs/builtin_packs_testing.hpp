/*
 * Builds the expected contents of three built-in packs, for the device, the browser and Windows,
 * from literals in the code. Each `expected_*` function hands an id, a name and a list of
 * `TemplateRow`s to `pack_of`, which copies the strings, parses the ids and fills in the values
 * that the templates have in common. Each call makes a new pack and no state is shared. The values
 * are written out here rather than read from the stored texts, so an intended change to a pack's
 * contents has to be made here as well.
 */
#pragma once
// The built-in packs as records, as the template tables give them, for tests of the stored texts and
// of the registry that reads them.
#include <string_view>
#include <vector>

#include "ostrel-core/packs/pack.hpp"
#include "ostrel-core/support/uuid.hpp"

namespace ostrel::core::testing {

// One template in flat form. The rows below are filled by position, so the order of the members
// must not change on its own: neighbours such as `template_id` and `description`, or `name` and
// `icon`, have the same type, and a swap would still compile. The string views own nothing; they
// point at literals here, and `pack_of` copies them into strings.
struct TemplateRow {
    std::string_view template_id;
    std::string_view description;
    bool recommended_pin;
    // Set per row and not per pack: in the Windows pack the capture row has 4 and the hotkey rows
    // have 1.
    std::uint32_t schema_version;
    // Has to be valid UUID text, because `pack_of` takes the parsed value with no fallback.
    std::string_view skill_id;
    std::string_view name;
    std::string_view icon;
    Action action;
};

// Turns the rows into a pack and keeps their order, so a comparison that depends on order sees the
// templates as listed. An empty list gives a pack without templates. The pack's second value is 1
// for each pack built here.
inline Pack pack_of(std::string_view pack_id, std::string_view name, const std::vector<TemplateRow>& rows) {
    Pack pack{std::string(pack_id), 1, std::string(name), {}};
    for (const TemplateRow& row : rows) {
        // The row's data is split between two levels: the version, id, name, icon and action go
        // into the skill, while the template id, description and pin flag go into the template
        // around it. Each skill holds just the one action of its row, its icon is of the built-in
        // kind, and its last two members are left empty. The action is copied because the rows are
        // const.
        Skill skill{row.schema_version,
                    parse_uuid(row.skill_id).value(),
                    std::string(row.name),
                    IconRef{IconKind::Builtin, std::string(row.icon)},
                    {row.action},
                    std::nullopt,
                    {}};
        // The skill is complete by now and local to this pass of the loop, so it can be moved into
        // the template; the strings are copied from the row's views.
        pack.skills.push_back(BuiltinSkillTemplate{std::string(row.template_id), std::string(row.description),
                                                   row.recommended_pin, std::move(skill)});
    }
    return pack;
}

// Nine templates with schema version 4, of which only play/pause is recommended for pinning. The
// last three share the `OpenSettings` command and differ in its destination, so the destination
// has to agree with the template id and the texts of its row. The skill ids count up in row order,
// ending in 1 to 9.
inline Pack expected_device_basics() {
    return pack_of(
        "device-basics", "기기·미디어 기본팩",
        {
            {"device.play-pause", "지금 소리를 내고 있는 앱의 재생을 켜거나 멈춥니다.", true, 4,
             "b10d0000-0000-4000-8000-000000000001", "재생 / 일시정지", "play-pause",
             action::DeviceControl{device_command::PlayPause{}}},
            {"device.next-track", "다음 곡으로 넘깁니다.", false, 4, "b10d0000-0000-4000-8000-000000000002",
             "다음 곡", "next-track", action::DeviceControl{device_command::NextTrack{}}},
            {"device.previous-track", "이전 곡으로 돌아갑니다.", false, 4,
             "b10d0000-0000-4000-8000-000000000003", "이전 곡", "previous-track",
             action::DeviceControl{device_command::PreviousTrack{}}},
            {"device.toggle-mute", "이 PC의 소리를 껐다 켭니다.", false, 4,
             "b10d0000-0000-4000-8000-000000000004", "음소거 / 해제", "mute",
             action::DeviceControl{device_command::ToggleMute{}}},
            {"device.volume-up", "소리를 한 단계 올립니다.", false, 4, "b10d0000-0000-4000-8000-000000000005",
             "볼륨 올리기", "volume-up", action::DeviceControl{device_command::VolumeUp{}}},
            {"device.volume-down", "소리를 한 단계 내립니다.", false, 4,
             "b10d0000-0000-4000-8000-000000000006", "볼륨 내리기", "volume-down",
             action::DeviceControl{device_command::VolumeDown{}}},
            {"device.sound-settings", "Windows 소리 설정을 엽니다.", false, 4,
             "b10d0000-0000-4000-8000-000000000007", "소리 설정", "speaker",
             action::DeviceControl{device_command::OpenSettings{SettingsDestination::Sound}}},
            {"device.bluetooth-settings", "Windows Bluetooth 설정을 엽니다.", false, 4,
             "b10d0000-0000-4000-8000-000000000008", "Bluetooth 설정", "bluetooth",
             action::DeviceControl{device_command::OpenSettings{SettingsDestination::Bluetooth}}},
            {"device.display-settings", "Windows 화면 설정을 엽니다.", false, 4,
             "b10d0000-0000-4000-8000-000000000009", "화면 설정", "monitor",
             action::DeviceControl{device_command::OpenSettings{SettingsDestination::Display}}},
        });
}

// Ten templates with schema version 1, of which only the first is recommended for pinning. The
// skill ids count in decimal digits: the one after 09 ends in 10, not 0a. The two link rows use
// the same `CopyLinks` command and format and differ only in scope, the current tab against the
// current window. `browser.toggle-mute` shares its ending and its icon with `device.toggle-mute`,
// but it carries a browser command for the current tab, so the prefix is needed to keep the
// template ids apart.
inline Pack expected_browser_basics() {
    return pack_of(
        "browser-basics", "브라우저 기본팩",
        {
            {"browser.stash-tabs", "탭을 이 PC에 보관한 뒤 고정되지 않은 웹 탭을 닫습니다.", true, 1,
             "b10b0000-0000-4000-8000-000000000001", "탭 잠깐 치우기", "tabs-stash",
             action::BrowserUtility{browser_command::StashCurrentWindow{}}},
            {"browser.restore-last-stash", "가장 최근에 보관한 탭을 원래 순서대로 엽니다.", false, 1,
             "b10b0000-0000-4000-8000-000000000002", "방금 치운 탭 되돌리기", "tabs-restore",
             action::BrowserUtility{browser_command::RestoreLastStash{}}},
            {"browser.restore-recently-closed", "브라우저에서 마지막으로 닫은 탭이나 창을 되돌립니다.", false,
             1, "b10b0000-0000-4000-8000-000000000003", "마지막 닫은 탭 다시 열기", "history",
             action::BrowserUtility{browser_command::RestoreRecentlyClosed{}}},
            {"browser.close-duplicates", "같은 주소의 탭을 정리하고 고정 탭과 현재 탭을 우선 남깁니다.",
             false, 1, "b10b0000-0000-4000-8000-000000000004", "중복 탭 닫기", "duplicate",
             action::BrowserUtility{browser_command::CloseDuplicates{}}},
            {"browser.close-others", "현재 창에서 현재 탭과 고정 탭을 남기고 웹 탭을 닫습니다.", false, 1,
             "b10b0000-0000-4000-8000-000000000005", "현재 탭만 남기기", "close-others",
             action::BrowserUtility{browser_command::CloseOthers{}}},
            {"browser.close-right", "현재 창에서 오른쪽 웹 탭을 닫고 고정 탭은 남깁니다.", false, 1,
             "b10b0000-0000-4000-8000-000000000006", "오른쪽 탭 닫기", "close-right",
             action::BrowserUtility{browser_command::CloseRight{}}},
            {"browser.toggle-pin", "현재 탭의 고정 상태를 바꿉니다.", false, 1,
             "b10b0000-0000-4000-8000-000000000007", "현재 탭 고정/해제", "pin",
             action::BrowserUtility{browser_command::TogglePin{}}},
            {"browser.toggle-mute", "현재 탭의 소리 상태를 바꿉니다.", false, 1,
             "b10b0000-0000-4000-8000-000000000008", "현재 탭 음소거/해제", "mute",
             action::BrowserUtility{browser_command::ToggleMute{}}},
            {"browser.copy-current-link", "현재 웹페이지의 제목과 주소를 클립보드에 복사합니다.", false, 1,
             "b10b0000-0000-4000-8000-000000000009", "현재 페이지 링크 복사", "link",
             action::BrowserUtility{
                 browser_command::CopyLinks{CopyLinkScope::CurrentTab, CopyLinkFormat::TitleUrl}}},
            {"browser.copy-window-links", "현재 창의 웹 탭 제목과 주소를 탭 순서대로 복사합니다.", false, 1,
             "b10b0000-0000-4000-8000-000000000010", "열린 탭 링크 모두 복사", "links",
             action::BrowserUtility{
                 browser_command::CopyLinks{CopyLinkScope::CurrentWindow, CopyLinkFormat::TitleUrl}}},
        });
}

// Eight templates: the first is a capture action and the other seven send a hotkey made of the
// Windows key and one more key. In the nested braces, the outer pair fills the action's
// parameters, `KeyChord` is their chord, and the innermost pair is the list of modifiers, so the
// clipboard row stands for Win+V. The key is a string, either a single letter such as "D" or a
// name such as "Tab" or "Left". Only the capture row is recommended for pinning.
inline Pack expected_windows_basics() {
    return pack_of(
        "windows-basics", "Windows 기본팩",
        {
            {"windows.capture-region", "Windows의 부분 캡처를 열고, 찍은 그림을 클립보드에 넣습니다.", true,
             4, "b10c0000-0000-4000-8000-000000000001", "화면 캡처", "camera",
             action::Capture{capture_command::Region{}}},
            {"windows.clipboard-history", "최근에 복사한 것들을 모아 보여 줍니다.", false, 1,
             "b10c0000-0000-4000-8000-000000000002", "클립보드 기록", "clipboard",
             action::SendHotkey{{KeyChord{{Modifier::Win}, "V"}}}},
            {"windows.task-view", "지금 열려 있는 창을 한눈에 펼칩니다.", false, 1,
             "b10c0000-0000-4000-8000-000000000003", "작업 보기", "task-view",
             action::SendHotkey{{KeyChord{{Modifier::Win}, "Tab"}}}},
            {"windows.show-desktop", "열린 창을 모두 내려 바탕화면을 봅니다.", false, 1,
             "b10c0000-0000-4000-8000-000000000004", "바탕화면 보기", "show-desktop",
             action::SendHotkey{{KeyChord{{Modifier::Win}, "D"}}}},
            {"windows.file-explorer", "파일 탐색기를 새로 엽니다.", false, 1,
             "b10c0000-0000-4000-8000-000000000005", "파일 탐색기", "folder",
             action::SendHotkey{{KeyChord{{Modifier::Win}, "E"}}}},
            {"windows.snap-layout", "지금 창을 어디에 붙일지 고르는 화면을 엽니다.", false, 1,
             "b10c0000-0000-4000-8000-000000000006", "창 배치 고르기", "grid",
             action::SendHotkey{{KeyChord{{Modifier::Win}, "Z"}}}},
            {"windows.snap-left", "지금 쓰던 창을 화면 왼쪽 절반에 붙입니다.", false, 1,
             "b10c0000-0000-4000-8000-000000000007", "창 왼쪽으로", "arrange-left",
             action::SendHotkey{{KeyChord{{Modifier::Win}, "Left"}}}},
            {"windows.snap-right", "지금 쓰던 창을 화면 오른쪽 절반에 붙입니다.", false, 1,
             "b10c0000-0000-4000-8000-000000000008", "창 오른쪽으로", "arrange-right",
             action::SendHotkey{{KeyChord{{Modifier::Win}, "Right"}}}},
        });
}

}  // namespace ostrel::core::testing
