// The page-side mirror of the records that cross the command channel, in the JSON form native code
// writes (snake_case fields, the same tag fields), and the names of the events it sends.
import type { Flow, SetDevice, TabOperation } from './flow';

// The model's records the generated contract names but does not describe: kept here by hand.
export type { DeviceSetting, DeviceValue, SetDevice, TargetValue } from './flow';
export type { BrowserPack as Pack };

// ---- Skill model ----

export type IconKind = 'builtin' | 'embedded';

// For `builtin`, `value` names one of the skill icons (lib/icons); for `embedded`, it is the image.
export interface IconRef {
  kind: IconKind;
  value: string;
}

export interface AppRef {
  binding_id: string;
  display_name: string;
}

export type LocalPathKind = 'file' | 'folder';

export interface LocalPath {
  path: string;
  kind: LocalPathKind;
}

export type Modifier = 'ctrl' | 'alt' | 'shift' | 'win';

export interface KeyChord {
  modifiers: Modifier[];
  key: string;
}

export type WindowPreset =
  | 'full'
  | 'left_half'
  | 'right_half'
  | 'top_left'
  | 'top_right'
  | 'bottom_left'
  | 'bottom_right';

export type BrowserCommand =
  | { command: 'each_tab'; operation: TabOperation; duplicates_only: boolean }
  | { command: 'current_tab_has_duplicate' }
  | { command: 'stash_current_window' }
  | { command: 'restore_last_stash' }
  | { command: 'restore_stash'; id: string; indices: number[] }
  | { command: 'restore_recently_closed' }
  | { command: 'close_duplicates' }
  | { command: 'close_others' }
  | { command: 'close_right' }
  | { command: 'toggle_pin' }
  | { command: 'toggle_mute' }
  | { command: 'snapshot_current_tabs' }
  | {
      command: 'copy_links';
      scope: 'current_tab' | 'current_window';
      format: 'url' | 'title_url' | 'markdown';
    };

export type FileOperation =
  | { operation: 'copy'; source: string; into_folder: string }
  | { operation: 'move'; source: string; into_folder: string }
  | { operation: 'rename'; source: string; new_name: string };

export type CaptureOutput = { to: 'clipboard' } | { to: 'folder'; path: string };

export type CaptureCommand =
  | { area: 'region' }
  | { area: 'active_window'; output: CaptureOutput }
  | { area: 'full_screen'; output: CaptureOutput };

export type SettingsDestination =
  | 'sound'
  | 'bluetooth'
  | 'display'
  | 'network'
  | 'clipboard'
  | 'default_apps';

export type DeviceCommand =
  | { command: 'play_pause' }
  | { command: 'next_track' }
  | { command: 'previous_track' }
  | { command: 'toggle_mute' }
  | { command: 'volume_up' }
  | { command: 'volume_down' }
  | { command: 'open_settings'; destination: SettingsDestination };

export type LinkSource = { mode: 'input' } | { mode: 'fixed'; url: string };
export type TextSource = { mode: 'fixed'; text: string } | { mode: 'input' };
export type DocumentSource = { mode: 'input' } | { mode: 'fixed'; path: string };

export type WindowsUtility =
  | { command: 'notepad' }
  | { command: 'calculator' }
  | { command: 'task_manager' }
  | { command: 'toggle_theme' }
  | { command: 'sleep' }
  | { command: 'color_picker' }
  | { command: 'current_window'; preset: WindowPreset }
  | { command: 'wallpaper'; path: string }
  | { command: 'lock_screen' }
  | { command: 'shutdown_timer'; minutes: number }
  | { command: 'cancel_shutdown' };

// Times in seconds since 1970-01-01 UTC; each of the two at most once.
export interface ProgramSchedule {
  app: AppRef;
  start_at?: number | null;
  close_at?: number | null;
}

export interface ToggleAudioDevice {
  direction: 'output' | 'input';
  a: string;
  b: string;
}

