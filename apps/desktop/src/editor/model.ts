// The state of one button editor: the draft (skill, appearance, shortcut and the program picked but
// not yet stored), what it was when last loaded or saved, and every step the editor takes on it:
// loading, picking a function, changing its setting, saving (by itself or on the save button),
// trying, deleting and leaving. The component draws it and hands it the person's input.
import { api, errorMessage, isUiError } from '../shared/api';
import { AutoSave } from './auto-save';
import { DEFAULT_BUTTON_APPEARANCE, normaliseAppearance } from '../shared/button-appearance';
import { execution } from '../shared/text/copy';
import { skillFlow } from '../shared/text/copy-editor';
import { draftProblem, wantsDocument, withSchemaVersion } from '../shared/draft';
import { recordText, type KeyedSentence } from '../shared/text/native-text';
import type { NativeTextKey } from '../shared/generated/texts';
import { chooseOnePath } from '../shared/file-dialog';
import { t } from '../shared/text/i18n';
import { DEFAULT_SKILL_ICON } from '../shared/ui/icons';
import { Observable } from '../shared/observable';
import { runOutcome, SUCCESS_MS } from '../shared/run/run';
import { runState } from '../shared/run/state';
import { appearanceStore } from '../shared/store';
import { templateFor, type SkillEnvironment, type SkillTemplate } from '../shared/templates';
import {
  availableSkillTemplates,
  normaliseDraftActions,
  normaliseWebAddress,
  settingProblem,
} from '../shared/template-setup';
import type { Action, AppBindingRecord, AppChoice, ButtonAppearance, CaptureOutput, ExecutionSummary, Skill } from '../shared/types';

export type EditorScreen = 'picker' | 'setup' | 'customize';
export type FailureTarget = 'name' | 'shortcut' | 'action' | null;

export interface MadeButton {
  id: string;
  name: string;
}

export interface EditorCallbacks {
  onClose?: (made?: MadeButton) => void;
  onWindowClose?: () => void;
  onKeepEditing?: () => void;
  onPreview?: (preview: { skill: Skill; appearance: ButtonAppearance }) => void;
  onSaved?: () => void;
  onCreated?: (made: MadeButton) => void;
}

export interface EditorOptions {
  skillId: string | null;
  kind?: 'skill' | 'mode';
  initialTemplate?: string | null;
  // Read at the moment each callback is due, so the host may change them.
  callbacks: () => EditorCallbacks;
}

export interface LeaveQuestion {
  title: string;
  body: string;
  keep: string;
  leave: string;
}

export const NAME_LIMIT = 64;
const FALLBACK_TRY_NAME = () => t('기능', 'function');

export const editorText = {
  notFound: () =>
    t('이 버튼을 찾지 못했습니다. 홈으로 돌아가 다시 선택하세요.', 'This button could not be found. Return home and select it again.'),
  templateNotFound: () => t('이 기능을 찾지 못했습니다.', 'This function could not be found.'),
  enterName: () => t('이름을 입력하세요.', 'Enter a name.'),
  chooseFunction: () => t('기능을 먼저 선택하세요.', 'Choose a function first.'),
  switchBody: () => t('다른 기능으로 바꾸면 지금 입력한 설정이 사라집니다.', 'Changing the function will discard the settings you entered.'),
};

// Where a failure is said: beside the shortcut, beside the name, or (none) in the footer. It is told
// by the key of the row the program wrote the failure from, never by its words, so a failure shows at
// the same field in either language and a sentence of no row shows in the footer.
// The two conflicts a start's and an app key's commands answer in the interface language have rows of
// their own, which the pages' table leaves out: their sentence shows as it comes.
const SHORTCUT_FAILURES: ReadonlySet<string> = new Set<NativeTextKey | 'starts.held_by_skill' | 'app.held_by_skill_for_app_key'>([
  'library.schedule_with_shortcut',
  'starts.only_shortcuts_start',
  'starts.shortcut_needs_preset_target',
  'starts.held_by_skill',
  'starts.held_elsewhere',
  'app.not_a_settings_window',
  'app.session_malformed',
  'app.focus_the_editor',
  'app.shortcut_key_refused',
  'app.key_refused',
  'app.held_by_skill',
  'app.held_by_skill_for_app_key',
  'app.held_by_bar',
  'app.held_by_pad',
]);
const NAME_FAILURES: ReadonlySet<string> = new Set<NativeTextKey>(['validation.empty_name', 'validation.name_too_long']);

