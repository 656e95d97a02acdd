/*
 * Pins down the wording the engine's error types show to users and the order of their kinds.
 * Tables pair a constructed error with its expected Korean sentence, and for platform and
 * execution errors with the English one as well; a loop then compares row by row. The flow and
 * memory tables also follow the order of the variant's alternatives, so a row's position doubles
 * as the expected index. Errors nest: a platform error can travel inside an execution, flow or
 * memory error, and the wrapper must then show the inner sentence unchanged.
 */
#include <gtest/gtest.h>

#include "ostrel-engine/execution_error.hpp"
#include "ostrel-engine/flow_error.hpp"
#include "ostrel-engine/platform_error.hpp"

namespace ostrel::engine {
namespace {

namespace pe = platform_error;
namespace ee = execution_error;
namespace fe = flow_error;
namespace me = memory_error;

// Checks three renderings of the same value: both display languages and the debug form. A reworded
// sentence has to be changed here too, since the expected texts are written out in full and not
// read from the text tables.
TEST(PlatformError, EveryKindHasItsTextsAndDebugForm) {
    struct Case {
        PlatformError error;
        std::string korean;
        std::string english;
        std::string debug;
    };
    const Case cases[] = {
        {pe::Cancelled{}, "취소했습니다", "Canceled.", "Cancelled"},
        {pe::StudyAlreadyActive{}, "공부 모드가 이미 켜져 있습니다. 먼저 끈 뒤 다시 시작하세요",
         "Study mode is already on. Turn it off before starting again.", "StudyAlreadyActive"},
        {pe::InvalidDocument{}, "읽을 수 있는 로컬 PDF 파일을 선택하세요",
         "Choose a readable PDF file on this PC.", "InvalidDocument"},
        {pe::StartupDisabledByUser{},
         "Windows에서 로그인 시 실행을 껐습니다. Windows 설정의 앱 > 시작 프로그램에서 KESTOVAN을 켜세요",
         "Startup was disabled in Windows. Turn on KESTOVAN in Windows Settings > Apps > Startup.",
         "StartupDisabledByUser"},
        {pe::StartupManagedByPolicy{},
         "Windows 정책으로 로그인 시 실행을 바꿀 수 없습니다. PC 관리자에게 문의하세요",
         "Windows policy prevents changing startup. Contact your PC administrator.",
         "StartupManagedByPolicy"},
        {pe::DestinationExists{"보고서.txt"}, "'보고서.txt'이(가) 이미 있어서 덮어쓰지 않았습니다",
         "‘보고서.txt’ already exists and was not overwritten.",
         "DestinationExists { name: \"보고서.txt\" }"},
        {pe::AppNotFound{"메모장"}, "'메모장' 앱을 이 PC에서 찾지 못했습니다",
         "The app ‘메모장’ could not be found on this PC.", "AppNotFound { display_name: \"메모장\" }"},
        {pe::WindowNotFound{"메모장"}, "'메모장' 창을 찾지 못했습니다",
         "The window ‘메모장’ could not be found.", "WindowNotFound { display_name: \"메모장\" }"},
        {pe::WindowAmbiguous{"메모장"},
         "'메모장'인 창이 여러 개라 어느 것인지 확실하지 않아 옮기지 않았습니다",
         "Several windows match ‘메모장’, so none were moved.",
         "WindowAmbiguous { display_name: \"메모장\" }"},
        {pe::PathNotFound{"C:\\docs\\a.pdf"}, "그 파일이나 폴더를 이 PC에서 찾지 못했습니다",
         "The file or folder could not be found on this PC.",
         "PathNotFound { path: \"C:\\\\docs\\\\a.pdf\" }"},
        {pe::Timeout{"입력할 창으로 돌아가기"}, "입력할 창으로 돌아가기에 시간이 너무 걸려 멈췄습니다",
         "Stopped because this took too long: return to the input window.",
         "Timeout { operation: \"입력할 창으로 돌아가기\" }"},
        {pe::PermissionDenied{"글자 입력"}, "Windows가 글자 입력를 허용하지 않았습니다",
         "Windows did not allow this operation: type text.", "PermissionDenied { operation: \"글자 입력\" }"},
        {pe::PermissionDenied{"bring window to front"},
         "Windows가 bring window to front를 허용하지 않았습니다",
         "Windows did not allow this operation: bring window to front.",
         "PermissionDenied { operation: \"bring window to front\" }"},
        {pe::NotSupported{"웹사이트 열기"}, "이 PC에서는 웹사이트 열기를 할 수 없습니다",
         "This PC does not support this operation: open website.",
         "NotSupported { operation: \"웹사이트 열기\" }"},
        {pe::Unexpected{"사이트 아이콘 받기", "no host"}, "사이트 아이콘 받기를 끝내지 못했습니다",
         "Could not finish: 사이트 아이콘 받기.",
         "Unexpected { operation: \"사이트 아이콘 받기\", detail: \"no host\" }"},
        {pe::Unexpected{"기기 설정", "line\n\"q\"\x01"}, "기기 설정를 끝내지 못했습니다",
         "Could not finish: device settings.",
         "Unexpected { operation: \"기기 설정\", detail: \"line\\n\\\"q\\\"\\u{1}\" }"},
    };
    // The streamed column is a different one from the column being compared, so a failure names
    // its row even when the compared text is the broken part.
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.display(), c.korean) << c.debug;
        EXPECT_EQ(c.error.display_english(), c.english) << c.debug;
        EXPECT_EQ(c.error.debug(), c.debug) << c.korean;
    }
}

