/*
 * Checks how validation, storage, platform, execution and task failures become a UiError, how
 * slots are filled into a sentence, and what JSON comes out. Most tests walk a table of cases and
 * compare whole UiError values with the defaulted ==, so message, repairable, code, key and args
 * are checked in one go. Where a mapping logs, a MemoryLog is passed in and its lines are compared
 * as well. The last test serialises the same errors in two ways, which fixes the key order of an
 * event payload and of a rejection.
 */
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

// Builds the arg expected when an operation's text is a row's sentence: `value` keeps the text as
// shown and `text` holds that row's key with no args. Since == on TextArg also compares `text`, an
// arg with the right value but no nested key does not match.
TextArg operation(std::string text, std::string key) {
    return TextArg{"operation", std::move(text), {KeyedText{std::move(key), {}}}};
}

// Each expected sentence is written out in full, so a change to a row's Korean or to its key has
// to be made here too.
TEST(ValidationErrorMessage, EveryVariantHasItsSentenceAndTheKeyOfItsRow) {
    struct Case {
        core::ValidationError error;
        std::string message;
        std::string key;
        // Defaulted so that a case whose row has no slots can leave it out and still expect an
        // empty list.
        std::vector<TextArg> args = {};
    };
    // The index in an error counts from 0 and the sentence from 1: UrlTooLong{9, 3000, 2048}
    // becomes position "10", and neither 3000 nor 2048 appears in the message or the args.
    // EmptyHotkey and UnconfiguredAction give the same sentence under the same key, so a page
    // cannot tell them apart.
    const Case cases[] = {
        {ve::InvalidSkillKind{}, "Skill에는 기능 하나를 넣으세요. 여러 기능은 Mode로 만들 수 있습니다",
         "validation.invalid_skill_kind"},
        {ve::InvalidFlow{}, "묶음의 대상·동작·실행 한도를 확인하세요", "validation.invalid_flow"},
        {ve::UnsupportedVersion{}, "이 버튼의 형식을 지원하지 않습니다", "validation.unsupported_version"},
        {ve::InvalidDocument{}, "이 PC에 있는 PDF 파일을 선택하세요", "validation.invalid_document"},
        // Positions count from 1.
        {ve::InvalidCaptureFolder{0},
         "1번째 동작의 저장 폴더를 다시 선택하세요",
         "validation.invalid_capture_folder",
         {text_arg("position", "1")}},
        {ve::InvalidFileName{2},
         "3번째 동작의 파일 이름을 다시 정하세요",
         "validation.invalid_file_name",
         {text_arg("position", "3")}},
        {ve::MixedInputs{}, "한 버튼이 받을 수 있는 재료는 한 가지입니다", "validation.mixed_inputs"},
        {ve::EmptyName{}, "이름을 입력하세요", "validation.empty_name"},
        // The limit is shown, never the measured length or count.
        {ve::NameTooLong{81, 80},
         "이름은 80자까지 쓸 수 있습니다",
         "validation.name_too_long",
         {text_arg("limit", "80")}},
        {ve::NoActions{}, "동작을 하나 이상 추가하세요", "validation.no_actions"},
        {ve::TooManyActions{21, 20},
         "동작은 20개까지 추가할 수 있습니다",
         "validation.too_many_actions",
         {text_arg("limit", "20")}},
        {ve::UnsupportedUrlScheme{0},
         "1번째 동작의 웹 주소를 확인해 주세요",
         "validation.unsupported_url_scheme",
         {text_arg("position", "1")}},
        {ve::UrlTooLong{9, 3000, 2048},
         "10번째 동작의 웹 주소가 너무 깁니다",
         "validation.url_too_long",
         {text_arg("position", "10")}},
        {ve::ControlCharacter{4},
         "5번째 동작에 사용할 수 없는 문자가 있습니다",
         "validation.control_character",
         {text_arg("position", "5")}},
        {ve::TextTooLong{1, 5000, 4000},
         "2번째 동작의 글자가 너무 깁니다",
         "validation.text_too_long",
         {text_arg("position", "2")}},
        {ve::EmptyHotkey{6},
         "7번째 동작을 아직 채우지 않았습니다",
         "validation.not_filled_in",
         {text_arg("position", "7")}},
        {ve::UnconfiguredAction{6},
         "7번째 동작을 아직 채우지 않았습니다",
         "validation.not_filled_in",
         {text_arg("position", "7")}},
        {ve::EmptyIcon{}, "아이콘을 선택하세요", "validation.empty_icon"},
    };
    // Stops the build when the error variant gains an alternative and the table does not gain a
    // case. Only the counts are compared, so each case has to be a different alternative for this
    // to mean full coverage.
    static_assert(std::size(cases) == std::variant_size_v<core::ValidationError::Variant>);
    for (const auto& c : cases) {
        // On a failure the variant's index is printed to tell which alternative broke; it counts
        // in the variant's order of declaration, not by the position in the table.
        EXPECT_EQ(validation_error_message(c.error), (UiError{c.message, false, std::nullopt, c.key, c.args}))
            << c.error.value.index();
    }
}

