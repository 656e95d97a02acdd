/*
 * Holds compile-time constants and no functions, so picking a sentence and filling its
 * placeholders is left to the code that includes it. Texts are reached in two ways: by position,
 * where a row's place in the array stands for an error or input kind, and by key, for the rows the
 * pages read. Operation and flow texts appear twice, first as a named constant that code passes
 * along, then in a table row that ties the same constant to its key and English. An operation
 * constant travels inside an error and fills `{operation}` in the platform error's Korean
 * sentence, while the English sentence takes the twin from its row.
 */
#pragma once
// Every sentence the engine gives a person, in one place: the texts of the platform and execution
// errors by kind, Korean beside the English wording the pages show, the operation names those errors
// carry, and the flow runner's own texts. A `{name}` in a sentence is filled from the error's member
// of that name; each text is spelled once, here. The build writes the keyed rows out for the pages,
// which show a sentence's English by its key.
#include <array>
#include <optional>
#include <string_view>

#include "ostrel-core/text/text_row.hpp"

namespace ostrel::engine {

// Carries no key, so a row means something by its place alone: the 14 platform errors and the 2
// input kinds must stand in the order of their enumerations. A row inserted or swapped in the
// middle still compiles but shifts the sentences to the wrong kinds. A missing row compiles too,
// since std::array fills the end with empty sentences; a surplus row does not.
struct Sentence {
    // May hold `{name}`-style placeholders. Where one is followed by 이(가), both particle forms are
    // written out because the right one depends on whether the filled-in word ends in a consonant
    // or a vowel, unknown until run time.
    std::string_view korean;
    // Must use the same placeholder names as the Korean, since both are filled from the same error
    // members. Input kinds carry their article here: "an address" put into the execution sentence
    // gives "This button needs an address sent from the browser."
    std::string_view english;
};

// ---- The operations that Timeout, PermissionDenied, NotSupported and Unexpected name ----

// Implementations use these constants, so that every operation text is spelled once.
namespace operation_text {
// The English twins of these names are lower case and have no full stop, because the platform
// sentences set them after a colon and close the sentence themselves: a Timeout here reads
// "Stopped because this took too long: check monitors."
inline constexpr std::string_view kCheckMonitors = "모니터 확인";
inline constexpr std::string_view kReadOpenWindows = "열린 창 확인";
inline constexpr std::string_view kReadOpenApps = "열린 앱 확인";
// Shares its English, "arrange windows", with kArrangeWindow, while the Korean texts and keys
// differ. English wording therefore can't serve to find the row; the 50 Korean texts are all
// different and can.
inline constexpr std::string_view kPlaceWindows = "창 배치";
inline constexpr std::string_view kArrangeWindow = "창 정리하기";
inline constexpr std::string_view kReadDisplayLayout = "화면 배치 읽기";
// Already in English and listed without a twin, so both languages show these same words, even
// inside a Korean sentence.
inline constexpr std::string_view kBringWindowToFront = "bring window to front";
// Has no English twin in its row, so the pages show this Korean text as it stands.
inline constexpr std::string_view kFetchSiteIcon = "사이트 아이콘 받기";
inline constexpr std::string_view kCloseProgram = "프로그램 닫기";
inline constexpr std::string_view kOpenProgram = "프로그램 열기";
inline constexpr std::string_view kChangeTheme = "테마 변경";
// size() counts bytes, not letters: in UTF-8 a Hangul syllable takes three, so this text of four
// syllables and a space has 13. Cutting a text at an arbitrary length can split a syllable.
inline constexpr std::string_view kReadTheme = "테마 읽기";
// Traced through two errors: Timeout gives "절전 모드에 시간이 너무 걸려 멈췄습니다", and PermissionDenied gives
// "Windows did not allow this operation: sleep."
inline constexpr std::string_view kSleep = "절전 모드";
// Ends with the whole text of kPlaceWindows, so a search by partial match would confuse the two;
// compare operation texts whole.
inline constexpr std::string_view kCurrentWindowLayout = "현재 창 배치";
inline constexpr std::string_view kChangeWallpaper = "배경화면 변경";
inline constexpr std::string_view kLockScreen = "화면 잠금";
inline constexpr std::string_view kScheduleShutdown = "종료 예약";
// Begins with the full text of kScheduleShutdown. A prefix match would take a failed cancellation
// for a failed scheduling, which tells the person the opposite of what happened.
inline constexpr std::string_view kCancelShutdown = "종료 예약 취소";
inline constexpr std::string_view kPickColor = "색 고르기";
inline constexpr std::string_view kDeviceSettings = "기기 설정";
// Names a thing rather than an action, and still fits the sentences because the English ones put
// it after a colon: "This PC does not support this operation: this device setting."
inline constexpr std::string_view kThisDeviceSetting = "이 기기의 설정";
inline constexpr std::string_view kBuiltInBrightness = "내장 화면 밝기 조절";
inline constexpr std::string_view kSwitchAudioDevice = "소리 장치 전환";
// Names both halves of the work, so a failure reported with it leaves open whether the switch or
// the return to the previous defaults went wrong. kSwitchAudioDevice is the text for the switch
// alone.
inline constexpr std::string_view kSwitchAudioDeviceAndRestore = "소리 장치 전환과 이전 설정 복구";
inline constexpr std::string_view kStudyMode = "공부 모드";
inline constexpr std::string_view kThisStudyDuration = "이 공부 시간 설정";
inline constexpr std::string_view kCopyFile = "파일 복사";
inline constexpr std::string_view kMoveFile = "파일 옮기기";
inline constexpr std::string_view kTypeText = "글자 입력";
// Names the step of going back to the window, apart from kTypeText, so an error can tell a lost
// window from failed typing.
inline constexpr std::string_view kReturnToInputWindow = "입력할 창으로 돌아가기";
inline constexpr std::string_view kSendShortcut = "단축키 누르기";
inline constexpr std::string_view kCaptureCurrentWindow = "현재 창 캡처";
inline constexpr std::string_view kCaptureScreen = "화면 캡처";
inline constexpr std::string_view kSaveScreenshot = "화면 저장";
inline constexpr std::string_view kOpenSettings = "설정 열기";
// The slash names both directions of one toggle, as in kToggleMute: the error text doesn't say
// whether playing or pausing was wanted.
inline constexpr std::string_view kPlayPause = "재생 / 일시정지";
inline constexpr std::string_view kNextTrack = "다음 곡";
inline constexpr std::string_view kPreviousTrack = "이전 곡";
inline constexpr std::string_view kToggleMute = "음소거 / 해제";
inline constexpr std::string_view kVolumeUp = "볼륨 올리기";
inline constexpr std::string_view kVolumeDown = "볼륨 내리기";
inline constexpr std::string_view kReadInstalledApps = "설치된 앱 읽기";
// Kept apart from kOpenProgram, with its own Korean, English and key; exchanging one for the other
// changes what the person reads.
inline constexpr std::string_view kOpenApp = "앱 열기";
inline constexpr std::string_view kOpenFile = "파일 열기";
inline constexpr std::string_view kOpenFolder = "폴더 열기";
inline constexpr std::string_view kOpenWebsite = "웹사이트 열기";
inline constexpr std::string_view kCopyText = "글자 복사하기";
inline constexpr std::string_view kShowNotification = "알림 띄우기";
inline constexpr std::string_view kStartAtSignIn = "로그인할 때 자동으로 시작하기";
// Not an operation: the name of the window text is typed into, where that window cannot be found.
inline constexpr std::string_view kInputTarget = "입력할 대상";
}  // namespace operation_text

// Links the constant an error carries to what the pages need. The table's size of 50 is the 49
// operations plus kInputTarget. A new constant needs its own row and a larger size: a row too many
// fails to compile, but a size raised without a row leaves a blank entry at the end.
struct OperationText {
    // The pages look up a sentence's English by this key, so renaming one breaks that link even
    // though the C++ still compiles.
    std::string_view key;  // "operation.check_monitors"
    // Refers to the same constant the implementations use, so rewording that constant changes the
    // error and the table together.
    std::string_view text;
    // Kept optional so that a row can state outright that there is no twin; std::nullopt marks
    // this in the rows for kBringWindowToFront and kFetchSiteIcon.
    std::optional<std::string_view> english;  // none: the pages show the text unchanged
};

// Every operation text with its English twin, in the order the pages list them.
inline constexpr std::array<OperationText, 50> kOperationTexts = {{
    {"operation.check_monitors", operation_text::kCheckMonitors, "check monitors"},
    {"operation.read_open_windows", operation_text::kReadOpenWindows, "read open windows"},
    {"operation.read_open_apps", operation_text::kReadOpenApps, "read open apps"},
    {"operation.place_windows", operation_text::kPlaceWindows, "arrange windows"},
    {"operation.arrange_window", operation_text::kArrangeWindow, "arrange windows"},
    {"operation.read_display_layout", operation_text::kReadDisplayLayout, "read display layout"},
    {"operation.bring_window_to_front", operation_text::kBringWindowToFront, std::nullopt},
    {"operation.fetch_site_icon", operation_text::kFetchSiteIcon, std::nullopt},
    {"operation.close_program", operation_text::kCloseProgram, "close program"},
    {"operation.open_program", operation_text::kOpenProgram, "open program"},
    {"operation.change_theme", operation_text::kChangeTheme, "change theme"},
    {"operation.read_theme", operation_text::kReadTheme, "read theme"},
    {"operation.sleep", operation_text::kSleep, "sleep"},
    {"operation.current_window_layout", operation_text::kCurrentWindowLayout, "current window layout"},
    {"operation.change_wallpaper", operation_text::kChangeWallpaper, "change wallpaper"},
    {"operation.lock_screen", operation_text::kLockScreen, "lock the screen"},
    {"operation.schedule_shutdown", operation_text::kScheduleShutdown, "schedule a shutdown"},
    {"operation.cancel_shutdown", operation_text::kCancelShutdown, "cancel the shutdown"},
    {"operation.pick_color", operation_text::kPickColor, "pick a color"},
    {"operation.device_settings", operation_text::kDeviceSettings, "device settings"},
    {"operation.this_device_setting", operation_text::kThisDeviceSetting, "this device setting"},
    {"operation.built_in_brightness", operation_text::kBuiltInBrightness, "built-in display brightness"},
    {"operation.switch_audio_device", operation_text::kSwitchAudioDevice, "switch audio device"},
    {"operation.switch_audio_device_and_restore", operation_text::kSwitchAudioDeviceAndRestore,
     "switch audio device and restore previous defaults"},
    {"operation.study_mode", operation_text::kStudyMode, "study mode"},
    {"operation.this_study_duration", operation_text::kThisStudyDuration, "this study duration"},
    {"operation.copy_file", operation_text::kCopyFile, "copy file"},
    {"operation.move_file", operation_text::kMoveFile, "move file"},
    {"operation.type_text", operation_text::kTypeText, "type text"},
    {"operation.return_to_input_window", operation_text::kReturnToInputWindow, "return to the input window"},
    {"operation.send_shortcut", operation_text::kSendShortcut, "send shortcut"},
    {"operation.capture_current_window", operation_text::kCaptureCurrentWindow, "capture current window"},
    {"operation.capture_screen", operation_text::kCaptureScreen, "capture screen"},
    {"operation.save_screenshot", operation_text::kSaveScreenshot, "save screenshot"},
    {"operation.open_settings", operation_text::kOpenSettings, "open settings"},
    {"operation.play_pause", operation_text::kPlayPause, "play / pause"},
    {"operation.next_track", operation_text::kNextTrack, "next track"},
    {"operation.previous_track", operation_text::kPreviousTrack, "previous track"},
    {"operation.toggle_mute", operation_text::kToggleMute, "mute / unmute"},
    {"operation.volume_up", operation_text::kVolumeUp, "volume up"},
    {"operation.volume_down", operation_text::kVolumeDown, "volume down"},
    {"operation.read_installed_apps", operation_text::kReadInstalledApps, "read installed apps"},
    {"operation.open_app", operation_text::kOpenApp, "open app"},
    {"operation.open_file", operation_text::kOpenFile, "open file"},
    {"operation.open_folder", operation_text::kOpenFolder, "open folder"},
    {"operation.open_website", operation_text::kOpenWebsite, "open website"},
    {"operation.copy_text", operation_text::kCopyText, "copy text"},
    {"operation.show_notification", operation_text::kShowNotification, "show notification"},
    {"operation.start_at_sign_in", operation_text::kStartAtSignIn, "start at sign-in"},
    {"operation.input_target", operation_text::kInputTarget, "input target"},
}};

// ---- Errors, by kind in declaration order ----

// PlatformError. `{operation}` is the operation text in Korean and its English twin in English.
inline constexpr std::array<Sentence, 14> kPlatformErrorTexts = {{
    /* Cancelled */ {"취소했습니다", "Canceled."},
    /* StudyAlreadyActive */
    {"공부 모드가 이미 켜져 있습니다. 먼저 끈 뒤 다시 시작하세요",
     "Study mode is already on. Turn it off before starting again."},
    /* InvalidDocument */
    {"읽을 수 있는 로컬 PDF 파일을 선택하세요", "Choose a readable PDF file on this PC."},
    /* StartupDisabledByUser */
    {"Windows에서 로그인 시 실행을 껐습니다. Windows 설정의 앱 > 시작 프로그램에서 KESTOVAN을 켜세요",
     "Startup was disabled in Windows. Turn on KESTOVAN in Windows Settings > Apps > Startup."},
    /* StartupManagedByPolicy */
    {"Windows 정책으로 로그인 시 실행을 바꿀 수 없습니다. PC 관리자에게 문의하세요",
     "Windows policy prevents changing startup. Contact your PC administrator."},
    /* DestinationExists */
    {"'{name}'이(가) 이미 있어서 덮어쓰지 않았습니다", "‘{name}’ already exists and was not overwritten."},
    /* AppNotFound */
    {"'{display_name}' 앱을 이 PC에서 찾지 못했습니다",
     "The app ‘{display_name}’ could not be found on this PC."},
    /* WindowNotFound */
    {"'{display_name}' 창을 찾지 못했습니다", "The window ‘{display_name}’ could not be found."},
    /* WindowAmbiguous */
    {"'{display_name}'인 창이 여러 개라 어느 것인지 확실하지 않아 옮기지 않았습니다",
     "Several windows match ‘{display_name}’, so none were moved."},
    /* PathNotFound */
    {"그 파일이나 폴더를 이 PC에서 찾지 못했습니다", "The file or folder could not be found on this PC."},
    /* Timeout */
    {"{operation}에 시간이 너무 걸려 멈췄습니다", "Stopped because this took too long: {operation}."},
    /* PermissionDenied */
    {"Windows가 {operation}를 허용하지 않았습니다", "Windows did not allow this operation: {operation}."},
    /* NotSupported */
    {"이 PC에서는 {operation}를 할 수 없습니다", "This PC does not support this operation: {operation}."},
    /* Unexpected */ {"{operation}를 끝내지 못했습니다", "Could not finish: {operation}."},
}};

// ExecutionError, keyed. `Platform` shows the platform error's own text; `{input}` is the input kind's
// name.
inline constexpr std::array<core::TextRow, 12> kExecutionErrorTexts = {{
    {"execution.not_started", "앞선 준비를 끝내지 못해 공부 모드를 켜지 않았습니다",
     "Study mode was not started because preparation did not finish."},
    {"execution.not_runnable", "실행할 PDF와 연결된 앱을 확인하세요",
     "Check the PDF and its associated app."},
    {"execution.document_required", "이 버튼은 PDF를 넣어야 실행됩니다. 내 버튼 관리에서 넣으세요",
     "This button requires a PDF. Add one in the button editor."},
    {"execution.input_required", "이 버튼은 브라우저에서 보낸 {input}이(가) 있어야 실행됩니다",
     "This button needs {input} sent from the browser."},
    {"execution.input_not_accepted", "이 버튼이 받는 재료가 아닙니다",
     "This input is not supported by the button."},
    /* Platform */ {"", "", ""},
    {"execution.windows_partly_arranged", "'{name}' 창 {missing}개를 찾지 못해 {moved}개만 옮겼습니다",
     "Moved {moved} windows for ‘{name}’; {missing} could not be found."},
    {"execution.tab_set_missing", "'{name}' 탭 모음이 이 PC에 더 이상 없습니다",
     "The tab set ‘{name}’ is no longer on this PC."},
    {"execution.invalid_web_address", "이 웹 주소는 열 수 없습니다", "This web address cannot be opened."},
    {"execution.browser_not_connected", "브라우저 연결을 확인하세요", "Check the browser connection."},
    {"execution.browser_no_response", "브라우저에서 응답하지 않았습니다. 다시 실행하세요",
     "The browser did not respond. Try again."},
    {"execution.tab_stash_failed", "탭을 보관하지 못했습니다. 탭은 닫지 않았습니다",
     "Could not save the tabs. They were left open."},
}};

// The kinds of run input, by InputKind.
inline constexpr std::array<Sentence, 2> kInputKindTexts = {{{"글자", "text"}, {"주소", "an address"}}};

// ---- The run's own texts (sent in Korean: they become the reasons of outcomes) ----

// An action the extension carried out with errors on some tabs.
inline constexpr std::string_view kSomeTabsFailed = "일부 탭을 처리하지 못했습니다. 결과를 확인하세요";

namespace flow_text {
// Promises that finished actions stay in place, so it fits a stop that undoes nothing.
// kWaitCancelled speaks of the waiting alone and makes no such promise.
inline constexpr std::string_view kCancelled = "실행을 중단했습니다. 이미 실행한 동작은 유지됩니다";
// Covers two causes, count or time, without saying which was hit; kCountLimit is the text that
// names the count alone.
inline constexpr std::string_view kTimeLimit = "실행 개수 또는 시간을 초과해 중단했습니다";
// The 500 is typed into the sentence, not filled in. Changing the limit means editing this text,
// kTooManyActions and kExpandedTooMany, and their three English rows.
inline constexpr std::string_view kCountLimit = "실행 개수가 500개를 넘어 중단했습니다";
inline constexpr std::string_view kTooManyActions = "실행 동작이 500개를 넘습니다";
// The Korean says Skill where the English row says button; the same holds for the other texts here
// that name a Skill, so the two words mean one thing to the reader.
inline constexpr std::string_view kUnknownTarget = "이 Skill이 받는 대상이 아닙니다";
// A template: `{name}` has to be replaced before the text is sent, or the person sees the braces.
// kDeviceNotConnected is the other one in this group.
inline constexpr std::string_view kChooseTarget = "‘{name}’ 대상을 선택하세요";
inline constexpr std::string_view kDeviceNotConnected = "‘{name}’ 기기가 연결되어 있지 않습니다";
inline constexpr std::string_view kChooseDevice = "기기 대상을 선택하세요";
inline constexpr std::string_view kChooseFile = "파일을 선택하세요";
inline constexpr std::string_view kChooseApp = "앱 대상을 선택하세요";
inline constexpr std::string_view kCalledSkillMissing = "호출할 Skill을 찾지 못했습니다";
// Ends with a full stop, as do kAlreadyRunning and kAlreadySet; the other texts in this group
// leave it off. Code that joins reasons into one line must allow for both.
inline constexpr std::string_view kStateUnreadable = "현재 상태를 읽지 못해 이 항목을 바꾸지 않았습니다.";
inline constexpr std::string_view kAlreadyRunning = "이미 실행 중인 프로그램입니다.";
inline constexpr std::string_view kAlreadySet = "이미 저장한 값과 같습니다.";
inline constexpr std::string_view kDeviceUnchanged = "기기 설정을 바꾸지 않았습니다";
// Tells the person that later steps did not run, so it suits a failure that ends the sequence, not
// one the run carries on after.
inline constexpr std::string_view kActionUnfinished = "동작을 마치지 못해 다음 단계를 멈췄습니다";
inline constexpr std::string_view kDuplicateUnknown = "현재 탭의 중복 여부를 확인하지 못했습니다";
inline constexpr std::string_view kBadNewFileName = "만들어질 파일 이름을 확인하세요";
inline constexpr std::string_view kWaitCancelled = "기다리기를 중단했습니다";
// Concerns saving the settings beforehand, as the English row spells out with "for restoration";
// kRestoreFailed concerns putting them back afterwards.
inline constexpr std::string_view kRememberFailed = "설정을 기억하지 못했습니다";
// Says "some", so it describes a partial result: other settings may already be back at their
// earlier values.
inline constexpr std::string_view kRestoreFailed = "일부 설정을 복원하지 못했습니다";
// Nearly the same wording as kParallelFailed in both languages: this one speaks of the parallel
// run, the other of the actions in it. Their keys are the clear way to tell them apart.
inline constexpr std::string_view kBranchAbnormal = "동시 실행을 마치지 못했습니다";
inline constexpr std::string_view kParallelFailed = "동시에 실행한 동작을 마치지 못했습니다";
// One text for two conditions, a cycle of calls or nesting that is too deep. It names no depth, so
// it stays true if the allowed depth changes.
inline constexpr std::string_view kCallCycle = "다른 Skill 호출이 순환하거나 너무 깊습니다";
// Speaks of the total once calls are replaced by the actions they contain: 300 own actions and a
// call to 250 more make 550, over the limit, though neither list passes 500 alone.
inline constexpr std::string_view kExpandedTooMany = "호출을 펼친 동작이 500개를 넘습니다";
inline constexpr std::string_view kModeCallee = "Mode 안에는 단일 기능 Skill만 넣을 수 있습니다";
inline constexpr std::string_view kCalleeMismatch = "호출할 Skill을 확인하세요";
inline constexpr std::string_view kSharedSkillMissing = "공유할 Skill을 찾지 못했습니다";
// A run that applies a workspace keeps no memory of settings.
inline constexpr std::string_view kEnvironmentRemembers = "작업 환경 적용은 복원을 저장하지 않습니다";
// The counterpart of the text above: that one refuses to save a state for later, this one to bring
// an earlier state back. Both constant names sound affirmative while their sentences are negative.
inline constexpr std::string_view kEnvironmentRestores = "작업 환경 적용은 이전 상태를 복원하지 않습니다";
}  // namespace flow_text

// Both languages of the run's own texts, by key.
inline constexpr core::TextRow kFlowTextRows[] = {
    {"flow.some_tabs_failed", kSomeTabsFailed, "Some tabs could not be processed. Check the result."},
    {"flow.cancelled", flow_text::kCancelled, "Stopped. Actions already completed are kept."},
    {"flow.time_limit", flow_text::kTimeLimit,
     "Stopped because the action count or time limit was exceeded."},
    {"flow.count_limit", flow_text::kCountLimit, "Stopped because the action count exceeded 500."},
    {"flow.too_many_actions", flow_text::kTooManyActions, "There are more than 500 actions."},
    {"flow.unknown_target", flow_text::kUnknownTarget, "This target is not supported by the button."},
    {"flow.choose_target", flow_text::kChooseTarget, "Choose a target for ‘{name}’."},
    {"flow.device_not_connected", flow_text::kDeviceNotConnected, "The device ‘{name}’ is not connected."},
    {"flow.choose_device", flow_text::kChooseDevice, "Choose a target device."},
    {"flow.choose_file", flow_text::kChooseFile, "Choose a file."},
    {"flow.choose_app", flow_text::kChooseApp, "Choose a target app."},
    {"flow.called_skill_missing", flow_text::kCalledSkillMissing, "The called button could not be found."},
    {"flow.state_unreadable", flow_text::kStateUnreadable,
     "This item was left unchanged because its current state could not be read."},
    {"flow.already_running", flow_text::kAlreadyRunning, "The program is already running."},
    {"flow.already_set", flow_text::kAlreadySet, "The value already matches the saved setting."},
    {"flow.device_unchanged", flow_text::kDeviceUnchanged, "Device settings were left unchanged."},
    {"flow.action_unfinished", flow_text::kActionUnfinished,
     "The action did not finish, so subsequent steps were stopped."},
    {"flow.duplicate_unknown", flow_text::kDuplicateUnknown,
     "Could not check whether the current tab is a duplicate."},
    {"flow.bad_new_file_name", flow_text::kBadNewFileName, "Check the name of the new file."},
    {"flow.wait_cancelled", flow_text::kWaitCancelled, "Stopped waiting."},
    {"flow.remember_failed", flow_text::kRememberFailed,
     "Could not save the current settings for restoration."},
    {"flow.restore_failed", flow_text::kRestoreFailed, "Some settings could not be restored."},
    {"flow.branch_abnormal", flow_text::kBranchAbnormal, "The parallel run did not finish."},
    {"flow.parallel_failed", flow_text::kParallelFailed, "The actions run in parallel did not finish."},
    {"flow.call_cycle", flow_text::kCallCycle, "Button calls form a cycle or are nested too deeply."},
    {"flow.expanded_too_many", flow_text::kExpandedTooMany,
     "The expanded button calls contain more than 500 actions."},
    {"flow.mode_callee", flow_text::kModeCallee, "Modes can only include buttons with one function."},
    {"flow.callee_mismatch", flow_text::kCalleeMismatch, "Check the called button."},
    {"flow.shared_skill_missing", flow_text::kSharedSkillMissing, "Could not find the button to share."},
    {"flow.environment_remembers", flow_text::kEnvironmentRemembers,
     "Applying a workspace does not save restoration data."},
    {"flow.environment_restores", flow_text::kEnvironmentRestores,
     "Applying a workspace does not restore the previous state."},
};

}  // namespace ostrel::engine
