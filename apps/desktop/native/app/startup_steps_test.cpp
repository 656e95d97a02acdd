// The four start-up steps: the interface language chosen once, a fresh library marked as seen, and a
// failed step logged under its own name while the others still run.
#include <gtest/gtest.h>

#include "app/run_app.hpp"
#include "app/testing/app_testing.hpp"
#include "app/whats_new.hpp"
#include "ostrel-storage/data_folder.hpp"
#include "ostrel-storage/settings.hpp"
#include "process/ui_locale.hpp"

namespace ostrel::desktop {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// A Windows language id keeps its primary language in the low ten bits: 0x0412 and 0x0812 both
// give 0x12 under the mask 0x3FF, while 0x0409 gives 0x09 and 0x0411 gives 0x11.
constexpr std::uint16_t kKorean = 0x0412;
constexpr std::uint16_t kKoreanOtherRegion = 0x0812;  // same primary language
constexpr std::uint16_t kEnglish = 0x0409;
constexpr std::uint16_t kJapanese = 0x0411;

// A library made by this start, or one that existed before.
storage::Database library(const ScratchFolder& scratch, bool made_now) {
    const fs::path path = scratch.path() / "ostrel.db";
    // The temporary result is destroyed at the end of this statement, so the file exists and is
    // closed again before the second open, which then reports was_created() as false.
    if (!made_now) (void)storage::open_database(path);
    auto db = storage::open_database(path);
    EXPECT_TRUE(db);
    // The cases rest on this flag, so it is checked here and not only through the step under test.
    EXPECT_EQ(db->was_created(), made_now);
    return std::move(*db);
}

// An absent row gives nullopt. A failed read gives nullopt too, but also fails the test, so the
// two cannot be confused.
std::optional<std::string> setting(storage::Database& db, std::string_view key) {
    auto value = storage::read_setting(db, key);
    EXPECT_TRUE(value);
    return value ? *value : std::nullopt;
}

// A settings row whose value is a blob: reading it as text fails, as a damaged library would.
void store_unreadable(storage::Database& db, std::string_view key) {
    auto stmt = db.prepare("INSERT INTO settings (key, value) VALUES (?1, X'6b6f')");
    // A failed ASSERT returns from this helper only; the calling test would go on.
    ASSERT_TRUE(stmt);
    stmt->bind(1, key);
    ASSERT_TRUE(stmt->run());
}

// Pins the order of the decision. A stored value that is exactly "ko" or "en" wins over everything
// else. Otherwise a library made by this start and without a first-run marker follows the system
// language, Korean giving "ko" and the other languages here "en". What remains, an existing
// library or one with a marker, gets "ko". So "EN" in a new library on English Windows ends as
// "en", but "en-US" in an existing one ends as "ko".
TEST(UiLocaleStep, ChoosesOnceByLibraryMarkersAndSystemLanguage) {
    struct Case {
        std::string_view name;
        bool made_now;
        std::optional<std::string_view> stored;
        std::optional<std::string_view> marker;  // a first-run marker already present
        std::uint16_t language;
        std::string_view chosen;
    };
    const Case cases[] = {
        {"new, Korean Windows", true, {}, {}, kKorean, "ko"},
        {"new, Korean of another region", true, {}, {}, kKoreanOtherRegion, "ko"},
        {"new, English Windows", true, {}, {}, kEnglish, "en"},
        {"new, Japanese Windows", true, {}, {}, kJapanese, "en"},
        {"existing library, English Windows", false, {}, {}, kEnglish, "ko"},
        {"new with the pad marker", true, {}, kPadEntryInitializedKey, kEnglish, "ko"},
        {"new with the basics marker", true, {}, storage::kBrowserBasicsInitializedKey, kEnglish, "ko"},
        {"stored en stays", false, "en", {}, kKorean, "en"},
        {"stored ko stays", true, "ko", {}, kEnglish, "ko"},
        {"EN is not a locale", true, "EN", {}, kEnglish, "en"},
        {"en-US is not a locale", false, "en-US", {}, kEnglish, "ko"},
        {"empty is not a locale", true, "", {}, kKorean, "ko"},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, so no setting or marker of one row reaches the next.
        ScratchFolder scratch;
        auto db = library(scratch, c.made_now);
        if (c.stored) {
            ASSERT_TRUE(storage::write_setting(db, kUiLocaleKey, *c.stored));
        }
        if (c.marker) {
            ASSERT_TRUE(storage::write_setting(db, *c.marker, "1"));
        }
        // Stays empty unless the step calls back. An empty optional equals neither true nor false,
        // so the comparison below also proves that the callback ran, even when the locale was
        // already stored.
        std::optional<bool> english;
        ASSERT_TRUE(init_ui_locale(db, c.language, [&](bool e) { english = e; })) << c.name;
        EXPECT_EQ(setting(db, kUiLocaleKey), c.chosen) << c.name;
        EXPECT_EQ(english, c.chosen == "en") << c.name;
    }
}

// A locale row that cannot be read must not be taken for an absent one: the step returns the
// storage error and never calls back, so the caller's language flag keeps its value.
TEST(UiLocaleStep, AStorageErrorEndsTheStepAndLeavesTheFlag) {
    ScratchFolder scratch;
    auto db = library(scratch, true);
    store_unreadable(db, kUiLocaleKey);
    bool told = false;
    auto done = init_ui_locale(db, kEnglish, [&](bool) { told = true; });
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().kind(), storage::StorageErrorKind::Sqlite);
    EXPECT_FALSE(told);
}

