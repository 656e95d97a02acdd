/*
 * Describes in constexpr tables how four parameter types map to JSON. Each struct gets a `record`
 * that pairs member pointers with JSON keys. For the three tagged types, those records are wrapped
 * in `RecordCodec` and joined by `internally_tagged` under the tag key of the type's `NameTable`.
 * The `ModelForm` specialisations at the end pair each type with a name and the codec built from
 * its table. Tables serve as template arguments, so they must stay constexpr and stand above the
 * tables that use them.
 */
#pragma once
// The field tables of the Windows utilities, schedules, study commands and file operations: the codecs of
// utility_params.cpp are built from them, and the pages' contract is written from them. Internal to the JSON
// forms of the model.
#include "ostrel-core/json/record.hpp"
#include "ostrel-core/json/tagged.hpp"
#include "ostrel-core/model_json/forms.hpp"
#include "ostrel-core/model_json/open_params.hpp"
#include "ostrel-core/model_json/plain_names.hpp"
#include "ostrel-core/model_json/utility_params.hpp"

namespace ostrel::core::json {
namespace utility_params_tables {

namespace wu = windows_utility;
// A utility without parameters has a record with no fields, so the tag alone tells it from the
// others. The string names the form in messages and is not a JSON key.
inline constexpr auto kNotepad = record<wu::Notepad>("struct variant WindowsUtility::Notepad");
inline constexpr auto kCalculator = record<wu::Calculator>("struct variant WindowsUtility::Calculator");
inline constexpr auto kTaskManager = record<wu::TaskManager>("struct variant WindowsUtility::TaskManager");
inline constexpr auto kToggleTheme = record<wu::ToggleTheme>("struct variant WindowsUtility::ToggleTheme");
inline constexpr auto kSleep = record<wu::Sleep>("struct variant WindowsUtility::Sleep");
inline constexpr auto kColorPicker = record<wu::ColorPicker>("struct variant WindowsUtility::ColorPicker");
// The JSON key is spelled out apart from the member pointer: renaming the member leaves the JSON
// as it was, while changing the string changes what is read and written.
inline constexpr auto kCurrentWindow = record<wu::CurrentWindow>(
    "struct variant WindowsUtility::CurrentWindow", field<&wu::CurrentWindow::preset>("preset"));
inline constexpr auto kWallpaper =
    record<wu::Wallpaper>("struct variant WindowsUtility::Wallpaper", field<&wu::Wallpaper::path>("path"));
inline constexpr auto kLockScreen = record<wu::LockScreen>("struct variant WindowsUtility::LockScreen");
inline constexpr auto kShutdownTimer = record<wu::ShutdownTimer>(
    "struct variant WindowsUtility::ShutdownTimer", field<&wu::ShutdownTimer::minutes>("minutes"));
inline constexpr auto kCancelShutdown =
    record<wu::CancelShutdown>("struct variant WindowsUtility::CancelShutdown");
// Bodies are matched to names by index, so this list has to follow the order of
// `kWindowsUtilityNames`: entry 7 must be the wallpaper's name and entry 10 that of cancelling a
// shutdown. A name inserted there at index 3 would put the `ToggleTheme` body under the new name
// and shift each later body by one, so both places must change together.
inline constexpr auto kWindowsUtility = internally_tagged<WindowsUtility>(
    NameTable<WindowsUtility>::tag_key, "internally tagged enum WindowsUtility",
    variant_body<RecordCodec<kNotepad>>(kWindowsUtilityNames[0]),
    variant_body<RecordCodec<kCalculator>>(kWindowsUtilityNames[1]),
    variant_body<RecordCodec<kTaskManager>>(kWindowsUtilityNames[2]),
    variant_body<RecordCodec<kToggleTheme>>(kWindowsUtilityNames[3]),
    variant_body<RecordCodec<kSleep>>(kWindowsUtilityNames[4]),
    variant_body<RecordCodec<kColorPicker>>(kWindowsUtilityNames[5]),
    variant_body<RecordCodec<kCurrentWindow>>(kWindowsUtilityNames[6]),
    variant_body<RecordCodec<kWallpaper>>(kWindowsUtilityNames[7]),
    variant_body<RecordCodec<kLockScreen>>(kWindowsUtilityNames[8]),
    variant_body<RecordCodec<kShutdownTimer>>(kWindowsUtilityNames[9]),
    variant_body<RecordCodec<kCancelShutdown>>(kWindowsUtilityNames[10]));

// The times may be absent or null in the object form; the array form holds all three.
inline constexpr auto kProgramSchedule = record<ProgramSchedule>(
    "struct ProgramSchedule",  //
    field<&ProgramSchedule::app>("app"), optional_field<&ProgramSchedule::start_at>("start_at"),
    optional_field<&ProgramSchedule::close_at>("close_at"));

// The tag lies in the same object as the fields, so a start carries `operation`, `minutes` and
// `keep_screen_on` side by side. A new field must therefore not reuse the tag's key.
inline constexpr auto kStudyStart =
    record<study_command::Start>("struct variant StudyCommand::Start",  //
                                 field<&study_command::Start::minutes>("minutes"),
                                 field<&study_command::Start::keep_screen_on>("keep_screen_on"));
inline constexpr auto kStudyStop = record<study_command::Stop>("struct variant StudyCommand::Stop");
inline constexpr auto kStudyCommand =
    internally_tagged<StudyCommand>(NameTable<StudyCommand>::tag_key, "internally tagged enum StudyCommand",
                                    variant_body<RecordCodec<kStudyStart>>(kStudyCommandNames[0]),
                                    variant_body<RecordCodec<kStudyStop>>(kStudyCommandNames[1]));

namespace fo = file_operation;
// Copy and move have the same two keys, `source` and `into_folder`; only the tag tells them apart.
inline constexpr auto kFileCopy =
    record<fo::Copy>("struct variant FileOperation::Copy",  //
                     field<&fo::Copy::source>("source"), field<&fo::Copy::into_folder>("into_folder"));
inline constexpr auto kFileMove =
    record<fo::Move>("struct variant FileOperation::Move",  //
                     field<&fo::Move::source>("source"), field<&fo::Move::into_folder>("into_folder"));
// The second key is `new_name` here instead of `into_folder`, so a rename does not read from the
// fields of a copy or move.
inline constexpr auto kFileRename =
    record<fo::Rename>("struct variant FileOperation::Rename",  //
                       field<&fo::Rename::source>("source"), field<&fo::Rename::new_name>("new_name"));
// The order matters most for the first two entries: if names 0 and 1 were swapped, a copy would be
// read as a move, and the matching field names would not reveal it.
inline constexpr auto kFileOperation = internally_tagged<FileOperation>(
    NameTable<FileOperation>::tag_key, "internally tagged enum FileOperation",
    variant_body<RecordCodec<kFileCopy>>(kFileOperationNames[0]),
    variant_body<RecordCodec<kFileMove>>(kFileOperationNames[1]),
    variant_body<RecordCodec<kFileRename>>(kFileOperationNames[2]));

}  // namespace utility_params_tables

template <>
struct ModelForm<WindowsUtility> {
    static constexpr std::string_view name = "WindowsUtility";
    using codec = InternallyTaggedCodec<utility_params_tables::kWindowsUtility>;
};
// A schedule is a single struct with no variants, so it uses `RecordCodec` directly and carries no
// tag, unlike the other three types.
template <>
struct ModelForm<ProgramSchedule> {
    static constexpr std::string_view name = "ProgramSchedule";
    using codec = RecordCodec<utility_params_tables::kProgramSchedule>;
};
template <>
struct ModelForm<StudyCommand> {
    static constexpr std::string_view name = "StudyCommand";
    using codec = InternallyTaggedCodec<utility_params_tables::kStudyCommand>;
};
template <>
struct ModelForm<FileOperation> {
    static constexpr std::string_view name = "FileOperation";
    using codec = InternallyTaggedCodec<utility_params_tables::kFileOperation>;
};

}  // namespace ostrel::core::json
