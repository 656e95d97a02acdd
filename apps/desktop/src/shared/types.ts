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

// The program's events, by the constants written from its event table.
export {
  EVENT_ACTION_STARTED,
  EVENT_ACTION_FINISHED,
  EVENT_SKILL_FINISHED,
  EVENT_DECK_CHANGED,
  EVENT_THEME_CHANGED,
  EVENT_HANDLE_CHANGED,
  EVENT_ONBOARDING_RESET,
  EVENT_PANEL_CHANGED,
  EVENT_PANEL_VISIBILITY,
  EVENT_SPOT_RESET,
  EVENT_OPEN_PAD_EDITOR,
  EVENT_OPEN_CREATE,
  EVENT_OPEN_HOME,
  EVENT_OPEN_SETTINGS,
  EVENT_OPEN_EDITOR,
  EVENT_SURFACE_POINTER,
  EVENT_BAR_SUMMONED,
  EVENT_BAR_COLLAPSED,
  EVENT_SURFACE_DISMISS,
  EVENT_LIBRARY_CHANGED,
  EVENT_QUICKBAR_PINNED,
  EVENT_START_ERROR,
  EVENT_MODE_STATE_CHANGED,
  EVENT_MODE_TRANSITION,
  EVENT_BUTTON_APPEARANCES_CHANGED,
  EVENT_RESERVATIONS_CHANGED,
  EVENT_POPUP_OPENED,
  EVENT_SURFACE_CLOSE_REQUESTED,
} from './generated/contract';
