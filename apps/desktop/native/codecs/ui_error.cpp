#include "codecs/ui_error.hpp"

#include <fmt/format.h>

#include <variant>

#include "codecs/texts.hpp"
#include "ostrel-core/support/overloaded.hpp"

namespace ostrel::desktop {
namespace {

namespace ve = core::validation_error;
namespace pe = engine::platform_error;

// Positions count actions from 1; the limit is the rule's, never the measured length or count.
std::string at_position(std::string_view sentence, std::uint64_t index) {
    return fmt::format(fmt::runtime(sentence), fmt::arg("position", index + 1));
}
std::string with_limit(std::string_view sentence, std::uint64_t limit) {
    return fmt::format(fmt::runtime(sentence), fmt::arg("limit", limit));
}

std::string validation_sentence(const core::ValidationError& error) {
    namespace t = texts::validation;
    return std::visit(
        core::Overloaded{
            [](const ve::InvalidSkillKind&) { return std::string(t::kInvalidSkillKind); },
            [](const ve::InvalidFlow&) { return std::string(t::kInvalidFlow); },
            [](const ve::UnsupportedVersion&) { return std::string(t::kUnsupportedVersion); },
            [](const ve::InvalidDocument&) { return std::string(t::kInvalidDocument); },
            [](const ve::InvalidCaptureFolder& e) { return at_position(t::kInvalidCaptureFolder, e.index); },
            [](const ve::InvalidFileName& e) { return at_position(t::kInvalidFileName, e.index); },
            [](const ve::MixedInputs&) { return std::string(t::kMixedInputs); },
            [](const ve::EmptyName&) { return std::string(t::kEmptyName); },
            [](const ve::NameTooLong& e) { return with_limit(t::kNameTooLong, e.limit); },
            [](const ve::NoActions&) { return std::string(t::kNoActions); },
            [](const ve::TooManyActions& e) { return with_limit(t::kTooManyActions, e.limit); },
            [](const ve::UnsupportedUrlScheme& e) { return at_position(t::kUnsupportedUrlScheme, e.index); },
            [](const ve::UrlTooLong& e) { return at_position(t::kUrlTooLong, e.index); },
            [](const ve::ControlCharacter& e) { return at_position(t::kControlCharacter, e.index); },
            [](const ve::TextTooLong& e) { return at_position(t::kTextTooLong, e.index); },
            [](const ve::EmptyHotkey& e) { return at_position(t::kNotFilledIn, e.index); },
            [](const ve::UnconfiguredAction& e) { return at_position(t::kNotFilledIn, e.index); },
            [](const ve::EmptyIcon&) { return std::string(t::kEmptyIcon); },
        },
        error.value);
}

// The kinds a person can put right: pick another name, reconnect or reinstall the app, restore or
// choose the path, close the extra window.
bool is_repairable(const engine::PlatformError& error) {
    return error.is<pe::DestinationExists>() || error.is<pe::AppNotFound>() || error.is<pe::PathNotFound>() ||
           error.is<pe::WindowAmbiguous>();
}

}  // namespace

UiError plain_ui_error(std::string_view message) {
    return UiError{std::string(message), false, std::nullopt};
}

UiError validation_error_message(const core::ValidationError& error) {
    return UiError{validation_sentence(error), false, std::nullopt};
}

UiError ui_error_from_storage_error(storage::StorageError error, LogSink& log) {
    log.write_log_line("storage", error.display());
    switch (error.kind()) {
        case storage::StorageErrorKind::InvalidSkill:
            if (const auto* validation = error.validation_error())
                return validation_error_message(*validation);
            break;
        case storage::StorageErrorKind::Sqlite:
            return plain_ui_error(texts::kStorageUnavailable);
        case storage::StorageErrorKind::Corrupt:
            return plain_ui_error(texts::kStoredSkillUnreadable);
        case storage::StorageErrorKind::UnsupportedDatabaseVersion:
            return plain_ui_error(texts::kNewerLibrary);
        case storage::StorageErrorKind::BrowserUnavailable:
        case storage::StorageErrorKind::BrowserQueueFull:
        case storage::StorageErrorKind::InvalidBrowserData:
        case storage::StorageErrorKind::InvalidQuickDeck:
            break;
    }
    return UiError{error.display(), false, std::nullopt};
}

std::unexpected<UiError> storage_failure(storage::StorageError error, LogSink& log) {
    return std::unexpected(ui_error_from_storage_error(std::move(error), log));
}

UiError StorageErrorToUi::operator()(storage::StorageError error) const {
    return ui_error_from_storage_error(std::move(error), log);
}

std::unexpected<UiError> refuse(std::string_view message) { return std::unexpected(plain_ui_error(message)); }

UiError ui_error_from_platform_error(engine::PlatformError error) {
    return UiError{error.display(), is_repairable(error), std::nullopt};
}

UiError ui_error_from_task_failure(TaskFailure failure, LogSink& log) {
    log.write_log_line("runtime", failure.reason);
    return plain_ui_error(texts::kTaskFailed);
}

UiError skill_not_found_error() { return plain_ui_error(texts::kSkillNotFound); }

UiError busy_error() { return UiError{std::string(texts::kBusy), false, UiErrorCode::Busy}; }
UiError pad_layout_conflict_error() {
    return UiError{std::string(texts::kPadLayoutConflict), false, UiErrorCode::PadLayoutConflict};
}
UiError pad_frame_conflict_error() {
    return UiError{std::string(texts::kPadFrameConflict), false, UiErrorCode::PadFrameConflict};
}

}  // namespace ostrel::desktop