// Two readers are checked for each error: the page gets the person's sentence, the log gets
// display(). For sqlite(5, "database is locked") the page sees only the advice about location and
// free space, and the SQLite text stays in the log line.
TEST(UiErrorFromStorageError, LogsTheDisplayTextAndKeepsTheDetailFromThePage) {
    struct Case {
        storage::StorageError error;
        std::string message;
        std::string key;
        std::vector<TextArg> args = {};
    };
    // The refused skill goes through the validation mapping, so it keeps a "validation." key and
    // its limit arg. The other cases have no args, which means that no number or detail of the
    // storage error travels beside the message either.
    const Case cases[] = {
        // The page reads the validation sentence; the log line the validation error's own text.
        {storage::StorageError::invalid_skill(ve::NameTooLong{81, 80}),
         "이름은 80자까지 쓸 수 있습니다",
         "validation.name_too_long",
         {text_arg("limit", "80")}},
        {storage::StorageError::browser_unavailable(), "브라우저 연결을 확인해 주세요",
         "storage.browser_unavailable"},
        {storage::StorageError::browser_queue_full(), "브라우저 작업이 많습니다. 잠시 후 다시 실행하세요",
         "storage.browser_queue_full"},
        {storage::StorageError::invalid_browser_data(), "브라우저 데이터를 안전하게 처리할 수 없습니다",
         "storage.invalid_browser_data"},
        {storage::StorageError::invalid_quick_deck(), "바로 실행 목록을 저장할 수 없습니다",
         "storage.invalid_quick_deck"},
        {storage::StorageError::sqlite(5, "database is locked"),
         "저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요", "codecs.storage_unavailable"},
        {storage::StorageError::corrupt(core::json::JsonReadError{"expected value", 1, 1}),
         "저장한 Skill을 읽을 수 없습니다", "codecs.stored_skill_unreadable"},
        {storage::StorageError::unsupported_database_version(12, 10),
         "최신 KESTOVAN에서 만든 저장소입니다. 앱을 업데이트하세요", "codecs.newer_library"},
    };
    for (const auto& c : cases) {
        // A new log for each case, so the comparison below sees the lines of this one call.
        MemoryLog log;
        // The mapping takes its error by value and the case is const, so it works on a copy and
        // c.error can still be asked for its kind further down.
        const std::string display = c.error.display();
        EXPECT_EQ(ui_error_from_storage_error(c.error, log),
                  (UiError{c.message, false, std::nullopt, c.key, c.args}))
            << display;
        // Compares the whole list, so a second line or a different tag fails as well as a wrong
        // text.
        EXPECT_EQ(log.lines(), (std::vector<MemoryLog::Line>{{"storage", display}}));
        if (c.error.kind() == storage::StorageErrorKind::UnsupportedDatabaseVersion) {
            // The schema numbers show only in the log.
            EXPECT_NE(display.find("12"), std::string::npos);
        }
    }
}