// The kind enum and the variant's alternatives are separate lists that must stay in step, so spot
// checks compare both a kind and raw indices.
TEST(PlatformError, KindsKeepTheirDeclaredOrder) {
    EXPECT_EQ(PlatformError(pe::Cancelled{}).kind(), PlatformErrorKind::Cancelled);
    // Index 13 means thirteen alternatives stand before Unexpected. Inserting a kind anywhere
    // ahead of it shifts this number.
    EXPECT_EQ(PlatformError(pe::Unexpected{}).value.index(), 13u);
    // A second fixed point further forward: a kind added between PathNotFound and Unexpected
    // breaks only the check above, one added before PathNotFound breaks both.
    EXPECT_EQ(PlatformError(pe::PathNotFound{}).value.index(), 9u);
    EXPECT_EQ(platform_error_kind_name(PlatformErrorKind::DestinationExists), "DestinationExists");
}

// Operation texts are looked up by their exact wording to get the English for a platform error's
// sentence. Text without a twin and text not in the table both come back as they went in.
TEST(OperationText, EnglishTwins) {
    struct Case {
        std::string_view text;
        std::string_view english;
    };
    // Two different operations may share one English text, as both window rows do. Text that is
    // already English passes through the same fallback or its own entry, so callers need not know
    // which language they hold.
    const Case cases[] = {
        {"모니터 확인", "check monitors"},
        {"창 배치", "arrange windows"},
        {"창 정리하기", "arrange windows"},
        {"bring window to front", "bring window to front"},
        {"사이트 아이콘 받기", "사이트 아이콘 받기"},  // no twin: shown as is
        {"소리 장치 전환과 이전 설정 복구", "switch audio device and restore previous defaults"},
        {"재생 / 일시정지", "play / pause"},
        {"음소거 / 해제", "mute / unmute"},
        {"로그인할 때 자동으로 시작하기", "start at sign-in"},
        {"not an operation", "not an operation"},
    };
    for (const auto& c : cases) EXPECT_EQ(english_operation_text(c.text), c.english) << c.text;

    // The second half checks the table itself and not the lookup, so entries absent from the cases
    // above are covered as well.
    std::size_t without_twin = 0;
    for (const auto& entry : kOperationTexts) {
        EXPECT_FALSE(entry.text.empty());
        if (!entry.english) ++without_twin;
        // The inner loop also meets the entry itself, so a unique text counts exactly 1. A count
        // of 2 would mean a duplicate key, where a lookup could reach just one of the two
        // translations.
        std::size_t same = 0;
        for (const auto& other : kOperationTexts) same += other.text == entry.text;
        EXPECT_EQ(same, 1u) << entry.text;
    }
    // The number of entries left without English is fixed, so a new operation added without a
    // translation fails here until someone decides on it.
    EXPECT_EQ(without_twin, 2u);
}

