// The pages' one road to the program's own commands: one typed wrapper per command, named after it in
// lower camel case, sending exactly the command's argument object. No page component names a command
// itself (the locale store's two commands are the one exception), so renaming a command changes one
// line here. The wrappers keep no state, catch nothing and retry nothing: each resolves with the
// reply value or rejects with the failure exactly as native code sent it, and the caller decides what
// a failure means.
import { errorText, TASK_FAILED } from './error-copy';
import type {
  DeviceInfo,
  DeviceSetting,
  DeviceValue,
  SetDevice,
  Starts,
} from './flow';
import type { BrightnessResult } from './pad-brightness';
import type { PadDecoration, PadFrame, PadLayout, PadPlacement, QuickbarLayout } from './pad-layout';
import type { QuickbarOptions } from './quickbar';
import type { ShelfCapture, ShelfEntry, ShelfInput } from './tab-shelf';
import { invoke } from './transport';
import type {
  About,
  ActiveMode,
  AppBindingRecord,
  AppChoice,
  BrowserKind,
  BrowserPack,
  BrowserTabSnapshot,
  ButtonAppearance,
  ButtonDetail,
  DeckBinding,
  Edge,
  ExecutionSummary,
  ImportPreview,
  MainIntent,
  ModeTransition,
  Skill,
  SkillSummary,
  StashedLink,
  Startup,
  StudyCommand,
  StudyStatus,
  TabSetSummary,
  UiError,
  WindowsNow,
} from './types';

// A stashed browser window, the element of the `list_tab_stashes` reply.
export interface TabStash {
  id: string;
  name: string;
  browser: BrowserKind;
  tabs: { url: string; title?: string | null }[];
  created_at: number;
  last_restored_at: number | null;
}

export interface HotkeyState {
  keys: string | null;
  error: string | null;
}

export interface ShortcutStatus {
  id: string;
  message: string;
}

export interface Reservation {
  skill_id: string;
  operation: 'start' | 'close';
  due_at: number;
  state: string;
  message: string | null;
}

export interface PadOnboarding {
  gallery: boolean;
  return_tip: boolean;
  bar_tip?: boolean;
  quickbar_guide?: boolean;
  first_success: boolean;
  after_success_tip: boolean;
  tip_stage: number;
}

export type SurfaceLabel = 'bar' | 'panel' | 'popup';
export type SitePage = 'home' | 'updates' | 'privacy' | 'support';
export type OnboardingPart = 'gallery' | 'return_tip' | 'bar_tip' | 'after_success_tip' | 'quickbar';
export type DeviceKind = 'output' | 'microphone' | 'brightness';

function call<T>(cmd: string, args?: Record<string, unknown>): Promise<T> {
  return invoke(cmd, args) as Promise<T>;
}

// The six fields of a layout that say where keys sit; its decorations (`look`) stay behind.
function placementOf(layout: PadLayout): PadPlacement {
  const { version, controls, order, sizes, columns, positions } = layout;
  return { version, controls, order, sizes, columns, positions };
}