export function editorFailureTarget(failure: unknown): 'shortcut' | 'name' | null {
  if (!isUiError(failure)) return null;
  const { key } = failure as KeyedSentence;
  if (key === undefined) return null;
  if (SHORTCUT_FAILURES.has(key)) return 'shortcut';
  return NAME_FAILURES.has(key) ? 'name' : null;
}

// What a setting change aims at: the program for an app button, the address for a site.
function targetOf(action: Action | undefined): string | null {
  if (action?.type === 'open_app') return `app:${action.params.app.binding_id}`;
  if (action?.type === 'open_web') return `web:${normaliseWebAddress(action.params.url)}`;
  return null;
}

const bindingOf = (action: Action): string | null =>
  action.type === 'open_app' || action.type === 'program_schedule' ? action.params.app.binding_id : null;

function newDraft(kind: 'skill' | 'mode'): Skill {
  return {
    schema_version: 7,
    id: crypto.randomUUID(),
    name: '',
    icon: { kind: 'builtin', value: DEFAULT_SKILL_ICON },
    kind,
    actions: [],
  };
}

export class ButtonEditorModel extends Observable {
  skill: Skill;
  appearance: ButtonAppearance = { ...DEFAULT_BUTTON_APPEARANCE };
  shortcut = '';
  pendingApp: AppBindingRecord | null = null;
  fullCaptureOutput: CaptureOutput = { to: 'clipboard' };
  baseline = '';
  savedName = '';
  autoName = '';
  screen: EditorScreen;
  env: SkillEnvironment = { monitors: null, outputs: null };
  switchTo: SkillTemplate | null = null;
  loading = false;
  loadFailed = false;
  saving = false;
  running = false;
  recording = false;
  failure = '';
  failureTarget: FailureTarget = null;
  result: ExecutionSummary | null = null;
  leave = false;
  leaveForWindow = false;
  deleting = false;
  createdId: string | null = null;
  // Moved whenever the name field should take the focus.
  focusName = 0;

  readonly saver: AutoSave;
  private disposed = false;
  private successTimer: ReturnType<typeof setTimeout> | null = null;
  private loads = 0;

  constructor(private readonly options: EditorOptions) {
    super();
    this.skill = newDraft(options.kind ?? 'skill');
    this.screen = options.skillId ? 'setup' : 'picker';
    this.saver = new AutoSave({
      ready: () => this.autoSaveReady,
      write: () => this.writeDraft(),
      describe: errorMessage,
    });
  }

  // ---- What the draft is now ----

  get kind(): 'skill' | 'mode' {
    return this.skill.kind ?? this.options.kind ?? 'skill';
  }
  get isNew(): boolean {
    return !this.options.skillId && !this.createdId;
  }
  get id(): string | null {
    return this.options.skillId ?? this.createdId;
  }
  private snapshot(): string {
    return JSON.stringify({ skill: this.skill, appearance: this.appearance, shortcut: this.shortcut });
  }
  get dirty(): boolean {
    return !this.loading && this.baseline !== '' && this.snapshot() !== this.baseline;
  }
  get busy(): boolean {
    return this.loading || this.saving || this.running;
  }
  get action(): Action | undefined {
    return this.skill.actions[0];
  }
  get template(): SkillTemplate | undefined {
    return templateFor(this.action);
  }
  get legacy(): boolean {
    return !this.isNew && (this.skill.actions.length !== 1 || this.template === undefined);
  }
  // The person gave the button a built-in picture other than its function's own.
  get pictureChosen(): boolean {
    const icon = this.skill.icon;
    return icon.kind === 'builtin' && icon.value !== DEFAULT_SKILL_ICON && icon.value !== this.template?.iconName;
  }
  get isSchedule(): boolean {
    return this.action?.type === 'program_schedule';
  }
  get problem(): string | null {
    return this.legacy ? null : settingProblem(this.template, this.action);
  }
  get missing(): string | null {
    if (this.loading || this.legacy) return null;
    return this.action ? this.problem : editorText.chooseFunction();
  }
  get canTry(): boolean {
    return this.missing === null && !this.isSchedule;
  }
  get canSave(): boolean {
    return this.missing === null && this.skill.name.trim() !== '';
  }
  get autoSaves(): boolean {
    return !this.legacy && this.template !== undefined && this.template.setting !== 'schedule';
  }
  get edited(): boolean {
    const name = this.skill.name.trim();
    if (name !== '' && this.skill.name !== this.autoName) return true;
    if (this.shortcut !== '') return true;
    const template = this.template;
    return template !== undefined && template.setting !== 'none' && this.problem === null;
  }
  private get autoSaveReady(): boolean {
    return (
      this.autoSaves &&
      this.dirty &&
      this.canSave &&
      !this.recording &&
      !this.loading &&
      !this.loadFailed &&
      !this.running &&
      draftProblem(this.build(false)) === null
    );
  }

