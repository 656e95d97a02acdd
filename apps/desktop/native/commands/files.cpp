#include "commands/files.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "codecs/file_records.hpp"
#include "commands/page_paths.hpp"
#include "commands/texts.hpp"
#include "library/kept.hpp"
#include "ostrel-core/model_json/skill.hpp"
#include "ostrel-core/support/memory.hpp"
#include "ostrel-core/support/try.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-engine/flow.hpp"
#include "ostrel-share/archive.hpp"
#include "ostrel-share/texts.hpp"
#include "ostrel-storage/events.hpp"
#include "ostrel-storage/skills.hpp"
#include "process/ui_locale.hpp"
#include "runs/call_graph.hpp"
#include "runs/templates.hpp"
#include "runs/texts.hpp"

namespace ostrel::desktop::commands {
namespace {

namespace fs = std::filesystem;

// A leftover partial file of an earlier export that ended abruptly is stepped over, never reused.
constexpr int kPartialFileAttempts = 16;

// Creates the file or replaces its content.
bool write_whole_file(std::string_view path, std::string_view bytes) {
    std::ofstream out(fs::path(std::string(path)), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// The file whole, refused above the skill file limit. The size asked first keeps a big file unread;
// the read itself stops one byte past the limit, so a file that grows meanwhile is refused too.
std::expected<std::string, UiError> read_skill_file(std::string_view path) {
    const fs::path file{std::string(path)};
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) return refuse(row_of(texts::kCommandTextRows, texts::kFileNotOpened));
    if (size > share::kMaxSkillFileBytes)
        return refuse(row_of(share::texts::kTextRows, share::texts::kFileTooLarge.korean));
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse(row_of(texts::kCommandTextRows, texts::kFileNotOpened));
    std::string bytes(share::kMaxSkillFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return refuse(row_of(texts::kCommandTextRows, texts::kFileNotOpened));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > share::kMaxSkillFileBytes)
        return refuse(row_of(share::texts::kTextRows, share::texts::kFileTooLarge.korean));
    return bytes;
}

UiError skill_file_failure(const share::SkillFileError& error) {
    return plain_ui_error(share::format_skill_file_error(error));
}

struct PathArgs {
    std::string path;
};
constexpr auto kPathArgs = arguments<PathArgs>(argument<&PathArgs::path>("path"));

struct ExportSkillArgs {
    std::string id;
    std::string path;
};
constexpr auto kExportSkillArgs = arguments<ExportSkillArgs>(argument<&ExportSkillArgs::id>("id"),
                                                             argument<&ExportSkillArgs::path>("path"));

struct ImportSkillArgs {
    core::Skill skill;
};
constexpr auto kImportSkillArgs = arguments<ImportSkillArgs>(argument<&ImportSkillArgs::skill>("skill"));

// "storage lock" is held for the load and the expansion of calls (which reads the library), and
// again for the record; never while the archive is built or the file written.
Answer<void> export_skill(const ExportSkillArgs& args, CommandContext& context) {
    const auto id = core::parse_uuid(args.id);
    if (!id) return std::unexpected(skill_not_found_error());
    OSTREL_TRY(path, page_path(args.path, PathSystem::ThisPc, texts::kFileNotSaved));
    core::Skill shared;
    {
        auto db = take_lock(*context.state().storage);
        OSTREL_TRY_MAP(stored, from_storage(context.log()), storage::load_skill(*db, *id));
        if (!stored) return refuse(row_of(runs::texts::kTextRows, runs::texts::kSkillMissing));
        runs::StoredSkillLookup lookup(*db, context.log());
        OSTREL_TRY_MAP(collected, displayed_error, engine::collect_shared_skills(*stored, lookup));
        shared = std::move(collected);
    }
    OSTREL_TRY_MAP(bytes, skill_file_failure,
                   share::export_skill_archive(shared, core::random_uuid_source()));
    if (!write_whole_file(path, bytes)) return refuse(row_of(texts::kCommandTextRows, texts::kFileNotSaved));
    OSTREL_TRY_MAP_VOID(
        from_storage(context.log()),
        storage::record_execution_event(*take_lock(*context.state().storage),
                                        storage::ExecutionEventType::SkillExported, *id, std::nullopt));
    return {};
}

Answer<share::ImportPreview> inspect_skill_file(const PathArgs& args, CommandContext&) {
    OSTREL_TRY(path, page_path(args.path, PathSystem::ThisPc, texts::kFileNotOpened));
    OSTREL_TRY(bytes, read_skill_file(path));
    OSTREL_TRY_MAP(preview, skill_file_failure,
                   share::inspect_skill_archive(bytes, core::random_uuid_source()));
    return std::move(preview);
}

// Stored under the id the skill carries: a preview's fresh id adds a skill, a stored id replaces it.
// Like a save, it refuses a built-in template's id and calls the library cannot follow.
Answer<void> import_skill(const ImportSkillArgs& args, CommandContext& context) {
    const core::Skill& skill = args.skill;
    OSTREL_TRY_MAP_VOID(validation_error_message, core::validate_skill(skill));
    OSTREL_TRY_VOID(runs::refuse_builtin_id(skill.id));
    auto db = take_lock(*context.state().storage);
    OSTREL_TRY_VOID(runs::check_skill_call_graph(*db, skill, context.log()));
    OSTREL_TRY_MAP_VOID(from_storage(context.log()), storage::store_skill(*db, skill));
    OSTREL_TRY_MAP_VOID(from_storage(context.log()),
                        storage::record_execution_event(*db, storage::ExecutionEventType::SkillImported,
                                                        skill.id, std::nullopt));
    return {};
}

Answer<std::uint64_t> export_events(const PathArgs& args, CommandContext& context) {
    OSTREL_TRY(path, page_path(args.path, PathSystem::ThisPc, texts::kFileNotSaved));
    return write_activity_log(context.state(), path, context.log());
}

void save_usage_log(const NoArguments&, CommandContext& context) {
    open_activity_log_dialog(context.shell(), context.state(), context.threads(), context.log());
}

constexpr CommandRow kRows[] = {
    command<kExportSkillArgs, &export_skill>("export_skill", CommandKind::Blocking),
    command<kPathArgs, &inspect_skill_file>("inspect_skill_file", CommandKind::Blocking),
    command<kImportSkillArgs, &import_skill>("import_skill", CommandKind::Blocking),
    command<kPathArgs, &export_events>("export_events", CommandKind::Blocking),
    command<kNoArguments, &save_usage_log>("save_usage_log", CommandKind::Async),
};

struct LogTexts {
    std::string_view dialog_title;
    std::string_view saved_title;
    std::string_view count_unit;
    std::string_view failed_title;
};
constexpr LogTexts kKoreanLogTexts{texts::activity_log::kDialogTitle.korean,
                                   texts::activity_log::kSaved.korean, texts::activity_log::kCountUnit.korean,
                                   texts::activity_log::kNotSaved.korean};
constexpr LogTexts kEnglishLogTexts{
    texts::activity_log::kDialogTitle.english, texts::activity_log::kSaved.english,
    texts::activity_log::kCountUnit.english, texts::activity_log::kNotSaved.english};
const LogTexts& log_texts(core::NamedLock<storage::Database>& storage) {
    return read_ui_locale(storage) == "en" ? kEnglishLogTexts : kKoreanLogTexts;
}

}  // namespace

std::span<const CommandRow> files_commands() { return kRows; }

bool is_csv_path(std::string_view path) {
    constexpr std::string_view kCsv = ".csv";
    if (path.size() < kCsv.size()) return false;
    const std::string_view end = path.substr(path.size() - kCsv.size());
    for (std::size_t i = 0; i < kCsv.size(); ++i) {
        const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
        if (c != kCsv[i]) return false;
    }
    return true;
}

std::expected<std::uint64_t, UiError> write_activity_log(AppState& state, std::string_view path,
                                                         LogSink& log) {
    const auto format = is_csv_path(path) ? storage::ExportFormat::Csv : storage::ExportFormat::Json;
    // The rows go to a file beside the chosen one as they are read, so a long log is never held whole,
    // and the chosen file is replaced only once the whole log is written: a log that fails to read or
    // write on the way leaves whatever the path held before as it was.
    const fs::path file{std::string(path)};
    std::ofstream out;
    fs::path partial;
    for (int attempt = 0; attempt < kPartialFileAttempts && !out.is_open(); ++attempt) {
        partial = file;
        partial += fmt::format(".{}.partial", attempt);
        out.open(partial, std::ios::binary | std::ios::out | std::ios::noreplace);
    }
    if (!out.is_open()) return refuse(row_of(texts::kCommandTextRows, texts::kFileNotSaved));
    const auto sink = [&](std::string_view piece) {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        return out.good();
    };
    // On the reading connection: the short calls go on while a long log is written.
    auto written = [&]() -> storage::StorageResult<std::optional<std::uint64_t>> {
        library::Reader reader(state);
        OSTREL_TRY(db, reader.db());
        return storage::stream_execution_events(*db, format, sink);
    }();
    out.close();
    // The rows and pieces passed through the heap; what the allocator kept of them goes back.
    core::release_free_memory();
    std::error_code error;
    if (written && *written && !out.fail()) {
        fs::rename(partial, file, error);
        if (!error) return **written;
    }
    fs::remove(partial, error);
    if (!written) return storage_failure(std::move(written.error()), log);
    return refuse(row_of(texts::kCommandTextRows, texts::kFileNotSaved));
}

void open_activity_log_dialog(shell::Shell& shell, AppState& state, BackgroundThreads& threads,
                              LogSink& log) {
    shell::SaveDialogOptions options;
    options.title = std::string(log_texts(*state.storage).dialog_title);
    options.filters = {{"JSON", {"json"}}, {"CSV", {"csv"}}};
    options.default_path = std::string(texts::activity_log::kDefaultFileName);
    shell.save_dialog(std::move(options), [&state, &threads, &log](std::optional<std::string> picked) {
        if (!picked) return;
        if (!threads.start([&state, &log, path = std::move(*picked)](std::stop_token) {
                finish_usage_log_save(state, path, log);
            }))
            log.write_log_line("runtime", "the activity log could not be saved: no thread could be started");
    });
}

void finish_usage_log_save(AppState& state, const std::string& path, LogSink& log) {
    const auto written = write_activity_log(state, path, log);
    const LogTexts& words = log_texts(*state.storage);
    const bool english = &words == &kEnglishLogTexts;
    std::string title;
    std::string message;
    if (written) {
        title = words.saved_title;
        message = std::to_string(*written) + std::string(words.count_unit);
    } else {
        title = words.failed_title;
        message = english ? std::string(texts::activity_log::kNotSavedAdvice) : written.error().message;
    }
    if (const auto* platform = state.platform.get()) (void)platform->show_notification(title, message);
}

}  // namespace ostrel::desktop::commands