// The four repairable kinds are DestinationExists, AppNotFound, WindowAmbiguous and PathNotFound.
// WindowNotFound carries the same display_name slot as WindowAmbiguous yet is not repairable, so
// the flag follows the kind and not the slots.
TEST(UiErrorFromPlatformError, MessageIsTheDisplayTextAndFourKindsAreRepairable) {
    struct Case {
        engine::PlatformError error;
        bool repairable;
        std::string key;
        std::vector<TextArg> args = {};
    };
    // Not every value inside an error becomes an arg: PathNotFound holds a path but gives no args,
    // and Unexpected gives its operation but not the detail "E_FAIL 0x80004005". Operations with a
    // row of their own are expected with a nested key, so the page can show them in its language.
    const Case cases[] = {
        {pe::Cancelled{}, false, "platform.cancelled"},
        {pe::StudyAlreadyActive{}, false, "platform.study_already_active"},
        {pe::InvalidDocument{}, false, "platform.invalid_document"},
        {pe::StartupDisabledByUser{}, false, "platform.startup_disabled_by_user"},
        {pe::StartupManagedByPolicy{}, false, "platform.startup_managed_by_policy"},
        {pe::DestinationExists{"a.txt"}, true, "platform.destination_exists", {text_arg("name", "a.txt")}},
        {pe::AppNotFound{"메모장"}, true, "platform.app_not_found", {text_arg("display_name", "메모장")}},
        {pe::WindowNotFound{"메모장"},
         false,
         "platform.window_not_found",
         {text_arg("display_name", "메모장")}},
        {pe::WindowAmbiguous{"메모장"},
         true,
         "platform.window_ambiguous",
         {text_arg("display_name", "메모장")}},
        {pe::PathNotFound{"C:\\x"}, true, "platform.path_not_found"},
        {pe::Timeout{"창 배치"},
         false,
         "platform.timeout",
         {operation("창 배치", "operation.place_windows")}},
        {pe::PermissionDenied{"로그인할 때 자동으로 시작하기"},
         false,
         "platform.permission_denied",
         {operation("로그인할 때 자동으로 시작하기", "operation.start_at_sign_in")}},
        {pe::NotSupported{"웹사이트 열기"},
         false,
         "platform.not_supported",
         {operation("웹사이트 열기", "operation.open_website")}},
        {pe::Unexpected{"폴더 열기", "E_FAIL 0x80004005"},
         false,
         "platform.unexpected",
         {operation("폴더 열기", "operation.open_folder")}},
    };
    // The same guard as for validation errors: a new platform failure does not compile here until
    // it has a case that settles its key, its args and whether it is repairable.
    static_assert(std::size(cases) == std::variant_size_v<engine::PlatformError::Variant>);
    for (const auto& c : cases) {
        const UiError error = ui_error_from_platform_error(c.error);
        // The expected message is the error's own display(), so this pins that the two agree and
        // leaves the wording itself unchecked. The key and args must still match the literals in
        // the table.
        EXPECT_EQ(error, (UiError{c.error.display(), c.repairable, std::nullopt, c.key, c.args}))
            << c.error.debug();
    }
    // The detail of an unexpected failure is never shown.
    EXPECT_EQ(ui_error_from_platform_error(pe::Unexpected{"폴더 열기", "E_FAIL"}).message.find("E_FAIL"),
              std::string::npos);
}

// When no row matches the operation's text, the arg keeps that text as its value and its nested
// list stays empty. The page then shows the text as it is inside its own sentence. Both an English
// and a Korean text are tried, so the language of the text does not decide it.
TEST(UiErrorFromPlatformError, AnOperationWithoutAnEnglishTwinIsAPlainValue) {
    const UiError error = ui_error_from_platform_error(pe::Timeout{"bring window to front"});
    EXPECT_EQ(error.key, "platform.timeout");
    EXPECT_EQ(error.args, (std::vector<TextArg>{text_arg("operation", "bring window to front")}));
    EXPECT_EQ(ui_error_from_platform_error(pe::Timeout{"모르는 동작"}).args,
              (std::vector<TextArg>{text_arg("operation", "모르는 동작")}));
}

