// The pages' one road to the program's own commands: one typed wrapper per command, named after it in
// lower camel case, sending exactly the command's argument object. No page component names a command
// itself (the locale store's two commands are the one exception), so renaming a command changes one
// line here. The wrappers keep no state, catch nothing and retry nothing: each resolves with the
// reply value or rejects with the failure exactly as native code sent it, and the caller decides what
// a failure means.
import { errorText, TASK_FAILED } from './text/native-text';
import type {
  DeviceInfo,
  DeviceSetting,
  SetDevice,
  Starts,
} from './flow';
import type { PadDecoration, PadFrame, PadLayout, PadPlacement, QuickbarLayout } from '../pad/layout';
import type { QuickbarOptions } from '../bar/layout';
import type { ShelfInput } from '../shelf/records';
import { call, type CommandArguments } from './generated/contract';

export type { HotkeyState, PadOnboarding, ShortcutStatus, TabStash } from './generated/contract';
import type {
  AppBindingRecord,
  BrowserKind,
  ButtonAppearance,
  DeckBinding,
  Edge,
  ExecutionSummary,
  Skill,
  StudyCommand,
  UiError,
} from './types';

export interface Reservation {
  skill_id: string;
  operation: 'start' | 'close';
  due_at: number;
  state: string;
  message: string | null;
}

export type SurfaceLabel = 'bar' | 'panel' | 'popup';
export type SitePage = 'home' | 'updates' | 'privacy' | 'support';
export type OnboardingPart = 'gallery' | 'return_tip' | 'bar_tip' | 'after_success_tip' | 'quickbar';
export type DeviceKind = 'output' | 'microphone' | 'brightness';

// The six fields of a layout that say where keys sit; its decorations (`look`) stay behind.
function placementOf(layout: PadLayout): PadPlacement {
  const { version, controls, order, sizes, columns, positions } = layout;
  return { version, controls, order, sizes, columns, positions };
}