// The version is stored only when this start made the library, no marker is present and no version
// is stored yet. In the other rows the setting stays as it was, absent or unchanged. The fresh row
// expects the literal "1.3.2", so it has to change together with the version that init_whats_new
// writes.
TEST(WhatsNewStep, MarksOnlyAFreshLibrary) {
    struct Case {
        std::string_view name;
        bool made_now;
        std::optional<std::string_view> seen;
        std::optional<std::string_view> marker;
        // The setting after the step; nullopt means that no row was written.
        std::optional<std::string_view> after;
    };
    const Case cases[] = {
        {"fresh install", true, {}, {}, "1.3.2"},
        {"update from a version that never stored it", false, {}, {}, std::nullopt},
        {"update from an earlier version", false, "1.2.0", {}, "1.2.0"},
        {"an empty text stays", true, "", {}, ""},
        {"new library with the pad marker", true, {}, kPadEntryInitializedKey, std::nullopt},
        {"new library with the basics marker", true, {}, storage::kBrowserBasicsInitializedKey, std::nullopt},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        auto db = library(scratch, c.made_now);
        if (c.seen) {
            ASSERT_TRUE(storage::write_setting(db, kLastSeenVersionKey, *c.seen));
        }
        if (c.marker) {
            ASSERT_TRUE(storage::write_setting(db, *c.marker, "1"));
        }
        ASSERT_TRUE(init_whats_new(db)) << c.name;
        EXPECT_EQ(setting(db, kLastSeenVersionKey), c.after) << c.name;
    }
}

// Damages the rows that the locale and what's-new steps read, then checks from the call order, the
// last step's marker and the log that both failures were reported and stopped nothing.
TEST(StartupSteps, AFailedStepIsLoggedUnderItsNameAndTheNextOnesRun) {
    ScratchFolder scratch;
    // Set before the steps run, because the log lines are expected in the data folder below this
    // path.
    testing::AppDataVariable appdata(scratch.path());
    const fs::path data_folder = scratch.path() / "com.ostrel.desktop";
    // The call yields a true value on failure, hence ASSERT_FALSE for a folder that was made.
    ASSERT_FALSE(storage::create_data_folder(data_folder));
    auto db = std::move(*storage::open_database(storage::database_path(data_folder)));
    ASSERT_TRUE(db.was_created());
    store_unreadable(db, kUiLocaleKey);
    store_unreadable(db, kLastSeenVersionKey);

    std::vector<std::string> order;
    // The overrides are const, but they can still append to the list because the member is a
    // reference to it. Both structs share one list, which gives the order across them.
    struct System : DesktopPlatformServices {
        explicit System(std::vector<std::string>& order) : order(order) {}
        std::uint16_t user_default_ui_language() const override {
            order.push_back("language asked");
            return kEnglish;
        }
        std::vector<std::string>& order;
    } system{order};
    struct Steps final : StartupParts {
        explicit Steps(std::vector<std::string>& order) : order(order) {}
        // Replaces only the pad entry step; the other three run their real code against the
        // database.
        storage::StorageResult<void> init_pad_entry_defaults(storage::Database& d) const override {
            order.push_back("pad entry");
            return storage::write_setting(d, kPadEntryInitializedKey, "1");
        }
        std::vector<std::string>& order;
    } steps{order};
    run_startup_steps(db, system, steps);

    // The language appears although the locale step fails, so it is asked before that failure ends
    // the step.
    EXPECT_EQ(order, (std::vector<std::string>{"language asked", "pad entry"}));
    EXPECT_EQ(setting(db, storage::kBrowserBasicsInitializedKey), "1");  // "basic-pack" ran last
    // read_log drops each line's first word, so only the step name and message are compared, in
    // the order the steps failed.
    EXPECT_EQ(testing::read_log(data_folder), (std::vector<std::string>{
                                                  "[locale] the local database could not be used",
                                                  "[whats-new] the local database could not be used",
                                              }));
}

