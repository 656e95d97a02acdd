// Written by the build (ostrel-contract) from the program's command, record, event and text
// tables. Do not edit: change the native table, rebuild, and copy the build's output here
// (make contract).
// The records, unions and names that the commands and events carry, from their codecs' tables.
import { invoke, listen, type EventHandler, type Unlisten } from '../transport';

export interface About {
  version: string;
  library_path: string;
}

export type Action =
  | { type: 'apply_environment'; params: Flow }
  | { type: 'windows_utility'; params: WindowsUtility }
  | { type: 'program_schedule'; params: ProgramSchedule }
  | { type: 'set_device'; params: SetDevice }
  | { type: 'toggle_audio_device'; params: ToggleAudioDevice }
  | { type: 'compose'; params: Flow }
  | { type: 'study_mode'; params: StudyCommand }
  | { type: 'open_document'; params: OpenDocumentParams }
  | { type: 'open_app'; params: OpenAppParams }
  | { type: 'open_web'; params: OpenWebParams }
  | { type: 'open_file_or_folder'; params: OpenFileOrFolderParams }
  | { type: 'open_tab_set'; params: OpenTabSetParams }
  | { type: 'send_hotkey'; params: SendHotkeyParams }
  | { type: 'arrange_window'; params: ArrangeWindowParams }
  | { type: 'arrange_windows'; params: ArrangeWindowsParams }
  | { type: 'copy_text'; params: CopyTextParams }
  | { type: 'notify'; params: NotifyParams }
  | { type: 'browser_utility'; params: BrowserCommand }
  | { type: 'device_control'; params: DeviceCommand }
  | { type: 'capture'; params: CaptureCommand }
  | { type: 'type_text'; params: TypeTextParams }
  | { type: 'file_work'; params: FileOperation }
  | { type: 'open_link'; params: OpenLinkParams };

export type ActionKind = 'apply_environment' | 'windows_utility' | 'program_schedule' | 'set_device' | 'toggle_audio_device' | 'compose' | 'study_mode' | 'open_document' | 'open_app' | 'open_web' | 'open_file_or_folder' | 'open_tab_set' | 'send_hotkey' | 'arrange_window' | 'arrange_windows' | 'copy_text' | 'notify' | 'browser_utility' | 'device_control' | 'capture' | 'type_text' | 'file_work' | 'open_link';

export interface ActionOutcome {
  index: number;
  kind: string;
  status: ActionStatus;
  detail?: BrowserCommandResult;
}

export interface ActionStartedEvent {
  index: number;
  kind: string;
  skill_id: string;
  skill_name: string;
  total: number;
}

export type ActionStatus =
  | { state: 'succeeded' }
  | { state: 'skipped'; reason: string; }
  | { state: 'partial'; reason: string; }
  | { state: 'failed'; reason: string; repairable: boolean; }
  | { state: 'cancelled' };

export interface ActiveMode {
  id: string;
  name: string;
  state: ActiveModeState;
  error?: string;
}

export type ActiveModeState = 'active' | 'needs_attention';

export type AppBindingKind = 'apps_folder' | 'path';

export interface AppBindingRecord {
  binding_id: string;
  display_name: string;
  kind: AppBindingKind;
  target: string;
}

export interface AppChoice {
  display_name: string;
  target: string;
  kind: AppBindingKind;
}

export interface AppRef {
  binding_id: string;
  display_name: string;
}

export interface ArrangeWindowParams {
  target: AppRef;
  preset: WindowPreset;
  monitor?: number;
}

export interface ArrangeWindowsParams {
  windows: WindowPlacement[];
}

export type AudioDirection = 'output' | 'input';

export type BatchFileOperation =
  | { kind: 'copy'; folder: string; }
  | { kind: 'move'; folder: string; }
  | { kind: 'rename'; prefix: string; suffix: string; start: number; };

export interface BrightnessResult {
  id: string;
  name: string;
  value: number | null;
  error: string | null;
}

export type BrowserCommand =
  | { command: 'each_tab'; operation: TabOperation; duplicates_only: boolean; }
  | { command: 'current_tab_has_duplicate'; }
  | { command: 'stash_current_window'; }
  | { command: 'restore_last_stash'; }
  | { command: 'restore_stash'; id: string; indices: number[]; }
  | { command: 'restore_recently_closed'; }
  | { command: 'close_duplicates'; }
  | { command: 'close_others'; }
  | { command: 'close_right'; }
  | { command: 'toggle_pin'; }
  | { command: 'toggle_mute'; }
  | { command: 'snapshot_current_tabs'; }
  | { command: 'copy_links'; scope: CopyLinkScope; format: CopyLinkFormat; };

export interface BrowserCommandResult {
  changed_count: number;
  skipped_count: number;
  errors: string[];
  message: string;
  clipboard_text?: string | null;
  stash_id?: string | null;
  pinned?: boolean | null;
  muted?: boolean | null;
  matched?: boolean | null;
  tabs?: BrowserSavedTab[];
}

export type BrowserKind = 'chrome' | 'edge';

export interface BrowserSavedTab {
  url: string;
  title?: string | null;
}

export type BrowserTabSnapshot =
  | { state: 'ready'; browser: BrowserKind; tabs: BrowserSavedTab[]; }
  | { state: 'no_tabs'; browser: BrowserKind; }
  | { state: 'disconnected'; browser: BrowserKind | null; }
  | { state: 'timeout'; browser: BrowserKind | null; }
  | { state: 'failed'; browser: BrowserKind; message: string; };

export interface BuiltinSkillTemplate {
  template_id: string;
  description: string;
  recommended_pin: boolean;
  skill: Skill;
}

export interface ButtonAppearance {
  background: string;
  radius: number;
  image_data_url?: string;
  image_zoom: number;
  image_x: number;
  image_y: number;
  shadow_depth: number;
  shadow_color: string;
  stroke_width: number;
  stroke_color: string;
  rotation: number;
  app_icon_data_url?: string;
  icon_color: string;
}

export interface ButtonDetail {
  id: string;
  action?: Action;
  shortcut?: string;
  missing?: MissingTarget;
}

export type CaptureCommand =
  | { area: 'region'; }
  | { area: 'active_window'; output: CaptureOutput; }
  | { area: 'full_screen'; output: CaptureOutput; };

export type CaptureOutput =
  | { to: 'clipboard'; }
  | { to: 'folder'; path: string; };

export type Condition =
  | { kind: 'app_available'; app: AppRef; }
  | { kind: 'app_running'; app: AppRef; }
  | { kind: 'device_connected'; id: string; }
  | { kind: 'input_provided'; slot: string; }
  | { kind: 'current_tab_duplicate'; };

export type CopyLinkFormat = 'url' | 'title_url' | 'markdown';

export type CopyLinkScope = 'current_tab' | 'current_window';

export interface CopyTextParams {
  text: string;
}

export type DeviceCommand =
  | { command: 'play_pause'; }
  | { command: 'next_track'; }
  | { command: 'previous_track'; }
  | { command: 'toggle_mute'; }
  | { command: 'volume_up'; }
  | { command: 'volume_down'; }
  | { command: 'open_settings'; destination: SettingsDestination; };

export interface DeviceInfo {
  id: string;
  name: string;
  kind: string;
  supported?: boolean;
}

export type DeviceSetting =
  | { kind: 'volume'; device_id: string; }
  | { kind: 'output_mute'; device_id: string; }
  | { kind: 'microphone_mute'; device_id: string; }
  | { kind: 'brightness'; device_id: string; }
  | { kind: 'output_device'; };

export type DeviceValue =
  | { kind: 'percent'; value: number }
  | { kind: 'toggle'; value: boolean }
  | { kind: 'output_roles'; value: string[] };

export type DocumentSource =
  | { mode: 'input' }
  | { mode: 'fixed'; path: string; };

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

export type FailurePolicy = 'stop' | 'continue';

export type FileOperation =
  | { operation: 'copy'; source: string; into_folder: string; }
  | { operation: 'move'; source: string; into_folder: string; }
  | { operation: 'rename'; source: string; new_name: string; };

export interface Flow {
  targets: TargetSlot[];
  steps: FlowStep[];
}

export type FlowStep =
  | { kind: 'each_tab'; operation: TabOperation; duplicates_only: boolean; }
  | { kind: 'action'; action: Action; on_error: FailurePolicy; }
  | { kind: 'parallel'; actions: Action[]; }
  | { kind: 'if'; condition: Condition; then_steps: FlowStep[]; else_steps: FlowStep[]; }
  | { kind: 'target_app'; slot: string; preset: WindowPreset | null; }
  | { kind: 'target_device'; slot: string; operation: TargetDeviceOperation; on_error: FailurePolicy; }
  | { kind: 'each_file'; slot: string; operation: BatchFileOperation; on_error: FailurePolicy; }
  | { kind: 'call'; skill_id: string; }
  | { kind: 'wait'; milliseconds: number; }
  | { kind: 'remember'; name: string; settings: DeviceSetting[]; }
  | { kind: 'restore'; name: string; };