export type StudyCommand =
  | { operation: 'start'; minutes: number; keep_screen_on: boolean }
  | { operation: 'stop' };

export interface WindowPlacement {
  app: AppRef;
  monitor: number;
  x: number;
  y: number;
  width: number;
  height: number;
  maximized: boolean;
}

interface ActionOf<K extends string, P> {
  type: K;
  params: P;
}

export type Action =
  | ActionOf<'apply_environment', Flow>
  | ActionOf<'windows_utility', WindowsUtility>
  | ActionOf<'program_schedule', ProgramSchedule>
  | ActionOf<'set_device', SetDevice>
  | ActionOf<'toggle_audio_device', ToggleAudioDevice>
  | ActionOf<'compose', Flow>
  | ActionOf<'study_mode', StudyCommand>
  | ActionOf<'open_document', { source: DocumentSource }>
  | ActionOf<'open_app', { app: AppRef }>
  | ActionOf<'open_web', { url: string }>
  | ActionOf<'open_file_or_folder', { target: LocalPath }>
  | ActionOf<'open_tab_set', { tab_set_id: string; display_name: string }>
  | ActionOf<'send_hotkey', { chord: KeyChord }>
  | ActionOf<'arrange_window', { target: AppRef; preset: WindowPreset; monitor?: number | null }>
  | ActionOf<'arrange_windows', { windows: WindowPlacement[] }>
  | ActionOf<'copy_text', { text: string }>
  | ActionOf<'notify', { title: string; message: string }>
  | ActionOf<'browser_utility', BrowserCommand>
  | ActionOf<'device_control', DeviceCommand>
  | ActionOf<'capture', CaptureCommand>
  // Two forms: a fixed text as {text}, or {source}.
  | ActionOf<'type_text', { text: string } | { source: TextSource }>
  | ActionOf<'file_work', FileOperation>
  | ActionOf<'open_link', { source: LinkSource }>;

export type ActionKind = Action['type'];

export interface Skill {
  schema_version: number;
  id: string;
  name: string;
  icon: IconRef;
  actions: Action[];
  kind?: 'skill' | 'mode' | null;
  off_actions?: Action[];
}

export interface BuiltinSkillTemplate {
  template_id: string;
  description: string;
  recommended_pin: boolean;
  skill: Skill;
}

// A built-in pack of templates.
export interface BrowserPack {
  pack_id: string;
  pack_version: number;
  name: string;
  skills: BuiltinSkillTemplate[];
}

// ---- Storage records ----

export type BrowserKind = 'chrome' | 'edge';

// A saved tab.
export interface BrowserTab {
  url: string;
  title?: string | null;
}

export interface BrowserCommandResult {
  changed_count: number;
  skipped_count: number;
  errors: string[];
  message: string;
  clipboard_text?: string;
  stash_id?: string;
  pinned?: boolean;
  muted?: boolean;
  matched?: boolean;
  tabs?: BrowserTab[];
}

// ---- Desktop records ----

export interface ButtonAppearance {
  background: string;
  radius: number;
  image_data_url?: string | null;
  image_zoom: number;
  image_x: number;
  image_y: number;
  shadow_depth: number;
  shadow_color: string;
  stroke_width: number;
  stroke_color: string;
  rotation: number;
  app_icon_data_url?: string | null;
  icon_color: string;
}

export type RunInput =
  | { kind: 'document'; path: string }
  | { kind: 'web'; url: string }
  | { kind: 'text'; text: string };

export type InputKind = RunInput['kind'];

export interface AppChoice {
  display_name: string;
  target: string;
  kind: 'apps_folder' | 'path';
}

export interface WindowChoice {
  app: AppChoice;
  monitor: number;
  x: number;
  y: number;
  width: number;
  height: number;
  maximized: boolean;
}

