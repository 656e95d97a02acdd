/*
 * Drives the hand-offs through a simulated platform and compares both the answer and what reached
 * the simulated desktop. The journal lists the shell calls with their arguments, which shows the
 * order of calls and also that none was made. Failures are planted with fail before the call under
 * test, either for every call of a kind or for one argument only.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ostrel-platform-windows/handoff.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using ::testing::ElementsAre;
namespace call = sim::call;

using testing::describe;

TEST(ResolveLocalPath, AnythingAtThePathWhateverItsKindSays) {
    testing::SimPlatform s;
    const auto file = s.write_file("C:\\Docs\\a.txt");
    const auto folder = s.make_folder("C:\\Docs\\Sub");
    using K = core::LocalPathKind;
    // The kinds are swapped on purpose, a file asked for as a folder and the reverse, and both
    // must still resolve.
    EXPECT_EQ(s.platform.resolve_local_path({"C:\\Docs\\a.txt", K::Folder}), file.string());
    EXPECT_EQ(s.platform.resolve_local_path({"C:/Docs/Sub", K::File}), folder.string());
    EXPECT_EQ(s.platform.resolve_local_path({"C:\\Docs\\gone.txt", K::File}).error().debug(),
              R"(PathNotFound { path: "C:\\Docs\\gone.txt" })");
}

TEST(OpenPath, ChecksThePathFirstAndTheFlagOnlyNamesTheOperation) {
    testing::SimPlatform s;
    const auto file = s.write_file("C:\\Docs\\a.txt");
    EXPECT_EQ(describe(s.platform.open_path("C:\\Docs\\gone.txt", false)),
              R"(PathNotFound { path: "C:\\Docs\\gone.txt" })");
    EXPECT_TRUE(s.desktop.journal().empty());  // no shell call for a path that is not there

    // The flag says folder although the path is a file, and the shell is still asked to open it.
    ASSERT_EQ(describe(s.platform.open_path("C:\\Docs\\a.txt", true)), "ok");
    EXPECT_THAT(s.desktop.journal(), ElementsAre("ShellExecuteW(" + file.string() + ")"));
    // The planted failure stays in force for both calls below, so only the flag makes their
    // operation texts differ.
    s.desktop.fail(call::kShellExecute, {.code = 5});
    EXPECT_EQ(describe(s.platform.open_path("C:\\Docs\\a.txt", true)),
              R"(PermissionDenied { operation: "폴더 열기" })");
    EXPECT_EQ(describe(s.platform.open_path("C:\\Docs\\a.txt", false)),
              R"(PermissionDenied { operation: "파일 열기" })");
}

TEST(OpenWebsites, EveryAddressIsCheckedBeforeAnyOpensAndTheFirstFailureStopsTheRest) {
    struct Case {
        std::string name;
        std::vector<std::string> addresses;
        // The address whose shell call is made to fail with code; empty when no failure is
        // planted.
        std::optional<std::u16string> shell_fails;
        std::int64_t code = 0;
        std::string answer;
        // The shell calls expected in the journal; a call that fails is listed too.
        std::vector<std::string> opened;
    };
    // In the second case two good addresses come before the bad one, yet nothing opens. In the
    // third the shell fails at the second address, so the third never reaches the journal. Code 8
    // is reported by number, while code 2 becomes PathNotFound with the address as its path.
    const Case cases[] = {
        {"all good",
         {"https://a.example", "http://b.example"},
         {},
         0,
         "ok",
         {"ShellExecuteW(https://a.example)", "ShellExecuteW(http://b.example)"}},
        {"third lacks the scheme",
         {"https://a.example", "https://b.example", "c.example"},
         {},
         0,
         R"(NotSupported { operation: "웹사이트 열기" })",
         {}},
        {"second fails in the shell",
         {"https://a.example", "https://b.example", "https://c.example"},
         u"https://b.example",
         8,
         R"(Unexpected { operation: "웹사이트 열기", detail: "shell execute error 8" })",
         {"ShellExecuteW(https://a.example)", "ShellExecuteW(https://b.example)"}},
        {"shell finds nothing",
         {"https://a.example"},
         u"https://a.example",
         2,
         R"(PathNotFound { path: "https://a.example" })",
         {"ShellExecuteW(https://a.example)"}},
        {"none", {}, {}, 0, "ok", {}},
    };
    for (const Case& c : cases) {
        // A new platform for each case starts with an empty journal and without the failure
        // planted by the case before.
        testing::SimPlatform s;
        if (c.shell_fails) s.desktop.fail(call::kShellExecute, {.code = c.code, .argument = *c.shell_fails});
        EXPECT_EQ(describe(s.platform.open_websites(c.addresses)), c.answer) << c.name;
        EXPECT_EQ(s.desktop.journal(), c.opened) << c.name;
    }
}

TEST(CopyTextToClipboard, PutsUnicodeTextOrReportsTheFacilitysText) {
    testing::SimPlatform s;
    // The emoji lies outside the 16-bit range and needs a surrogate pair in UTF-16, so the
    // conversion is tested beyond simple characters.
    ASSERT_EQ(describe(s.platform.copy_text_to_clipboard("메모 😀")), "ok");
    EXPECT_EQ(s.sims.clipboard.text(), u"메모 😀");
    s.desktop.fail(call::kSetClipboardText, {.text = "clipboard is held by another program"});
    EXPECT_EQ(describe(s.platform.copy_text_to_clipboard("x")),
              R"(Unexpected { operation: "글자 복사하기", detail: "clipboard is held by another program" })");
    // The failed call must leave the earlier text on the clipboard.
    EXPECT_EQ(s.sims.clipboard.text(), u"메모 😀");
}

TEST(ShowNotification, AShortToastUnderTheShellsAppId) {
    testing::SimPlatform s;
    ASSERT_EQ(describe(s.platform.show_notification("알림", "시간이 됐어요")), "ok");
    // The whole toast is compared, so a swapped title and text or another duration would show.
    EXPECT_THAT(s.sims.toasts.shown(),
                ElementsAre(win::Toast{
                    u"{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\WindowsPowerShell\\v1.0\\powershell.exe",
                    u"알림", u"시간이 됐어요", win::ToastDuration::Short}));
    // The planted text must arrive unchanged as the detail of the error.
    s.desktop.fail(call::kShowToast, {.text = "notifications are off"});
    EXPECT_EQ(describe(s.platform.show_notification("a", "b")),
              R"(Unexpected { operation: "알림 띄우기", detail: "notifications are off" })");
}

}  // namespace
}  // namespace ostrel::platform
