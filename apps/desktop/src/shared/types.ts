// The records that cross the command channel, in the JSON form native code writes (snake_case fields,
// the same tag fields), and the names of the events it sends. Every record comes from the generated
// contract, written from the codecs' tables; what stays here is the pages' own forms and names.
import type { ButtonAppearance as GeneratedButtonAppearance, Sent } from './generated/contract';

export type {
  About,
  Action,
  ActionKind,
  ActionOutcome,
  ActionStartedEvent,
  ActionStatus,
  ActiveMode,
  AppBindingRecord,
  AppChoice,
  AppRef,
  ArrangeWindowParams,
  ArrangeWindowsParams,
  BrowserCommand,
  BrowserCommandResult,
  BrowserKind,
  BrowserTabSnapshot,
  BuiltinSkillTemplate,
  ButtonDetail,
  CaptureCommand,
  CaptureOutput,
  CopyTextParams,
  DeviceCommand,
  DocumentSource,
  ExecutionSummary,
  FileOperation,
  IconKind,
  IconRef,
  ImportPreview,
  InputKind,
  KeyChord,
  LinkSource,
  LocalPath,
  LocalPathKind,
  MainIntent,
  MissingTarget,
  ModeTransition,
  Modifier,
  MonitorRect,
  NotifyParams,
  OpenAppParams,
  OpenDocumentParams,
  OpenFileOrFolderParams,
  OpenLinkParams,
  OpenTabSetParams,
  OpenWebParams,
  Permission,
  ProgramSchedule,
  RemapNeed,
  RunInput,
  SendHotkeyParams,
  SettingsDestination,
  Skill,
  SkillKind,
  SkillSummary,
  Startup,
  StashedLink,
  StudyCommand,
  StudyStatus,
  TabSetSummary,
  TextSource,
  ToggleAudioDevice,
  TypeTextParams,
  UiError,
  UiErrorCode,
  WindowChoice,
  WindowPlacement,
  WindowPreset,
  WindowsNow,
  WindowsUtility,
} from './generated/contract';

// A button's look as the pages hold and send it: an absent picture is null, which the program reads
// as absent.
export type ButtonAppearance = Sent<GeneratedButtonAppearance>;

export type { Pack, Pack as BrowserPack } from './generated/contract';
export type { DeviceSetting, DeviceValue, SetDevice, TargetValue } from './flow';

// ---- Storage records, under the names the pages know them by ----

export type { BrowserSavedTab as BrowserTab, QuickDeckBinding as DeckBinding } from './generated/contract';

// The screen edge a floating surface holds.
export type Edge = 'top' | 'bottom' | 'left' | 'right' | 'none';

// ---- Events ----

export const EVENT_ACTION_STARTED = 'ostrel://action-started';
export const EVENT_ACTION_FINISHED = 'ostrel://action-finished';
export const EVENT_SKILL_FINISHED = 'ostrel://skill-finished';
export const EVENT_DECK_CHANGED = 'ostrel://deck-changed';
export const EVENT_THEME_CHANGED = 'ostrel://theme-changed';
export const EVENT_HANDLE_CHANGED = 'ostrel://handle-changed';
export const EVENT_ONBOARDING_RESET = 'ostrel://onboarding-reset';
export const EVENT_PANEL_CHANGED = 'ostrel://panel-changed';
export const EVENT_PANEL_VISIBILITY = 'ostrel://panel-visibility';
export const EVENT_SPOT_RESET = 'ostrel://spot-reset';
export const EVENT_OPEN_PAD_EDITOR = 'ostrel://open-pad-editor';
export const EVENT_OPEN_CREATE = 'ostrel://open-create';
export const EVENT_OPEN_HOME = 'ostrel://open-home';
export const EVENT_OPEN_SETTINGS = 'ostrel://open-settings';
export const EVENT_OPEN_EDITOR = 'ostrel://open-editor';
export const EVENT_SURFACE_POINTER = 'ostrel://surface-pointer';
export const EVENT_BAR_SUMMONED = 'ostrel://bar-summoned';
export const EVENT_BAR_COLLAPSED = 'ostrel://bar-collapsed';
export const EVENT_SURFACE_DISMISS = 'ostrel://surface-dismiss';
export const EVENT_LIBRARY_CHANGED = 'ostrel://library-changed';
export const EVENT_QUICKBAR_PINNED = 'ostrel://quickbar-pinned';
export const EVENT_START_ERROR = 'ostrel://start-error';
export const EVENT_CONFIRM_MODE_SWITCH = 'ostrel://confirm-mode-switch';
export const EVENT_MODE_TRANSITION = 'mode-transition';
export const EVENT_MODE_STATE_CHANGED = 'mode-state-changed';
export const EVENT_BUTTON_APPEARANCES_CHANGED = 'ostrel://button-appearances-changed';
export const EVENT_RESERVATIONS_CHANGED = 'ostrel://reservations-changed';
export const EVENT_POPUP_OPENED = 'ostrel://popup-opened';
export const EVENT_EDIT_PAD = 'ostrel://edit-pad';
export const EVENT_SURFACE_CLOSE_REQUESTED = 'ostrel://surface-close-requested';