export interface HotkeyState {
  keys: string | null;
  error: string | null;
}

export type IconKind = 'builtin' | 'embedded';

export interface IconRef {
  kind: IconKind;
  value: string;
}

export interface ImportPreview {
  skill: Skill;
  permissions: Permission[];
  needs_remap: RemapNeed[];
  icon_replaced: boolean;
}

export type InputKind = 'document' | 'web' | 'text';

export interface KeyChord {
  modifiers: Modifier[];
  key: string;
}

export interface LegacyText {
  text: string;
}

export type LinkSource =
  | { mode: 'input' }
  | { mode: 'fixed'; url: string; };

export interface LocalPath {
  path: string;
  kind: LocalPathKind;
}

export type LocalPathKind = 'file' | 'folder';

export type MainIntent =
  | { kind: 'home' }
  | { kind: 'settings' }
  | { kind: 'pad-editor' }
  | { kind: 'create'; value: boolean }
  | { kind: 'editor'; value: string }
  | { kind: 'quickbar' };

export type MissingTarget = 'file' | 'folder' | 'program' | 'document' | 'image';

export interface ModeTransition {
  id: string;
  name: string;
  phase: ModeTransitionPhase;
  finished: boolean;
  error: string | null;
}

export type ModeTransitionPhase = 'applying' | 'restoring';

export type Modifier = 'ctrl' | 'alt' | 'shift' | 'win';