  get screenTitle(): string {
    return this.isNew ? skillFlow.titleNew : skillFlow.titleEdit;
  }
  get pageTitle(): string {
    if (this.screen === 'setup' && this.isNew) return this.template?.name ?? this.screenTitle;
    if (this.screen === 'setup') return this.savedName || this.screenTitle;
    return this.screenTitle;
  }
  // What the footer waits for before a self-saving button is written.
  get waitingText(): string | null {
    if (!this.dirty || this.canSave) return null;
    return this.isNew
      ? t('필요한 항목을 채우면 바로 추가됩니다.', 'Fill in what is needed and it is added.')
      : t('올바르게 입력하면 저장됩니다.', 'Saved once the entry is valid.');
  }
  get leaveQuestion(): LeaveQuestion {
    if (!this.dirty)
      return {
        title: t('편집을 마치시겠습니까?', 'Finish editing?'),
        body: t('저장된 내용은 그대로 유지됩니다.', 'Your saved changes will be kept.'),
        keep: skillFlow.keepEditing,
        leave: skillFlow.leave,
      };
    if (this.kind === 'skill')
      return {
        title: skillFlow.leaveTitle,
        body: skillFlow.leaveBody,
        keep: this.isNew ? skillFlow.keepMaking : skillFlow.keepEditing,
        leave: skillFlow.leaveDiscard,
      };
    return {
      title: skillFlow.leaveTitle,
      body: t(
        '바꾼 이름, 버튼 모양, 단축키와 동작이 저장되지 않습니다.',
        'Changes to the name, appearance, shortcut, and actions will not be saved.',
      ),
      keep: skillFlow.keepEditing,
      leave: skillFlow.leaveDiscard,
    };
  }

  // The skill as it is sent: the name trimmed (for a try, a nameless draft is named after its
  // function), the addresses normalised, and unless it is an older button its kind and version set.
  build(forTry: boolean): Skill {
    let name = this.skill.name.trim();
    if (forTry && name === '') name = this.template?.name ?? FALLBACK_TRY_NAME();
    const skill = normaliseDraftActions({ ...this.skill, name });
    return this.legacy ? skill : withSchemaVersion({ ...skill, kind: this.kind });
  }

  // ---- Loading ----

  async load(): Promise<void> {
    const load = ++this.loads;
    this.clearFailure();
    this.loadFailed = false;
    if (this.isNew && this.options.initialTemplate) {
      const template = availableSkillTemplates.find((entry) => entry.id === this.options.initialTemplate);
      if (template) this.applyPick(template, false);
      else this.failLoad(editorText.templateNotFound());
    }
    void this.readEnvironment();
    const id = this.options.skillId;
    if (id && !this.createdId) {
      this.loading = true;
      this.publish();
      try {
        const [skill, appearances, starts] = await Promise.all([api.getSkill(id), api.listButtonAppearances(), api.getStarts(id)]);
        if (load !== this.loads || this.disposed) return;
        if (!skill) {
          this.failLoad(editorText.notFound());
        } else {
          this.skill = skill;
          const first = skill.actions[0];
          if (first?.type === 'capture' && first.params.area === 'full_screen') this.fullCaptureOutput = first.params.output;
          this.appearance = normaliseAppearance(appearances[id]);
          const method = starts.methods[0];
          this.shortcut = starts.enabled && method?.kind === 'shortcut' ? method.keys : '';
          this.screen = 'setup';
        }
      } catch (error) {
        if (load !== this.loads || this.disposed) return;
        this.failLoad(errorMessage(error));
      }
      this.loading = false;
    }
    this.baseline = this.snapshot();
    this.savedName = this.skill.name;
    this.changed(false);
  }

