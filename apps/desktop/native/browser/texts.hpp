#pragma once
// The sentences of the browser features, each spelled once. Native code sends the Korean sentence
// only; the table at the end gives each its key and English twin (a row whose English is its Korean
// shows as it is in both languages).
#include <string_view>

#include "codecs/text_row.hpp"

namespace ostrel::desktop::browser::texts {

// A link command's result when its links could not be put on the clipboard.
inline constexpr std::string_view kLinkCopyFailed = "링크를 복사하지 못했습니다. 다시 실행하세요";

// ---- Link stashing ----
inline constexpr std::string_view kOnlyWebAddresses = "웹 주소만 담을 수 있습니다.";
inline constexpr std::string_view kLinkBundleNotFound = "링크 묶음을 찾지 못했습니다.";
// "{limit}" is the most links a set holds; the pages show this sentence as it is in both languages.
inline constexpr std::string_view kLinkBundleFull = "한 묶음에는 링크를 {limit}개까지 담을 수 있습니다.";

// ---- Tab stashes ----
inline constexpr std::string_view kStashNotFound = "보관한 묶음을 찾지 못했습니다";

// ---- The browser's DevTools port and the tab shelf ----
inline constexpr std::string_view kDevToolsConnectFailed =
    "브라우저에 연결하지 못했습니다. 연결 허용 설정과 브라우저의 승인 창을 확인하세요";
inline constexpr std::string_view kDevToolsOtherBrowser =
    "다른 브라우저가 연결되었습니다. 선택한 브라우저의 연결 설정을 확인하세요";
inline constexpr std::string_view kDevToolsTooManyTabs =
    "열린 웹 탭이 200개를 넘습니다. 일부 링크를 복사해서 보관하세요";
inline constexpr std::string_view kBrowserDisconnected = "브라우저 연결이 끊겼습니다. 다시 연결하세요";
inline constexpr std::string_view kBrowserOperationFailed =
    "브라우저가 작업을 처리하지 못했습니다. 탭을 확인하고 다시 시도하세요";
inline constexpr std::string_view kTabListExpired = "탭 목록이 오래되었습니다. 다시 연결해서 가져오세요";
inline constexpr std::string_view kSelectTabs = "다시 열거나 보관할 탭을 선택하세요";
inline constexpr std::string_view kTypedLinksCannotClose = "직접 담은 링크는 원래 탭을 닫을 수 없습니다";
// A shelf entry that is not there reads as a missing stash does.
inline constexpr std::string_view kShelfEntryNotFound = kStashNotFound;

// ---- The companion extension ----
inline constexpr std::string_view kCompanionFilesMissing =
    "확장 파일을 찾지 못했습니다. 최신 설치 파일로 다시 설치하세요";

// Both languages of every sentence above that goes to the pages, by key.
inline constexpr TextRow kTextRows[] = {
    {"browser.link_copy_failed", kLinkCopyFailed, "Could not copy the links. Try again."},
    {"browser.only_web_addresses", kOnlyWebAddresses, "Only web addresses can be added."},
    {"browser.link_bundle_not_found", kLinkBundleNotFound, "Could not find the link bundle."},
    {"browser.link_bundle_full", kLinkBundleFull, kLinkBundleFull},
    {"browser.stash_not_found", kStashNotFound, "The saved collection could not be found."},
    {"browser.devtools_connect_failed", kDevToolsConnectFailed,
     "Could not connect to the browser. Check the connection setting and the approval prompt in the "
     "browser."},
    {"browser.devtools_other_browser", kDevToolsOtherBrowser,
     "A different browser connected. Check the connection settings of the browser you chose."},
    {"browser.devtools_too_many_tabs", kDevToolsTooManyTabs,
     "More than 200 web tabs are open. Copy a smaller set of links to save."},
    {"browser.disconnected", kBrowserDisconnected, "The browser was disconnected. Connect again."},
    {"browser.operation_failed", kBrowserOperationFailed,
     "The browser could not complete the task. Check your tabs and try again."},
    {"browser.tab_list_expired", kTabListExpired,
     "The tab list is out of date. Connect again to bring it up to date."},
    {"browser.select_tabs", kSelectTabs, "Select the tabs to reopen or keep."},
    {"browser.typed_links_cannot_close", kTypedLinksCannotClose,
     "Links you added yourself have no original tab to close."},
    {"browser.companion_files_missing", kCompanionFilesMissing,
     "Companion files could not be found. Reinstall using the latest installer."},
};

}  // namespace ostrel::desktop::browser::texts
