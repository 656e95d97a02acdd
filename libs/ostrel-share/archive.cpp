#include "ostrel-share/archive.hpp"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "ostrel-core/model/flow.hpp"
#include "ostrel-core/model/skill_writer.hpp"
#include "ostrel-core/text/unicode.hpp"
#include "ostrel-core/validation/skill_validation.hpp"
#include "ostrel-share/shared_copy.hpp"

namespace ostrel::share {
namespace {

using Kind = SkillFileErrorKind;

std::unexpected<SkillFileError> fail(Kind kind) { return std::unexpected(SkillFileError{kind}); }

// The MS-DOS date of 1 January 1980 and the time 00:00:00: a file's bytes never depend on the clock.
constexpr zip_uint16_t kDosDate = 0x21;
constexpr zip_uint16_t kDosTime = 0;
// A regular file readable by everyone and writable by its owner, in the high half as Unix keeps it.
constexpr zip_uint32_t kUnixRegularFile = 0100644u << 16;

constexpr std::size_t kEndRecordBytes = 22;
constexpr std::size_t kMaxCommentBytes = 0xFFFF;
constexpr std::size_t kDirectoryEntryBytes = 46;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kZip64EndRecordBytes = 56;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::size_t kReadChunk = 16 * 1024;

std::uint64_t read_le(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The reader sizes its table of entries from the count an end record declares before it reads the
// directory. Every end record candidate in the file's tail is checked here first: a count more entries
// than the whole file could describe is refused before anything is allocated for it.
bool declared_entry_counts_fit(std::string_view bytes) {
    if (bytes.size() < kEndRecordBytes) return true;  // no end record: the reader refuses it itself
    const std::size_t most = bytes.size() / kDirectoryEntryBytes;
    const std::size_t last = bytes.size() - kEndRecordBytes;
    const std::size_t first = last > kMaxCommentBytes ? last - kMaxCommentBytes : 0;
    for (std::size_t at = last + 1; at-- > first;) {
        if (read_le(bytes, at, 4) != kEndRecordSignature) continue;
        if (std::max(read_le(bytes, at + 8, 2), read_le(bytes, at + 10, 2)) > most) return false;
        if (at < kZip64LocatorBytes || read_le(bytes, at - kZip64LocatorBytes, 4) != kZip64LocatorSignature)
            continue;
        const std::uint64_t record = read_le(bytes, at - kZip64LocatorBytes + 8, 8);
        if (record > bytes.size() || bytes.size() - record < kZip64EndRecordBytes) continue;
        if (std::max(read_le(bytes, record + 24, 8), read_le(bytes, record + 32, 8)) > most) return false;
    }
    return true;
}

SkillFileError map_zip_error(int code) {
    switch (code) {
        case ZIP_ER_NOZIP:
        case ZIP_ER_INCONS:
        case ZIP_ER_MULTIDISK:
        case ZIP_ER_EOF:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
        case ZIP_ER_ENCRNOTSUPP:
            return SkillFileError{Kind::NotASkillFile};
        case ZIP_ER_NOENT:
            return SkillFileError{Kind::NoSkill};
        // The reader refuses a directory that names one entry twice as it opens it.
        case ZIP_ER_EXISTS:
            return SkillFileError{Kind::ForeignContent};
        default:
            return SkillFileError{Kind::Damaged};
    }
}

int error_code(zip_t* archive) { return zip_error_code_zip(zip_get_error(archive)); }

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;
struct SourceCloser {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceCloser>;

// The inflated entry, read through a reader that stops after limit + 1 bytes. A read failure (an
// input error, corrupt deflate data, a CRC-32 that does not match at the end) is Damaged.
SkillFileResult<std::string> read_entry_capped(zip_file_t* entry, std::size_t limit) {
    std::string bytes;
    std::array<char, kReadChunk> chunk;
    for (;;) {
        const std::size_t want = std::min(chunk.size(), limit + 1 - bytes.size());
        const zip_int64_t got = zip_fread(entry, chunk.data(), want);
        if (got < 0) return fail(Kind::Damaged);
        if (got == 0) return bytes;
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
        if (bytes.size() > limit) return fail(Kind::FileTooLarge);
    }
}

// Opens an entry by its name, without a password, and reads it within `limit`.
SkillFileResult<std::string> read_named_entry(zip_t* archive, std::string_view name, std::size_t limit) {
    const std::string terminated(name);
    const zip_int64_t index = zip_name_locate(archive, terminated.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return std::unexpected(map_zip_error(error_code(archive)));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW, &stat) != 0)
        return std::unexpected(map_zip_error(error_code(archive)));
    // The reader knows more methods than these two; a skill file uses only these.
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE &&
        stat.comp_method != ZIP_CM_DEFLATE)
        return fail(Kind::Damaged);
    Entry entry{zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0)};
    if (!entry) return std::unexpected(map_zip_error(error_code(archive)));
    auto bytes = read_entry_capped(entry.get(), limit);
    // The declared size only ever confirms what was read: an entry that ends before or after it
    // is damaged, and no buffer was sized by it.
    if (bytes && (stat.valid & ZIP_STAT_SIZE) && stat.size != bytes->size()) return fail(Kind::Damaged);
    return bytes;
}

struct Contents {
    bool skill = false;
    bool icon = false;
};

// Entry names, in directory order, compared byte for byte: only one skill.json and one icon.png.
SkillFileResult<Contents> list_entries(zip_t* archive) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) return fail(Kind::NotASkillFile);
    if (static_cast<std::uint64_t>(count) > kMaxArchiveEntries) return fail(Kind::ForeignContent);
    Contents contents;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const char* name = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        if (!name) return std::unexpected(map_zip_error(error_code(archive)));
        const std::string_view found(name);
        bool* seen = found == kSkillEntryName  ? &contents.skill
                     : found == kIconEntryName ? &contents.icon
                                               : nullptr;
        if (!seen || *seen) return fail(Kind::ForeignContent);
        *seen = true;
    }
    return contents;
}

