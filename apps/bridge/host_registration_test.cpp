// Registering the bridge with the browsers, on this system's own registry or folders, under a host
// name of the tests' own so that a real registration is never touched.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "bridge/bridge_testing.hpp"
#include "bridge/host_registration.hpp"
#include "bridge/host_setup.hpp"
#include "ostrel-core/support/utf8_path.hpp"

namespace ostrel::bridge {
namespace {

namespace fs = std::filesystem;

// Differs from `kHostName`, so its keys and files have names of their own.
constexpr std::string_view kTestHost = "com.ostrel.bridge_test";
// Two valid ids that differ, so a manifest shows which install wrote it.
const std::string kExtension = "abcdefghijklmnopabcdefghijklmnop";
const std::string kOtherExtension = "ponmlkjihgfedcbaponmlkjihgfedcba";

// Compares the whole text, so the order of the keys, the indent and the last line end count too.
// Each backslash of the path is doubled, as JSON demands, while the Korean letter stays as it is.
TEST(HostManifest, TextNamesTheProgramAndEachAllowedOrigin) {
    const HostManifest manifest{std::string(kHostName),
                                R"(C:\Users\김\AppData\Local\KESTOVAN\ostrel-bridge.exe)",
                                {kExtension, kOtherExtension}};
    EXPECT_EQ(host_manifest_json(manifest),
              "{\n"
              "  \"name\": \"com.ostrel.bridge\",\n"
              "  \"description\": \"KESTOVAN browser bridge\",\n"
              "  \"path\": \"C:\\\\Users\\\\김\\\\AppData\\\\Local\\\\KESTOVAN\\\\ostrel-bridge.exe\",\n"
              "  \"type\": \"stdio\",\n"
              "  \"allowed_origins\": [\n"
              "    \"chrome-extension://abcdefghijklmnopabcdefghijklmnop/\",\n"
              "    \"chrome-extension://ponmlkjihgfedcbaponmlkjihgfedcba/\"\n"
              "  ]\n"
              "}\n");
}

TEST(HostManifest, NamesAndIdsTheBrowsersAccept) {
    EXPECT_TRUE(is_extension_id(kExtension));
    // In turn: empty, 31 letters, 33 letters, 32 letters ending in q, which is past p, and 32
    // letters starting with a capital.
    for (std::string_view id : {"", "abcdefghijklmnopabcdefghijklmno", "abcdefghijklmnopabcdefghijklmnopa",
                                "abcdefghijklmnopabcdefghijklmnoq", "Abcdefghijklmnopabcdefghijklmnop"})
        EXPECT_FALSE(is_extension_id(id)) << id;
    for (std::string_view name : {"com.ostrel.bridge", "a", "a_b.c1"})
        EXPECT_TRUE(is_host_name(name)) << name;
    // A dot may not come first, last or twice in a row, and capitals, hyphens and slashes are
    // refused.
    for (std::string_view name : {"", ".a", "a.", "a..b", "A.b", "a-b", "a/b"})
        EXPECT_FALSE(is_host_name(name)) << name;
}

// Both the registry form and the folder form are called with no check of the system, so both must
// build wherever the tests do.
TEST(HostManifest, RegistryKeysAndFoldersOfEachBrowser) {
    EXPECT_EQ(host_registry_key(HostBrowser::Chrome, kHostName),
              u"Software\\Google\\Chrome\\NativeMessagingHosts\\com.ostrel.bridge");
    EXPECT_EQ(host_registry_key(HostBrowser::Edge, kHostName),
              u"Software\\Microsoft\\Edge\\NativeMessagingHosts\\com.ostrel.bridge");
    const fs::path config = core::path_from_utf8("/home/u/.config");
    EXPECT_EQ(host_manifest_file(HostBrowser::Chrome, config, kHostName),
              config / "google-chrome" / "NativeMessagingHosts" / "com.ostrel.bridge.json");
    EXPECT_EQ(host_manifest_file(HostBrowser::Edge, config, kHostName),
              config / "microsoft-edge" / "NativeMessagingHosts" / "com.ostrel.bridge.json");
    EXPECT_EQ(host_manifest_file(HostBrowser::Chromium, config, kHostName),
              config / "chromium" / "NativeMessagingHosts" / "com.ostrel.bridge.json");
}

// Runs the setup command in-process against paths inside a temporary folder. On Windows the
// registry keys lie outside that folder, so deleting it would not undo a registration; `TearDown`
// does that.
class HostSetup : public ::testing::Test {
protected:
    void TearDown() override {
        // Whatever a failed case left behind goes, the registry keys included.
        (void)unregister_host(kTestHost, place());
    }