// A platform failure wrapped in an execution error takes the platform error's key and args, but
// not its repairable flag: AppNotFound is repairable through ui_error_from_platform_error and is
// expected as false here.
TEST(UiErrorFromExecutionError, KeyedByItsKindAndAPlatformFailureByThePlatformError) {
    namespace ee = engine::execution_error;
    struct Case {
        engine::ExecutionError error;
        std::string key;
        std::vector<TextArg> args = {};
    };
    // Args are text even for numbers, so the counts 3 and 2 arrive as "3" and "2", in the order
    // name, moved, missing. The required input is a nested sentence: "주소" is the value, and the
    // key input.web_address lets the page write it in its own language.
    const Case cases[] = {
        {ee::NotStarted{}, "execution.not_started"},
        {ee::InputRequired{engine::InputKind::WebAddress},
         "execution.input_required",
         {TextArg{"input", "주소", {KeyedText{"input.web_address", {}}}}}},
        {ee::WindowsPartlyArranged{"작업 창", 3, 2},
         "execution.windows_partly_arranged",
         {text_arg("name", "작업 창"), text_arg("moved", "3"), text_arg("missing", "2")}},
        {ee::TabSetMissing{"아침 뉴스"}, "execution.tab_set_missing", {text_arg("name", "아침 뉴스")}},
        {ee::BrowserNotConnected{}, "execution.browser_not_connected"},
        {engine::PlatformError{pe::AppNotFound{"계산기"}},
         "platform.app_not_found",
         {text_arg("display_name", "계산기")}},
    };
    // Every case expects repairable false and no code, so the table has no column for either.
    for (const auto& c : cases) {
        EXPECT_EQ(ui_error_from_execution_error(c.error),
                  (UiError{c.error.display(), false, std::nullopt, c.key, c.args}))
            << c.key;
    }
}

// Follows one nested fill from the inner row to the JSON the page gets, then the edge cases: no
// args, a quote in a value, and a row used without filling.
TEST(FillText, FillsTheKoreanAndKeepsTheValuesANestedSentenceIncluded) {
    // The {name} slot is never given a value in this test, to show what happens to a slot that no
    // arg names.
    constexpr TextRow row{"test.close", "닫기 결과를 확인하세요. {cause} ({name})",
                          "Check. {cause} ({name})"};
    // The inner sentence is filled first and becomes "3개까지", with limit "3" kept beside its key.
    const FilledText cause =
        fill_text(TextRow{"test.limit", "{limit}개까지", "up to {limit}"}, {text_arg("limit", "3")});
    // text_arg is given a FilledText here, so the Korean goes into the arg's value and the key
    // test.limit with its args goes into its nested text.
    const FilledText filled = fill_text(row, {text_arg("cause", cause)});
    EXPECT_EQ(filled.korean, "닫기 결과를 확인하세요. 3개까지 ({name})");
    EXPECT_EQ(filled.keyed.key, "test.close");
    // The nested sentence is written as its key and args and its Korean is dropped, since the page
    // looks the text up by key. The unfilled {name} has no entry.
    EXPECT_EQ(text_args_json(filled.keyed.args), R"({"cause":{"key":"test.limit","args":{"limit":"3"}}})");
    EXPECT_EQ(text_args_json({}), "{}");
    EXPECT_EQ(text_args_json({text_arg("name", "a\"b")}), R"({"name":"a\"b"})");
    EXPECT_EQ(plain_ui_error(row).key, "test.close");
    // A row passed without args keeps its slots in the message exactly as written, so a row with
    // slots has to be filled before it is refused.
    EXPECT_EQ(refuse(row).error().message, row.korean);
}

