// Start at sign-in on the simulated desktop: the Run and StartupApproved values of a program that is
// not packaged, the legacy value, and the start-up task of a packaged one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "ostrel-platform-windows/autostart.hpp"
#include "ostrel-platform-windows/testing/sim_platform.hpp"

namespace ostrel::platform {
namespace {

using testing::describe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace call = sim::call;
namespace task_state = win::startup_task_state;
using Bytes = std::vector<std::uint8_t>;

// Handed to enable_autostart in the tests below. Start-up upkeep is given a different path, so the
// two can be told apart in the Run value.
constexpr std::string_view kExe = "C:\\Apps\\KESTOVAN\\ostrel-desktop.exe";
// The debug text of a permission error. Both a start-up task that does not end up enabled and a
// registry call answered with access denied must come out as exactly this text.
constexpr std::string_view kDenied = R"(PermissionDenied { operation: "로그인할 때 자동으로 시작하기" })";

// An approval record whose first byte is odd reads as switched off. The cases below use 03 here
// and a lone 01 elsewhere for off, and 06 or an empty record for allowed.
const Bytes kSwitchedOff = {0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const Bytes kAllowed = {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The two keys as lines: "Run\KESTOVAN = <text>" for strings, "Approved\<name> = 02 00 …" for records.
std::vector<std::string> sign_in_values(const sim::SimRegistry& registry) {
    // Lines come out with the Run values first and the approval records after them, so expected
    // lists must be written in that order.
    std::vector<std::string> lines;
    for (const auto& [key, label] :
         {std::pair{kRunKey, "Run"}, std::pair{kStartupApprovedRunKey, "Approved"}}) {
        for (const auto& name : registry.value_names(key)) {
            const auto value = registry.value(key, name);
            std::string shown;
            // String values are decoded to text and values of other types are dumped as hex, which
            // keeps a record's exact length visible in the expectations.
            if (value->type == win::RegistryType::Sz) {
                std::u16string text;
                // Registry strings are raw bytes, low byte first. The bytes 78 00 00 00 become the
                // units 'x' and NUL, and are shown as "x" once the NUL is dropped. An odd last
                // byte would be ignored.
                for (std::size_t i = 0; i + 1 < value->data.size(); i += 2)
                    text += static_cast<char16_t>(value->data[i] | (value->data[i + 1] << 8));
                EXPECT_TRUE(text.ends_with(u'\0')) << "a REG_SZ keeps its NUL in its size";
                // The check above does not stop the test, so the NUL is tested for again before it
                // is removed.
                if (text.ends_with(u'\0')) text.pop_back();
                shown = from_utf16(text);
            } else {
                // A record without bytes leaves the text empty, so its line ends right after "= ".
                for (std::size_t i = 0; i < value->data.size(); ++i)
                    shown += fmt::format("{}{:02X}", i ? " " : "", value->data[i]);
            }
            // The name is the one held with the value, not the one asked for, so its stored letter
            // case shows up in the line.
            lines.push_back(fmt::format("{}\\{} = {}", label, from_utf16(value->name), shown));
        }
    }
    return lines;
}

// The expected command line is spelled out here on its own. The quotes keep a path with spaces
// together as one argument, and the switch follows outside them.
std::string command_line(std::string_view exe) { return fmt::format("\"{}\" --autostart", exe); }
std::string run_line(std::string_view exe) { return "Run\\KESTOVAN = " + command_line(exe); }
constexpr std::string_view kAllowedLine = "Approved\\KESTOVAN = 02 00 00 00 00 00 00 00 00 00 00 00";

// What the desktop program does at start-up when it is not packaged.
std::string start_up_upkeep(const WindowsPlatform& platform, std::string_view exe) {
    // Adoption has to come first. An allowed legacy value becomes a current one here, and the
    // check on the next line then sees it as enabled.
    if (auto adopted = platform.migrate_legacy_autostart(exe); !adopted) return adopted.error().debug();
    // The value is rewritten just when start at sign-in is already on. That refreshes the path of
    // a moved program without turning on an entry that is absent or switched off in Windows.
    if (platform.is_autostart_enabled()) return describe(platform.enable_autostart(exe));
    return "ok";
}

// Each case seeds a fresh simulated registry, checks whether autostart reads as on, performs one
// step, then compares the answer, the new reading, the full contents of both keys and the number
// of keys still open.
TEST(SignIn, TheRunValueAndWindowsSwitchOffRecord) {
    enum class Step { Enable, Disable, DisableThenEnable, StartUp };
    struct Case {
        std::string name;
        std::vector<std::string> before;  // "run", "off", "empty", "even", "legacy", "legacy-off"
        // Needs both a Run value and a record that does not switch it off. A legacy value alone
        // reads as off until it has been adopted.
        bool enabled_before;
        Step step;
        std::string answer;
        bool enabled_after;
        // The whole contents of both keys in the order of sign_in_values, so a value left behind
        // or written without need fails the case too.
        std::vector<std::string> after;
    };
    // Differs from kExe, so a Run value rewritten at start-up can be told from one left untouched.
    const std::string moved = "D:\\Portable\\ostrel-desktop.exe";
    // Enabling touches the approval record when it says off: 03 followed by zeros becomes 02
    // followed by zeros, while an empty record and 06 00 stay byte for byte as they were.
    // Disabling removes the Run value and keeps the record, which is why "run" with "off" ends as
    // the lone line starting with 03.
    const Case cases[] = {
        {"nothing at all: enabling writes the Run value and no approval record",
         {},
         false,
         Step::Enable,
         "ok",
         true,
         {run_line(kExe)}},
        {"switched off by the person: enabling rewrites the record as allowed",
         {"run", "off"},
         false,
         Step::Enable,
         "ok",
         true,
         {run_line(kExe), std::string(kAllowedLine)}},
        {"an empty record counts as allowed",
         {"run", "empty"},
         true,
         Step::Enable,
         "ok",
         true,
         {run_line(kExe), "Approved\\KESTOVAN = "}},
        {"off and on again with an even record: the record is left as it was",
         {"run", "even"},
         true,
         Step::DisableThenEnable,
         "ok",
         true,
         {run_line(kExe), "Approved\\KESTOVAN = 06 00"}},
        {"disabling leaves Windows' record of the entry in place",
         {"run", "off"},
         false,
         Step::Disable,
         "ok",
         false,
         {"Approved\\KESTOVAN = 03 00 00 00 00 00 00 00 00 00 00 00"}},
        {"disabling with nothing there", {}, false, Step::Disable, "ok", false, {}},
        {"the legacy value, allowed, is adopted at start-up with the current path",
         {"legacy"},
         false,
         Step::StartUp,
         "ok",
         true,
         {run_line(moved)}},
        {"the legacy value switched off goes, and nothing takes its place",
         {"legacy", "legacy-off"},
         false,
         Step::StartUp,
         "ok",
         false,
         {}},
        {"a moved program rewrites its Run value at start-up",
         {"run"},
         true,
         Step::StartUp,
         "ok",
         true,
         {run_line(moved)}},
        {"start at sign-in off: start-up writes nothing", {}, false, Step::StartUp, "ok", false, {}},
        {"switched off in Windows: start-up leaves it off",
         {"run", "off"},
         false,
         Step::StartUp,
         "ok",
         false,
         {run_line(kExe), "Approved\\KESTOVAN = 03 00 00 00 00 00 00 00 00 00 00 00"}},
        {"enabling removes both legacy values",
         {"legacy", "legacy-off"},
         false,
         Step::Enable,
         "ok",
         true,
         {run_line(kExe)}},
    };
    for (const auto& c : cases) {
        // A new platform for each case keeps values and open key counts from leaking into the next
        // one.
        testing::SimPlatform s;
        auto& registry = s.sims.registry;
        // The words are independent of each other, so a case combines them freely. An empty list
        // leaves both keys without values.
        for (const auto& v : c.before) {
            if (v == "run") registry.put_string(kRunKey, u"KESTOVAN", to_utf16(command_line(kExe)));
            if (v == "off")
                registry.put_value(kStartupApprovedRunKey, u"KESTOVAN", win::RegistryType::Binary,
                                   kSwitchedOff);
            if (v == "empty")
                registry.put_value(kStartupApprovedRunKey, u"KESTOVAN", win::RegistryType::Binary, {});
            if (v == "even")
                registry.put_value(kStartupApprovedRunKey, u"KESTOVAN", win::RegistryType::Binary,
                                   Bytes{0x06, 0});
            // The old entry has another name, another path and no --autostart switch. An adopted
            // entry must therefore be written anew with the current path and not copied over.
            if (v == "legacy") registry.put_string(kRunKey, u"Ostrel", u"\"C:\\Old\\ostrel.exe\"");
            // One byte is enough for a switched-off record. The odd 01 counts even though the
            // record is far shorter than the usual twelve bytes.
            if (v == "legacy-off")
                registry.put_value(kStartupApprovedRunKey, u"Ostrel", win::RegistryType::Binary, Bytes{0x01});
        }
        EXPECT_EQ(s.platform.is_autostart_enabled(), c.enabled_before) << c.name;
        std::string answer;
        switch (c.step) {
            case Step::Enable:
                answer = describe(s.platform.enable_autostart(kExe));
                break;
            case Step::Disable:
                answer = describe(s.platform.disable_autostart());
                break;
            case Step::DisableThenEnable:
                answer = describe(s.platform.disable_autostart());
                // Enabling runs only after a successful disable, so a failure of the first half
                // stays visible as the answer.
                if (answer == "ok") answer = describe(s.platform.enable_autostart(kExe));
                break;
            case Step::StartUp:
                // Start-up is run with the moved path while the seeded Run value holds kExe. A
                // case that expects the old path back thereby proves nothing was written.
                answer = start_up_upkeep(s.platform, moved);
                break;
        }
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(s.platform.is_autostart_enabled(), c.enabled_after) << c.name;
        EXPECT_EQ(sign_in_values(registry), c.after) << c.name;
        // Counts key handles after the step and the queries around it, so a path that returns
        // early without closing its key is caught here.
        EXPECT_EQ(registry.open_keys(), 0u) << c.name << ": every key opened is closed";
    }
}

// With a package identity the same calls go to the start-up task. Each case sets the task's state,
// may make one task call fail, and checks both the answer and the state the task is left in.
TEST(SignIn, ThePackagedStartUpTask) {
    enum class Step { Enable, Disable, Migrate };
    struct Case {
        std::string name;
        win::StartupTaskState state;
        // The person's reply when enabling asks for consent. It decides the outcome from the plain
        // disabled state; a task disabled in Settings or by policy stays off even when this is
        // true.
        bool person_allows;
        std::string_view fault_call;  // a task call that fails, or empty
        Step step;
        bool enabled_before;
        std::string answer;
        // Checked apart from the answer because the two can disagree: a call may report an error
        // after the task has already changed.
        win::StartupTaskState state_after;
    };
    // The detail is the text given to the injected fault below, so the two must be kept the same.
    const std::string unexpected =
        R"(Unexpected { operation: "로그인할 때 자동으로 시작하기", detail: "The RPC server is unavailable." })";
    // When the state cannot be read, an enabled task reads as off. Disabling it then still ends in
    // kDisabled although the answer is an error, because the task is turned off before the failing
    // read. When the disable call itself fails, the task stays enabled. The unlisted state 7
    // counts as off, and enabling it is answered as a refusal.
    const Case cases[] = {
        {"enabled", task_state::kEnabled, true, {}, Step::Enable, true, "ok", task_state::kEnabled},
        {"enabled, then off",
         task_state::kEnabled,
         true,
         {},
         Step::Disable,
         true,
         "ok",
         task_state::kDisabled},
        {"disabled, the person agrees",
         task_state::kDisabled,
         true,
         {},
         Step::Enable,
         false,
         "ok",
         task_state::kEnabled},
        {"disabled, the person declines",
         task_state::kDisabled,
         false,
         {},
         Step::Enable,
         false,
         std::string(kDenied),
         task_state::kDisabled},
        {"disabled by the person in Settings",
         task_state::kDisabledByUser,
         true,
         {},
         Step::Enable,
         false,
         "StartupDisabledByUser",
         task_state::kDisabledByUser},
        {"disabled by policy",
         task_state::kDisabledByPolicy,
         true,
         {},
         Step::Enable,
         false,
         "StartupManagedByPolicy",
         task_state::kDisabledByPolicy},
        {"enabled by policy is on",
         task_state::kEnabledByPolicy,
         true,
         {},
         Step::Enable,
         true,
         "ok",
         task_state::kEnabledByPolicy},
        {"enabled by policy cannot be turned off",
         task_state::kEnabledByPolicy,
         true,
         {},
         Step::Disable,
         true,
         "StartupManagedByPolicy",
         task_state::kEnabledByPolicy},
        {"a state Windows does not list", 7, true, {}, Step::Enable, false, std::string(kDenied), 7},
        {"the task cannot be had", task_state::kEnabled, true, call::kStartupTaskGet, Step::Enable, false,
         unexpected, task_state::kEnabled},
        {"its state cannot be read", task_state::kEnabled, true, call::kStartupTaskState, Step::Disable,
         false, unexpected, task_state::kDisabled},
        {"the request fails", task_state::kDisabled, true, call::kStartupTaskRequestEnable, Step::Enable,
         false, unexpected, task_state::kDisabled},
        {"turning off fails", task_state::kEnabled, true, call::kStartupTaskDisable, Step::Disable, true,
         unexpected, task_state::kEnabled},
        {"the legacy value is not looked at",
         task_state::kDisabled,
         true,
         {},
         Step::Migrate,
         false,
         "ok",
         task_state::kDisabled},
    };
    for (const auto& c : cases) {
        testing::SimPlatform s;
        // The package name is what makes the platform count as packaged; without one the registry
        // values would be used.
        s.sims.package.set_package(u"Kestovan_1.3.2.0_x64__abc");
        s.sims.package.declare_startup_task(kStartupTaskId,
                                            {.state = c.state, .person_allows = c.person_allows});
        // A legacy value is planted in each case, not just in the migration one, so that adopting
        // or deleting it by mistake would show in the last check.
        s.sims.registry.put_string(kRunKey, u"Ostrel", u"\"C:\\Old\\ostrel.exe\"");
        // The fault is set before the first query, so it can change the enabled reading as well as
        // the step. That is why a task whose state is kEnabled is expected to read as off in two
        // of the fault cases.
        if (!c.fault_call.empty()) s.desktop.fail(c.fault_call, {.text = "The RPC server is unavailable."});
        EXPECT_TRUE(s.platform.is_packaged_app()) << c.name;
        EXPECT_EQ(s.platform.is_autostart_enabled(), c.enabled_before) << c.name;
        const std::string answer = c.step == Step::Enable ? describe(s.platform.enable_autostart(kExe))
                                   : c.step == Step::Disable
                                       ? describe(s.platform.disable_autostart())
                                       : describe(s.platform.migrate_legacy_autostart(kExe));
        EXPECT_EQ(answer, c.answer) << c.name;
        // Asks the simulation directly and not the platform, so the state can be seen even in the
        // case where reading it through the platform fails.
        EXPECT_EQ(s.sims.package.startup_task_now(kStartupTaskId)->state, c.state_after) << c.name;
        EXPECT_THAT(sign_in_values(s.sims.registry), ElementsAre("Run\\Ostrel = \"C:\\Old\\ostrel.exe\""))
            << c.name << ": the packaged road leaves the registry alone";
    }
}

// The query runs on a new thread, which has not set up COM yet, so the initialisation recorded
// must come from the query itself.
TEST(SignIn, ThePackagedRoadStartsComOnTheCallingThread) {
    testing::SimPlatform s;
    s.sims.package.set_package(u"Kestovan_1.3.2.0_x64__abc");
    s.sims.package.declare_startup_task(kStartupTaskId, {.state = task_state::kEnabled});
    // Joined at once, so the recorded initialisations are complete before they are read.
    std::thread([&] { EXPECT_TRUE(s.platform.is_autostart_enabled()); }).join();
    const auto inits = s.sims.com.inits();
    // Stops the test on a wrong count, since the next line indexes the first entry.
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].flags, win::kCoinitApartmentThreaded | win::kCoinitDisableOle1Dde);
}

// Enabling is a chain of registry calls. Refusing one of them at a time and looking at what is
// left shows the order of the chain and that it ends at the refused call.
TEST(SignIn, RegistryRefusalsArePermissionDeniedAndStopWhereTheyHappen) {
    struct Case {
        std::string name;
        std::string_view call;
        // Picks out which call fails: the key path when a key is created or opened, the value name
        // when a value is written or deleted.
        std::u16string argument;
        std::vector<std::string> after;
    };
    // With the Run key or Run value refused, just the legacy value remains. With the approval key
    // refused, the new Run value is already there but the legacy value is too, so the approval
    // record is handled before the legacy value is removed. Earlier writes are not rolled back.
    const Case cases[] = {
        {"the Run key cannot be made", call::kRegCreateKey, std::u16string(kRunKey), {"Run\\Ostrel = x"}},
        {"the Run value cannot be written", call::kRegSetValue, u"KESTOVAN", {"Run\\Ostrel = x"}},
        {"the legacy value cannot be deleted",
         call::kRegDeleteValue,
         u"Ostrel",
         {run_line(kExe), "Run\\Ostrel = x"}},
        {"the approval key cannot be opened",
         call::kRegCreateKey,
         std::u16string(kStartupApprovedRunKey),
         {run_line(kExe), "Run\\Ostrel = x", "Approved\\KESTOVAN = 01"}},
    };
    for (const auto& c : cases) {
        testing::SimPlatform s;
        s.sims.registry.put_string(kRunKey, u"Ostrel", u"x");
        // Only the approval case gets a record. The odd 01 means off, which gives enabling a
        // reason to go to that key.
        if (c.call == call::kRegCreateKey && c.argument == kStartupApprovedRunKey)
            s.sims.registry.put_value(kStartupApprovedRunKey, u"KESTOVAN", win::RegistryType::Binary,
                                      Bytes{0x01});
        s.desktop.fail(c.call, {.code = win::kErrorAccessDenied, .argument = c.argument});
        EXPECT_EQ(describe(s.platform.enable_autostart(kExe)), kDenied) << c.name;
        EXPECT_EQ(sign_in_values(s.sims.registry), c.after) << c.name;
    }

    // A missing approval key answered as "not found" while enabling is no failure: nothing is written.
    testing::SimPlatform s;
    s.sims.registry.put_value(kStartupApprovedRunKey, u"KESTOVAN", win::RegistryType::Binary, Bytes{0x01});
    // The same call and key as in the last case above; just the error code differs, and it turns a
    // refusal into success.
    s.desktop.fail(call::kRegCreateKey,
                   {.code = win::kErrorFileNotFound, .argument = std::u16string(kStartupApprovedRunKey)});
    EXPECT_EQ(describe(s.platform.enable_autostart(kExe)), "ok");
    EXPECT_THAT(sign_in_values(s.sims.registry), ElementsAre(run_line(kExe), "Approved\\KESTOVAN = 01"));
}

TEST(SignIn, APathThatIsNotValidTextIsStoredWithReplacementCharacters) {
    testing::SimPlatform s;
    // A lone surrogate as Windows file names may hold it, in the 8-bit form it reaches us in.
    ASSERT_EQ(describe(s.platform.enable_autostart("C:\\Apps\\a\xED\xA0\x80.exe")), "ok");
    // The bytes ED A0 80 would encode the surrogate D800, which is not valid UTF-8. Each of the
    // three is replaced on its own, giving three times EF BF BD, and the rest of the path is kept.
    EXPECT_THAT(
        sign_in_values(s.sims.registry),
        ElementsAre("Run\\KESTOVAN = \"C:\\Apps\\a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.exe\" --autostart"));
}

// Both the key path and the value name are planted in lower case, and the platform must find and
// delete the value all the same.
TEST(SignIn, ValueNamesAndKeysCompareWithoutLetterCase) {
    testing::SimPlatform s;
    s.sims.registry.put_string(u"software\\microsoft\\windows\\currentversion\\run", u"kestovan", u"x");
    // The text is just "x", so being enabled depends on the value being there and not on the
    // command it holds.
    EXPECT_TRUE(s.platform.is_autostart_enabled());
    ASSERT_EQ(describe(s.platform.disable_autostart()), "ok");
    EXPECT_THAT(sign_in_values(s.sims.registry), IsEmpty());
    EXPECT_FALSE(s.platform.is_packaged_app());
}

}  // namespace
}  // namespace ostrel::platform