  private failLoad(message: string): void {
    this.loadFailed = true;
    this.failure = message;
    this.failureTarget = null;
  }

  private async readEnvironment(): Promise<void> {
    // A read that fails, or answers something else than it should, leaves that count unknown.
    const [monitors, outputs] = await Promise.all([
      api.monitorCount().then(
        (count) => (typeof count === 'number' ? count : null),
        () => null,
      ),
      api.listDevices('output').then(
        (devices) => (Array.isArray(devices) ? devices.length : null),
        () => null,
      ),
    ]);
    if (this.disposed) return;
    this.env = { monitors, outputs };
    this.publish();
  }

  // ---- Changes ----

  // Every change of the draft: the preview follows, and a self-saving button asks for a write.
  private changed(save = true): void {
    this.publish();
    if (!this.loading && !this.loadFailed) this.options.callbacks().onPreview?.({ skill: this.skill, appearance: this.appearance });
    if (save && this.autoSaves && this.dirty) this.saver.request();
  }

  pick(template: SkillTemplate): void {
    const current = this.template;
    if (!this.isNew && this.action && current?.id !== template.id && this.edited) {
      this.switchTo = template;
      this.publish();
      return;
    }
    this.applyPick(template);
  }

  answerSwitch(change: boolean): void {
    const template = this.switchTo;
    this.switchTo = null;
    if (change && template) this.applyPick(template);
    else this.publish();
  }

  private applyPick(template: SkillTemplate, notify = true): void {
    const before = this.template;
    const same = before?.id === template.id && this.skill.actions.length > 0;
    const changes = !same;
    const skill: Skill = { ...this.skill, kind: 'skill', actions: same ? this.skill.actions : [template.action()] };
    delete skill.off_actions;
    if (skill.name === '' || skill.name === this.autoName || changes) {
      skill.name = template.name;
      this.autoName = template.name;
    }
    const icon = skill.icon;
    if (changes && icon.kind === 'builtin' && (icon.value === DEFAULT_SKILL_ICON || icon.value === before?.iconName))
      skill.icon = { kind: 'builtin', value: template.iconName };
    if (changes) {
      this.shortcut = '';
      this.pendingApp = null;
      this.fullCaptureOutput = { to: 'clipboard' };
      this.appearance = { ...this.appearance, app_icon_data_url: null };
    }
    this.skill = skill;
    this.screen = 'setup';
    this.clearFailure();
    if (notify) this.changed();
  }

  // A setup form changed the action, perhaps with a suggested name and a program just picked.
  setAction(action: Action, suggested?: string | null, choice?: AppChoice | null): void {
    const before = this.action;
    if (action.type === 'capture' && action.params.area === 'full_screen') this.fullCaptureOutput = action.params.output;
    const binding = bindingOf(action);
    if (binding !== null && choice) {
      this.pendingApp = { binding_id: binding, display_name: choice.display_name, kind: choice.kind, target: choice.target };
    } else if (binding === null || binding !== this.pendingApp?.binding_id) {
      this.pendingApp = null;
    }
    const skill: Skill = { ...this.skill, actions: [action] };
    if (suggested && (skill.name === '' || skill.name === this.autoName)) {
      skill.name = suggested;
      this.autoName = suggested;
    }
    const look = this.template?.lookFor;
    if (look && before) {
      const old = look(before);
      const next = look(action);
      if (skill.name === old.name) {
        skill.name = next.name;
        if (this.autoName === old.name) this.autoName = next.name;
      }
      if (skill.icon.kind === 'builtin' && skill.icon.value === old.iconName) skill.icon = { kind: 'builtin', value: next.iconName };
    }
    if (targetOf(before) !== targetOf(action)) this.appearance = { ...this.appearance, app_icon_data_url: null };
    this.skill = skill;
    this.clearFailure();
    this.changed();
  }

  // A program's or site's own icon arrived for the card. A picture of the button's own goes first, and
  // so does a built-in picture the person chose over the function's own: the site form asks again
  // whenever it opens on a button without an icon, which would otherwise undo that choice each time.
  setAppIcon(url: string | null): void {
    if (this.appearance.image_data_url || this.appearance.app_icon_data_url === url) return;
    if (url !== null && this.pictureChosen) return;
    this.appearance = { ...this.appearance, app_icon_data_url: url };
    this.changed();
  }

