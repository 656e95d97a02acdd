/*
 * Simulates the Windows shell over two lists in the desktop's model: the installed apps, which can
 * be started, and the Apps folder entries, which can be named and listed. Launching an app adds a
 * process at once and schedules its window for later. Shell items are made from a parsing name or
 * by enumerating the Apps folder, and carry copies of their data, so later changes to the lists do
 * not reach them. An entry and its app are joined only by equal ids, and either may exist without
 * the other.
 */
#include "ostrel-platform-windows/sim/sim_shell.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/sim/live_object.hpp"
#include "ostrel-platform-windows/sim/sim_gdi.hpp"
#include "ostrel-platform-windows/utf16.hpp"

namespace ostrel::platform::sim {
namespace {

constexpr std::intptr_t kShellSuccess = 42;  // any value above 32
constexpr std::u16string_view kAppsFolder = u"shell:AppsFolder";
// Differs from the folder's own name by the backslash, which separates the folder itself from an
// entry in it.
constexpr std::u16string_view kAppsFolderPrefix = u"shell:AppsFolder\\";
constexpr std::u16string_view kFileDescription = u"System.FileDescription";
constexpr std::u16string_view kLinkTarget = u"System.Link.TargetParsingPath";
const win::Hresult kFileNotFound = win::hresult_from_win32(win::kErrorFileNotFound);
constexpr win::Hresult kNoInterface = static_cast<win::Hresult>(0x80004002u);
// The answer for a property that the item has no value for.
constexpr win::Hresult kElementNotFound = static_cast<win::Hresult>(0x80070490u);

char16_t ascii_lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Windows compares file paths without regard to ASCII case.
bool same_path(std::u16string_view a, std::u16string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

const AppsFolderItem* find_item(const ShellState& shell, std::u16string_view id) {
    // The id must match exactly. The pointer leads into the model's list, so it is good only until
    // the folder changes and should be used within the same access.
    for (const AppsFolderItem& item : shell.apps_folder)
        if (item.parsing_name == id) return &item;
    return nullptr;
}

const SimApp* find_program_file(const ShellState& shell, std::u16string_view path) {
    for (const SimApp& app : shell.apps) {
        // Apps without a program file, such as those of person_app, have an empty path; the test
        // for it keeps an empty name from matching them. The first app that fits by either path
        // wins.
        if (!app.exe_path.empty() && same_path(app.exe_path, path)) return &app;
        if (!app.local_path.empty() && app.local_path == path) return &app;  // this machine's names are exact
    }
    return nullptr;
}

// A process for the app now, and its window once its delay has passed.
std::uint32_t start(SimModel& m, const SimApp& app, std::chrono::steady_clock::time_point now) {
    const std::uint32_t pid = m.desktop.add_process(
        SimProcess{.image_path = app.exe_path, .app_user_model_id = app.app_user_model_id});
    // An app may run without a window; the process alone is then the whole launch.
    if (!app.opens_window) return pid;
    NewWindow window = app.window;
    // Ties the window to the process just made, whatever pid the app's template held.
    window.pid = pid;
    // The task keeps its own copy of the window, since the app reference may no longer be good
    // when it runs. With a delay of 500 ms it is due at now plus 500 ms, and even a delay of zero
    // goes through the schedule.
    m.schedule.emplace(now + app.window_delay, [window](SimModel& later) {
        // If the process is gone before the delay has passed, no window opens.
        if (later.desktop.find_process(window.pid)) later.desktop.open_window(window);
    });
    return pid;
}

// What a shell item stands for.
struct ItemData {
    // Decides whether the item can be enumerated: only the folder itself can.
    enum class Kind { AppsFolder, AppsFolderEntry, ProgramFile } kind = Kind::AppsFolder;
    std::u16string display_name;
    std::u16string parsing_name;
    // Filled for program files only; Apps folder entries leave it empty.
    std::optional<std::u16string> file_description;
    std::optional<std::u16string> link_target{};  // an Apps-folder shortcut's program file
};

// Picks the counter that CountedObject works on for items and enumerators, the same one that
// SimShell::live_objects reads.
std::int64_t& shell_objects(SimModel& m) { return m.shell.live_objects; }
using LiveObject = CountedObject<shell_objects>;

class SimShellItem final : public win::ShellItem, LiveObject {
public:
    SimShellItem(const SimDesktop& desktop, ItemData data) : LiveObject(desktop), data_(std::move(data)) {}

    std::expected<std::u16string, win::Hresult> get_display_name(win::Sigdn form) const override {
        return desktop_.access([&](SimModel& m) -> std::expected<std::u16string, win::Hresult> {
            m.journal.count(call::kGetDisplayName);
            // Faults are matched by the item's parsing name, so one item can be made to fail among
            // many.
            if (auto fault = m.faults.take(call::kGetDisplayName, std::nullopt, data_.parsing_name))
                return std::unexpected(static_cast<win::Hresult>(fault->code));
            // Every form other than the normal display name answers the parsing name.
            return form == win::Sigdn::NormalDisplay ? data_.display_name : data_.parsing_name;
        });
    }

    std::expected<std::unique_ptr<win::ShellItemEnumerator>, win::Hresult> bind_to_enum_items()
        const override;

    std::expected<std::u16string, win::Hresult> get_string(const win::PropertyKey& key) const override {
        return desktop_.access([&](SimModel& m) -> std::expected<std::u16string, win::Hresult> {
            m.journal.count(call::kGetString);
            if (auto fault = m.faults.take(call::kGetString, std::nullopt, data_.parsing_name))
                return std::unexpected(static_cast<win::Hresult>(fault->code));
            // A known key whose value is empty falls through to the same error as an unknown key.
            if (key.canonical_name == kFileDescription && data_.file_description)
                return *data_.file_description;
            if (key.canonical_name == kLinkTarget && data_.link_target) return *data_.link_target;
            return std::unexpected(kElementNotFound);
        });
    }

private:
    ItemData data_;
};

// Walks a copy of the Apps folder, making a new item for each step, so entries added during the
// walk do not show up in it.
class SimItemEnumerator final : public win::ShellItemEnumerator, LiveObject {
public:
    SimItemEnumerator(const SimDesktop& desktop, std::vector<AppsFolderItem> items)
        : LiveObject(desktop), items_(std::move(items)) {}

    std::expected<std::unique_ptr<win::ShellItem>, win::Hresult> next() override {
        const auto failed = desktop_.access([](SimModel& m) -> std::optional<win::Hresult> {
            m.journal.count(call::kEnumNext);
            if (auto fault = m.faults.take(call::kEnumNext)) return static_cast<win::Hresult>(fault->code);
            return std::nullopt;
        });
        // A failed step does not move the position, so the next call that succeeds still gives the
        // entry this one would have given.
        if (failed) return std::unexpected(*failed);
        // The end is a success with a null item, not an error, and further calls keep answering
        // it.
        if (next_ == items_.size()) return nullptr;
        const AppsFolderItem& item = items_[next_++];
        // These entries carry no link target; only create_item_from_parsing_name looks for the
        // app's program file.
        return std::make_unique<SimShellItem>(
            desktop_,
            ItemData{ItemData::Kind::AppsFolderEntry, item.display_name, item.parsing_name, std::nullopt});
    }

private:
    std::vector<AppsFolderItem> items_;  // the folder as it was when the enumerator was made
    std::size_t next_ = 0;
};

std::expected<std::unique_ptr<win::ShellItemEnumerator>, win::Hresult> SimShellItem::bind_to_enum_items()
    const {
    OSTREL_TRY(items,
               desktop_.access([&](SimModel& m) -> std::expected<std::vector<AppsFolderItem>, win::Hresult> {
                   m.journal.count(call::kBindToHandler);
                   if (auto fault = m.faults.take(call::kBindToHandler))
                       return std::unexpected(static_cast<win::Hresult>(fault->code));
                   // Checked after the fault, so a scripted error takes precedence over the
                   // missing interface.
                   if (data_.kind != ItemData::Kind::AppsFolder) return std::unexpected(kNoInterface);
                   return m.shell.apps_folder;
               }));
    return std::make_unique<SimItemEnumerator>(desktop_, items);
}

}  // namespace

SimApp person_app(std::u16string_view name, std::size_t number) {
    // For number 3 the id is the prefix followed by 3!App. It serves both as the Apps folder id
    // and as the process's app id, so a process started from the entry can be traced back to it.
    // With no program file, such an app cannot be launched by path.
    const std::u16string id = std::u16string(kPersonAppIdPrefix) + to_utf16(fmt::format("{}!App", number));
    return {
        .apps_folder_id = id,
        .display_name = std::u16string(name),
        .exe_path = {},
        .app_user_model_id = id,
        .window = {.class_name = u"ApplicationFrameWindow", .title = std::u16string(name), .activate = true}};
}

void SimShell::install_app(SimApp app) {
    desktop_.access([&](SimModel& m) {
        // An app without an Apps folder id gets no entry and can be started only by its path. The
        // entry has to be added before the app is moved into the list, because the move empties
        // its strings.
        if (!app.apps_folder_id.empty())
            m.shell.apps_folder.push_back({app.display_name, app.apps_folder_id});
        m.shell.apps.push_back(std::move(app));
    });
}

void SimShell::add_apps_folder_item(AppsFolderItem item) {
    // Adds an entry with no app behind it: launching it succeeds but starts no process.
    desktop_.access([&](SimModel& m) { m.shell.apps_folder.push_back(std::move(item)); });
}

std::vector<ShellLaunch> SimShell::launches() const {
    return desktop_.access([](SimModel& m) { return m.shell.launches; });
}

std::vector<SimApp> SimShell::apps() const {
    return desktop_.access([](SimModel& m) { return m.shell.apps; });
}

std::optional<std::uint32_t> SimShell::start_app(std::u16string_view apps_folder_id) {
    return desktop_.access([&](SimModel& m) -> std::optional<std::uint32_t> {
        // Starts the first app with this id, without a launch record, journal line or fault, as if
        // something other than the program had opened it. An empty id matches nothing, even where
        // apps have none.
        for (const SimApp& app : m.shell.apps)
            if (!app.apps_folder_id.empty() && app.apps_folder_id == apps_folder_id)
                return start(m, app, desktop_.clock().now());
        return std::nullopt;
    });
}

std::int64_t SimShell::live_objects() const {
    return desktop_.access([](SimModel& m) { return m.shell.live_objects; });
}

std::intptr_t SimShell::shell_execute(std::u16string_view file) const {
    return desktop_.access([&](SimModel& m) -> std::intptr_t {
        m.journal.count(call::kShellExecute);
        m.journal.write(fmt::format("ShellExecuteW({})", from_utf16(file)));
        // The fault's code becomes the return value as it is, so it should be 32 or less to read
        // as a failure to callers of ShellExecute. A failed call is journaled but adds no launch.
        if (auto fault = m.faults.take(call::kShellExecute, std::nullopt, file))
            return static_cast<std::intptr_t>(fault->code);
        // Taken once, so the launch record and the window's delay count from the same moment.
        const auto now = desktop_.clock().now();
        std::uint32_t pid = 0;
        if (file.starts_with(kAppsFolderPrefix)) {
            const std::u16string_view id = file.substr(kAppsFolderPrefix.size());
            // The folder entry decides whether the launch succeeds; the app list only decides
            // whether a process appears.
            if (!find_item(m.shell, id)) return win::kErrorFileNotFound;
            for (const SimApp& app : m.shell.apps)
                if (app.apps_folder_id == id) pid = start(m, app, now);
        } else if (const SimApp* app = find_program_file(m.shell, file)) {
            // A file that belongs to no app also counts as launched, which covers documents and
            // other names the model does not know.
            pid = start(m, *app, now);
        }
        // A pid of 0 in the record means that the launch started no simulated app.
        m.shell.launches.push_back(ShellLaunch{std::u16string(file), now, pid});
        return kShellSuccess;
    });
}

std::expected<std::unique_ptr<win::ShellItem>, win::Hresult> SimShell::create_item_from_parsing_name(
    std::u16string_view name) const {
    OSTREL_TRY(
        data, desktop_.access([&](SimModel& m) -> std::expected<std::optional<ItemData>, win::Hresult> {
            m.journal.count(call::kCreateItemFromParsingName);
            if (auto fault = m.faults.take(call::kCreateItemFromParsingName, std::nullopt, name)) {
                // A fault with code 0 stands for a call that succeeds but yields no item, so
                // callers can be tested against a null result as well as an error.
                if (fault->code == 0) return std::optional<ItemData>{};
                return std::unexpected(static_cast<win::Hresult>(fault->code));
            }
            if (name == kAppsFolder)
                return ItemData{ItemData::Kind::AppsFolder, u"Applications", std::u16string(kAppsFolder),
                                std::nullopt};
            if (name.starts_with(kAppsFolderPrefix)) {
                const AppsFolderItem* item = find_item(m.shell, name.substr(kAppsFolderPrefix.size()));
                if (!item) return std::unexpected(kFileNotFound);
                ItemData data{ItemData::Kind::AppsFolderEntry, item->display_name, item->parsing_name,
                              std::nullopt};
                // Ties the entry to its app's program file. Entries with no app, or whose app has
                // no program file, keep an empty link target.
                for (const SimApp& app : m.shell.apps)
                    if (app.apps_folder_id == item->parsing_name && !app.exe_path.empty())
                        data.link_target = app.exe_path;
                return data;
            }
            if (const SimApp* app = find_program_file(m.shell, name)) {
                // Takes what follows the last separator: in C:\Tools\app.exe that is at index 8,
                // so the name starts at 9 and is app.exe. With no separator, npos plus 1 wraps to
                // 0 and the whole path is the name.
                const std::u16string file_name = app->exe_path.substr(app->exe_path.find_last_of(u"\\/") + 1);
                // The item gets the path as the app has it, not as the caller spelled it, so a
                // different case or a local path leads to the same parsing name.
                return ItemData{ItemData::Kind::ProgramFile, file_name, app->exe_path, app->file_description};
            }
            return std::unexpected(kFileNotFound);
        }));
    // Passes the empty result on as a null item without an error.
    if (!data) return nullptr;
    return std::make_unique<SimShellItem>(desktop_, *data);
}

std::expected<std::uint64_t, win::Hresult> SimShell::item_image(std::u16string_view name, std::int32_t edge,
                                                                std::uint32_t) const {
    return desktop_.access([&](SimModel& m) -> std::expected<std::uint64_t, win::Hresult> {
        m.journal.count(call::kItemImage);
        // A fault without a code becomes a general failure, since 0 as an HRESULT means success.
        if (auto fault = m.faults.take(call::kItemImage, std::nullopt, name))
            return std::unexpected(static_cast<win::Hresult>(fault->code == 0 ? win::kEFail : fault->code));
        const SimApp* app = nullptr;
        if (name.starts_with(kAppsFolderPrefix)) {
            const std::u16string_view id = name.substr(kAppsFolderPrefix.size());
            // The picture comes from the app, so an Apps folder entry without one has no image
            // even though it can be listed and launched.
            for (const SimApp& candidate : m.shell.apps)
                if (candidate.apps_folder_id == id) app = &candidate;
        } else {
            app = find_program_file(m.shell, name);
        }
        // A zero or negative edge gets the same error as an unknown name, before any picture is
        // drawn.
        if (!app || edge <= 0) return std::unexpected(kFileNotFound);
        // The picture is added to the screen's objects, and the caller gets the number that
        // add_object gives for it.
        return m.screen.add_object(draw_icon_picture(edge, app->icon_transparent));
    });
}

std::expected<win::PropertyKey, win::Hresult> SimShell::property_key_from_name(
    std::u16string_view name) const {
    return desktop_.access([&](SimModel& m) -> std::expected<win::PropertyKey, win::Hresult> {
        m.journal.count(call::kPropertyKeyFromName);
        if (auto fault = m.faults.take(call::kPropertyKeyFromName))
            return std::unexpected(static_cast<win::Hresult>(fault->code));
        // Any name is accepted and kept as the canonical name. An unknown property therefore shows
        // only later, when get_string compares the name and finds no value.
        return win::PropertyKey{std::u16string(name)};
    });
}

}  // namespace ostrel::platform::sim
