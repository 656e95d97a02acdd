#include "library/button_details.hpp"

#include <filesystem>
#include <set>

#include "library/kept.hpp"
#include "library/visible.hpp"
#include "ostrel-core/model/skill_predicates.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-platform-windows/windows_platform.hpp"
#include "runs/start_methods.hpp"

namespace ostrel::desktop::library {
namespace {

// The keys of the first shortcut start, while the skill's starts are on.
std::optional<std::string> shortcut_of(const StartMethodsMap& starts, const core::Uuid& id) {
    const Starts skill_starts = runs::starts_of(starts, core::to_string(id));
    if (!skill_starts.enabled) return std::nullopt;
    for (const StartMethod& method : skill_starts.methods)
        if (const auto* shortcut = std::get_if<start_method::Shortcut>(&method)) return shortcut->keys;
    return std::nullopt;
}

// The apps-folder ids of the installed programs; none until the list is read, and none for an empty
// list, which would otherwise report every apps-folder program missing.
std::optional<std::set<std::string>> installed_app_ids(const AppState& state) {
    const auto* apps = state.installed_apps->get();
    if (!apps || apps->empty()) return std::nullopt;
    std::set<std::string> ids;
    for (const engine::InstalledApp& app : *apps)
        if (const auto* folder = std::get_if<engine::app_target::AppsFolder>(&app.target))
            ids.insert(folder->id);
    return ids;
}

}  // namespace

std::expected<std::vector<ButtonDetailRow>, UiError> collect_button_details(
    storage::Database& db, const std::vector<VisibleSkill>& listed, const StartMethodsMap& starts,
    LogSink& log) {
    std::vector<ButtonDetailRow> rows;
    rows.reserve(listed.size());
    for (const VisibleSkill& entry : listed) {
        OSTREL_TRY(target, target_of_skill(db, entry.skill, log));
        const core::Uuid& id = entry.summary.id;
        ButtonDetail detail{id, std::nullopt, shortcut_of(starts, id), std::nullopt};
        if (entry.skill.actions.size() == 1 && !core::skill_is_mode(entry.skill))
            detail.action = entry.skill.actions.front();
        rows.push_back({std::move(detail), std::move(target)});
    }
    return rows;
}

std::expected<std::vector<ButtonDetail>, UiError> list_button_details(AppState& state, LibraryState& library,
                                                                      LogSink& log) {
    std::vector<ButtonDetailRow> rows;
    {
        // All of it reads: on the reading connection, so the short calls do not wait for it.
        Reader reader(state);
        OSTREL_TRY_MAP(db, from_storage(log), reader.db());
        OSTREL_TRY(starts, runs::read_start_methods(*db, log));
        OSTREL_TRY(listed, kept_visible_skills(state, *db, log));
        OSTREL_TRY(collected, collect_button_details(*db, listed->entries, starts, log));
        rows = std::move(collected);
    }

    // The probes run with no lock held: other commands use the library meanwhile.
    const auto installed = installed_app_ids(state);
    std::vector<TargetToCheck> targets;
    targets.reserve(rows.size());
    for (const ButtonDetailRow& row : rows) targets.push_back(row.target);
    auto missing =
        program_target_prober(state, library)->find_missing(targets, installed ? &*installed : nullptr);

    std::vector<ButtonDetail> details;
    details.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        details.push_back(std::move(rows[i].detail));
        details.back().missing = missing[i];
    }
    return details;
}

std::shared_ptr<TargetProber> program_target_prober(AppState& state, LibraryState& library) {
    auto prober = take_lock(library.target_prober);
    if (!*prober) *prober = std::make_shared<TargetProber>(platform_path_exists(state.platform), state.clock);
    return *prober;
}

PathExists platform_path_exists(std::shared_ptr<const engine::PlatformOps> platform) {
    return [platform = std::move(platform)](const std::string& path) {
        std::string native = path;
        if (const auto* windows = dynamic_cast<const platform::WindowsPlatform*>(platform.get()))
            native = windows->systems().files.native_path(path);
        // A question that fails (no access, a device error) leaves the type unknown: present.
        std::error_code error;
        return std::filesystem::status(native, error).type() != std::filesystem::file_type::not_found;
    };
}

}  // namespace ostrel::desktop::library
