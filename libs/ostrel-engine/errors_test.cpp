#include <gtest/gtest.h>

#include "ostrel-engine/execution_error.hpp"
#include "ostrel-engine/platform_error.hpp"

namespace ostrel::engine {
namespace {

namespace pe = platform_error;
namespace ee = execution_error;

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
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.display(), c.korean) << c.debug;
        EXPECT_EQ(c.error.display_english(), c.english) << c.debug;
        EXPECT_EQ(c.error.debug(), c.debug) << c.korean;
    }
}

TEST(PlatformError, KindsKeepTheirDeclaredOrder) {
    EXPECT_EQ(PlatformError(pe::Cancelled{}).kind(), PlatformErrorKind::Cancelled);
    EXPECT_EQ(PlatformError(pe::Unexpected{}).value.index(), 13u);
    EXPECT_EQ(PlatformError(pe::PathNotFound{}).value.index(), 9u);
    EXPECT_EQ(platform_error_kind_name(PlatformErrorKind::DestinationExists), "DestinationExists");
}

TEST(OperationText, EnglishTwins) {
    struct Case {
        std::string_view text;
        std::string_view english;
    };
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

    std::size_t without_twin = 0;
    for (const auto& entry : kOperationTexts) {
        EXPECT_FALSE(entry.text.empty());
        if (!entry.english) ++without_twin;
        std::size_t same = 0;
        for (const auto& other : kOperationTexts) same += other.text == entry.text;
        EXPECT_EQ(same, 1u) << entry.text;
    }
    EXPECT_EQ(without_twin, 2u);
}

TEST(ExecutionError, EveryKindHasItsTexts) {
    struct Case {
        ExecutionError error;
        std::string korean;
        std::string english;
    };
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
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.display(), c.korean) << c.english;
        EXPECT_EQ(c.error.display_english(), c.english) << c.korean;
    }
}

TEST(ExecutionError, PlatformErrorsWrapAsPlatform) {
    const ExecutionError error = PlatformError(pe::AppNotFound{"메모장"});
    EXPECT_EQ(error.kind(), ExecutionErrorKind::Platform);
    ASSERT_NE(error.platform(), nullptr);
    EXPECT_EQ(*error.platform(), PlatformError(pe::AppNotFound{"메모장"}));
    EXPECT_EQ(ExecutionError(ee::NotRunnable{}).platform(), nullptr);
}

}  // namespace
}  // namespace ostrel::engine