  // A chosen picture replaces the program's or site's own icon on the key.
  setIcon(name: string): void {
    this.skill = { ...this.skill, icon: { kind: 'builtin', value: name } };
    this.appearance = { ...this.appearance, app_icon_data_url: null };
    this.changed();
  }

  // Empty text follows the theme.
  setColor(background: string): void {
    this.appearance = { ...this.appearance, background };
    this.changed();
  }

  setIconColor(icon_color: string): void {
    this.appearance = { ...this.appearance, icon_color };
    this.changed();
  }

  setName(name: string): void {
    this.skill = { ...this.skill, name: name.slice(0, NAME_LIMIT) };
    if (this.failureTarget === 'name') this.clearFailure();
    this.changed();
  }

  setShortcut(shortcut: string): void {
    this.shortcut = shortcut;
    if (this.failureTarget === 'shortcut') this.clearFailure();
    this.changed();
  }

  setRecording(recording: boolean): void {
    this.recording = recording;
    this.publish();
    // A change held back while recording is written once the recording ends.
    if (!recording && this.autoSaves && this.dirty) this.saver.request();
  }

  setScreen(screen: EditorScreen): void {
    this.screen = screen;
    this.publish();
  }

  private clearFailure(): void {
    this.failure = '';
    this.failureTarget = null;
  }

  private showFailure(error: unknown, fallback: FailureTarget = null): void {
    this.failure = errorMessage(error);
    this.failureTarget = editorFailureTarget(error) ?? fallback;
  }

  // ---- Saving ----

  // One automatic write; the editor stays open.
  private async writeDraft(): Promise<void> {
    const sent = this.snapshot();
    const skill = this.build(false);
    const appearance = { ...this.appearance };
    const wasNew = this.isNew;
    try {
      await api.saveSkillSetup(skill, appearance, this.shortcut === '' ? null : this.shortcut, this.pendingApp);
    } catch (error) {
      if (editorFailureTarget(error)) this.showFailure(error);
      this.publish();
      throw error;
    }
    if (this.disposed) return;
    this.pendingApp = null;
    appearanceStore.put(skill.id, appearance);
    if (this.snapshot() === sent) {
      this.skill = skill;
      this.baseline = this.snapshot();
    } else {
      this.baseline = sent;
    }
    this.savedName = skill.name;
    this.clearFailure();
    const callbacks = this.options.callbacks();
    callbacks.onSaved?.();
    if (wasNew) {
      this.createdId = skill.id;
      callbacks.onCreated?.({ id: skill.id, name: skill.name });
    }
    this.publish();
  }

  // The check before an explicit save or a try; false when something is missing, which is then said.
  private validate(forTry: boolean): boolean {
    const nameMissing = this.skill.name.trim() === '' && !forTry;
    let problem: string | null;
    if (this.legacy) problem = nameMissing ? editorText.enterName() : null;
    else if (!this.action) problem = editorText.chooseFunction();
    else if (nameMissing) problem = editorText.enterName();
    else problem = this.problem ?? draftProblem(this.build(forTry));
    if (problem === null) return true;
    if (!this.legacy && !this.action) {
      this.clearFailure();
      this.screen = 'picker';
    } else {
      this.failure = problem;
      this.failureTarget = nameMissing ? 'name' : 'action';
      if (!this.legacy) this.screen = 'setup';
      if (nameMissing) this.focusName += 1;
    }
    this.publish();
    return false;
  }

  // The save button, for the buttons that do not save themselves.
  async save(): Promise<void> {
    if (this.recording || this.busy || this.loadFailed) return;
    if (!this.validate(false)) return;
    this.saving = true;
    this.clearFailure();
    this.publish();
    const skill = this.build(false);
    const appearance = { ...this.appearance };
    const wasNew = this.isNew;
    try {
      await api.saveSkillSetup(skill, appearance, this.shortcut === '' ? null : this.shortcut, this.pendingApp);
    } catch (error) {
      this.saving = false;
      this.showFailure(error);
      this.publish();
      return;
    }
    this.saving = false;
    this.pendingApp = null;
    this.skill = skill;
    appearanceStore.put(skill.id, appearance);
    this.baseline = this.snapshot();
    this.savedName = skill.name;
    this.publish();
    const callbacks = this.options.callbacks();
    callbacks.onSaved?.();
    callbacks.onClose?.(wasNew ? { id: skill.id, name: skill.name } : undefined);
  }