export interface MonitorRect {
  index: number;
  primary: boolean;
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface WindowsNow {
  monitors: number;
  layout: MonitorRect[];
  windows: WindowChoice[];
}

export interface StudyStatus {
  active: boolean;
  started_at: number | null;
  ends_at: number | null;
  keep_screen_on: boolean;
}

export interface ActiveMode {
  id: string;
  name: string;
  state: 'active' | 'needs_attention';
  error?: string;
}

export interface ModeTransition {
  id: string;
  name: string;
  phase: 'applying' | 'restoring';
  finished: boolean;
  error: string | null;
}

export interface SkillSummary {
  id: string;
  name: string;
  icon: IconRef;
  action_count: number;
  kind: 'skill' | 'mode';
  created_at: number;
  updated_at: number;
  wants_input?: InputKind;
  wants_document: boolean;
  is_schedule: boolean;
}

export type MissingTarget = 'file' | 'folder' | 'program' | 'document' | 'image';

export interface ButtonDetail {
  id: string;
  action?: Action;
  shortcut?: string;
  missing?: MissingTarget;
}

// A quick-deck binding.
export interface DeckBinding {
  skill_id: string;
  name?: string | null;
  icon?: IconRef | null;
}

export type BrowserTabSnapshot =
  | { state: 'ready'; browser: string; tabs: BrowserTab[] }
  | { state: 'no_tabs'; browser: string }
  | { state: 'disconnected'; browser?: string | null }
  | { state: 'timeout'; browser?: string | null }
  | { state: 'failed'; browser: string; message: string };

export type ActionStatus =
  | { state: 'succeeded' }
  | { state: 'skipped'; reason: string }
  | { state: 'partial'; reason: string }
  | { state: 'failed'; reason: string; repairable: boolean }
  | { state: 'cancelled' };

export interface ActionOutcome {
  index: number;
  kind: ActionKind;
  status: ActionStatus;
  detail?: BrowserCommandResult;
}

export interface ExecutionSummary {
  skill_id: string;
  skill_name: string;
  total: number;
  succeeded: number;
  failed: number;
  skipped: number;
  partial: number;
  cancelled: boolean;
  results: ActionOutcome[];
}

// The payload of "ostrel://action-started".
export interface ActionStartedEvent {
  index: number;
  kind: ActionKind;
  skill_id?: string;
  skill_name: string;
  total: number;
}

export interface TabSetSummary {
  id: string;
  display_name: string;
  tab_count: number;
  updated_at: number;
}

export interface StashedLink {
  id: string;
  display_name: string;
  count: number;
  added: boolean;
}

export interface AppBindingRecord {
  binding_id: string;
  display_name: string;
  kind: 'apps_folder' | 'path';
  target: string;
}

export type Permission =
  | 'keep_awake'
  | 'launch_apps'
  | 'open_web'
  | 'open_files'
  | 'open_tabs'
  | 'send_keys'
  | 'arrange_windows'
  | 'write_clipboard'
  | 'notify'
  | 'manage_browser_tabs'
  | 'control_media'
  | 'open_settings'
  | 'capture_screen'
  | 'type_text'
  | 'manage_files'
  | 'change_devices'
  | 'change_windows'
  | 'schedule_apps';

export interface RemapNeed {
  index: number;
  phase: 'on' | 'off';
  kind: ActionKind;
  display_name: string;
}

export interface ImportPreview {
  skill: Skill;
  permissions: Permission[];
  needs_remap: RemapNeed[];
  icon_replaced: boolean;
}

// The screen edge a floating surface holds.
export type Edge = 'top' | 'bottom' | 'left' | 'right' | 'none';

// ---- The frame's own records ----

export interface About {
  version: string;
  library_path: string;
}

export interface Startup {
  skills: SkillSummary[];
  apps_ready: boolean;
}

export type MainIntent =
  | { kind: 'home' | 'settings' | 'pad-editor' | 'quickbar' }
  | { kind: 'create'; value: boolean }
  | { kind: 'editor'; value: string };

export type UiErrorCode = 'busy' | 'pad_layout_conflict' | 'pad_frame_conflict';

export interface UiError {
  message: string;
  repairable: boolean;
  code?: UiErrorCode | null;
}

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
