#pragma once
// The sentences of the remembered device settings and of a program file picked by hand, each spelled
// once. They go to the pages in Korean; the table at the end gives each its key and English twin.
#include <string_view>

#include "codecs/text_row.hpp"

namespace ostrel::desktop::devices::text {

// ---- The remembered settings ----
inline constexpr std::string_view kUnreadableStore = "보관함을 읽지 못했습니다";
inline constexpr std::string_view kUnreadableMemory = "보관한 설정을 읽지 못했습니다";
inline constexpr std::string_view kNotStored = "설정을 보관하지 못했습니다";
inline constexpr std::string_view kNameTaken =
    "같은 이름의 설정이 이미 기억되어 있습니다. 먼저 복원하거나 기록을 해제하세요";
inline constexpr std::string_view kTooManyBundles = "기억한 설정이 너무 많습니다. 먼저 복원하세요";
inline constexpr std::string_view kHeldElsewhere = "다른 묶음이 이 설정을 기억하고 있습니다";
inline constexpr std::string_view kNoSuchBundle = "기억한 설정을 찾지 못했습니다";
inline constexpr std::string_view kLeftAsChanged = "다른 곳에서 바꾼 설정은 그대로 두었습니다";
inline constexpr std::string_view kChangedSinceRemembered =
    "기억한 뒤 다른 곳에서 바꾼 설정입니다. 기록을 먼저 확인하세요";

// ---- A program file ----
inline constexpr std::string_view kChooseProgramFile = "프로그램 파일(.exe)을 선택하세요.";
inline constexpr std::string_view kProgramMissing = "프로그램을 찾지 못했습니다. 파일을 다시 선택하세요.";

// Both languages of every sentence above, by key.
inline constexpr TextRow kTextRows[] = {
    {"devices.unreadable_store", kUnreadableStore, "Could not read the remembered settings."},
    {"devices.unreadable_memory", kUnreadableMemory, "Could not read the kept settings."},
    {"devices.not_stored", kNotStored, "Could not keep the settings."},
    {"devices.name_taken", kNameTaken,
     "Settings with this name are already remembered. Restore them or clear the record first."},
    {"devices.too_many_bundles", kTooManyBundles, "Too many settings are remembered. Restore some first."},
    {"devices.held_elsewhere", kHeldElsewhere, "Another set already remembers this setting."},
    {"devices.no_such_bundle", kNoSuchBundle, "Could not find the remembered settings."},
    {"devices.left_as_changed", kLeftAsChanged, "Settings changed elsewhere were left as they are."},
    {"devices.changed_since_remembered", kChangedSinceRemembered,
     "This setting was changed elsewhere after it was remembered. Check the record first."},
    {"devices.choose_program_file", kChooseProgramFile, "Choose a program file (.exe)."},
    {"devices.program_missing", kProgramMissing, "The program could not be found. Choose the file again."},
};

}  // namespace ostrel::desktop::devices::text
