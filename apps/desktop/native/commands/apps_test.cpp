// The app, binding and icon commands through the dispatcher, on WindowsPlatform over the simulated
// desktop and a real library.
#include "commands/apps.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <thread>

#include "commands/command_testing.hpp"
#include "ostrel-core/json/writer.hpp"
#include "ostrel-platform-windows/sim/sim_shell.hpp"
#include "ostrel-platform-windows/testing/images.hpp"
#include "ostrel-platform-windows/testing/loopback_http_server.hpp"
#include "ostrel-storage/settings.hpp"

namespace ostrel::desktop::commands {
namespace {

using testing::answered;
using testing::CommandHarness;
using testing::Outcome;
using testing::refused;

// Shared by the binding and icon tests, because both commands refuse through the same kind check.
constexpr std::string_view kUnknownKind = R"({"message":"알 수 없는 앱 종류입니다","repairable":false})";

// A second call answers from the stored list, so a program added between the two calls must not
// appear.
TEST(ListApps, ReadsOnceAndKeepsTheFirstListStored) {
    CommandHarness h;
    h.sim.sims.shell.add_apps_folder_item({u"Mail", u"Mail!App"});
    h.sim.sims.shell.add_apps_folder_item({u"calculator", u"Calc!App"});
    // "calculator" comes before "Mail" although it was added second. That order is already in the
    // platform's list; list_apps does not sort.
    const Outcome first = h.call("main", "list_apps");
    EXPECT_EQ(first, answered(R"([{"display_name":"calculator","target":"Calc!App","kind":"apps_folder"},)"
                              R"({"display_name":"Mail","target":"Mail!App","kind":"apps_folder"}])"));
    // Installed later: not seen for the rest of the run.
    h.sim.sims.shell.add_apps_folder_item({u"Paint", u"Paint!App"});
    EXPECT_EQ(h.call("main", "list_apps"), first);
}

// Three harnesses, because a cell that has been filled cannot be emptied for the next part.
TEST(ListApps, TheFirstOfTwoFillersWinsAndAnEmptyListFillsTheCell) {
    CommandHarness h;
    // Another filler stored its list while this call read the platform's.
    h.sim.sims.shell.add_apps_folder_item({u"Mail", u"Mail!App"});
    // The cell is full before the call below starts, so the call answers "Earlier" and the
    // platform's "Mail" does not show.
    h.app.state->installed_apps->set({{"Earlier", engine::app_target::AppsFolder{"Earlier!App"}}});
    EXPECT_EQ(h.call("main", "list_apps"),
              answered(R"([{"display_name":"Earlier","target":"Earlier!App","kind":"apps_folder"}])"));

    CommandHarness empty;
    EXPECT_EQ(empty.call("main", "list_apps"), answered("[]"));
    // A non-null pointer to an empty list is what tells "read and found none" from "not read yet".
    // The next call relies on it to answer the empty list again, although "Mail" is there by then.
    ASSERT_NE(empty.app.state->installed_apps->get(), nullptr);
    empty.sim.sims.shell.add_apps_folder_item({u"Mail", u"Mail!App"});
    EXPECT_EQ(empty.call("main", "list_apps"), answered("[]"));

    // Many callers at once: one list is stored, and every later answer is that list.
    CommandHarness raced;
    raced.sim.sims.shell.add_apps_folder_item({u"Mail", u"Mail!App"});
    std::vector<std::thread> fillers;
    for (int i = 0; i < 8; ++i)
        fillers.emplace_back([&raced, i] {
            // Each filler offers a list of one entry named after its own number. `i` is captured
            // by value because the loop goes on changing it while the threads run.
            raced.app.state->installed_apps->set(
                {{"App " + std::to_string(i), engine::app_target::AppsFolder{std::to_string(i)}}});
        });
    // Joined before the cell is read, so every attempt is over and no thread outlives the harness
    // it refers to.
    for (auto& t : fillers) t.join();
    const auto* stored = raced.app.state->installed_apps->get();
    ASSERT_NE(stored, nullptr);
    // One entry shows that a single filler's list was taken whole and nothing was merged.
    ASSERT_EQ(stored->size(), 1u);
    // Which filler wins is not fixed, so the expected name is taken from the stored list and
    // looked for in the answer.
    EXPECT_EQ(raced.call("main", "list_apps").json.find((*stored)[0].name) != std::string::npos, true);
}

// The first half runs with the installed list unfilled and the second with it filled, over the
// same three windows.
TEST(ListOpenApps, TakesTheInstalledNamesOnceThereAndSortsStably) {
    CommandHarness h;
    // Windows are found from the top down, and each new one opens on top: the platform's order is b, A, a.
    h.sim.desktop.add_app_window({.image_path = u"C:\\Other\\a.exe"}, {.title = u"3"});
    h.sim.desktop.add_app_window({.image_path = u"C:\\Apps\\A.exe"}, {.title = u"2"});
    h.sim.desktop.add_app_window({.image_path = u"C:\\Apps\\b.exe"}, {.title = u"1"});
    // Guards what the sort check depends on: "b" comes first from the platform, so finding it last
    // in the answer proves a sort took place.
    ASSERT_EQ(h.app.state->platform->enumerate_open_apps().value().front().name, "b");
    // "A" and "a" both have the key "a", so they keep the platform's order, in which the later
    // opened window, A.exe, comes first.
    EXPECT_EQ(h.call("main", "list_open_apps"),
              answered(R"([{"display_name":"A","target":"C:\\Apps\\A.exe","kind":"path"},)"
                       R"({"display_name":"a","target":"C:\\Other\\a.exe","kind":"path"},)"
                       R"({"display_name":"b","target":"C:\\Apps\\b.exe","kind":"path"}])"));

    // The first entry matches b.exe although its letters differ in case. The second has the very
    // target of A.exe but another kind, so it must not rename it.
    h.app.state->installed_apps->set({{"Zeta", engine::app_target::Path{"c:\\apps\\B.EXE"}},
                                      {"Wrong kind", engine::app_target::AppsFolder{"C:\\Apps\\A.exe"}}});
    // "b" is now "Zeta" and still last, and its target keeps the open window's spelling, not the
    // installed list's "c:\apps\B.EXE".
    EXPECT_EQ(h.call("main", "list_open_apps"),
              answered(R"([{"display_name":"A","target":"C:\\Apps\\A.exe","kind":"path"},)"
                       R"({"display_name":"a","target":"C:\\Other\\a.exe","kind":"path"},)"
                       R"({"display_name":"Zeta","target":"C:\\Apps\\b.exe","kind":"path"}])"));
}

// Two refusals are told apart: a path that is not an absolute path to a named .exe asks for
// another choice, and a well-formed path without a program file behind it is reported as not
// found.
TEST(InspectAppFile, TakesOnlyAnAbsoluteExistingExeFile) {
    CommandHarness h;
    h.sim.write_file("C:\\Tools\\Tool.EXE");
    h.sim.write_file("C:\\Tools\\setup.v2.exe");
    // A folder with a program's name: the path passes the shape check and must still be refused as
    // not found.
    h.sim.make_folder("C:\\Tools\\x.exe");
    // The description has a space on both sides, and the answer keeps them: a description that is
    // not blank becomes the name untouched.
    h.sim.sims.shell.install_app({.display_name = u"Editor",
                                  .exe_path = u"C:\\Tools\\edit.exe",
                                  .file_description = u" Text Editor "});
    h.sim.write_file("C:\\Tools\\edit.exe");
    // A description of spaces only counts as none, and the name falls back to the file name
    // without its extension.
    h.sim.sims.shell.install_app(
        {.display_name = u"Blank", .exe_path = u"C:\\Tools\\blank.exe", .file_description = u"   "});
    h.sim.write_file("C:\\Tools\\blank.exe");

    const std::string choose = R"({"message":"프로그램 파일(.exe)을 선택하세요.","repairable":false})";
    const std::string missing =
        R"({"message":"프로그램을 찾지 못했습니다. 파일을 다시 선택하세요.","repairable":false})";
    struct Case {
        std::string path;  // as JSON text
        Outcome outcome;
    };
    // Among the shape refusals are a drive-relative path, a name that is nothing but the
    // extension, and a leading space, which is not trimmed. Accepted paths come back as written:
    // forward slashes stay, ".EXE" is as good as ".exe", and "setup.v2.exe" loses only its last
    // extension to become "setup.v2".
    const Case cases[] = {
        {R"(C:tool.exe)", refused(choose)},
        {R"(C:\\Tools\\tool.com)", refused(choose)},
        {R"(Tools\\tool.exe)", refused(choose)},
        {R"(C:\\Tools\\.exe)", refused(choose)},
        {R"(C:\\Tools\\tool.exee)", refused(choose)},
        {R"( C:\\Tools\\Tool.EXE)", refused(choose)},
        {R"(C:\\Tools\\Tool.EXE)",
         answered(R"({"display_name":"Tool","target":"C:\\Tools\\Tool.EXE","kind":"path"})")},
        {R"(C:/Tools/setup.v2.exe)",
         answered(R"({"display_name":"setup.v2","target":"C:/Tools/setup.v2.exe","kind":"path"})")},
        {R"(C:\\Tools\\edit.exe)",
         answered(R"({"display_name":" Text Editor ","target":"C:\\Tools\\edit.exe","kind":"path"})")},
        {R"(C:\\Tools\\blank.exe)",
         answered(R"({"display_name":"blank","target":"C:\\Tools\\blank.exe","kind":"path"})")},
        {R"(C:\\Tools\\x.exe)", refused(missing)},
        {R"(C:\\Tools\\none.exe)", refused(missing)},
        {R"(\\\\server\\share\\none.exe)", refused(missing)},
        // A control character anywhere: refused before the file is looked for.
        {R"(C:\\Tools\u0000\\Tool.EXE)", refused(choose)},
        {R"(C:\\To\tols\\Tool.EXE)", refused(choose)},
        {R"(C:\\Tools\u0085\\Tool.EXE)", refused(choose)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(h.call("main", "inspect_app_file", R"({"path":")" + c.path + R"("})"), c.outcome) << c.path;
}

TEST(AppBindings, AnUpsertKeepsTheFirstTimeAndTheListIsByNameWithoutCase) {
    CommandHarness h;
    EXPECT_EQ(h.call("main", "list_app_bindings"), answered("[]"));
    // The target is built from the name, "T-" and then the name, so saving under a new name
    // changes the target as well and the final list shows both replaced.
    const auto save = [&](std::string_view id, std::string_view name, std::string_view kind) {
        return h.call("main", "save_app_binding",
                      fmt::format(R"({{"binding_id":"{}","display_name":"{}","target":"T-{}","kind":"{}"}})",
                                  id, name, name, kind));
    };
    EXPECT_EQ(save("b1", "beta", "path"), answered("null"));
    EXPECT_EQ(save("b2", "Alpha", "apps_folder"), answered("null"));
    EXPECT_EQ(save("b3", "alpha2", "path"), answered("null"));
    // An empty id and an empty name are stored like any others and sort first in the list below.
    EXPECT_EQ(save("", "", "path"), answered("null"));
    // All four differ from a valid kind by a letter's case, a hyphen, a space or everything. The
    // id "b9" is missing from the final list, which shows that a refused save writes nothing.
    for (std::string_view kind : {"Path", "apps-folder", " path", ""})
        EXPECT_EQ(save("b9", "never", kind), refused(std::string(kUnknownKind))) << kind;

    // Reads the column directly, as list_app_bindings does not answer it. Any failure or missing
    // row gives -1, which neither of the expectations below accepts.
    const auto created_at = [&](std::string_view id) -> std::int64_t {
        // Held only inside this lambda. The commands take the same lock, so it must be free again
        // before the next call.
        auto db = take_lock(*h.app.state->storage);
        auto stmt = db->prepare("SELECT created_at FROM app_bindings WHERE binding_id = ?1");
        if (!stmt) return -1;
        stmt->bind(1, id);
        auto row = stmt->step();
        if (!row || !*row) return -1;
        return stmt->integer_column<std::int64_t>(0).value_or(-1);
    };
    EXPECT_GT(created_at("b1"), 0);
    // Sets a time no clock would give now. A save that rewrote the creation time could otherwise
    // land on the same value and go unnoticed.
    ASSERT_TRUE(take_lock(*h.app.state->storage)
                    ->execute("UPDATE app_bindings SET created_at = 7 WHERE binding_id = 'b1'"));
    // The same id with a new name and kind: the row is replaced in place while its creation time
    // stays 7.
    EXPECT_EQ(save("b1", "gamma", "apps_folder"), answered("null"));
    EXPECT_EQ(created_at("b1"), 7);
    // Sorted by the current names: "b1" was "beta" and would have stood before nothing else, but
    // as "gamma" it is compared under its new name and comes last.
    EXPECT_EQ(
        h.call("main", "list_app_bindings"),
        answered(R"([{"binding_id":"","display_name":"","kind":"path","target":"T-"},)"
                 R"({"binding_id":"b2","display_name":"Alpha","kind":"apps_folder","target":"T-Alpha"},)"
                 R"({"binding_id":"b3","display_name":"alpha2","kind":"path","target":"T-alpha2"},)"
                 R"({"binding_id":"b1","display_name":"gamma","kind":"apps_folder","target":"T-gamma"}])"));
}

// Calls the check directly, without the dispatcher, so the refusals are compared as plain messages
// rather than as JSON.
TEST(CheckWebAddress, TrimsAndRefusesByTheRuleTable) {
    const std::string empty_or_long = "웹 주소가 비어 있거나 너무 깁니다.";
    const std::string not_web = "http:// 또는 https://로 시작하는 주소를 입력하세요.";
    struct Case {
        std::string address;
        std::string outcome;  // the trimmed address, or the refusal
    };
    const Case cases[] = {
        {"  HTTPS://Example.com/A \u3000", "HTTPS://Example.com/A"},
        {"http://", "http://"},
        {"ftp://example.com", not_web},
        {"", empty_or_long},
        {" \t ", empty_or_long},
        {"https://" + std::string(2040, 'a'), "https://" + std::string(2040, 'a')},
        {"https://" + std::string(2041, 'a'), empty_or_long},
        {"https://a\tb", not_web},
        {"https://a\u0085b", not_web},
        {"example.com", not_web},
    };
    for (const Case& c : cases) {
        auto checked = check_web_address(c.address);
        // Success and refusal are both reduced to one text, so a single column can hold either.
        EXPECT_EQ(checked ? *checked : checked.error().message, c.outcome) << c.address;
    }
}

// Follows the cache through its states: two sizes of one program, a drawing that would fail by
// now, a program without a picture, and keys whose kind text names no app kind.
TEST(AppIcon, DrawsOncePerKeyAndAnswersACachedKeyBeforeTheKind) {
    CommandHarness h;
    h.sim.sims.shell.install_app({.apps_folder_id = u"Mail!App", .display_name = u"Mail"});
    const Outcome small = h.call("main", "app_icon", R"({"kind":"apps_folder","target":"Mail!App"})");
    ASSERT_TRUE(small.ok);
    EXPECT_TRUE(small.json.starts_with("\"data:image/png;base64,iVBORw0KGgo")) << small.json;
    const Outcome large =
        h.call("main", "app_icon", R"({"kind":"apps_folder","target":"Mail!App","large":true})");
    EXPECT_NE(large, small);
    // A null `large` counts as missing, so this is the small icon again, from the same key.
    EXPECT_EQ(h.call("main", "app_icon", R"({"kind":"apps_folder","target":"Mail!App","large":null})"),
              small);

    {
        // The block ends before the next command is called, because that command takes the same
        // lock.
        auto cache = take_lock(h.states.library.icon_cache);
        EXPECT_EQ(cache->size(), 2u);
        // The length is passed because the text holds NULs, at the first of which the one-argument
        // constructor would stop: 11 + 1 + 8 + 1 + 2 is 23. The size is a literal of its own
        // because "\0" directly followed by "64" would be read as the octal escape \064.
        EXPECT_TRUE(
            cache->contains(std::string("apps_folder\0Mail!App\0"
                                        "64",
                                        23)));
        // One digit more than the small key, hence 24. The literal is split for the same reason:
        // "\0256" would start with the octal escape \025.
        EXPECT_TRUE(
            cache->contains(std::string("apps_folder\0Mail!App\0"
                                        "256",
                                        24)));
    }
    // Drawn once: a later drawing failure does not show.
    h.sim.desktop.fail(platform::sim::call::kItemImage);
    EXPECT_EQ(h.call("main", "app_icon", R"({"kind":"apps_folder","target":"Mail!App"})"), small);
    // A program without a picture is an answer too, kept like any other.
    EXPECT_EQ(h.call("main", "app_icon", R"({"kind":"path","target":"C:\\Nowhere\\x.exe"})"),
              answered("null"));
    // The program without a picture has taken the third entry, under its own key.
    EXPECT_EQ(take_lock(h.states.library.icon_cache)->size(), 3u);

    // The kind is looked at on a miss only: a site's key answers an app request of kind "site".
    EXPECT_EQ(h.call("main", "app_icon", R"({"kind":"site","target":"https://a.example","large":true})"),
              refused(std::string(kUnknownKind)));
    // Plants the entry that site_icon would store for this address at 256 pixels. The request
    // refused just above then succeeds, because the key is found before the kind is examined.
    take_lock(h.states.library.icon_cache)
        ->insert_or_assign(std::string("site") + '\0' + "https://a.example" + '\0' + "256",
                           "data:image/png;base64,AA==");
    EXPECT_EQ(h.call("main", "app_icon", R"({"kind":"site","target":"https://a.example","large":true})"),
              answered(R"("data:image/png;base64,AA==")"));
    // No entry exists under this kind text, so the call is a miss and the capital P is refused.
    EXPECT_EQ(h.call("main", "app_icon", R"({"kind":"Path","target":"C:\\x.exe"})"),
              refused(std::string(kUnknownKind)));
}

// The address is sent padded and with an upper-case scheme, to separate what the check changes,
// the white space, from what it keeps, the letters.
TEST(SiteIcon, FetchesTheTrimmedAddressOnceAndKeepsItsAnswer) {
    CommandHarness h;
    platform::testing::LoopbackHttpServer server;
    server.answer("/", {200, R"(<html><head><link rel="icon" href="/i.png"></head></html>)"});
    server.answer("/i.png",
                  {200, platform::testing::text_of(platform::testing::png_of(32, 32, {255, 0, 0, 255}))});
    const std::string address = "HTTP" + server.url().substr(4);  // the scheme in upper case
    std::string padded;
    // The writer adds the quotes and escapes the newline, which could not stand raw inside a JSON
    // string.
    core::json::append_json_string(padded, "  " + address + "\n");

    const Outcome first = h.call("main", "site_icon", R"({"url":)" + padded + "}");
    ASSERT_TRUE(first.ok);
    EXPECT_TRUE(first.json.starts_with("\"data:image/png;base64,iVBORw0KGgo")) << first.json;
    // A copy of the requests so far, against which the later counts are compared.
    const auto fetched = server.requested();
    // A page naming only a small icon is asked for the large touch icon first, which this site lacks.
    EXPECT_EQ(fetched, (std::vector<std::string>{"/", "/apple-touch-icon.png", "/i.png"}));
    EXPECT_EQ(h.call("main", "site_icon", R"({"url":)" + padded + "}"), first);
    EXPECT_EQ(server.requested(), fetched);  // from the cache
    // The key has the trimmed address with its upper-case scheme. The NUL is wrapped in a
    // std::string so that the whole sum is made of strings and keeps it.
    EXPECT_TRUE(take_lock(h.states.library.icon_cache)
                    ->contains("site" + std::string(1, '\0') + address + '\0' + "256"));

    // The same address in other letters is another key, and is fetched again.
    EXPECT_EQ(h.call("main", "site_icon", R"({"url":")" + server.url() + R"("})"), first);
    // All three requests were made a second time: the lower-case scheme gives a key that was not
    // in the cache.
    EXPECT_EQ(server.requested().size(), 2 * fetched.size());
    EXPECT_TRUE(h.log.lines().empty());
}

// Sets two kinds of null side by side: a site that was reached and has no icon is remembered, and
// a fetch that failed is not.
TEST(SiteIcon, ASiteWithoutAnIconIsKeptAndAFailedFetchIsLoggedAndTriedAgain) {
    CommandHarness h;
    platform::testing::LoopbackHttpServer server;
    // The server has been given no pages to serve, so the site is asked but yields no icon.
    EXPECT_EQ(h.call("main", "site_icon", R"({"url":")" + server.url() + R"("})"), answered("null"));
    const std::size_t asked = server.requested().size();
    EXPECT_GT(asked, 0u);
    EXPECT_EQ(h.call("main", "site_icon", R"({"url":")" + server.url() + R"("})"), answered("null"));
    // No new request: the second null came from the cache.
    EXPECT_EQ(server.requested().size(), asked);

    // Passes the address check, as it starts with the scheme, but names no host, so the fetch
    // fails. Both calls answer null.
    EXPECT_EQ(h.call("main", "site_icon", R"({"url":"http://"})"), answered("null"));
    EXPECT_EQ(h.call("main", "site_icon", R"({"url":"http://"})"), answered("null"));
    const auto lines = h.log.lines();
    // Two lines for two calls show that the failure was tried again and not answered from the
    // cache.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].target, "site-icon");
    EXPECT_FALSE(lines[0].message.empty());
    // The single entry belongs to the site without an icon; the failed address left none.
    EXPECT_EQ(take_lock(h.states.library.icon_cache)->size(), 1u);

    const std::string not_web =
        R"({"message":"http:// 또는 https://로 시작하는 주소를 입력하세요.","repairable":false})";
    // These three are refused by the address check, before any key is built or the network is
    // used. The \t is decoded from the JSON into a real tab.
    EXPECT_EQ(h.call("main", "site_icon", R"({"url":"ftp://example.com"})"), refused(not_web));
    EXPECT_EQ(h.call("main", "site_icon", R"({"url":"http://a\tb"})"), refused(not_web));
    EXPECT_EQ(h.call("main", "site_icon", R"({"url":"  "})"),
              refused(R"({"message":"웹 주소가 비어 있거나 너무 깁니다.","repairable":false})"));
}

}  // namespace
}  // namespace ostrel::desktop::commands