    // The program sits in a folder named in Korean, as a user's own folder may be.
    fs::path program() const { return dir.path() / core::path_from_utf8("프로그램") / "ostrel-bridge.exe"; }
    fs::path config() const { return dir / "config"; }
    // Rebuilds the place the command works out from the same program and environment, so that a
    // test looks where the command wrote.
    fs::path place() const { return host_place(kTestHost, program(), config()); }

    // Answers only for LOCALAPPDATA, which keeps the real user's settings folder out of the tests.
    // The text is captured by value because the lookup outlives this call.
    core::EnvironmentLookup environment() const {
        return [config = core::path_to_utf8(config())](std::string_view name) -> std::optional<std::string> {
            if (name == "LOCALAPPDATA") return config;
            return std::nullopt;
        };
    }

    struct Outcome {
        int status;
        std::string out;
        std::string errors;
    };
    Outcome run(std::vector<std::string> args) const {
        MemorySink out, errors;
        // Without the last argument the name would default to `kHostName` and the real
        // registration would be changed.
        const int status = run_host_setup(args, environment(), out, errors, kTestHost);
        return {status, out.bytes(), errors.bytes()};
    }

    testing::TempDir dir;
};

TEST_F(HostSetup, InstallRegistersTheManifestWithEveryBrowserAndRemoveTakesItAway) {
    // On Windows the manifest goes beside the program, and `replace_file` does not make folders.
    // The program file itself is never created, as the command only handles its path.
    fs::create_directories(program().parent_path());
    const std::string program_text = core::path_to_utf8(program());
    // A second install replaces the first, with the ids given once each.
    ASSERT_EQ(run({"install", program_text, kOtherExtension}).status, kSetupDone);
    // The same id twice must come out once, and the first install's other id must be gone.
    const Outcome installed = run({"install", program_text, kExtension, kExtension});
    ASSERT_EQ(installed.status, kSetupDone) << installed.errors;
    EXPECT_EQ(installed.errors, "");
    // Only the start is compared: Chromium follows Edge on some systems but not on Windows, and
    // the place comes after the names.
    EXPECT_TRUE(installed.out.starts_with("registered com.ostrel.bridge_test with Chrome, Edge"))
        << installed.out;

    const std::string expected =
        host_manifest_json(HostManifest{std::string(kTestHost), program_text, {kExtension}});
    std::vector<fs::path> manifests;
    for (HostBrowser browser : host_browsers()) {
        const auto manifest = registered_manifest(browser, kTestHost, place());
        ASSERT_TRUE(manifest) << static_cast<int>(browser);
        EXPECT_TRUE(manifest->is_absolute());
        EXPECT_EQ(storage::testing::read_file(*manifest), expected);
        // Kept for the check after removal, when `registered_manifest` no longer gives a path.
        manifests.push_back(*manifest);
    }

    const Outcome removed = run({"remove", program_text});
    ASSERT_EQ(removed.status, kSetupDone) << removed.errors;
    EXPECT_TRUE(removed.out.starts_with("removed com.ostrel.bridge_test from Chrome, Edge")) << removed.out;
    for (HostBrowser browser : host_browsers())
        EXPECT_FALSE(registered_manifest(browser, kTestHost, place())) << static_cast<int>(browser);
    // On Windows a lookup reads only the registry, so the file's going needs this check of its
    // own.
    for (const fs::path& manifest : manifests) EXPECT_FALSE(fs::exists(manifest)) << manifest;
    // Removing what is gone is no failure.
    EXPECT_EQ(run({"remove", program_text}).status, kSetupDone);
}

// On Windows the step that fails is the one manifest file, after the keys; elsewhere it is the
// first browser's copy, with the others still to come.
TEST_F(HostSetup, RemoveTakesAwayWhatItCanWhenOneStepFails) {
    fs::create_directories(program().parent_path());
    const std::string program_text = core::path_to_utf8(program());
    ASSERT_EQ(run({"install", program_text, kExtension}).status, kSetupDone);
    std::vector<fs::path> manifests;
    for (HostBrowser browser : host_browsers())
        manifests.push_back(*registered_manifest(browser, kTestHost, place()));
    // The first browser's manifest cannot go: a folder with something in it stands in its place.
    const fs::path blocked = manifests.front();
    // The file has to go first, since a folder cannot be made under its name. The inner folder
    // matters too: `fs::remove` would delete an empty one without complaint.
    fs::remove(blocked);
    fs::create_directories(blocked / "kept");

    const Outcome removed = run({"remove", program_text});
    EXPECT_EQ(removed.status, kSetupFailed);
    EXPECT_NE(removed.errors.find("cannot remove"), std::string::npos) << removed.errors;
    // Every other registration is gone all the same.
    for (HostBrowser browser : host_browsers())
        EXPECT_FALSE(registered_manifest(browser, kTestHost, place())) << static_cast<int>(browser);
    for (const fs::path& manifest : manifests) {
        // On Windows every entry is the same blocked file, so nothing is left to check here;
        // elsewhere the other browsers' copies must be gone.
        if (manifest == blocked) continue;
        EXPECT_FALSE(fs::exists(manifest)) << manifest;
    }
    fs::remove_all(blocked);
}

// Needs no program folder, because each case has to be turned down before the disk is touched.
TEST_F(HostSetup, MisuseIsRefusedBeforeAnythingIsWritten) {
    const std::string program_text = core::path_to_utf8(program());
    const std::string usage =
        "ostrel-bridge-setup: usage: ostrel-bridge-setup install PROGRAM EXTENSION_ID... | "
        "ostrel-bridge-setup "
        "remove PROGRAM\n";
    struct Case {
        std::vector<std::string> args;
        std::string errors;
    };
    // The first five fail on the verb or the number of arguments and get the usage line. The last
    // two pass that test and fail on the path, then on the second id, which shows that a good
    // first id does not end the check.
    const Case cases[] = {
        {{}, usage},
        {{"install", program_text}, usage},
        {{"remove"}, usage},
        {{"remove", program_text, kExtension}, usage},
        {{"register", program_text, kExtension}, usage},
        {{"install", "ostrel-bridge.exe", kExtension},
         "ostrel-bridge-setup: PROGRAM must be an absolute path: ostrel-bridge.exe\n"},
        {{"install", program_text, kExtension, "chrome-extension://x/"},
         "ostrel-bridge-setup: not an extension id (32 letters from a to p): chrome-extension://x/\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, kSetupUsage) << c.errors;
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_EQ(outcome.out, "");
    }
    // Even the case with one good id must have registered nothing.
    for (HostBrowser browser : host_browsers())
        EXPECT_FALSE(registered_manifest(browser, kTestHost, place()));
}

TEST_F(HostSetup, AManifestThatCannotBeWrittenIsAFailure) {
    // The program's folder does not exist, nor can the configuration folder be made: a file is in its way.
    std::ofstream(config()) << "in the way";
    // On Windows the missing program folder makes `replace_file` fail; elsewhere
    // `create_directories` fails on the file that stands where the folder should be.
    const Outcome outcome = run({"install", core::path_to_utf8(program()), kExtension});
    EXPECT_EQ(outcome.status, kSetupFailed);
    // Stops after "cannot " because the next word differs: "write" on Windows, "create" elsewhere.
    EXPECT_TRUE(outcome.errors.starts_with("ostrel-bridge-setup: cannot ")) << outcome.errors;
    EXPECT_EQ(outcome.out, "");
    for (HostBrowser browser : host_browsers())
        EXPECT_FALSE(registered_manifest(browser, kTestHost, place()));
}

}  // namespace
}  // namespace ostrel::bridge