SkillFileResult<std::string> write_archive(std::string_view json) {
    zip_error_t error;
    zip_error_init(&error);
    Source buffer{zip_source_buffer_create(nullptr, 0, 0, &error)};
    if (!buffer) return std::unexpected(map_zip_error(zip_error_code_zip(&error)));
    zip_t* raw = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!raw) return std::unexpected(map_zip_error(zip_error_code_zip(&error)));
    // The archive owns one reference to the buffer and drops it when closed; this keeps the other.
    zip_source_keep(buffer.get());
    Archive archive{raw};

    zip_source_t* content = zip_source_buffer(raw, json.data(), json.size(), 0);
    if (!content) return fail(Kind::Damaged);
    const zip_int64_t index = zip_file_add(raw, std::string(kSkillEntryName).c_str(), content, 0);
    if (index < 0) {
        zip_source_free(content);
        return std::unexpected(map_zip_error(error_code(raw)));
    }
    const auto at = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(raw, at, ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_dostime(raw, at, kDosTime, kDosDate, 0) != 0 ||
        zip_file_set_external_attributes(raw, at, 0, ZIP_OPSYS_UNIX, kUnixRegularFile) != 0)
        return std::unexpected(map_zip_error(error_code(raw)));
    if (zip_close(raw) != 0) return std::unexpected(map_zip_error(error_code(raw)));
    (void)archive.release();  // closed: zip_close freed it

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        zip_source_open(buffer.get()) != 0)
        return fail(Kind::Damaged);
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t got = zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    if (got < 0 || static_cast<std::size_t>(got) != bytes.size()) return fail(Kind::Damaged);
    return bytes;
}

// The ids of a preview that is only made to be dropped.
class UnusedIds final : public core::UuidSource {
public:
    core::Uuid new_v4() override { return core::Uuid{}; }
};

}  // namespace