// webview2_present says whether the start goes on. An unpackaged program goes on without a query,
// a packaged one when a runtime is found. A missing runtime is logged and ends the start, and the
// user is prompted only when "--autostart" is not among the arguments. A prompt that fails adds a
// second log line and changes nothing else.
TEST(WebView2Check, OnlyAPackagedInstallAsksAndAMissingRuntimeEndsTheStart) {
    ScratchFolder scratch;
    testing::AppDataVariable appdata(scratch.path());
    const fs::path data_folder = scratch.path() / "com.ostrel.desktop";
    ASSERT_FALSE(storage::create_data_folder(data_folder));
    // `goes_on` is the expected return value; `asked` and `prompted` are exact call counts, so a
    // repeated query or prompt fails the case too.
    struct Case {
        std::string_view name;
        bool packaged;
        bool runtime;
        bool autostart;
        bool prompt_fails;
        bool goes_on;
        int asked;
        int prompted;
        std::vector<std::string> log;
    };
    // Ends with the detail text that webview2_version returns below; the two must stay the same.
    const std::string missing = "[startup] WebView2 unavailable: no runtime installed";
    // The prompt returns this same error, and the expected log line is built from its display(),
    // so the wording is not repeated in the table.
    const engine::PlatformError not_opened{engine::platform_error::NotSupported{"웹사이트 열기"}};
    const Case cases[] = {
        {"unpackaged: no query even without the runtime", false, false, false, false, true, 0, 0, {}},
        {"packaged with the runtime", true, true, false, false, true, 1, 0, {}},
        {"packaged, missing, at sign-in: silent", true, false, true, false, false, 1, 0, {missing}},
        {"packaged, missing, by hand: the prompt once", true, false, false, false, false, 1, 1, {missing}},
        {"the prompt's page does not open",
         true,
         false,
         false,
         true,
         false,
         1,
         1,
         {missing, "[startup] " + not_opened.display()}},
    };
    for (const auto& c : cases) {
        // The cases share one data folder, so the last case's log has to go first. Removing a file
        // that does not exist is no error.
        std::filesystem::remove(data_folder / "ostrel.log");
        int asked = 0;
        int prompted = 0;
        // A local class cannot use the loop's own variables, so the case and the counters come in
        // by reference, which also lets the const overrides count.
        struct System : DesktopPlatformServices {
            System(const Case& c, const engine::PlatformError& not_opened, int& asked, int& prompted)
                : c(c), not_opened(not_opened), asked(asked), prompted(prompted) {}
            bool is_packaged_app() const override { return c.packaged; }
            ServicesResult<std::string> webview2_version() const override {
                ++asked;
                if (c.runtime) return "120.0.2210.91";
                return std::unexpected(ServicesError(services_error::NoPageRuntime{"no runtime installed"}));
            }
            engine::PlatformResult<void> prompt_webview2_install() const override {
                ++prompted;
                if (c.prompt_fails) return std::unexpected(not_opened);
                return {};
            }
            const Case& c;
            const engine::PlatformError& not_opened;
            int& asked;
            int& prompted;
        } n{c, not_opened, asked, prompted};
        // The program's path comes first, as in a real command line, and the flag follows it.
        std::vector<std::string> args{"/opt/ostrel-desktop"};
        if (c.autostart) args.push_back("--autostart");
        EXPECT_EQ(webview2_present(n, args), c.goes_on) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(prompted, c.prompted) << c.name;
        // A case that logs nothing leaves no file, which read_log returns as an empty list.
        EXPECT_EQ(testing::read_log(data_folder), c.log) << c.name;
    }
}

}  // namespace
}  // namespace ostrel::desktop