export const api = {
  // ---- Called by the screens ----
  shelfConnect: (browser: BrowserKind) => call<ShelfCapture>('shelf_connect', { browser }),
  shelfDisconnect: () => call<null>('shelf_disconnect'),
  shelfList: (offset = 0) => call<ShelfEntry[]>('shelf_list', { offset }),
  shelfSave: (id: string, name: string, note: string, input: ShelfInput, closeTabs: boolean) =>
    call<{ entry: ShelfEntry; closed: number; kept: number }>('shelf_save', {
      id,
      name,
      note,
      input,
      closeTabs,
    }),
  shelfUpdate: (id: string, name: string, note: string) =>
    call<ShelfEntry>('shelf_update', { id, name, note }),
  shelfDelete: (id: string) => call<null>('shelf_delete', { id }),
  shelfCopy: (id: string, indices: number[]) => call<null>('shelf_copy', { id, indices }),
  shelfOpen: (id: string, indices: number[], connectionToken: string | null) =>
    call<{ opened: number; failed: number[] }>('shelf_open', { id, indices, connectionToken }),
  getReservations: (id: string) => call<Reservation[]>('get_reservations', { id }),
  cancelReservations: (id: string) => call<null>('cancel_reservations', { id }),
  getPadLayout: () => call<PadLayout>('get_pad_layout'),
  getQuickbarLayout: () => call<QuickbarLayout | null>('get_quickbar_layout'),
  setQuickbarLayout: (layout: QuickbarLayout | null) =>
    call<QuickbarLayout | null>('set_quickbar_layout', { layout }),
  savePadLayout: (layout: PadLayout, expected: PadLayout) =>
    call<PadLayout>('save_pad_layout', {
      layout: placementOf(layout),
      expectedPlacement: placementOf(expected),
    }),
  savePadControlAppearance: (control: string, appearance: PadDecoration, add = false) =>
    call<PadLayout>('save_pad_control_appearance', { control, appearance, add }),
  listButtonAppearances: () => call<Record<string, ButtonAppearance>>('list_button_appearances'),
  saveSkillSetup: (
    skill: Skill,
    appearance: ButtonAppearance | null,
    shortcut: string | null,
    pendingApp: AppBindingRecord | null = null,
  ) => call<null>('save_skill_setup', { skill, appearance, shortcut, pendingApp }),
  setShortcutCapture: (capturing: boolean, session: string) =>
    call<null>('set_shortcut_capture', { capturing, session }),
  getShortcutStatus: () => call<ShortcutStatus[]>('get_shortcut_status'),
  retryFailedShortcuts: () => call<ShortcutStatus[]>('retry_failed_shortcuts'),
  shortcutOwner: (keys: string, except: string | null) =>
    call<string | null>('shortcut_owner', { keys, except }),
  getActiveMode: () => call<ActiveMode | null>('get_active_mode'),
  getModeTransition: () => call<ModeTransition | null>('get_mode_transition'),
  stopActiveMode: (expectedId?: string) =>
    call<ExecutionSummary | null>('stop_active_mode', { expectedId: expectedId ?? null }),
  getStarts: (id: string) => call<Starts>('get_starts', { id }),
  listDevices: (kind?: DeviceKind) => call<DeviceInfo[]>('list_devices', { kind: kind ?? null }),
  monitorCount: () => call<number>('monitor_count'),
  listWindows: () => call<WindowsNow>('list_windows'),
  readDevice: (setting: DeviceSetting) => call<DeviceValue>('read_device', { setting }),
  adjustDevice: (command: SetDevice) => call<DeviceValue>('adjust_device', { command }),
  getBrightnessSync: () => call<boolean>('get_brightness_sync'),
  setBrightnessSync: (on: boolean) => call<null>('set_brightness_sync', { on }),
  getBrightnessMonitor: () => call<string | null>('get_brightness_monitor'),
  setBrightnessMonitor: (id: string) => call<null>('set_brightness_monitor', { id }),
  adjustBrightness: (deviceId: string, value: number, sync: boolean) =>
    call<BrightnessResult[]>('adjust_brightness', { deviceId, value, sync }),
  browserConnection: (browser?: BrowserKind) =>
    call<string | null>('browser_connection', { browser: browser ?? null }),
  companionFolder: () => call<string>('companion_folder'),
  openCompanionFolder: () => call<null>('open_companion_folder'),
  openDataFolder: () => call<null>('open_data_folder'),
  openSite: (page: SitePage) => call<null>('open_site', { page }),
  takeWhatsNew: () => call<string | null>('take_whats_new'),
  startup: () => call<Startup>('startup'),
  listSkills: () => call<SkillSummary[]>('list_skills'),
  listButtonDetails: () => call<ButtonDetail[]>('list_button_details'),
  countHiddenButtons: () => call<number>('count_hidden_buttons'),
  getSkill: (id: string) => call<Skill | null>('get_skill', { id }),
  deleteSkill: (id: string) => call<boolean>('delete_skill', { id }),
  listBasicPacks: () => call<BrowserPack[]>('list_basic_packs'),
  listQuickDeck: () => call<DeckBinding[]>('list_quick_deck'),
  saveQuickDeck: (bindings: DeckBinding[]) => call<null>('save_quick_deck', { bindings }),
  // Never sends `input`: the pages pass a document or nothing.
  runSkill: (id: string, document: string | null = null) =>
    call<ExecutionSummary>('run_skill', { id, document, targets: {} }),
  trySkill: (skill: Skill, document: string | null = null, pendingApp: AppBindingRecord | null = null) =>
    call<ExecutionSummary>('try_skill', { skill, document, targets: {}, pendingApp }),
  cancelRun: () => call<null>('cancel_run'),
  listApps: () => call<AppChoice[]>('list_apps'),
  inspectAppFile: (path: string) => call<AppChoice>('inspect_app_file', { path }),
  listOpenApps: () => call<AppChoice[]>('list_open_apps'),
  appIcon: (app: { kind: string; target: string }, large = false) =>
    call<string | null>('app_icon', { kind: app.kind, target: app.target, large }),
  siteIcon: (url: string) => call<string | null>('site_icon', { url }),
  listAppBindings: () => call<AppBindingRecord[]>('list_app_bindings'),
  // This command takes the record's own snake_case field names as its keys.
  saveAppBinding: (binding: AppBindingRecord) =>
    call<null>('save_app_binding', {
      binding_id: binding.binding_id,
      display_name: binding.display_name,
      target: binding.target,
      kind: binding.kind,
    }),
  listTabSets: () => call<TabSetSummary[]>('list_tab_sets'),
  stashLink: (url: string, title: string | null, into: string | null) =>
    call<StashedLink>('stash_link', { url, title, into }),
  about: () => call<About>('about'),
  getTheme: () => call<string | null>('get_theme'),
  // null follows the system.
  setTheme: (theme: 'light' | 'dark' | null) => call<null>('set_theme', { theme }),
  getAutostart: () => call<boolean>('get_autostart'),
  setAutostart: (on: boolean) => call<null>('set_autostart', { on }),
  getEdgeHandle: () => call<boolean>('get_edge_handle'),
  setEdgeHandle: (on: boolean) => call<null>('set_edge_handle', { on }),
  getBarHotkey: () => call<HotkeyState>('get_bar_hotkey'),
  // null clears the key.
  setBarHotkey: (keys: string | null) => call<HotkeyState>('set_bar_hotkey', { keys }),
  getPadHotkey: () => call<HotkeyState>('get_pad_hotkey'),
  setPadHotkey: (keys: string | null) => call<HotkeyState>('set_pad_hotkey', { keys }),
  showBar: () => call<null>('show_bar'),
  getQuickbarPinned: () => call<boolean>('get_quickbar_pinned'),
  setQuickbarPinned: (on: boolean) => call<null>('set_quickbar_pinned', { on }),
  getQuickbarOptions: () => call<QuickbarOptions>('get_quickbar_options'),
  setQuickbarOptions: (options: QuickbarOptions) =>
    call<QuickbarOptions>('set_quickbar_options', { options }),
  updateBarBody: (x: number, y: number, width: number, height: number) =>
    call<null>('update_bar_body', { x, y, width, height }),
  hideBar: () => call<null>('hide_bar'),
  getPanel: () => call<boolean>('get_panel'),
  setPanel: (on: boolean) => call<null>('set_panel', { on }),
  closePad: () => call<null>('close_pad'),
  getPadOnboarding: () => call<PadOnboarding>('get_pad_onboarding'),
  advancePadOnboarding: (stage: number) => call<number>('advance_pad_onboarding', { stage }),
  resetOnboarding: () => call<null>('reset_onboarding'),
  saveUsageLog: () => call<null>('save_usage_log'),
  getEdge: (label: SurfaceLabel) => call<Edge>('get_edge', { label }),
  resizeBar: (label: SurfaceLabel, width: number, height: number) =>
    call<null>('resize_bar', { label, width, height }),
  grabBar: (label: SurfaceLabel) => call<null>('grab_bar', { label }),
  // Only the label: the drag follows the pointer's physical position, which native code reads
  // itself, since page pixels are not screen pixels on a scaled monitor. Called once per frame.
  moveBar: (label: SurfaceLabel) => call<null>('move_bar', { label }),
  dropBar: (label: SurfaceLabel, width: number, height: number, middle?: { x: number; y: number }) =>
    call<Edge>(
      'drop_bar',
      middle
        ? { label, width, height, middleX: middle.x, middleY: middle.y }
        : { label, width, height },
    ),
  setHitRect: (label: SurfaceLabel, x: number, y: number, width: number, height: number) =>
    call<null>('set_hit_rect', { label, x, y, width, height }),
  dockBar: (label: SurfaceLabel) => call<null>('dock_bar', { label }),
  focusBar: (label: SurfaceLabel = 'bar', active = true) => call<null>('focus_bar', { label, active }),
  openPadEditor: () => call<null>('open_pad_editor'),
  openDashboardCreate: (openOnly = false) => call<null>('open_dashboard_create', { openOnly }),
  openDashboardHome: () => call<null>('open_dashboard_home'),
  openSettings: () => call<null>('open_settings'),
  openSkillEditor: (id: string) => call<null>('open_skill_editor', { id }),
  closeMainWindow: () => call<null>('close_main_window'),
  takeMainIntent: () => call<MainIntent | null>('take_main_intent'),

  // ---- Kept for commands no screen calls today ----
  getPadFrame: () => call<PadFrame>('get_pad_frame'),
  setPadFrame: (frame: PadFrame, expected: PadFrame) =>
    call<PadFrame>('set_pad_frame', { frame, expected }),
  getPadColumns: () => call<number>('get_pad_columns'),
  setPadColumns: (columns: number) => call<number>('set_pad_columns', { columns }),
  setStarts: (id: string, starts: Starts) => call<null>('set_starts', { id, starts }),
  rememberedSettings: () => call<string[]>('remembered_settings'),
  restoreSettings: (name: string, forget = false) => call<null>('restore_settings', { name, forget }),
  listTabStashes: () => call<TabStash[]>('list_tab_stashes'),
  renameTabStash: (id: string, name: string) => call<null>('rename_tab_stash', { id, name }),
  deleteTabStash: (id: string) => call<null>('delete_tab_stash', { id }),
  restoreTabStash: (id: string, indices: number[]) =>
    call<{ message: string; errors: string[] }>('restore_tab_stash', { id, indices }),
  studyStatus: () => call<StudyStatus>('study_status'),
  studyMode: (command: StudyCommand) => call<null>('study_mode', { command }),
  snapshotBrowserTabs: (browser?: BrowserKind) =>
    call<BrowserTabSnapshot>('snapshot_browser_tabs', { browser: browser ?? null }),
  saveSkill: (skill: Skill) => call<null>('save_skill', { skill }),
  duplicateSkill: (id: string) => call<Skill>('duplicate_skill', { id }),
  listBasicPack: () => call<BrowserPack>('list_basic_pack'),
  duplicateTemplate: (template_id: string) => call<Skill>('duplicate_template', { template_id }),
  deleteTabSet: (id: string) => call<boolean>('delete_tab_set', { id }),
  exportSkill: (id: string, path: string) => call<null>('export_skill', { id, path }),
  inspectSkillFile: (path: string) => call<ImportPreview>('inspect_skill_file', { path }),
  importSkill: (skill: Skill) => call<null>('import_skill', { skill }),
  exportEvents: (path: string) => call<number>('export_events', { path }),
  toggleBar: () => call<null>('toggle_bar'),
  openQuickbarHome: () => call<null>('open_quickbar_home'),
  openDrawer: () => call<null>('open_drawer'),
  toggleDrawer: () => call<null>('toggle_drawer'),
  dismissPadOnboarding: (part: OnboardingPart) => call<null>('dismiss_pad_onboarding', { part }),
  resetSpots: () => call<null>('reset_spots'),
  quitApp: () => call<null>('quit_app'),
  openMainWindow: () => call<null>('open_main_window'),
};

export type Api = typeof api;

// True for a failure that came from the program's own failure mapping. `repairable` and `code` are
// not looked at.
export function isUiError(value: unknown): value is UiError {
  return (
    typeof value === 'object' &&
    value !== null &&
    typeof (value as { message?: unknown }).message === 'string'
  );
}

// The program's answer to a command it does not serve: the dispatcher's plain text, never a UiError.
export function isUnknownCommand(value: unknown, cmd: string): boolean {
  return value === `Command ${cmd} not found`;
}

// Another action holds the exclusive-action slot: shown as guidance, not as a failure.
export function isBusyError(value: unknown): boolean {
  return isUiError(value) && value.code === 'busy';
}

// The sentence to show for any failure. Only a UiError's own message, or one fixed sentence, reaches a
// screen; anything else (an argument the shell refused, an unknown command, a lost connection) goes to
// the console for diagnosis.
export function errorMessage(value: unknown): string {
  if (isUiError(value)) return errorText(value.message);
  console.error('ostrel: unexpected error', value);
  return errorText(TASK_FAILED);
}