// Unlike the flow and memory tests, this one does not compare the row count with the variant's
// size, so a new kind needs its row added by hand.
TEST(ExecutionError, EveryKindHasItsTexts) {
    struct Case {
        ExecutionError error;
        std::string korean;
        std::string english;
    };
    // InputRequired appears twice because its sentence is filled from the input kind.
    // WindowsPartlyArranged holds moved 1 and missing 2, and the Korean sentence names the missing
    // count first while the English names the moved count first; using different numbers makes
    // swapped arguments visible.
    const Case cases[] = {
        {ee::NotStarted{}, "앞선 준비를 끝내지 못해 공부 모드를 켜지 않았습니다",
         "Study mode was not started because preparation did not finish."},
        {ee::NotRunnable{}, "실행할 PDF와 연결된 앱을 확인하세요", "Check the PDF and its associated app."},
        {ee::DocumentRequired{}, "이 버튼은 PDF를 넣어야 실행됩니다. 내 버튼 관리에서 넣으세요",
         "This button requires a PDF. Add one in the button editor."},
        {ee::InputRequired{InputKind::Text}, "이 버튼은 브라우저에서 보낸 글자이(가) 있어야 실행됩니다",
         "This button needs text sent from the browser."},
        {ee::InputRequired{InputKind::WebAddress}, "이 버튼은 브라우저에서 보낸 주소이(가) 있어야 실행됩니다",
         "This button needs an address sent from the browser."},
        {ee::InputNotAccepted{}, "이 버튼이 받는 재료가 아닙니다",
         "This input is not supported by the button."},
        {PlatformError(pe::PathNotFound{"C:\\a.pdf"}), "그 파일이나 폴더를 이 PC에서 찾지 못했습니다",
         "The file or folder could not be found on this PC."},
        {ee::WindowsPartlyArranged{"메모장", 1, 2}, "'메모장' 창 2개를 찾지 못해 1개만 옮겼습니다",
         "Moved 1 windows for ‘메모장’; 2 could not be found."},
        {ee::TabSetMissing{"업무"}, "'업무' 탭 모음이 이 PC에 더 이상 없습니다",
         "The tab set ‘업무’ is no longer on this PC."},
        {ee::InvalidWebAddress{}, "이 웹 주소는 열 수 없습니다", "This web address cannot be opened."},
        {ee::BrowserNotConnected{}, "브라우저 연결을 확인하세요", "Check the browser connection."},
        {ee::BrowserNoResponse{}, "브라우저에서 응답하지 않았습니다. 다시 실행하세요",
         "The browser did not respond. Try again."},
        {ee::TabStashFailed{}, "탭을 보관하지 못했습니다. 탭은 닫지 않았습니다",
         "Could not save the tabs. They were left open."},
    };
    // Each check prints the other language, which identifies the row when the compared sentence is
    // wrong.
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.display(), c.korean) << c.english;
        EXPECT_EQ(c.error.display_english(), c.english) << c.korean;
    }
}

// Covers the route by which platform failures become execution errors, and the accessor that gets
// them back out.
TEST(ExecutionError, PlatformErrorsWrapAsPlatform) {
    // Relies on the implicit conversion from PlatformError; making that constructor explicit would
    // stop this line from compiling.
    const ExecutionError error = PlatformError(pe::AppNotFound{"메모장"});
    EXPECT_EQ(error.kind(), ExecutionErrorKind::Platform);
    // ASSERT and not EXPECT, because the next line dereferences the pointer and must not run when
    // it is null.
    ASSERT_NE(error.platform(), nullptr);
    EXPECT_EQ(*error.platform(), PlatformError(pe::AppNotFound{"메모장"}));
    // A kind that wraps nothing answers null, so callers have to test the pointer before use.
    EXPECT_EQ(ExecutionError(ee::NotRunnable{}).platform(), nullptr);
}

// A row of a lookup's or a keeper's own table.
constexpr core::TextRow kListUnreadable{"test.list_unreadable", "버튼 목록을 읽지 못했습니다",
                                        "Could not read the list of buttons."};
// The reason inside the Refused memory error below, which shows this row's Korean text as its
// whole sentence.
constexpr core::TextRow kMemoryUnreadable{"test.memory_unreadable", "기억한 설정을 읽지 못했습니다",
                                          "Could not read the remembered settings."};