export interface MonitorRect {
  index: number;
  primary: boolean;
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface NotifyParams {
  title: string;
  message: string;
}

export interface OpenAppParams {
  app: AppRef;
}

export interface OpenDocumentParams {
  source: DocumentSource;
}

export interface OpenFileOrFolderParams {
  target: LocalPath;
}

export interface OpenLinkParams {
  source: LinkSource;
}

export interface OpenTabSetParams {
  tab_set_id: string;
  display_name: string;
}

export interface OpenWebParams {
  url: string;
}

export interface Pack {
  pack_id: string;
  pack_version: number;
  name: string;
  skills: BuiltinSkillTemplate[];
}

export interface PadDecoration {
  name?: string;
  background: string | null;
  radius: number | null;
  icon: string | null;
  icon_color: string | null;
  device_id?: string;
}

export interface PadFrame {
  columns: number;
  rows: number;
  reserved?: boolean;
}

export interface PadLayout {
  version: number;
  controls: string[];
  order: string[];
  sizes: Record<string, PadTileSize>;
  columns?: number;
  look?: PadLook;
  positions?: Record<string, PadPosition>;
}

export interface PadLook {
  frame: PadDecoration;
  controls: Record<string, PadDecoration>;
}

export interface PadOnboarding {
  quickbar_guide: boolean;
  tip_stage: number;
  gallery: boolean;
  return_tip: boolean;
  bar_tip: boolean;
  first_success: boolean;
  after_success_tip: boolean;
}

export interface PadPlacement {
  version: number;
  controls: string[];
  order: string[];
  sizes: Record<string, PadTileSize>;
  columns?: number;
  positions?: Record<string, PadPosition>;
}

export interface PadPosition {
  column: number;
  row: number;
}

export type PadTileSize = '1x1' | '2x1' | '3x1' | '2x2' | '4x1';

export type Permission = 'keep_awake' | 'launch_apps' | 'open_web' | 'open_files' | 'open_tabs' | 'send_keys' | 'arrange_windows' | 'write_clipboard' | 'notify' | 'manage_browser_tabs' | 'control_media' | 'open_settings' | 'capture_screen' | 'type_text' | 'manage_files' | 'change_devices' | 'change_windows' | 'schedule_apps';

export interface PopupOpened {
  edge: string;
  anchor: number | null;
  corner: boolean;
}

export interface ProgramSchedule {
  app: AppRef;
  start_at: number | null;
  close_at: number | null;
}

export interface QuickDeckBinding {
  skill_id: string;
  name?: string;
  icon?: IconRef;
}

export interface QuickbarLayout {
  ids: string[];
}

export interface QuickbarOptions {
  size: number;
  position_locked: boolean;
}

export interface RemapNeed {
  index: number;
  phase: RemapPhase;
  kind: ActionKind;
  display_name: string;
}

export type RemapPhase = 'on' | 'off';

export interface ReservationView {
  skill_id: string;
  operation: string;
  due_at: number;
  state: string;
  message: string | null;
}

export type RunInput =
  | { kind: 'document'; path: string; }
  | { kind: 'web'; url: string; }
  | { kind: 'text'; text: string; };

export interface SendHotkeyParams {
  chord: KeyChord;
}

export interface SetDevice {
  setting: DeviceSetting;
  value: DeviceValue;
}

export type SettingsDestination = 'sound' | 'bluetooth' | 'display' | 'network' | 'clipboard' | 'default_apps';

export interface ShelfCapture {
  token: string;
  browser: BrowserKind;
  tabs: ShelfTab[];
}

export interface ShelfEntry {
  id: string;
  name: string;
  note: string;
  tabs: ShelfTab[];
  source: BrowserKind | null;
  created_at: number;
  last_opened_at: number | null;
}

export type ShelfInput =
  | { kind: 'links'; tabs: ShelfTab[]; }
  | { kind: 'capture'; token: string; indices: number[]; };

export interface ShelfOpenReply {
  opened: number;
  failed: number[];
}

export interface ShelfSaveReply {
  entry: ShelfEntry;
  closed: number;
  kept: number;
}

export interface ShelfTab {
  url: string;
  title: string;
}

export interface ShortcutStatus {
  id: string;
  message: string;
}

export interface Skill {
  schema_version: number;
  id: string;
  name: string;
  icon: IconRef;
  actions: Action[];
  kind?: SkillKind;
  off_actions?: Action[];
}

export type SkillKind = 'skill' | 'mode';

export interface SkillSummary {
  id: string;
  name: string;
  icon: IconRef;
  action_count: number;
  kind: SkillKind;
  created_at: number;
  updated_at: number;
  wants_input?: InputKind;
  wants_document: boolean;
  is_schedule: boolean;
}

export interface SourcedText {
  source: TextSource;
}

export type StartMethod =
  | { kind: 'shortcut'; keys: string; }
  | { kind: 'app'; app: AppRef; running: boolean; }
  | { kind: 'device'; id: string; connected: boolean; }
  | { kind: 'time'; days: number[]; hour: number; minute: number; };

export interface Starts {
  enabled: boolean;
  methods: StartMethod[];
}

export interface Startup {
  skills: SkillSummary[];
  apps_ready: boolean;
}

export interface StashedLink {
  id: string;
  display_name: string;
  count: number;
  added: boolean;
}

export type StudyCommand =
  | { operation: 'start'; minutes: number; keep_screen_on: boolean; }
  | { operation: 'stop'; };

export interface StudyStatus {
  active: boolean;
  started_at: number | null;
  ends_at: number | null;
  keep_screen_on: boolean;
}

export type TabOperation = 'close' | 'pin' | 'unpin' | 'mute' | 'unmute' | 'collect_links';

export interface TabSetSummary {
  id: string;
  display_name: string;
  tab_count: number;
  updated_at: number;
}

export interface TabStash {
  id: string;
  name: string;
  browser: BrowserKind;
  window_id: number | null;
  tabs: BrowserSavedTab[];
  created_at: number;
  last_restored_at: number | null;
}

export type TargetDeviceOperation =
  | { kind: 'volume'; percent: number; }
  | { kind: 'output_mute'; muted: boolean; }
  | { kind: 'microphone_mute'; muted: boolean; }
  | { kind: 'brightness'; percent: number; }
  | { kind: 'select_output' };

export type TargetKind = 'app' | 'files' | 'device';

export interface TargetSlot {
  id: string;
  name: string;
  kind: TargetKind;
  fixed: TargetValue | null;
}

export type TargetValue =
  | { kind: 'app'; app: AppRef; }
  | { kind: 'files'; paths: string[]; }
  | { kind: 'device'; id: string; };

export type TextSource =
  | { mode: 'fixed'; text: string; }
  | { mode: 'input'; };

export interface ToggleAudioDevice {
  direction: AudioDirection;
  a: string;
  b: string;
}

export type TypeTextParams = LegacyText | SourcedText;

export interface UiError {
  message: string;
  repairable: boolean;
  code?: UiErrorCode;
}

export type UiErrorCode = 'busy' | 'pad_layout_conflict' | 'pad_frame_conflict';

export interface WindowChoice {
  app: AppChoice;
  monitor: number;
  x: number;
  y: number;
  width: number;
  height: number;
  maximized: boolean;
}

export interface WindowPlacement {
  app: AppRef;
  monitor: number;
  x: number;
  y: number;
  width: number;
  height: number;
  maximized: boolean;
}

export type WindowPreset = 'full' | 'left_half' | 'right_half' | 'top_left' | 'top_right' | 'bottom_left' | 'bottom_right';

export interface WindowsNow {
  monitors: number;
  layout: MonitorRect[];
  windows: WindowChoice[];
}

export type WindowsUtility =
  | { command: 'notepad'; }
  | { command: 'calculator'; }
  | { command: 'task_manager'; }
  | { command: 'toggle_theme'; }
  | { command: 'sleep'; }
  | { command: 'color_picker'; }
  | { command: 'current_window'; preset: WindowPreset; }
  | { command: 'wallpaper'; path: string; }
  | { command: 'lock_screen'; }
  | { command: 'shutdown_timer'; minutes: number; }
  | { command: 'cancel_shutdown'; };

// ---- Commands ----

// Every command of the program, its arguments and its reply; `call` takes only these names
// with exactly their argument types.

export const COMMAND_NAMES = [
  'about',
  'adjust_brightness',
  'adjust_device',
  'advance_pad_onboarding',
  'app_icon',
  'browser_connection',
  'cancel_reservations',
  'cancel_run',
  'close_main_window',
  'close_pad',
  'companion_folder',
  'count_hidden_buttons',
  'delete_skill',
  'delete_tab_set',
  'delete_tab_stash',
  'dismiss_pad_onboarding',
  'dock_bar',
  'drop_bar',
  'duplicate_skill',
  'duplicate_template',
  'export_events',
  'export_skill',
  'focus_bar',
  'get_active_mode',
  'get_autostart',
  'get_bar_hotkey',
  'get_brightness_monitor',
  'get_brightness_sync',
  'get_edge',
  'get_edge_handle',
  'get_mode_transition',
  'get_pad_columns',
  'get_pad_frame',
  'get_pad_hotkey',
  'get_pad_layout',
  'get_pad_onboarding',
  'get_panel',
  'get_quickbar_layout',
  'get_quickbar_options',
  'get_quickbar_pinned',
  'get_reservations',
  'get_shortcut_status',
  'get_skill',
  'get_starts',
  'get_theme',
  'get_ui_locale',
  'grab_bar',
  'hide_bar',
  'import_skill',
  'inspect_app_file',
  'inspect_skill_file',
  'list_app_bindings',
  'list_apps',
  'list_basic_pack',
  'list_basic_packs',
  'list_button_appearances',
  'list_button_details',
  'list_devices',
  'list_open_apps',
  'list_quick_deck',
  'list_skills',
  'list_tab_sets',
  'list_tab_stashes',
  'list_windows',
  'monitor_count',
  'move_bar',
  'open_companion_folder',
  'open_dashboard_create',
  'open_dashboard_home',
  'open_data_folder',
  'open_drawer',
  'open_main_window',
  'open_pad_editor',
  'open_quickbar_home',
  'open_settings',
  'open_site',
  'open_skill_editor',
  'quit_app',
  'read_device',
  'remembered_settings',
  'rename_skill',
  'rename_tab_stash',
  'reset_onboarding',
  'reset_spots',
  'resize_bar',
  'restore_settings',
  'restore_tab_stash',
  'retry_failed_shortcuts',
  'run_skill',
  'save_app_binding',
  'save_pad_control_appearance',
  'save_pad_layout',
  'save_quick_deck',
  'save_skill',
  'save_skill_setup',
  'save_usage_log',
  'set_autostart',
  'set_bar_hotkey',
  'set_brightness_monitor',
  'set_brightness_sync',
  'set_edge_handle',
  'set_hit_rect',
  'set_pad_columns',
  'set_pad_frame',
  'set_pad_hotkey',
  'set_panel',
  'set_quickbar_layout',
  'set_quickbar_options',
  'set_quickbar_pinned',
  'set_shortcut_capture',
  'set_starts',
  'set_theme',
  'set_ui_locale',
  'shelf_connect',
  'shelf_copy',
  'shelf_delete',
  'shelf_disconnect',
  'shelf_list',
  'shelf_open',
  'shelf_save',
  'shelf_update',
  'shortcut_owner',
  'show_bar',
  'site_icon',
  'snapshot_browser_tabs',
  'startup',
  'stash_link',
  'stop_active_mode',
  'study_mode',
  'study_status',
  'take_main_intent',
  'take_whats_new',
  'toggle_bar',
  'toggle_drawer',
  'try_skill',
  'update_bar_body',
] as const;

export type CommandName = (typeof COMMAND_NAMES)[number];

export type CommandKind = 'main' | 'async' | 'blocking';
export type CommandFailure = 'ui' | 'none' | 'text';

export const COMMAND_TABLE: Readonly<Record<CommandName, { kind: CommandKind; failure: CommandFailure; keys: readonly string[] }>> = {
  about: { kind: 'async', failure: 'ui', keys: [] },
  adjust_brightness: { kind: 'blocking', failure: 'ui', keys: ['deviceId', 'value', 'sync'] },
  adjust_device: { kind: 'blocking', failure: 'ui', keys: ['command'] },
  advance_pad_onboarding: { kind: 'async', failure: 'text', keys: ['stage'] },
  app_icon: { kind: 'blocking', failure: 'ui', keys: ['kind', 'target', 'large'] },
  browser_connection: { kind: 'blocking', failure: 'ui', keys: ['browser'] },
  cancel_reservations: { kind: 'async', failure: 'ui', keys: ['id'] },
  cancel_run: { kind: 'async', failure: 'none', keys: [] },
  close_main_window: { kind: 'blocking', failure: 'none', keys: [] },
  close_pad: { kind: 'async', failure: 'text', keys: [] },
  companion_folder: { kind: 'main', failure: 'ui', keys: [] },
  count_hidden_buttons: { kind: 'blocking', failure: 'ui', keys: [] },
  delete_skill: { kind: 'blocking', failure: 'ui', keys: ['id'] },
  delete_tab_set: { kind: 'blocking', failure: 'ui', keys: ['id'] },
  delete_tab_stash: { kind: 'blocking', failure: 'ui', keys: ['id'] },
  dismiss_pad_onboarding: { kind: 'async', failure: 'text', keys: ['part'] },
  dock_bar: { kind: 'async', failure: 'none', keys: ['label'] },
  drop_bar: { kind: 'async', failure: 'none', keys: ['label', 'x', 'y', 'width', 'height', 'middleX', 'middleY'] },
  duplicate_skill: { kind: 'blocking', failure: 'ui', keys: ['id'] },
  duplicate_template: { kind: 'blocking', failure: 'ui', keys: ['template_id'] },
  export_events: { kind: 'blocking', failure: 'ui', keys: ['path'] },
  export_skill: { kind: 'blocking', failure: 'ui', keys: ['id', 'path'] },
  focus_bar: { kind: 'async', failure: 'ui', keys: ['label', 'active'] },
  get_active_mode: { kind: 'main', failure: 'none', keys: [] },
  get_autostart: { kind: 'blocking', failure: 'ui', keys: [] },
  get_bar_hotkey: { kind: 'main', failure: 'none', keys: [] },
  get_brightness_monitor: { kind: 'blocking', failure: 'ui', keys: [] },
  get_brightness_sync: { kind: 'blocking', failure: 'ui', keys: [] },
  get_edge: { kind: 'async', failure: 'none', keys: ['label'] },
  get_edge_handle: { kind: 'async', failure: 'none', keys: [] },
  get_mode_transition: { kind: 'main', failure: 'none', keys: [] },
  get_pad_columns: { kind: 'blocking', failure: 'ui', keys: [] },
  get_pad_frame: { kind: 'blocking', failure: 'ui', keys: [] },
  get_pad_hotkey: { kind: 'main', failure: 'none', keys: [] },
  get_pad_layout: { kind: 'blocking', failure: 'ui', keys: [] },
  get_pad_onboarding: { kind: 'async', failure: 'text', keys: [] },
  get_panel: { kind: 'async', failure: 'none', keys: [] },
  get_quickbar_layout: { kind: 'blocking', failure: 'ui', keys: [] },
  get_quickbar_options: { kind: 'main', failure: 'ui', keys: [] },
  get_quickbar_pinned: { kind: 'main', failure: 'none', keys: [] },
  get_reservations: { kind: 'async', failure: 'ui', keys: ['id'] },
  get_shortcut_status: { kind: 'main', failure: 'none', keys: [] },
  get_skill: { kind: 'blocking', failure: 'ui', keys: ['id'] },
  get_starts: { kind: 'async', failure: 'ui', keys: ['id'] },
  get_theme: { kind: 'blocking', failure: 'ui', keys: [] },
  get_ui_locale: { kind: 'main', failure: 'ui', keys: [] },
  grab_bar: { kind: 'async', failure: 'none', keys: ['label'] },
  hide_bar: { kind: 'main', failure: 'none', keys: [] },
  import_skill: { kind: 'blocking', failure: 'ui', keys: ['skill'] },
  inspect_app_file: { kind: 'blocking', failure: 'ui', keys: ['path'] },
  inspect_skill_file: { kind: 'blocking', failure: 'ui', keys: ['path'] },
  list_app_bindings: { kind: 'blocking', failure: 'ui', keys: [] },
  list_apps: { kind: 'blocking', failure: 'ui', keys: [] },
  list_basic_pack: { kind: 'async', failure: 'ui', keys: [] },
  list_basic_packs: { kind: 'async', failure: 'none', keys: [] },
  list_button_appearances: { kind: 'blocking', failure: 'ui', keys: [] },
  list_button_details: { kind: 'blocking', failure: 'ui', keys: [] },
  list_devices: { kind: 'blocking', failure: 'ui', keys: ['kind'] },
  list_open_apps: { kind: 'blocking', failure: 'ui', keys: [] },
  list_quick_deck: { kind: 'blocking', failure: 'ui', keys: [] },
  list_skills: { kind: 'blocking', failure: 'ui', keys: [] },
  list_tab_sets: { kind: 'blocking', failure: 'ui', keys: [] },
  list_tab_stashes: { kind: 'blocking', failure: 'ui', keys: [] },
  list_windows: { kind: 'blocking', failure: 'ui', keys: [] },
  monitor_count: { kind: 'main', failure: 'none', keys: [] },
  move_bar: { kind: 'async', failure: 'none', keys: ['label', 'x', 'y'] },
  open_companion_folder: { kind: 'blocking', failure: 'ui', keys: [] },
  open_dashboard_create: { kind: 'async', failure: 'none', keys: ['openOnly'] },
  open_dashboard_home: { kind: 'async', failure: 'none', keys: [] },
  open_data_folder: { kind: 'blocking', failure: 'ui', keys: [] },
  open_drawer: { kind: 'async', failure: 'text', keys: [] },
  open_main_window: { kind: 'async', failure: 'none', keys: [] },
  open_pad_editor: { kind: 'async', failure: 'none', keys: [] },
  open_quickbar_home: { kind: 'async', failure: 'none', keys: [] },
  open_settings: { kind: 'async', failure: 'none', keys: [] },
  open_site: { kind: 'blocking', failure: 'ui', keys: ['page'] },
  open_skill_editor: { kind: 'async', failure: 'none', keys: ['id'] },
  quit_app: { kind: 'async', failure: 'none', keys: [] },
  read_device: { kind: 'blocking', failure: 'ui', keys: ['setting'] },
  remembered_settings: { kind: 'blocking', failure: 'ui', keys: [] },
  rename_skill: { kind: 'blocking', failure: 'ui', keys: ['id', 'name'] },
  rename_tab_stash: { kind: 'blocking', failure: 'ui', keys: ['id', 'name'] },
  reset_onboarding: { kind: 'async', failure: 'text', keys: [] },
  reset_spots: { kind: 'async', failure: 'none', keys: [] },
  resize_bar: { kind: 'async', failure: 'ui', keys: ['label', 'width', 'height'] },
  restore_settings: { kind: 'blocking', failure: 'ui', keys: ['name', 'forget'] },
  restore_tab_stash: { kind: 'blocking', failure: 'ui', keys: ['id', 'indices'] },
  retry_failed_shortcuts: { kind: 'async', failure: 'ui', keys: [] },
  run_skill: { kind: 'blocking', failure: 'ui', keys: ['id', 'input', 'document', 'targets'] },
  save_app_binding: { kind: 'blocking', failure: 'ui', keys: ['binding_id', 'display_name', 'target', 'kind'] },
  save_pad_control_appearance: { kind: 'blocking', failure: 'ui', keys: ['control', 'appearance', 'add'] },
  save_pad_layout: { kind: 'blocking', failure: 'ui', keys: ['layout', 'expectedPlacement'] },
  save_quick_deck: { kind: 'blocking', failure: 'ui', keys: ['bindings'] },
  save_skill: { kind: 'blocking', failure: 'ui', keys: ['skill'] },
  save_skill_setup: { kind: 'blocking', failure: 'ui', keys: ['skill', 'appearance', 'shortcut', 'pendingApp'] },
  save_usage_log: { kind: 'async', failure: 'none', keys: [] },
  set_autostart: { kind: 'blocking', failure: 'ui', keys: ['on'] },
  set_bar_hotkey: { kind: 'main', failure: 'ui', keys: ['keys'] },
  set_brightness_monitor: { kind: 'blocking', failure: 'ui', keys: ['id'] },
  set_brightness_sync: { kind: 'blocking', failure: 'ui', keys: ['on'] },
  set_edge_handle: { kind: 'async', failure: 'ui', keys: ['on'] },
  set_hit_rect: { kind: 'async', failure: 'none', keys: ['label', 'x', 'y', 'width', 'height'] },
  set_pad_columns: { kind: 'blocking', failure: 'ui', keys: ['columns'] },
  set_pad_frame: { kind: 'blocking', failure: 'ui', keys: ['frame', 'expected'] },
  set_pad_hotkey: { kind: 'main', failure: 'ui', keys: ['keys'] },
  set_panel: { kind: 'async', failure: 'ui', keys: ['on'] },
  set_quickbar_layout: { kind: 'blocking', failure: 'ui', keys: ['layout'] },
  set_quickbar_options: { kind: 'main', failure: 'ui', keys: ['options'] },
  set_quickbar_pinned: { kind: 'main', failure: 'ui', keys: ['on'] },
  set_shortcut_capture: { kind: 'main', failure: 'ui', keys: ['capturing', 'session'] },
  set_starts: { kind: 'async', failure: 'ui', keys: ['id', 'starts'] },
  set_theme: { kind: 'blocking', failure: 'ui', keys: ['theme'] },
  set_ui_locale: { kind: 'main', failure: 'ui', keys: ['locale'] },
  shelf_connect: { kind: 'blocking', failure: 'ui', keys: ['browser'] },
  shelf_copy: { kind: 'blocking', failure: 'ui', keys: ['id', 'indices'] },
  shelf_delete: { kind: 'blocking', failure: 'ui', keys: ['id'] },
  shelf_disconnect: { kind: 'blocking', failure: 'ui', keys: [] },
  shelf_list: { kind: 'blocking', failure: 'ui', keys: ['offset'] },
  shelf_open: { kind: 'blocking', failure: 'ui', keys: ['id', 'indices', 'connectionToken'] },
  shelf_save: { kind: 'blocking', failure: 'ui', keys: ['id', 'name', 'note', 'input', 'closeTabs'] },
  shelf_update: { kind: 'blocking', failure: 'ui', keys: ['id', 'name', 'note'] },
  shortcut_owner: { kind: 'async', failure: 'ui', keys: ['keys', 'except'] },
  show_bar: { kind: 'main', failure: 'none', keys: [] },
  site_icon: { kind: 'blocking', failure: 'ui', keys: ['url'] },
  snapshot_browser_tabs: { kind: 'blocking', failure: 'ui', keys: ['browser'] },
  startup: { kind: 'blocking', failure: 'ui', keys: [] },
  stash_link: { kind: 'blocking', failure: 'ui', keys: ['url', 'title', 'into'] },
  stop_active_mode: { kind: 'blocking', failure: 'ui', keys: ['expectedId'] },
  study_mode: { kind: 'blocking', failure: 'ui', keys: ['command'] },
  study_status: { kind: 'blocking', failure: 'ui', keys: [] },
  take_main_intent: { kind: 'main', failure: 'none', keys: [] },
  take_whats_new: { kind: 'main', failure: 'ui', keys: [] },
  toggle_bar: { kind: 'main', failure: 'none', keys: [] },
  toggle_drawer: { kind: 'async', failure: 'none', keys: [] },
  try_skill: { kind: 'blocking', failure: 'ui', keys: ['skill', 'input', 'document', 'targets', 'pendingApp'] },
  update_bar_body: { kind: 'async', failure: 'ui', keys: ['x', 'y', 'width', 'height'] },
};

// What the program reads: a member it may leave out of what it writes may also be sent as null.
export type Sent<T> = T extends readonly (infer E)[]
  ? Sent<E>[]
  : T extends object
    ? { [K in keyof T]: undefined extends T[K] ? Sent<T[K]> | null : Sent<T[K]> }
    : T;

export interface CommandArguments {
  about: Record<string, never>;
  adjust_brightness: { deviceId: Sent<string>; value: Sent<number>; sync: Sent<boolean>; };
  adjust_device: { command: Sent<SetDevice>; };
  advance_pad_onboarding: { stage: Sent<number>; };
  app_icon: { kind: Sent<string>; target: Sent<string>; large?: Sent<boolean> | null; };
  browser_connection: { browser?: Sent<BrowserKind> | null; };
  cancel_reservations: { id: Sent<string>; };
  cancel_run: Record<string, never>;
  close_main_window: Record<string, never>;
  close_pad: Record<string, never>;
  companion_folder: Record<string, never>;
  count_hidden_buttons: Record<string, never>;
  delete_skill: { id: Sent<string>; };
  delete_tab_set: { id: Sent<string>; };
  delete_tab_stash: { id: Sent<string>; };
  dismiss_pad_onboarding: { part: Sent<string>; };
  dock_bar: { label: Sent<string>; };
  drop_bar: { label: Sent<string>; x?: Sent<number> | null; y?: Sent<number> | null; width: Sent<number>; height: Sent<number>; middleX?: Sent<number> | null; middleY?: Sent<number> | null; };
  duplicate_skill: { id: Sent<string>; };
  duplicate_template: { template_id: Sent<string>; };
  export_events: { path: Sent<string>; };
  export_skill: { id: Sent<string>; path: Sent<string>; };
  focus_bar: { label?: Sent<string> | null; active?: Sent<boolean> | null; };
  get_active_mode: Record<string, never>;
  get_autostart: Record<string, never>;
  get_bar_hotkey: Record<string, never>;
  get_brightness_monitor: Record<string, never>;
  get_brightness_sync: Record<string, never>;
  get_edge: { label: Sent<string>; };
  get_edge_handle: Record<string, never>;
  get_mode_transition: Record<string, never>;
  get_pad_columns: Record<string, never>;
  get_pad_frame: Record<string, never>;
  get_pad_hotkey: Record<string, never>;
  get_pad_layout: Record<string, never>;
  get_pad_onboarding: Record<string, never>;
  get_panel: Record<string, never>;
  get_quickbar_layout: Record<string, never>;
  get_quickbar_options: Record<string, never>;
  get_quickbar_pinned: Record<string, never>;
  get_reservations: { id: Sent<string>; };
  get_shortcut_status: Record<string, never>;
  get_skill: { id: Sent<string>; };
  get_starts: { id: Sent<string>; };
  get_theme: Record<string, never>;
  get_ui_locale: Record<string, never>;
  grab_bar: { label: Sent<string>; };
  hide_bar: Record<string, never>;
  import_skill: { skill: Sent<Skill>; };
  inspect_app_file: { path: Sent<string>; };
  inspect_skill_file: { path: Sent<string>; };
  list_app_bindings: Record<string, never>;
  list_apps: Record<string, never>;
  list_basic_pack: Record<string, never>;
  list_basic_packs: Record<string, never>;
  list_button_appearances: Record<string, never>;
  list_button_details: Record<string, never>;
  list_devices: { kind?: Sent<string> | null; };
  list_open_apps: Record<string, never>;
  list_quick_deck: Record<string, never>;
  list_skills: Record<string, never>;
  list_tab_sets: Record<string, never>;
  list_tab_stashes: Record<string, never>;
  list_windows: Record<string, never>;
  monitor_count: Record<string, never>;
  move_bar: { label: Sent<string>; x?: Sent<number> | null; y?: Sent<number> | null; };
  open_companion_folder: Record<string, never>;
  open_dashboard_create: { openOnly?: Sent<boolean> | null; };
  open_dashboard_home: Record<string, never>;
  open_data_folder: Record<string, never>;
  open_drawer: Record<string, never>;
  open_main_window: Record<string, never>;
  open_pad_editor: Record<string, never>;
  open_quickbar_home: Record<string, never>;
  open_settings: Record<string, never>;
  open_site: { page: Sent<string>; };
  open_skill_editor: { id: Sent<string>; };
  quit_app: Record<string, never>;
  read_device: { setting: Sent<DeviceSetting>; };
  remembered_settings: Record<string, never>;
  rename_skill: { id: Sent<string>; name: Sent<string>; };
  rename_tab_stash: { id: Sent<string>; name: Sent<string>; };
  reset_onboarding: Record<string, never>;
  reset_spots: Record<string, never>;
  resize_bar: { label: Sent<string>; width: Sent<number>; height: Sent<number>; };
  restore_settings: { name: Sent<string>; forget: Sent<boolean>; };
  restore_tab_stash: { id: Sent<string>; indices: Sent<number[]>; };
  retry_failed_shortcuts: Record<string, never>;
  run_skill: { id: Sent<string>; input?: Sent<RunInput> | null; document?: Sent<string> | null; targets?: Sent<Record<string, TargetValue>> | null; };
  save_app_binding: { binding_id: Sent<string>; display_name: Sent<string>; target: Sent<string>; kind: Sent<string>; };
  save_pad_control_appearance: { control: Sent<string>; appearance: Sent<PadDecoration>; add?: Sent<boolean> | null; };
  save_pad_layout: { layout: Sent<PadPlacement>; expectedPlacement: Sent<PadPlacement>; };
  save_quick_deck: { bindings: Sent<QuickDeckBinding[]>; };
  save_skill: { skill: Sent<Skill>; };
  save_skill_setup: { skill: Sent<Skill>; appearance: Sent<ButtonAppearance>; shortcut?: Sent<string> | null; pendingApp?: Sent<AppBindingRecord> | null; };
  save_usage_log: Record<string, never>;
  set_autostart: { on: Sent<boolean>; };
  set_bar_hotkey: { keys?: Sent<string> | null; };
  set_brightness_monitor: { id: Sent<string>; };
  set_brightness_sync: { on: Sent<boolean>; };
  set_edge_handle: { on: Sent<boolean>; };
  set_hit_rect: { label: Sent<string>; x: Sent<number>; y: Sent<number>; width: Sent<number>; height: Sent<number>; };
  set_pad_columns: { columns: Sent<number>; };
  set_pad_frame: { frame: Sent<PadFrame>; expected: Sent<PadFrame>; };
  set_pad_hotkey: { keys?: Sent<string> | null; };
  set_panel: { on: Sent<boolean>; };
  set_quickbar_layout: { layout?: Sent<QuickbarLayout> | null; };
  set_quickbar_options: { options: Sent<QuickbarOptions>; };
  set_quickbar_pinned: { on: Sent<boolean>; };
  set_shortcut_capture: { capturing: Sent<boolean>; session: Sent<string>; };
  set_starts: { id: Sent<string>; starts: Sent<Starts>; };
  set_theme: { theme?: Sent<string> | null; };
  set_ui_locale: { locale: Sent<string>; };
  shelf_connect: { browser: Sent<BrowserKind>; };
  shelf_copy: { id: Sent<string>; indices: Sent<number[]>; };
  shelf_delete: { id: Sent<string>; };
  shelf_disconnect: Record<string, never>;
  shelf_list: { offset: Sent<number>; };
  shelf_open: { id: Sent<string>; indices: Sent<number[]>; connectionToken?: Sent<string> | null; };
  shelf_save: { id: Sent<string>; name: Sent<string>; note: Sent<string>; input: Sent<ShelfInput>; closeTabs: Sent<boolean>; };
  shelf_update: { id: Sent<string>; name: Sent<string>; note: Sent<string>; };
  shortcut_owner: { keys: Sent<string>; except: Sent<string>; };
  show_bar: Record<string, never>;
  site_icon: { url: Sent<string>; };
  snapshot_browser_tabs: { browser?: Sent<BrowserKind> | null; };
  startup: Record<string, never>;
  stash_link: { url: Sent<string>; title?: Sent<string> | null; into?: Sent<string> | null; };
  stop_active_mode: { expectedId?: Sent<string> | null; };
  study_mode: { command: Sent<StudyCommand>; };
  study_status: Record<string, never>;
  take_main_intent: Record<string, never>;
  take_whats_new: Record<string, never>;
  toggle_bar: Record<string, never>;
  toggle_drawer: Record<string, never>;
  try_skill: { skill: Sent<Skill>; input?: Sent<RunInput> | null; document?: Sent<string> | null; targets?: Sent<Record<string, TargetValue>> | null; pendingApp?: Sent<AppBindingRecord> | null; };
  update_bar_body: { x: Sent<number>; y: Sent<number>; width: Sent<number>; height: Sent<number>; };
}

export interface CommandReplies {
  about: About;
  adjust_brightness: BrightnessResult[];
  adjust_device: DeviceValue;
  advance_pad_onboarding: number;
  app_icon: string | null;
  browser_connection: BrowserKind | null;
  cancel_reservations: null;
  cancel_run: null;
  close_main_window: null;
  close_pad: null;
  companion_folder: string;
  count_hidden_buttons: number;
  delete_skill: boolean;
  delete_tab_set: boolean;
  delete_tab_stash: null;
  dismiss_pad_onboarding: null;
  dock_bar: null;
  drop_bar: string;
  duplicate_skill: Skill;
  duplicate_template: Skill;
  export_events: number;
  export_skill: null;
  focus_bar: null;
  get_active_mode: ActiveMode | null;
  get_autostart: boolean;
  get_bar_hotkey: HotkeyState;
  get_brightness_monitor: string | null;
  get_brightness_sync: boolean;
  get_edge: string;
  get_edge_handle: boolean;
  get_mode_transition: ModeTransition | null;
  get_pad_columns: number;
  get_pad_frame: PadFrame;
  get_pad_hotkey: HotkeyState;
  get_pad_layout: PadLayout;
  get_pad_onboarding: PadOnboarding;
  get_panel: boolean;
  get_quickbar_layout: QuickbarLayout | null;
  get_quickbar_options: QuickbarOptions;
  get_quickbar_pinned: boolean;
  get_reservations: ReservationView[];
  get_shortcut_status: ShortcutStatus[];
  get_skill: Skill | null;
  get_starts: Starts;
  get_theme: string | null;
  get_ui_locale: string;
  grab_bar: null;
  hide_bar: null;
  import_skill: null;
  inspect_app_file: AppChoice;
  inspect_skill_file: ImportPreview;
  list_app_bindings: AppBindingRecord[];
  list_apps: AppChoice[];
  list_basic_pack: Pack;
  list_basic_packs: Pack[];
  list_button_appearances: Record<string, ButtonAppearance>;
  list_button_details: ButtonDetail[];
  list_devices: DeviceInfo[];
  list_open_apps: AppChoice[];
  list_quick_deck: QuickDeckBinding[];
  list_skills: SkillSummary[];
  list_tab_sets: TabSetSummary[];
  list_tab_stashes: TabStash[];
  list_windows: WindowsNow;
  monitor_count: number;
  move_bar: null;
  open_companion_folder: null;
  open_dashboard_create: null;
  open_dashboard_home: null;
  open_data_folder: null;
  open_drawer: null;
  open_main_window: null;
  open_pad_editor: null;
  open_quickbar_home: null;
  open_settings: null;
  open_site: null;
  open_skill_editor: null;
  quit_app: null;
  read_device: DeviceValue;
  remembered_settings: string[];
  rename_skill: null;
  rename_tab_stash: null;
  reset_onboarding: null;
  reset_spots: null;
  resize_bar: null;
  restore_settings: null;
  restore_tab_stash: BrowserCommandResult;
  retry_failed_shortcuts: ShortcutStatus[];
  run_skill: ExecutionSummary;
  save_app_binding: null;
  save_pad_control_appearance: PadLayout;
  save_pad_layout: PadLayout;
  save_quick_deck: null;
  save_skill: null;
  save_skill_setup: null;
  save_usage_log: null;
  set_autostart: null;
  set_bar_hotkey: HotkeyState;
  set_brightness_monitor: null;
  set_brightness_sync: null;
  set_edge_handle: null;
  set_hit_rect: null;
  set_pad_columns: number;
  set_pad_frame: PadFrame;
  set_pad_hotkey: HotkeyState;
  set_panel: null;
  set_quickbar_layout: QuickbarLayout | null;
  set_quickbar_options: QuickbarOptions;
  set_quickbar_pinned: null;
  set_shortcut_capture: null;
  set_starts: null;
  set_theme: null;
  set_ui_locale: string;
  shelf_connect: ShelfCapture;
  shelf_copy: null;
  shelf_delete: null;
  shelf_disconnect: null;
  shelf_list: ShelfEntry[];
  shelf_open: ShelfOpenReply;
  shelf_save: ShelfSaveReply;
  shelf_update: ShelfEntry;
  shortcut_owner: string | null;
  show_bar: null;
  site_icon: string | null;
  snapshot_browser_tabs: BrowserTabSnapshot;
  startup: Startup;
  stash_link: StashedLink;
  stop_active_mode: ExecutionSummary | null;
  study_mode: null;
  study_status: StudyStatus;
  take_main_intent: MainIntent | null;
  take_whats_new: string | null;
  toggle_bar: null;
  toggle_drawer: null;
  try_skill: ExecutionSummary;
  update_bar_body: null;
}

// A command without arguments may be called without an object.
type ArgumentList<C extends CommandName> = Record<string, never> extends CommandArguments[C]
  ? [args?: CommandArguments[C]]
  : [args: CommandArguments[C]];

// Resolves with the reply, or rejects with the failure exactly as native code sent it.
export function call<C extends CommandName>(cmd: C, ...args: ArgumentList<C>): Promise<CommandReplies[C]> {
  return invoke(cmd, args[0] as Record<string, unknown> | undefined) as Promise<CommandReplies[C]>;
}

// One wrapper per command, named after it in lower camel case, taking its argument object.
export const commands = {
  about: () => call('about'),
  adjustBrightness: (args: CommandArguments['adjust_brightness']) => call('adjust_brightness', args),
  adjustDevice: (args: CommandArguments['adjust_device']) => call('adjust_device', args),
  advancePadOnboarding: (args: CommandArguments['advance_pad_onboarding']) => call('advance_pad_onboarding', args),
  appIcon: (args: CommandArguments['app_icon']) => call('app_icon', args),
  browserConnection: (args: CommandArguments['browser_connection']) => call('browser_connection', args),
  cancelReservations: (args: CommandArguments['cancel_reservations']) => call('cancel_reservations', args),
  cancelRun: () => call('cancel_run'),
  closeMainWindow: () => call('close_main_window'),
  closePad: () => call('close_pad'),
  companionFolder: () => call('companion_folder'),
  countHiddenButtons: () => call('count_hidden_buttons'),
  deleteSkill: (args: CommandArguments['delete_skill']) => call('delete_skill', args),
  deleteTabSet: (args: CommandArguments['delete_tab_set']) => call('delete_tab_set', args),
  deleteTabStash: (args: CommandArguments['delete_tab_stash']) => call('delete_tab_stash', args),
  dismissPadOnboarding: (args: CommandArguments['dismiss_pad_onboarding']) => call('dismiss_pad_onboarding', args),
  dockBar: (args: CommandArguments['dock_bar']) => call('dock_bar', args),
  dropBar: (args: CommandArguments['drop_bar']) => call('drop_bar', args),
  duplicateSkill: (args: CommandArguments['duplicate_skill']) => call('duplicate_skill', args),
  duplicateTemplate: (args: CommandArguments['duplicate_template']) => call('duplicate_template', args),
  exportEvents: (args: CommandArguments['export_events']) => call('export_events', args),
  exportSkill: (args: CommandArguments['export_skill']) => call('export_skill', args),
  focusBar: (args: CommandArguments['focus_bar']) => call('focus_bar', args),
  getActiveMode: () => call('get_active_mode'),
  getAutostart: () => call('get_autostart'),
  getBarHotkey: () => call('get_bar_hotkey'),
  getBrightnessMonitor: () => call('get_brightness_monitor'),
  getBrightnessSync: () => call('get_brightness_sync'),
  getEdge: (args: CommandArguments['get_edge']) => call('get_edge', args),
  getEdgeHandle: () => call('get_edge_handle'),
  getModeTransition: () => call('get_mode_transition'),
  getPadColumns: () => call('get_pad_columns'),
  getPadFrame: () => call('get_pad_frame'),
  getPadHotkey: () => call('get_pad_hotkey'),
  getPadLayout: () => call('get_pad_layout'),
  getPadOnboarding: () => call('get_pad_onboarding'),
  getPanel: () => call('get_panel'),
  getQuickbarLayout: () => call('get_quickbar_layout'),
  getQuickbarOptions: () => call('get_quickbar_options'),
  getQuickbarPinned: () => call('get_quickbar_pinned'),
  getReservations: (args: CommandArguments['get_reservations']) => call('get_reservations', args),
  getShortcutStatus: () => call('get_shortcut_status'),
  getSkill: (args: CommandArguments['get_skill']) => call('get_skill', args),
  getStarts: (args: CommandArguments['get_starts']) => call('get_starts', args),
  getTheme: () => call('get_theme'),
  getUiLocale: () => call('get_ui_locale'),
  grabBar: (args: CommandArguments['grab_bar']) => call('grab_bar', args),
  hideBar: () => call('hide_bar'),
  importSkill: (args: CommandArguments['import_skill']) => call('import_skill', args),
  inspectAppFile: (args: CommandArguments['inspect_app_file']) => call('inspect_app_file', args),
  inspectSkillFile: (args: CommandArguments['inspect_skill_file']) => call('inspect_skill_file', args),
  listAppBindings: () => call('list_app_bindings'),
  listApps: () => call('list_apps'),
  listBasicPack: () => call('list_basic_pack'),
  listBasicPacks: () => call('list_basic_packs'),
  listButtonAppearances: () => call('list_button_appearances'),
  listButtonDetails: () => call('list_button_details'),
  listDevices: (args: CommandArguments['list_devices']) => call('list_devices', args),
  listOpenApps: () => call('list_open_apps'),
  listQuickDeck: () => call('list_quick_deck'),
  listSkills: () => call('list_skills'),
  listTabSets: () => call('list_tab_sets'),
  listTabStashes: () => call('list_tab_stashes'),
  listWindows: () => call('list_windows'),
  monitorCount: () => call('monitor_count'),
  moveBar: (args: CommandArguments['move_bar']) => call('move_bar', args),
  openCompanionFolder: () => call('open_companion_folder'),
  openDashboardCreate: (args: CommandArguments['open_dashboard_create']) => call('open_dashboard_create', args),
  openDashboardHome: () => call('open_dashboard_home'),
  openDataFolder: () => call('open_data_folder'),
  openDrawer: () => call('open_drawer'),
  openMainWindow: () => call('open_main_window'),
  openPadEditor: () => call('open_pad_editor'),
  openQuickbarHome: () => call('open_quickbar_home'),
  openSettings: () => call('open_settings'),
  openSite: (args: CommandArguments['open_site']) => call('open_site', args),
  openSkillEditor: (args: CommandArguments['open_skill_editor']) => call('open_skill_editor', args),
  quitApp: () => call('quit_app'),
  readDevice: (args: CommandArguments['read_device']) => call('read_device', args),
  rememberedSettings: () => call('remembered_settings'),
  renameSkill: (args: CommandArguments['rename_skill']) => call('rename_skill', args),
  renameTabStash: (args: CommandArguments['rename_tab_stash']) => call('rename_tab_stash', args),
  resetOnboarding: () => call('reset_onboarding'),
  resetSpots: () => call('reset_spots'),
  resizeBar: (args: CommandArguments['resize_bar']) => call('resize_bar', args),
  restoreSettings: (args: CommandArguments['restore_settings']) => call('restore_settings', args),
  restoreTabStash: (args: CommandArguments['restore_tab_stash']) => call('restore_tab_stash', args),
  retryFailedShortcuts: () => call('retry_failed_shortcuts'),
  runSkill: (args: CommandArguments['run_skill']) => call('run_skill', args),
  saveAppBinding: (args: CommandArguments['save_app_binding']) => call('save_app_binding', args),
  savePadControlAppearance: (args: CommandArguments['save_pad_control_appearance']) => call('save_pad_control_appearance', args),
  savePadLayout: (args: CommandArguments['save_pad_layout']) => call('save_pad_layout', args),
  saveQuickDeck: (args: CommandArguments['save_quick_deck']) => call('save_quick_deck', args),
  saveSkill: (args: CommandArguments['save_skill']) => call('save_skill', args),
  saveSkillSetup: (args: CommandArguments['save_skill_setup']) => call('save_skill_setup', args),
  saveUsageLog: () => call('save_usage_log'),
  setAutostart: (args: CommandArguments['set_autostart']) => call('set_autostart', args),
  setBarHotkey: (args: CommandArguments['set_bar_hotkey']) => call('set_bar_hotkey', args),
  setBrightnessMonitor: (args: CommandArguments['set_brightness_monitor']) => call('set_brightness_monitor', args),
  setBrightnessSync: (args: CommandArguments['set_brightness_sync']) => call('set_brightness_sync', args),
  setEdgeHandle: (args: CommandArguments['set_edge_handle']) => call('set_edge_handle', args),
  setHitRect: (args: CommandArguments['set_hit_rect']) => call('set_hit_rect', args),
  setPadColumns: (args: CommandArguments['set_pad_columns']) => call('set_pad_columns', args),
  setPadFrame: (args: CommandArguments['set_pad_frame']) => call('set_pad_frame', args),
  setPadHotkey: (args: CommandArguments['set_pad_hotkey']) => call('set_pad_hotkey', args),
  setPanel: (args: CommandArguments['set_panel']) => call('set_panel', args),
  setQuickbarLayout: (args: CommandArguments['set_quickbar_layout']) => call('set_quickbar_layout', args),
  setQuickbarOptions: (args: CommandArguments['set_quickbar_options']) => call('set_quickbar_options', args),
  setQuickbarPinned: (args: CommandArguments['set_quickbar_pinned']) => call('set_quickbar_pinned', args),
  setShortcutCapture: (args: CommandArguments['set_shortcut_capture']) => call('set_shortcut_capture', args),
  setStarts: (args: CommandArguments['set_starts']) => call('set_starts', args),
  setTheme: (args: CommandArguments['set_theme']) => call('set_theme', args),
  setUiLocale: (args: CommandArguments['set_ui_locale']) => call('set_ui_locale', args),
  shelfConnect: (args: CommandArguments['shelf_connect']) => call('shelf_connect', args),
  shelfCopy: (args: CommandArguments['shelf_copy']) => call('shelf_copy', args),
  shelfDelete: (args: CommandArguments['shelf_delete']) => call('shelf_delete', args),
  shelfDisconnect: () => call('shelf_disconnect'),
  shelfList: (args: CommandArguments['shelf_list']) => call('shelf_list', args),
  shelfOpen: (args: CommandArguments['shelf_open']) => call('shelf_open', args),
  shelfSave: (args: CommandArguments['shelf_save']) => call('shelf_save', args),
  shelfUpdate: (args: CommandArguments['shelf_update']) => call('shelf_update', args),
  shortcutOwner: (args: CommandArguments['shortcut_owner']) => call('shortcut_owner', args),
  showBar: () => call('show_bar'),
  siteIcon: (args: CommandArguments['site_icon']) => call('site_icon', args),
  snapshotBrowserTabs: (args: CommandArguments['snapshot_browser_tabs']) => call('snapshot_browser_tabs', args),
  startup: () => call('startup'),
  stashLink: (args: CommandArguments['stash_link']) => call('stash_link', args),
  stopActiveMode: (args: CommandArguments['stop_active_mode']) => call('stop_active_mode', args),
  studyMode: (args: CommandArguments['study_mode']) => call('study_mode', args),
  studyStatus: () => call('study_status'),
  takeMainIntent: () => call('take_main_intent'),
  takeWhatsNew: () => call('take_whats_new'),
  toggleBar: () => call('toggle_bar'),
  toggleDrawer: () => call('toggle_drawer'),
  trySkill: (args: CommandArguments['try_skill']) => call('try_skill', args),
  updateBarBody: (args: CommandArguments['update_bar_body']) => call('update_bar_body', args),
};

// ---- Events ----

// Every event the program sends its pages, by its constant.
export const EVENT_DEVICE_CHANGED = 'device-changed';
export const EVENT_MODE_STATE_CHANGED = 'mode-state-changed';
export const EVENT_MODE_TRANSITION = 'mode-transition';
export const EVENT_ACTION_FINISHED = 'ostrel://action-finished';
export const EVENT_ACTION_STARTED = 'ostrel://action-started';
export const EVENT_BAR_COLLAPSED = 'ostrel://bar-collapsed';
export const EVENT_BAR_HOTKEY_CHANGED = 'ostrel://bar-hotkey-changed';
export const EVENT_BAR_SUMMONED = 'ostrel://bar-summoned';
export const EVENT_BRIGHTNESS_MONITOR = 'ostrel://brightness-monitor';
export const EVENT_BRIGHTNESS_SYNC = 'ostrel://brightness-sync';
export const EVENT_BUTTON_APPEARANCES_CHANGED = 'ostrel://button-appearances-changed';
export const EVENT_DECK_CHANGED = 'ostrel://deck-changed';
export const EVENT_HANDLE_CHANGED = 'ostrel://handle-changed';
export const EVENT_HANDLE_SHOWN = 'ostrel://handle-shown';
export const EVENT_LIBRARY_CHANGED = 'ostrel://library-changed';
export const EVENT_MAIN_CLOSE_REQUESTED = 'ostrel://main-close-requested';
export const EVENT_ONBOARDING_RESET = 'ostrel://onboarding-reset';
export const EVENT_OPEN_CREATE = 'ostrel://open-create';
export const EVENT_OPEN_EDITOR = 'ostrel://open-editor';
export const EVENT_OPEN_HOME = 'ostrel://open-home';
export const EVENT_OPEN_PAD_EDITOR = 'ostrel://open-pad-editor';
export const EVENT_OPEN_QUICKBAR = 'ostrel://open-quickbar';
export const EVENT_OPEN_SETTINGS = 'ostrel://open-settings';
export const EVENT_PAD_HOTKEY_CHANGED = 'ostrel://pad-hotkey-changed';
export const EVENT_PAD_LAYOUT_CHANGED = 'ostrel://pad-layout-changed';
export const EVENT_PANEL_CHANGED = 'ostrel://panel-changed';
export const EVENT_PANEL_VISIBILITY = 'ostrel://panel-visibility';
export const EVENT_POPUP_OPENED = 'ostrel://popup-opened';
export const EVENT_QUICKBAR_OPTIONS = 'ostrel://quickbar-options';
export const EVENT_QUICKBAR_PINNED = 'ostrel://quickbar-pinned';
export const EVENT_RESERVATIONS_CHANGED = 'ostrel://reservations-changed';
export const EVENT_SHORTCUT_CAPTURE_CANCELLED = 'ostrel://shortcut-capture-cancelled';
export const EVENT_SHORTCUT_CAPTURE_RELEASED = 'ostrel://shortcut-capture-released';
export const EVENT_SHORTCUT_CAPTURED = 'ostrel://shortcut-captured';
export const EVENT_SHORTCUT_RUN_FAILED = 'ostrel://shortcut-run-failed';
export const EVENT_SHORTCUT_STATUS_CHANGED = 'ostrel://shortcut-status-changed';
export const EVENT_SKILL_FINISHED = 'ostrel://skill-finished';
export const EVENT_SPOT_RESET = 'ostrel://spot-reset';
export const EVENT_START_ERROR = 'ostrel://start-error';
export const EVENT_SURFACE_CLOSE_REQUESTED = 'ostrel://surface-close-requested';
export const EVENT_SURFACE_DISMISS = 'ostrel://surface-dismiss';
export const EVENT_SURFACE_POINTER = 'ostrel://surface-pointer';
export const EVENT_THEME_CHANGED = 'ostrel://theme-changed';
export const EVENT_UI_LOCALE_CHANGED = 'ostrel://ui-locale-changed';
export const EVENT_STUDY_CHANGED = 'study-changed';

// Every event the program sends its pages, with its payload.
export const NATIVE_EVENTS = {
  [EVENT_DEVICE_CHANGED]: true,
  [EVENT_MODE_STATE_CHANGED]: true,
  [EVENT_MODE_TRANSITION]: true,
  [EVENT_ACTION_FINISHED]: true,
  [EVENT_ACTION_STARTED]: true,
  [EVENT_BAR_COLLAPSED]: true,
  [EVENT_BAR_HOTKEY_CHANGED]: true,
  [EVENT_BAR_SUMMONED]: true,
  [EVENT_BRIGHTNESS_MONITOR]: true,
  [EVENT_BRIGHTNESS_SYNC]: true,
  [EVENT_BUTTON_APPEARANCES_CHANGED]: true,
  [EVENT_DECK_CHANGED]: true,
  [EVENT_HANDLE_CHANGED]: true,
  [EVENT_HANDLE_SHOWN]: true,
  [EVENT_LIBRARY_CHANGED]: true,
  [EVENT_MAIN_CLOSE_REQUESTED]: true,
  [EVENT_ONBOARDING_RESET]: true,
  [EVENT_OPEN_CREATE]: true,
  [EVENT_OPEN_EDITOR]: true,
  [EVENT_OPEN_HOME]: true,
  [EVENT_OPEN_PAD_EDITOR]: true,
  [EVENT_OPEN_QUICKBAR]: true,
  [EVENT_OPEN_SETTINGS]: true,
  [EVENT_PAD_HOTKEY_CHANGED]: true,
  [EVENT_PAD_LAYOUT_CHANGED]: true,
  [EVENT_PANEL_CHANGED]: true,
  [EVENT_PANEL_VISIBILITY]: true,
  [EVENT_POPUP_OPENED]: true,
  [EVENT_QUICKBAR_OPTIONS]: true,
  [EVENT_QUICKBAR_PINNED]: true,
  [EVENT_RESERVATIONS_CHANGED]: true,
  [EVENT_SHORTCUT_CAPTURE_CANCELLED]: true,
  [EVENT_SHORTCUT_CAPTURE_RELEASED]: true,
  [EVENT_SHORTCUT_CAPTURED]: true,
  [EVENT_SHORTCUT_RUN_FAILED]: true,
  [EVENT_SHORTCUT_STATUS_CHANGED]: true,
  [EVENT_SKILL_FINISHED]: true,
  [EVENT_SPOT_RESET]: true,
  [EVENT_START_ERROR]: true,
  [EVENT_SURFACE_CLOSE_REQUESTED]: true,
  [EVENT_SURFACE_DISMISS]: true,
  [EVENT_SURFACE_POINTER]: true,
  [EVENT_THEME_CHANGED]: true,
  [EVENT_UI_LOCALE_CHANGED]: true,
  [EVENT_STUDY_CHANGED]: true,
} as const;

export type NativeEventName = keyof typeof NATIVE_EVENTS;

export interface NativeEventPayloads {
  [EVENT_DEVICE_CHANGED]: null;
  [EVENT_MODE_STATE_CHANGED]: ActiveMode | null;
  [EVENT_MODE_TRANSITION]: ModeTransition | null;
  [EVENT_ACTION_FINISHED]: ActionOutcome;
  [EVENT_ACTION_STARTED]: ActionStartedEvent;
  [EVENT_BAR_COLLAPSED]: null;
  [EVENT_BAR_HOTKEY_CHANGED]: null;
  [EVENT_BAR_SUMMONED]: null;
  [EVENT_BRIGHTNESS_MONITOR]: string;
  [EVENT_BRIGHTNESS_SYNC]: boolean;
  [EVENT_BUTTON_APPEARANCES_CHANGED]: null;
  [EVENT_DECK_CHANGED]: null;
  [EVENT_HANDLE_CHANGED]: boolean;
  [EVENT_HANDLE_SHOWN]: boolean;
  [EVENT_LIBRARY_CHANGED]: null;
  [EVENT_MAIN_CLOSE_REQUESTED]: null;
  [EVENT_ONBOARDING_RESET]: null;
  [EVENT_OPEN_CREATE]: 'open' | null;
  [EVENT_OPEN_EDITOR]: string;
  [EVENT_OPEN_HOME]: null;
  [EVENT_OPEN_PAD_EDITOR]: null;
  [EVENT_OPEN_QUICKBAR]: null;
  [EVENT_OPEN_SETTINGS]: null;
  [EVENT_PAD_HOTKEY_CHANGED]: null;
  [EVENT_PAD_LAYOUT_CHANGED]: null;
  [EVENT_PANEL_CHANGED]: boolean;
  [EVENT_PANEL_VISIBILITY]: boolean;
  [EVENT_POPUP_OPENED]: PopupOpened;
  [EVENT_QUICKBAR_OPTIONS]: QuickbarOptions;
  [EVENT_QUICKBAR_PINNED]: boolean;
  [EVENT_RESERVATIONS_CHANGED]: null;
  [EVENT_SHORTCUT_CAPTURE_CANCELLED]: { window: string; session: string };
  [EVENT_SHORTCUT_CAPTURE_RELEASED]: { session: string; keys: string };
  [EVENT_SHORTCUT_CAPTURED]: { session: string; keys: string };
  [EVENT_SHORTCUT_RUN_FAILED]: ExecutionSummary;
  [EVENT_SHORTCUT_STATUS_CHANGED]: null;
  [EVENT_SKILL_FINISHED]: ExecutionSummary;
  [EVENT_SPOT_RESET]: null;
  [EVENT_START_ERROR]: UiError;
  [EVENT_SURFACE_CLOSE_REQUESTED]: null;
  [EVENT_SURFACE_DISMISS]: null;
  [EVENT_SURFACE_POINTER]: boolean;
  [EVENT_THEME_CHANGED]: string | null;
  [EVENT_UI_LOCALE_CHANGED]: string;
  [EVENT_STUDY_CHANGED]: null;
}

// Waits for one of the program's events, its handler given the event's payload; resolves once the
// subscription is in place, with the function that removes it.
export function listenEvent<E extends NativeEventName>(
  event: E,
  handler: (payload: NativeEventPayloads[E]) => void,
): Promise<Unlisten> {
  return listen(event, handler as EventHandler);
}