// The value "메모 {x}" itself contains braces, and must come out untouched: filled text is not
// searched again for slots. {rest} has no arg and also stays.
TEST(PlainUiError, InTheInterfaceLanguageTheRowsTextFilledWithItsKeyAndValues) {
    constexpr TextRow row{"test.held", "이미 ‘{name}’에서 사용 중입니다. {rest}",
                          "‘{name}’ holds it. {rest}"};
    // The language changes only the message. The key, the args, repairable and code are expected
    // to be the same both times, so a page can still rewrite the sentence in its own language.
    for (const bool english : {false, true}) {
        const UiError error = plain_ui_error(row, english, {text_arg("name", "메모 {x}")});
        EXPECT_EQ(error.message,
                  english ? "‘메모 {x}’ holds it. {rest}" : "이미 ‘메모 {x}’에서 사용 중입니다. {rest}");
        EXPECT_EQ(error.key, "test.held");
        EXPECT_EQ(text_args_json(error.args), R"({"name":"메모 {x}"})");
        EXPECT_FALSE(error.repairable);
        EXPECT_EQ(error.code, std::nullopt);
    }
    // The key is the row's from its table, found while compiling.
    static constexpr TextRow table[] = {{"test.a", "가", "A"}, row};
    // The static_assert proves that the lookup by Korean text works in a constant expression; the
    // line below uses the same lookup at run time.
    static_assert(row_of(table, "가").key == "test.a");
    EXPECT_EQ(refuse(row_of(table, "가")).error(), (UiError{"가", false, std::nullopt, "test.a", {}}));
}

// The reason goes to the log alone: the page gets a fixed sentence under codecs.task_failed, with
// no arg that could carry the reason.
TEST(UiErrorFromTaskFailure, LogsUnderRuntimeAndAnswersTheFixedSentence) {
    MemoryLog log;
    EXPECT_EQ(ui_error_from_task_failure({"the blocking job was cancelled"}, log),
              (UiError{"작업을 끝내지 못했습니다", false, std::nullopt, "codecs.task_failed"}));
    EXPECT_EQ(log.lines(), (std::vector<MemoryLog::Line>{{"runtime", "the blocking job was cancelled"}}));
}

// skill_not_found_error stands for the errors without a code. For the two pad conflicts just the
// code and key are compared here; their sentences are pinned by the JSON test below.
TEST(UiErrorCodes, OnlyTheThreeCodedErrorsCarryOne) {
    EXPECT_EQ(skill_not_found_error(),
              (UiError{"찾을 수 없는 Skill입니다", false, std::nullopt, "codecs.skill_not_found"}));
    EXPECT_EQ(busy_error(), (UiError{"다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요", false,
                                     UiErrorCode::Busy, "codecs.busy"}));
    EXPECT_EQ(pad_layout_conflict_error().code, UiErrorCode::PadLayoutConflict);
    EXPECT_EQ(pad_frame_conflict_error().code, UiErrorCode::PadFrameConflict);
    EXPECT_EQ(pad_layout_conflict_error().key, "codecs.pad_layout_conflict");
    EXPECT_EQ(pad_frame_conflict_error().key, "codecs.pad_frame_conflict");
}

// One error has two JSON forms, depending on the way it leaves the program, and both are compared
// as exact text so that the order of the keys counts.
TEST(UiErrorJson, CodeOnlyWhenSetLastAsAPayloadFirstAsARejection) {
    struct Case {
        UiError error;
        std::string payload;    // declaration order
        std::string rejection;  // through the value tree: keys sorted
    };
    // For busy_error the payload ends with `code`, its place in the record, while the rejection
    // starts with it because "code" sorts before "message" and "repairable". Where there is no
    // code the two forms are identical. Errors such as busy_error do carry a row key, so the exact
    // match also shows that it is not written.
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
    // The row's key and values travel beside the JSON, never in it.
    for (const auto& c : cases) {
        // Written straight from the record, so the fields keep the order in which the codec
        // declares them.
        EXPECT_EQ(json::write_json_document_as(c.error), c.payload);
        // Goes through to_json_value first, and the value tree is what sorts the keys.
        EXPECT_EQ(json::to_compact_json(json::to_json_value(c.error)), c.rejection);
    }
}

}  // namespace
}  // namespace ostrel::desktop