// Second reason in the Unrestored memory error below, placed after a platform error to show that
// both sorts of reason can be joined in one message.
constexpr core::TextRow kLeftAsChanged{"test.left_as_changed", "다른 곳에서 바꾼 설정은 그대로 두었습니다",
                                       "Settings changed elsewhere were left as they are."};

// Missing has a fixed sentence of its own, while Unreadable shows whatever row it was given.
TEST(LookupError, EachKindIsItsIndexAndShowsItsSentence) {
    const LookupError missing = lookup_error::Missing{};
    const LookupError unreadable = lookup_error::Unreadable{kListUnreadable};
    EXPECT_EQ(missing.kind(), LookupErrorKind::Missing);
    EXPECT_EQ(missing.display(), "호출할 Skill을 찾지 못했습니다");
    EXPECT_EQ(unreadable.kind(), LookupErrorKind::Unreadable);
    EXPECT_EQ(unreadable.display(), "버튼 목록을 읽지 못했습니다");
    // Both kinds are covered above. A third alternative fails here as a reminder to give it checks
    // too.
    ASSERT_EQ(std::variant_size_v<LookupError::Variant>, 2u);

    // A flow stopped by the lookup shows the lookup's sentence.
    const FlowError stopped = missing;
    // The conversion must keep the lookup error as a nested Lookup. CalledSkillMissing has the
    // same Korean sentence, so comparing the text alone could not tell the two apart.
    EXPECT_TRUE(stopped.is<fe::Lookup>());
    EXPECT_EQ(stopped.display(), "호출할 Skill을 찾지 못했습니다");
}

// Ties together four things for every flow error: its kind, its variant index, its row position
// and its sentence.
TEST(FlowError, EachKindIsItsIndexAndShowsItsSentence) {
    using K = FlowErrorKind;
    struct Case {
        FlowError error;
        K kind;
        std::string korean;
    };
    // Rows must stay in the order of the variant's alternatives. The Platform, Execution,
    // Validation and Lookup rows start from other error types and check that conversion picks the
    // right wrapper. The Validation row takes its expected text from validation_error_text, so it
    // checks that the sentence passes through, not how it is worded.
    const Case cases[] = {
        {fe::Cancelled{}, K::Cancelled, "실행을 중단했습니다. 이미 실행한 동작은 유지됩니다"},
        {fe::TimeLimit{}, K::TimeLimit, "실행 개수 또는 시간을 초과해 중단했습니다"},
        {fe::CountLimit{}, K::CountLimit, "실행 개수가 500개를 넘어 중단했습니다"},
        {fe::TooManyActions{}, K::TooManyActions, "실행 동작이 500개를 넘습니다"},
        {fe::UnknownTarget{}, K::UnknownTarget, "이 Skill이 받는 대상이 아닙니다"},
        {fe::ChooseTarget{"문서"}, K::ChooseTarget, "‘문서’ 대상을 선택하세요"},
        {fe::DeviceNotConnected{"스피커"}, K::DeviceNotConnected, "‘스피커’ 기기가 연결되어 있지 않습니다"},
        {fe::ChooseDevice{}, K::ChooseDevice, "기기 대상을 선택하세요"},
        {fe::ChooseFile{}, K::ChooseFile, "파일을 선택하세요"},
        {fe::ChooseApp{}, K::ChooseApp, "앱 대상을 선택하세요"},
        {fe::CalledSkillMissing{}, K::CalledSkillMissing, "호출할 Skill을 찾지 못했습니다"},
        {fe::StateUnreadable{}, K::StateUnreadable, "현재 상태를 읽지 못해 이 항목을 바꾸지 않았습니다."},
        {fe::DeviceUnchanged{}, K::DeviceUnchanged, "기기 설정을 바꾸지 않았습니다"},
        {fe::ActionUnfinished{}, K::ActionUnfinished, "동작을 마치지 못해 다음 단계를 멈췄습니다"},
        {fe::DuplicateUnknown{}, K::DuplicateUnknown, "현재 탭의 중복 여부를 확인하지 못했습니다"},
        {fe::BadNewFileName{}, K::BadNewFileName, "만들어질 파일 이름을 확인하세요"},
        {fe::WaitCancelled{}, K::WaitCancelled, "기다리기를 중단했습니다"},
        {fe::RememberFailed{}, K::RememberFailed, "설정을 기억하지 못했습니다"},
        {fe::RestoreFailed{}, K::RestoreFailed, "일부 설정을 복원하지 못했습니다"},
        {fe::BranchAbnormal{}, K::BranchAbnormal, "동시 실행을 마치지 못했습니다"},
        {fe::ParallelFailed{}, K::ParallelFailed, "동시에 실행한 동작을 마치지 못했습니다"},
        {fe::CallCycle{}, K::CallCycle, "다른 Skill 호출이 순환하거나 너무 깊습니다"},
        {fe::ExpandedTooMany{}, K::ExpandedTooMany, "호출을 펼친 동작이 500개를 넘습니다"},
        {fe::ModeCallee{}, K::ModeCallee, "Mode 안에는 단일 기능 Skill만 넣을 수 있습니다"},
        {fe::CalleeMismatch{}, K::CalleeMismatch, "호출할 Skill을 확인하세요"},
        {fe::SharedSkillMissing{}, K::SharedSkillMissing, "공유할 Skill을 찾지 못했습니다"},
        {PlatformError(pe::AppNotFound{"메모장"}), K::Platform, "'메모장' 앱을 이 PC에서 찾지 못했습니다"},
        {ExecutionError(ee::BrowserNotConnected{}), K::Execution, "브라우저 연결을 확인하세요"},
        {core::ValidationError(core::validation_error::NoActions{}), K::Validation,
         core::validation_error_text(core::validation_error::NoActions{})},
        {fe::TabMessage{"탭 하나를 닫지 못했습니다"}, K::TabMessage, "탭 하나를 닫지 못했습니다"},
        {LookupError(lookup_error::Unreadable{kListUnreadable}), K::Lookup, "버튼 목록을 읽지 못했습니다"},
    };
    // One row per alternative. ASSERT stops before the loop, since after a missing row the later
    // positions would all be off by one and bury the cause.
    ASSERT_EQ(std::size(cases), std::variant_size_v<FlowError::Variant>);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.error.kind(), c.kind) << c.korean;
        // For example, the first row, Cancelled, must have index 0 and the TimeLimit row index 1.
        // Checking the index as well as kind() catches an enum and a variant that were reordered
        // differently.
        EXPECT_EQ(c.error.value.index(), i) << c.korean;
        EXPECT_EQ(c.error.display(), c.korean);
    }
}