SkillFileResult<std::string> export_skill_archive(const core::Skill& skill, core::UuidSource& uuids) {
    if (auto valid = core::validate_skill(skill); !valid)
        return std::unexpected(SkillFileError::validation(valid.error()));
    const core::Skill shared = shared_copy(skill, uuids);
    if (auto valid = core::validate_skill(shared); !valid)
        return std::unexpected(SkillFileError::validation(valid.error()));
    // The import refuses calls into other skills; the caller folds them in before.
    if (has_skill_calls(shared)) return fail(Kind::ForeignContent);
    auto bytes = write_archive(core::write_skill_pretty_json(shared));
    if (!bytes) return bytes;
    // Read back as the import reads it: a file that breaks any of the reader's limits (the entry or
    // the whole file too large, JSON nested deeper than it reads) is refused here with the reader's
    // own error, so no file is written that the import would turn away.
    UnusedIds ids;
    if (auto read = inspect_skill_archive(*bytes, ids); !read)
        return std::unexpected(std::move(read.error()));
    return bytes;
}

SkillFileResult<ImportPreview> inspect_skill_archive(std::string_view bytes, core::UuidSource& uuids) {
    if (bytes.size() > kMaxSkillFileBytes) return fail(Kind::FileTooLarge);
    if (bytes.empty()) return fail(Kind::NotASkillFile);
    if (!declared_entry_counts_fit(bytes)) return fail(Kind::NotASkillFile);

    zip_error_t error;
    zip_error_init(&error);
    Source source{zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error)};
    if (!source) return std::unexpected(map_zip_error(zip_error_code_zip(&error)));
    zip_t* raw = zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!raw) return std::unexpected(map_zip_error(zip_error_code_zip(&error)));
    (void)source.release();  // the archive owns it now
    Archive archive{raw};

    auto contents = list_entries(raw);
    if (!contents) return std::unexpected(contents.error());
    if (!contents->skill) return fail(Kind::NoSkill);
    auto json = read_named_entry(raw, kSkillEntryName, kMaxSkillJsonBytes);
    if (!json) return std::unexpected(json.error());
    if (contents->icon) {
        // Read in full within its limit, then dropped: a picture never comes in with a skill.
        if (auto icon = read_named_entry(raw, kIconEntryName, kMaxIconBytes); !icon)
            return std::unexpected(icon.error());
    }
    archive.reset();

    if (!core::is_valid_utf8(*json)) return fail(Kind::Damaged);
    auto read = core::parse_skill_json(*json);
    if (!read) return std::unexpected(map_skill_json_error(read.error()));
    core::Skill skill = std::move(*read);
    if (auto valid = core::validate_skill(skill); !valid)
        return std::unexpected(SkillFileError::validation(valid.error()));
    if (has_skill_calls(skill)) return fail(Kind::ForeignContent);

    skill.id = uuids.new_v4();
    const core::IconRef icon = imported_icon(skill.icon);
    const bool icon_changed = icon.value != skill.icon.value;
    skill.icon = icon;
    ImportPreview preview;
    preview.permissions = skill_permissions(skill);
    preview.needs_remap = collect_remap_needs(skill);
    preview.icon_replaced = contents->icon || icon_changed;
    preview.skill = std::move(skill);
    return preview;
}

bool has_skill_calls(const core::Skill& skill) {
    for (const auto* list : {&skill.actions, &skill.off_actions})
        for (const core::Action& action : *list)
            if (const auto* compose = std::get_if<core::action::Compose>(&action))
                if (!core::called_skill_ids(compose->params).empty()) return true;
    return false;
}

core::IconRef imported_icon(const core::IconRef& icon) {
    if (icon.kind == core::IconKind::Embedded)
        return {core::IconKind::Builtin, std::string(kImportedIconValue)};
    return {core::IconKind::Builtin, icon.value};
}

SkillFileError map_skill_json_error(const core::SkillDocumentError& error) {
    if (std::holds_alternative<core::skill_document_error::UnsupportedSchemaVersion>(error))
        return SkillFileError{Kind::NewerVersion};
    return SkillFileError{Kind::UnknownAction};
}

}  // namespace ostrel::share
