#include "codecs/ui_error.hpp"

#include <gtest/gtest.h>

#include "codecs/memory_log.hpp"
#include "ostrel-core/json/document.hpp"
#include "ostrel-core/json/writer.hpp"

namespace ostrel::desktop {
namespace {

namespace ve = core::validation_error;
namespace pe = engine::platform_error;
namespace json = core::json;

TEST(ValidationErrorMessage, EveryVariantHasItsSentence) {
    struct Case {
        core::ValidationError error;
        std::string message;
    };
    const Case cases[] = {
        {ve::InvalidSkillKind{}, "Skill에는 기능 하나를 넣으세요. 여러 기능은 Mode로 만들 수 있습니다"},
        {ve::InvalidFlow{}, "묶음의 대상·동작·실행 한도를 확인하세요"},
        {ve::UnsupportedVersion{}, "이 버튼의 형식을 지원하지 않습니다"},
        {ve::InvalidDocument{}, "이 PC에 있는 PDF 파일을 선택하세요"},
        // Positions count from 1.
        {ve::InvalidCaptureFolder{0}, "1번째 동작의 저장 폴더를 다시 선택하세요"},
        {ve::InvalidFileName{2}, "3번째 동작의 파일 이름을 다시 정하세요"},
        {ve::MixedInputs{}, "한 버튼이 받을 수 있는 재료는 한 가지입니다"},
        {ve::EmptyName{}, "이름을 입력하세요"},
        // The limit is shown, never the measured length or count.
        {ve::NameTooLong{81, 80}, "이름은 80자까지 쓸 수 있습니다"},
        {ve::NoActions{}, "동작을 하나 이상 추가하세요"},
        {ve::TooManyActions{21, 20}, "동작은 20개까지 추가할 수 있습니다"},
        {ve::UnsupportedUrlScheme{0}, "1번째 동작의 웹 주소를 확인해 주세요"},
        {ve::UrlTooLong{9, 3000, 2048}, "10번째 동작의 웹 주소가 너무 깁니다"},
        {ve::ControlCharacter{4}, "5번째 동작에 사용할 수 없는 문자가 있습니다"},
        {ve::TextTooLong{1, 5000, 4000}, "2번째 동작의 글자가 너무 깁니다"},
        {ve::EmptyHotkey{6}, "7번째 동작을 아직 채우지 않았습니다"},
        {ve::UnconfiguredAction{6}, "7번째 동작을 아직 채우지 않았습니다"},
        {ve::EmptyIcon{}, "아이콘을 선택하세요"},
    };
    static_assert(std::size(cases) == std::variant_size_v<core::ValidationError::Variant>);
    for (const auto& c : cases) {
        EXPECT_EQ(validation_error_message(c.error), (UiError{c.message, false, std::nullopt}))
            << c.error.value.index();
    }
}

TEST(UiErrorFromStorageError, LogsTheDisplayTextAndKeepsTheDetailFromThePage) {
    struct Case {
        storage::StorageError error;
        std::string message;
    };
    const Case cases[] = {
        // The page reads the validation sentence; the log line the validation error's own text.
        {storage::StorageError::invalid_skill(ve::NameTooLong{81, 80}), "이름은 80자까지 쓸 수 있습니다"},
        {storage::StorageError::browser_unavailable(), "브라우저 연결을 확인해 주세요"},
        {storage::StorageError::browser_queue_full(), "브라우저 작업이 많습니다. 잠시 후 다시 실행하세요"},
        {storage::StorageError::invalid_browser_data(), "브라우저 데이터를 안전하게 처리할 수 없습니다"},
        {storage::StorageError::invalid_quick_deck(), "바로 실행 목록을 저장할 수 없습니다"},
        {storage::StorageError::sqlite(5, "database is locked"),
         "저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요"},
        {storage::StorageError::corrupt(core::json::JsonReadError{"expected value", 1, 1}),
         "저장한 Skill을 읽을 수 없습니다"},
        {storage::StorageError::unsupported_database_version(12, 10),
         "최신 KESTOVAN에서 만든 저장소입니다. 앱을 업데이트하세요"},
    };
    for (const auto& c : cases) {
        MemoryLog log;
        const std::string display = c.error.display();
        EXPECT_EQ(ui_error_from_storage_error(c.error, log), (UiError{c.message, false, std::nullopt}))
            << display;
        EXPECT_EQ(log.lines(), (std::vector<MemoryLog::Line>{{"storage", display}}));
        if (c.error.kind() == storage::StorageErrorKind::UnsupportedDatabaseVersion) {
            // The schema numbers show only in the log.
            EXPECT_NE(display.find("12"), std::string::npos);
        }
    }
}

TEST(UiErrorFromPlatformError, MessageIsTheDisplayTextAndFourKindsAreRepairable) {
    struct Case {
        engine::PlatformError error;
        bool repairable;
    };
    const Case cases[] = {
        {pe::Cancelled{}, false},
        {pe::StudyAlreadyActive{}, false},
        {pe::InvalidDocument{}, false},
        {pe::StartupDisabledByUser{}, false},
        {pe::StartupManagedByPolicy{}, false},
        {pe::DestinationExists{"a.txt"}, true},
        {pe::AppNotFound{"메모장"}, true},
        {pe::WindowNotFound{"메모장"}, false},
        {pe::WindowAmbiguous{"메모장"}, true},
        {pe::PathNotFound{"C:\\x"}, true},
        {pe::Timeout{"창 배치"}, false},
        {pe::PermissionDenied{"로그인할 때 자동으로 시작하기"}, false},
        {pe::NotSupported{"웹사이트 열기"}, false},
        {pe::Unexpected{"폴더 열기", "E_FAIL 0x80004005"}, false},
    };
    static_assert(std::size(cases) == std::variant_size_v<engine::PlatformError::Variant>);
    for (const auto& c : cases) {
        const UiError error = ui_error_from_platform_error(c.error);
        EXPECT_EQ(error, (UiError{c.error.display(), c.repairable, std::nullopt})) << c.error.debug();
    }
    // The detail of an unexpected failure is never shown.
    EXPECT_EQ(ui_error_from_platform_error(pe::Unexpected{"폴더 열기", "E_FAIL"}).message.find("E_FAIL"),
              std::string::npos);
}

TEST(UiErrorFromTaskFailure, LogsUnderRuntimeAndAnswersTheFixedSentence) {
    MemoryLog log;
    EXPECT_EQ(ui_error_from_task_failure({"the blocking job was cancelled"}, log),
              (UiError{"작업을 끝내지 못했습니다", false, std::nullopt}));
    EXPECT_EQ(log.lines(), (std::vector<MemoryLog::Line>{{"runtime", "the blocking job was cancelled"}}));
}

TEST(UiErrorCodes, OnlyTheThreeCodedErrorsCarryOne) {
    EXPECT_EQ(skill_not_found_error(), (UiError{"찾을 수 없는 Skill입니다", false, std::nullopt}));
    EXPECT_EQ(busy_error(),
              (UiError{"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요", false, UiErrorCode::Busy}));
    EXPECT_EQ(pad_layout_conflict_error().code, UiErrorCode::PadLayoutConflict);
    EXPECT_EQ(pad_frame_conflict_error().code, UiErrorCode::PadFrameConflict);
}

TEST(UiErrorJson, CodeOnlyWhenSetLastAsAPayloadFirstAsARejection) {
    struct Case {
        UiError error;
        std::string payload;    // declaration order
        std::string rejection;  // through the value tree: keys sorted
    };
    const Case cases[] = {
        {skill_not_found_error(), R"({"message":"찾을 수 없는 Skill입니다","repairable":false})",
         R"({"message":"찾을 수 없는 Skill입니다","repairable":false})"},
        {UiError{"'a.txt'이(가) 이미 있어서 덮어쓰지 않았습니다", true, std::nullopt},
         R"({"message":"'a.txt'이(가) 이미 있어서 덮어쓰지 않았습니다","repairable":true})",
         R"({"message":"'a.txt'이(가) 이미 있어서 덮어쓰지 않았습니다","repairable":true})"},
        {busy_error(),
         R"({"message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false,"code":"busy"})",
         R"({"code":"busy","message":"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요","repairable":false})"},
        {pad_layout_conflict_error(),
         R"({"message":"다른 창에서 배치가 바뀌었습니다. 최신 배치에서 다시 시도하세요.","repairable":false,"code":"pad_layout_conflict"})",
         R"({"code":"pad_layout_conflict","message":"다른 창에서 배치가 바뀌었습니다. 최신 배치에서 다시 시도하세요.","repairable":false})"},
        {pad_frame_conflict_error(),
         R"({"message":"다른 창에서 패드 크기가 바뀌었습니다. 다시 시도하세요.","repairable":false,"code":"pad_frame_conflict"})",
         R"({"code":"pad_frame_conflict","message":"다른 창에서 패드 크기가 바뀌었습니다. 다시 시도하세요.","repairable":false})"},
        // Texts are escaped by the one writer.
        {UiError{"a\"b\n", false, std::nullopt}, R"({"message":"a\"b\n","repairable":false})",
         R"({"message":"a\"b\n","repairable":false})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json::write_json_document_as(c.error), c.payload);
        EXPECT_EQ(json::to_compact_json(json::to_json_value(c.error)), c.rejection);
    }
}

}  // namespace
}  // namespace ostrel::desktop