  // Ctrl+S: a self-saving button writes now, any other saves.
  saveNow(): void {
    if (this.autoSaves) void this.saver.flush(true);
    else void this.save();
  }

  // ---- Trying ----

  async tryRun(): Promise<void> {
    if (runState.rejectBusy()) return;
    if (this.busy || this.loadFailed) return;
    if (!this.validate(true)) return;
    this.running = true;
    this.result = null;
    this.clearFailure();
    this.publish();
    try {
      let document: string | null = null;
      if (wantsDocument(this.skill.actions)) {
        document = await chooseOnePath({ title: 'PDF', filters: [{ name: 'PDF', extensions: ['pdf'] }] });
        if (document === null) return;
      }
      const summary = await api.trySkill(this.build(true), document, this.pendingApp);
      if (this.disposed) return;
      this.result = summary;
      const outcome = runOutcome(summary);
      if (outcome.state === 'failed' || outcome.state === 'partial') {
        const failed = summary.results.find((result) => result.status.state === 'failed');
        this.failure =
          failed && failed.status.state === 'failed' ? recordText(failed.status.reason) : execution.runFailed;
        this.failureTarget = 'action';
      } else if (outcome.state === 'succeeded') {
        this.successTimer = setTimeout(() => {
          this.successTimer = null;
          this.result = null;
          this.publish();
        }, SUCCESS_MS);
      }
    } catch (error) {
      if (!runState.rejectBusy(error)) this.showFailure(error);
    } finally {
      this.running = false;
      this.publish();
    }
  }

  stopRun(): void {
    void api.cancelRun().catch((error: unknown) => this.showFailure(error));
  }

  // ---- Deleting ----

  askDelete(): void {
    this.deleting = true;
    this.publish();
  }

  cancelDelete(): void {
    this.deleting = false;
    this.publish();
  }

  async confirmDelete(): Promise<void> {
    const id = this.id;
    if (!id) return;
    try {
      await api.deleteSkill(id);
    } catch (error) {
      if (!runState.rejectBusy(error)) this.showFailure(error);
      this.deleting = false;
      this.publish();
      return;
    }
    this.deleting = false;
    this.saver.dispose();
    this.options.callbacks().onClose?.();
  }

  // ---- Leaving ----

  // The home button, the close button, and the window's own close (`forWindow`).
  requestClose(forWindow = false): void {
    if (this.busy) return;
    if (this.autoSaves) void this.closeSaved(forWindow);
    else if (this.dirty && !this.loadFailed) this.ask(forWindow);
    else this.finishClose(forWindow);
  }

  // The header's back arrow: the customise screen goes back to the setup, a new button's setup back
  // to the catalogue with the draft kept; anywhere else it leaves.
  back(): void {
    if (this.screen === 'customize') return this.setScreen('setup');
    if (this.screen === 'setup' && this.isNew) return this.setScreen('picker');
    this.requestClose();
  }

  // Escape on an editor that is not embedded.
  escape(): void {
    if (this.busy) return;
    if (this.screen === 'customize') return this.setScreen('setup');
    if (this.autoSaves) void this.closeSaved(false);
    else if (this.dirty || this.screen !== 'picker') this.ask(false);
    else this.finishClose(false);
  }

  answerLeave(keep: boolean): void {
    const forWindow = this.leaveForWindow;
    this.leave = false;
    this.leaveForWindow = false;
    this.publish();
    if (keep) this.options.callbacks().onKeepEditing?.();
    else this.finishClose(forWindow);
  }

  private ask(forWindow: boolean): void {
    this.leave = true;
    this.leaveForWindow = forWindow;
    this.publish();
  }

  // A self-saving button writes what is whole first; a failed write keeps the editor open.
  private async closeSaved(forWindow: boolean): Promise<void> {
    if (await this.saver.flush(true)) this.finishClose(forWindow);
  }

  private finishClose(forWindow: boolean): void {
    const callbacks = this.options.callbacks();
    if (forWindow && callbacks.onWindowClose) return callbacks.onWindowClose();
    callbacks.onClose?.(this.createdId ? { id: this.createdId, name: this.savedName } : undefined);
  }

  dispose(): void {
    this.disposed = true;
    this.saver.dispose();
    if (this.successTimer !== null) clearTimeout(this.successTimer);
  }
}
