// One typed wrapper per command of the program, named after it in lower camel case, sending exactly
// the command's argument object; the pages reach them as `api` (./api). Each wrapper is an export of
// its own, so the code of a window holds the wrappers that window calls and no others.
import type { DeviceInfo, DeviceSetting, SetDevice, Starts } from './flow';
import type { PadDecoration, PadFrame, PadLayout, PadPlacement, QuickbarLayout } from '../pad/layout';
import type { QuickbarOptions } from '../bar/layout';
import type { ShelfInput } from '../shelf/records';
import { call, type CommandArguments } from './generated/contract';
import type {
  AppBindingRecord,
  BrowserKind,
  ButtonAppearance,
  DeckBinding,
  Edge,
  ExecutionSummary,
  Skill,
  StudyCommand,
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

// ---- Called by the screens ----
export const shelfConnect = (browser: BrowserKind) => call('shelf_connect', { browser });
export const shelfDisconnect = () => call('shelf_disconnect');
export const shelfList = (offset = 0) => call('shelf_list', { offset });
export const shelfSave = (id: string, name: string, note: string, input: ShelfInput, closeTabs: boolean) =>
  call('shelf_save', {
    id,
    name,
    note,
    input,
    closeTabs,
  });
export const shelfUpdate = (id: string, name: string, note: string) =>
  call('shelf_update', { id, name, note });
export const shelfDelete = (id: string) => call('shelf_delete', { id });
export const shelfCopy = (id: string, indices: number[]) => call('shelf_copy', { id, indices });
export const shelfOpen = (id: string, indices: number[], connectionToken: string | null) =>
  call('shelf_open', { id, indices, connectionToken });
export const getReservations = (id: string) => call('get_reservations', { id }) as Promise<Reservation[]>;
export const cancelReservations = (id: string) => call('cancel_reservations', { id });
export const getPadLayout = () => call('get_pad_layout');
export const getQuickbarLayout = () => call('get_quickbar_layout');
export const setQuickbarLayout = (layout: QuickbarLayout | null) =>
  call('set_quickbar_layout', { layout });
export const savePadLayout = (layout: PadLayout, expected: PadLayout) =>
  call('save_pad_layout', {
    layout: placementOf(layout),
    expectedPlacement: placementOf(expected),
  });
export const savePadControlAppearance = (control: string, appearance: PadDecoration, add = false) =>
  call('save_pad_control_appearance', {
    control,
    // The program reads a decoration's members as optional; only its written form has them all.
    appearance: appearance as CommandArguments['save_pad_control_appearance']['appearance'],
    add,
  });
export const listButtonAppearances = () => call('list_button_appearances');
export const saveSkillSetup = (
  skill: Skill,
  appearance: ButtonAppearance,
  shortcut: string | null,
  pendingApp: AppBindingRecord | null = null,
) => call('save_skill_setup', { skill, appearance, shortcut, pendingApp });
export const setShortcutCapture = (capturing: boolean, session: string) =>
  call('set_shortcut_capture', { capturing, session });
export const getShortcutStatus = () => call('get_shortcut_status');
export const retryFailedShortcuts = () => call('retry_failed_shortcuts');
export const shortcutOwner = (keys: string, except: string) =>
  call('shortcut_owner', { keys, except });
export const getActiveMode = () => call('get_active_mode');
export const getModeTransition = () => call('get_mode_transition');
export const stopActiveMode = (expectedId?: string) =>
  call('stop_active_mode', { expectedId: expectedId ?? null }) as Promise<ExecutionSummary | null>;
export const getStarts = (id: string) => call('get_starts', { id });
export const listDevices = (kind?: DeviceKind) => call('list_devices', { kind: kind ?? null }) as Promise<DeviceInfo[]>;
export const monitorCount = () => call('monitor_count');
export const listWindows = () => call('list_windows');
export const readDevice = (setting: DeviceSetting) => call('read_device', { setting });
export const adjustDevice = (command: SetDevice) => call('adjust_device', { command });
export const getBrightnessSync = () => call('get_brightness_sync');
export const setBrightnessSync = (on: boolean) => call('set_brightness_sync', { on });
export const getBrightnessMonitor = () => call('get_brightness_monitor');
export const setBrightnessMonitor = (id: string) => call('set_brightness_monitor', { id });
export const adjustBrightness = (deviceId: string, value: number, sync: boolean) =>
  call('adjust_brightness', { deviceId, value, sync });
export const browserConnection = (browser?: BrowserKind) =>
  call('browser_connection', { browser: browser ?? null });
export const companionFolder = () => call('companion_folder');
export const openCompanionFolder = () => call('open_companion_folder');
export const openDataFolder = () => call('open_data_folder');
export const openSite = (page: SitePage) => call('open_site', { page });
export const takeWhatsNew = () => call('take_whats_new');
export const startup = () => call('startup');
export const listSkills = () => call('list_skills');
export const listButtonDetails = () => call('list_button_details');
export const countHiddenButtons = () => call('count_hidden_buttons');
export const getSkill = (id: string) => call('get_skill', { id });
export const deleteSkill = (id: string) => call('delete_skill', { id });
export const listBasicPacks = () => call('list_basic_packs');
export const listQuickDeck = () => call('list_quick_deck');
export const saveQuickDeck = (bindings: DeckBinding[]) => call('save_quick_deck', { bindings });
// Never sends `input`: the pages pass a document or nothing.
export const runSkill = (id: string, document: string | null = null) =>
  call('run_skill', { id, document, targets: {} }) as Promise<ExecutionSummary>;
export const trySkill = (skill: Skill, document: string | null = null, pendingApp: AppBindingRecord | null = null) =>
  call('try_skill', { skill, document, targets: {}, pendingApp }) as Promise<ExecutionSummary>;
export const cancelRun = () => call('cancel_run');
export const listApps = () => call('list_apps');
export const inspectAppFile = (path: string) => call('inspect_app_file', { path });
export const listOpenApps = () => call('list_open_apps');
export const appIcon = (app: { kind: string; target: string }, large = false) =>
  call('app_icon', { kind: app.kind, target: app.target, large });
export const siteIcon = (url: string) => call('site_icon', { url });
export const listAppBindings = () => call('list_app_bindings');
// This command takes the record's own snake_case field names as its keys.
export const saveAppBinding = (binding: AppBindingRecord) =>
  call('save_app_binding', {
    binding_id: binding.binding_id,
    display_name: binding.display_name,
    target: binding.target,
    kind: binding.kind,
  });
export const listTabSets = () => call('list_tab_sets');
export const stashLink = (url: string, title: string | null, into: string | null) =>
  call('stash_link', { url, title, into });
export const about = () => call('about');
export const getTheme = () => call('get_theme');
// null follows the system.
export const setTheme = (theme: 'light' | 'dark' | null) => call('set_theme', { theme });
export const getAutostart = () => call('get_autostart');
export const setAutostart = (on: boolean) => call('set_autostart', { on });
export const getEdgeHandle = () => call('get_edge_handle');
export const setEdgeHandle = (on: boolean) => call('set_edge_handle', { on });
export const getBarHotkey = () => call('get_bar_hotkey');
// null clears the key.
export const setBarHotkey = (keys: string | null) => call('set_bar_hotkey', { keys });
export const getPadHotkey = () => call('get_pad_hotkey');
export const setPadHotkey = (keys: string | null) => call('set_pad_hotkey', { keys });
export const showBar = () => call('show_bar');
export const getQuickbarPinned = () => call('get_quickbar_pinned');
export const setQuickbarPinned = (on: boolean) => call('set_quickbar_pinned', { on });
export const getQuickbarOptions = () => call('get_quickbar_options');
export const setQuickbarOptions = (options: QuickbarOptions) =>
  call('set_quickbar_options', { options });
export const updateBarBody = (x: number, y: number, width: number, height: number) =>
  call('update_bar_body', { x, y, width, height });
export const hideBar = () => call('hide_bar');
export const getPanel = () => call('get_panel');
export const setPanel = (on: boolean) => call('set_panel', { on });
export const closePad = () => call('close_pad');
export const getPadOnboarding = () => call('get_pad_onboarding');
export const advancePadOnboarding = (stage: number) => call('advance_pad_onboarding', { stage });
export const resetOnboarding = () => call('reset_onboarding');
export const saveUsageLog = () => call('save_usage_log');
export const getEdge = (label: SurfaceLabel) => call('get_edge', { label }) as Promise<Edge>;
export const resizeBar = (label: SurfaceLabel, width: number, height: number) =>
  call('resize_bar', { label, width, height });
export const grabBar = (label: SurfaceLabel) => call('grab_bar', { label });
// Only the label: the drag follows the pointer's physical position, which native code reads
// itself, since page pixels are not screen pixels on a scaled monitor. Called once per frame.
export const moveBar = (label: SurfaceLabel) => call('move_bar', { label });
export const dropBar = (label: SurfaceLabel, width: number, height: number, middle?: { x: number; y: number }) =>
  call(
    'drop_bar',
    middle
      ? { label, width, height, middleX: middle.x, middleY: middle.y }
      : { label, width, height },
  ) as Promise<Edge>;
export const setHitRect = (label: SurfaceLabel, x: number, y: number, width: number, height: number) =>
  call('set_hit_rect', { label, x, y, width, height });
export const dockBar = (label: SurfaceLabel) => call('dock_bar', { label });
export const focusBar = (label: SurfaceLabel = 'bar', active = true) => call('focus_bar', { label, active });
export const openPadEditor = () => call('open_pad_editor');
export const openDashboardCreate = (openOnly = false) => call('open_dashboard_create', { openOnly });
export const openDashboardHome = () => call('open_dashboard_home');
export const openSettings = () => call('open_settings');
export const openSkillEditor = (id: string) => call('open_skill_editor', { id });
export const closeMainWindow = () => call('close_main_window');
export const takeMainIntent = () => call('take_main_intent');

// ---- Kept for commands no screen calls today ----
export const getPadFrame = () => call('get_pad_frame');
export const setPadFrame = (frame: PadFrame, expected: PadFrame) =>
  call('set_pad_frame', { frame, expected });
export const getPadColumns = () => call('get_pad_columns');
export const setPadColumns = (columns: number) => call('set_pad_columns', { columns });
export const setStarts = (id: string, starts: Starts) => call('set_starts', { id, starts });
export const rememberedSettings = () => call('remembered_settings');
export const restoreSettings = (name: string, forget = false) => call('restore_settings', { name, forget });
export const listTabStashes = () => call('list_tab_stashes');
export const renameTabStash = (id: string, name: string) => call('rename_tab_stash', { id, name });
export const deleteTabStash = (id: string) => call('delete_tab_stash', { id });
export const restoreTabStash = (id: string, indices: number[]) =>
  call('restore_tab_stash', { id, indices });
export const studyStatus = () => call('study_status');
export const studyMode = (command: StudyCommand) => call('study_mode', { command });
export const snapshotBrowserTabs = (browser?: BrowserKind) =>
  call('snapshot_browser_tabs', { browser: browser ?? null });
export const saveSkill = (skill: Skill) => call('save_skill', { skill });
export const duplicateSkill = (id: string) => call('duplicate_skill', { id });
export const listBasicPack = () => call('list_basic_pack');
export const duplicateTemplate = (template_id: string) => call('duplicate_template', { template_id });
export const deleteTabSet = (id: string) => call('delete_tab_set', { id });
export const exportSkill = (id: string, path: string) => call('export_skill', { id, path });
export const inspectSkillFile = (path: string) => call('inspect_skill_file', { path });
export const importSkill = (skill: Skill) => call('import_skill', { skill });
export const exportEvents = (path: string) => call('export_events', { path });
export const toggleBar = () => call('toggle_bar');
export const openQuickbarHome = () => call('open_quickbar_home');
export const openDrawer = () => call('open_drawer');
export const toggleDrawer = () => call('toggle_drawer');
export const dismissPadOnboarding = (part: OnboardingPart) => call('dismiss_pad_onboarding', { part });
export const resetSpots = () => call('reset_spots');
export const quitApp = () => call('quit_app');
export const openMainWindow = () => call('open_main_window');