// Same scheme as the flow errors, for failures while remembering or restoring settings.
TEST(MemoryError, EachKindIsItsIndexAndShowsItsSentence) {
    using K = MemoryErrorKind;
    struct Case {
        MemoryError error;
        K kind;
        std::string korean;
    };
    // Again in variant order. Unrestored carries a list of reasons, here a platform error and a
    // text row, and its sentence joins them in list order with a middle dot between them.
    const Case cases[] = {
        {me::EnvironmentRemembers{}, K::EnvironmentRemembers, "작업 환경 적용은 복원을 저장하지 않습니다"},
        {me::EnvironmentRestores{}, K::EnvironmentRestores, "작업 환경 적용은 이전 상태를 복원하지 않습니다"},
        {PlatformError(pe::Timeout{"기기 설정"}), K::Platform, "기기 설정에 시간이 너무 걸려 멈췄습니다"},
        {me::Refused{kMemoryUnreadable}, K::Refused, "기억한 설정을 읽지 못했습니다"},
        {me::Unrestored{{PlatformError(pe::Timeout{"기기 설정"}), kLeftAsChanged}}, K::Unrestored,
         "기기 설정에 시간이 너무 걸려 멈췄습니다 · 다른 곳에서 바꾼 설정은 그대로 두었습니다"},
    };
    // Keeps the row count equal to the number of alternatives, which the index check in the loop
    // depends on.
    ASSERT_EQ(std::size(cases), std::variant_size_v<MemoryError::Variant>);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].error.kind(), cases[i].kind) << cases[i].korean;
        EXPECT_EQ(cases[i].error.value.index(), i) << cases[i].korean;
        EXPECT_EQ(cases[i].error.display(), cases[i].korean);
    }
}

}  // namespace
}  // namespace ostrel::engine
