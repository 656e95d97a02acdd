#pragma once
// The sentences storage gives a person, each spelled once: the browser queue's and the quick deck's
// failures and the mark of a reservation whose run was not seen to end. They go to the pages in
// Korean; the table at the end gives each its key and English twin.
#include <string_view>

#include "ostrel-core/text/text_row.hpp"

namespace ostrel::storage::texts {

inline constexpr std::string_view kBrowserUnavailable = "브라우저 연결을 확인해 주세요";
inline constexpr std::string_view kBrowserQueueFull = "브라우저 작업이 많습니다. 잠시 후 다시 실행하세요";
inline constexpr std::string_view kInvalidBrowserData = "브라우저 데이터를 안전하게 처리할 수 없습니다";
inline constexpr std::string_view kInvalidQuickDeck = "바로 실행 목록을 저장할 수 없습니다";
inline constexpr std::string_view kReservationCheck = "실행 결과를 확인하세요.";

// The wording of the database's own failures, for logs and error lines: the desktop shows the person
// a sentence of its own for each, so they have no row below.
inline constexpr std::string_view kDatabaseUnusable = "the local database could not be used";
// It names a skill whatever record failed to read back.
inline constexpr std::string_view kStoredSkillUnreadable = "a stored skill could not be read back";
inline constexpr std::string_view kNewerDatabaseVersion =
    "this library was created by a newer version of KESTOVAN (format {found}, this build understands "
    "{supported})";

// Both languages of every sentence above, by key.
inline constexpr core::TextRow kTextRows[] = {
    {"storage.browser_unavailable", kBrowserUnavailable, "Check the browser connection."},
    {"storage.browser_queue_full", kBrowserQueueFull, "The browser is busy. Try again shortly."},
    {"storage.invalid_browser_data", kInvalidBrowserData, "The browser data could not be processed safely."},
    {"storage.invalid_quick_deck", kInvalidQuickDeck, "Could not save the quick-launch list."},
    {"storage.reservation_check", kReservationCheck, "Check whether it ran."},
};

}  // namespace ostrel::storage::texts