// Where native code writes a member as a plain text whose closed set the pages know (an action's
// kind, an edge, a device kind, a reservation's operation), a wrapper gives the reply the pages'
// narrower type; the compiler still checks that the two overlap.
export const api = {
  // ---- Called by the screens ----
  shelfConnect: (browser: BrowserKind) => call('shelf_connect', { browser }),
  shelfDisconnect: () => call('shelf_disconnect'),
  shelfList: (offset = 0) => call('shelf_list', { offset }),
  shelfSave: (id: string, name: string, note: string, input: ShelfInput, closeTabs: boolean) =>
    call('shelf_save', {
      id,
      name,
      note,
      input,
      closeTabs,
    }),
  shelfUpdate: (id: string, name: string, note: string) =>
    call('shelf_update', { id, name, note }),
  shelfDelete: (id: string) => call('shelf_delete', { id }),
  shelfCopy: (id: string, indices: number[]) => call('shelf_copy', { id, indices }),
  shelfOpen: (id: string, indices: number[], connectionToken: string | null) =>
    call('shelf_open', { id, indices, connectionToken }),
  getReservations: (id: string) => call('get_reservations', { id }) as Promise<Reservation[]>,
  cancelReservations: (id: string) => call('cancel_reservations', { id }),
  getPadLayout: () => call('get_pad_layout'),
  getQuickbarLayout: () => call('get_quickbar_layout'),
  setQuickbarLayout: (layout: QuickbarLayout | null) =>
    call('set_quickbar_layout', { layout }),
  savePadLayout: (layout: PadLayout, expected: PadLayout) =>
    call('save_pad_layout', {
      layout: placementOf(layout),
      expectedPlacement: placementOf(expected),
    }),
  savePadControlAppearance: (control: string, appearance: PadDecoration, add = false) =>
    call('save_pad_control_appearance', {
      control,
      // The program reads a decoration's members as optional; only its written form has them all.
      appearance: appearance as CommandArguments['save_pad_control_appearance']['appearance'],
      add,
    }),
  listButtonAppearances: () => call('list_button_appearances'),
  saveSkillSetup: (
    skill: Skill,
    appearance: ButtonAppearance,
    shortcut: string | null,
    pendingApp: AppBindingRecord | null = null,
  ) => call('save_skill_setup', { skill, appearance, shortcut, pendingApp }),
  setShortcutCapture: (capturing: boolean, session: string) =>
    call('set_shortcut_capture', { capturing, session }),
  getShortcutStatus: () => call('get_shortcut_status'),
  retryFailedShortcuts: () => call('retry_failed_shortcuts'),
  shortcutOwner: (keys: string, except: string) =>
    call('shortcut_owner', { keys, except }),
  getActiveMode: () => call('get_active_mode'),
  getModeTransition: () => call('get_mode_transition'),
  stopActiveMode: (expectedId?: string) =>
    call('stop_active_mode', { expectedId: expectedId ?? null }) as Promise<ExecutionSummary | null>,
  getStarts: (id: string) => call('get_starts', { id }),
  listDevices: (kind?: DeviceKind) => call('list_devices', { kind: kind ?? null }) as Promise<DeviceInfo[]>,
  monitorCount: () => call('monitor_count'),
  listWindows: () => call('list_windows'),
  readDevice: (setting: DeviceSetting) => call('read_device', { setting }),
  adjustDevice: (command: SetDevice) => call('adjust_device', { command }),
  getBrightnessSync: () => call('get_brightness_sync'),
  setBrightnessSync: (on: boolean) => call('set_brightness_sync', { on }),
  getBrightnessMonitor: () => call('get_brightness_monitor'),
  setBrightnessMonitor: (id: string) => call('set_brightness_monitor', { id }),
  adjustBrightness: (deviceId: string, value: number, sync: boolean) =>
    call('adjust_brightness', { deviceId, value, sync }),
  browserConnection: (browser?: BrowserKind) =>
    call('browser_connection', { browser: browser ?? null }),
  companionFolder: () => call('companion_folder'),
  openCompanionFolder: () => call('open_companion_folder'),
  openDataFolder: () => call('open_data_folder'),
  openSite: (page: SitePage) => call('open_site', { page }),
  takeWhatsNew: () => call('take_whats_new'),
  startup: () => call('startup'),
  listSkills: () => call('list_skills'),
  listButtonDetails: () => call('list_button_details'),
  countHiddenButtons: () => call('count_hidden_buttons'),
  getSkill: (id: string) => call('get_skill', { id }),
  deleteSkill: (id: string) => call('delete_skill', { id }),
  listBasicPacks: () => call('list_basic_packs'),
  listQuickDeck: () => call('list_quick_deck'),
  saveQuickDeck: (bindings: DeckBinding[]) => call('save_quick_deck', { bindings }),
  // Never sends `input`: the pages pass a document or nothing.
  runSkill: (id: string, document: string | null = null) =>
    call('run_skill', { id, document, targets: {} }) as Promise<ExecutionSummary>,
  trySkill: (skill: Skill, document: string | null = null, pendingApp: AppBindingRecord | null = null) =>
    call('try_skill', { skill, document, targets: {}, pendingApp }) as Promise<ExecutionSummary>,
  cancelRun: () => call('cancel_run'),
  listApps: () => call('list_apps'),
  inspectAppFile: (path: string) => call('inspect_app_file', { path }),
  listOpenApps: () => call('list_open_apps'),
  appIcon: (app: { kind: string; target: string }, large = false) =>
    call('app_icon', { kind: app.kind, target: app.target, large }),
  siteIcon: (url: string) => call('site_icon', { url }),
  listAppBindings: () => call('list_app_bindings'),
  // This command takes the record's own snake_case field names as its keys.
  saveAppBinding: (binding: AppBindingRecord) =>
    call('save_app_binding', {
      binding_id: binding.binding_id,
      display_name: binding.display_name,
      target: binding.target,
      kind: binding.kind,
    }),
  listTabSets: () => call('list_tab_sets'),
  stashLink: (url: string, title: string | null, into: string | null) =>
    call('stash_link', { url, title, into }),
  about: () => call('about'),
  getTheme: () => call('get_theme'),
  // null follows the system.
  setTheme: (theme: 'light' | 'dark' | null) => call('set_theme', { theme }),
  getAutostart: () => call('get_autostart'),
  setAutostart: (on: boolean) => call('set_autostart', { on }),
  getEdgeHandle: () => call('get_edge_handle'),
  setEdgeHandle: (on: boolean) => call('set_edge_handle', { on }),
  getBarHotkey: () => call('get_bar_hotkey'),
  // null clears the key.
  setBarHotkey: (keys: string | null) => call('set_bar_hotkey', { keys }),
  getPadHotkey: () => call('get_pad_hotkey'),
  setPadHotkey: (keys: string | null) => call('set_pad_hotkey', { keys }),
  showBar: () => call('show_bar'),
  getQuickbarPinned: () => call('get_quickbar_pinned'),
  setQuickbarPinned: (on: boolean) => call('set_quickbar_pinned', { on }),
  getQuickbarOptions: () => call('get_quickbar_options'),
  setQuickbarOptions: (options: QuickbarOptions) =>
    call('set_quickbar_options', { options }),
  updateBarBody: (x: number, y: number, width: number, height: number) =>
    call('update_bar_body', { x, y, width, height }),
  hideBar: () => call('hide_bar'),
  getPanel: () => call('get_panel'),
  setPanel: (on: boolean) => call('set_panel', { on }),
  closePad: () => call('close_pad'),
  getPadOnboarding: () => call('get_pad_onboarding'),
  advancePadOnboarding: (stage: number) => call('advance_pad_onboarding', { stage }),
  resetOnboarding: () => call('reset_onboarding'),
  saveUsageLog: () => call('save_usage_log'),
  getEdge: (label: SurfaceLabel) => call('get_edge', { label }) as Promise<Edge>,
  resizeBar: (label: SurfaceLabel, width: number, height: number) =>
    call('resize_bar', { label, width, height }),
  grabBar: (label: SurfaceLabel) => call('grab_bar', { label }),
  // Only the label: the drag follows the pointer's physical position, which native code reads
  // itself, since page pixels are not screen pixels on a scaled monitor. Called once per frame.
  moveBar: (label: SurfaceLabel) => call('move_bar', { label }),
  dropBar: (label: SurfaceLabel, width: number, height: number, middle?: { x: number; y: number }) =>
    call(
      'drop_bar',
      middle
        ? { label, width, height, middleX: middle.x, middleY: middle.y }
        : { label, width, height },
    ) as Promise<Edge>,
  setHitRect: (label: SurfaceLabel, x: number, y: number, width: number, height: number) =>
    call('set_hit_rect', { label, x, y, width, height }),
  dockBar: (label: SurfaceLabel) => call('dock_bar', { label }),
  focusBar: (label: SurfaceLabel = 'bar', active = true) => call('focus_bar', { label, active }),
  openPadEditor: () => call('open_pad_editor'),
  openDashboardCreate: (openOnly = false) => call('open_dashboard_create', { openOnly }),
  openDashboardHome: () => call('open_dashboard_home'),
  openSettings: () => call('open_settings'),
  openSkillEditor: (id: string) => call('open_skill_editor', { id }),
  closeMainWindow: () => call('close_main_window'),
  takeMainIntent: () => call('take_main_intent'),

  // ---- Kept for commands no screen calls today ----
  getPadFrame: () => call('get_pad_frame'),
  setPadFrame: (frame: PadFrame, expected: PadFrame) =>
    call('set_pad_frame', { frame, expected }),
  getPadColumns: () => call('get_pad_columns'),
  setPadColumns: (columns: number) => call('set_pad_columns', { columns }),
  setStarts: (id: string, starts: Starts) => call('set_starts', { id, starts }),
  rememberedSettings: () => call('remembered_settings'),
  restoreSettings: (name: string, forget = false) => call('restore_settings', { name, forget }),
  listTabStashes: () => call('list_tab_stashes'),
  renameTabStash: (id: string, name: string) => call('rename_tab_stash', { id, name }),
  deleteTabStash: (id: string) => call('delete_tab_stash', { id }),
  restoreTabStash: (id: string, indices: number[]) =>
    call('restore_tab_stash', { id, indices }),
  studyStatus: () => call('study_status'),
  studyMode: (command: StudyCommand) => call('study_mode', { command }),
  snapshotBrowserTabs: (browser?: BrowserKind) =>
    call('snapshot_browser_tabs', { browser: browser ?? null }),
  saveSkill: (skill: Skill) => call('save_skill', { skill }),
  duplicateSkill: (id: string) => call('duplicate_skill', { id }),
  listBasicPack: () => call('list_basic_pack'),
  duplicateTemplate: (template_id: string) => call('duplicate_template', { template_id }),
  deleteTabSet: (id: string) => call('delete_tab_set', { id }),
  exportSkill: (id: string, path: string) => call('export_skill', { id, path }),
  inspectSkillFile: (path: string) => call('inspect_skill_file', { path }),
  importSkill: (skill: Skill) => call('import_skill', { skill }),
  exportEvents: (path: string) => call('export_events', { path }),
  toggleBar: () => call('toggle_bar'),
  openQuickbarHome: () => call('open_quickbar_home'),
  openDrawer: () => call('open_drawer'),
  toggleDrawer: () => call('toggle_drawer'),
  dismissPadOnboarding: (part: OnboardingPart) => call('dismiss_pad_onboarding', { part }),
  resetSpots: () => call('reset_spots'),
  quitApp: () => call('quit_app'),
  openMainWindow: () => call('open_main_window'),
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
  if (isUiError(value)) return errorText(value);
  console.error('ostrel: unexpected error', value);
  return errorText(TASK_FAILED);
}
