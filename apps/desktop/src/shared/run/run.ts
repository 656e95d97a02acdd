// Pressing buttons from the pages: the words for a run's outcome (`runOutcome`), what a button needs
// before it runs (`runInput`), and a pad's presses with their feedback and notice (`PadRun`). The run
// in progress itself is the window's `runState`.
import { api, errorMessage, isUiError } from '../api';
import { execution, grid, padCopy } from '../text/copy';
import { builtInSkillName } from '../text/display-name';
import { errorText, recordText, TASK_FAILED, type KeyedSentence } from '../text/native-text';
import { t } from '../text/i18n';
import { Observable } from '../observable';
import { runState as defaultRunState, type RunState } from './state';
import { statusLabel, modeButtonStatus, type ButtonStatus } from './button-status';
import {
  builtinSummary,
  deckStore as defaultDeckStore,
  modeStore as defaultModeStore,
  skillStore as defaultSkillStore,
  skillKind,
  type DeckStore,
  type ModeStore,
  type SkillStore,
} from '../store';
import type { ExecutionSummary, MissingTarget, SkillSummary } from '../types';

// ---- Outcome ----

export type RunOutcomeState = 'succeeded' | 'partial' | 'failed' | 'cancelled';

export interface RunOutcome {
  state: RunOutcomeState;
  message: string;
}

export function firstReason(summary: ExecutionSummary, state: 'failed' | 'partial'): string | null {
  for (const result of summary.results) {
    const status = result.status;
    if (status.state === state && status.reason) return recordText(status.reason);
  }
  return null;
}

const someNotDone = () => t('일부 항목은 실행하지 못했습니다.', 'Some items could not be completed.');

export function runOutcome(summary: ExecutionSummary): RunOutcome {
  if (summary.cancelled) return { state: 'cancelled', message: execution.cancelled };
  const anyIn = (state: string) => summary.results.some((result) => result.status.state === state);
  if (summary.failed > 0 || anyIn('failed')) {
    if (summary.succeeded > 0 || summary.skipped > 0 || summary.partial > 0)
      return { state: 'partial', message: someNotDone() };
    return { state: 'failed', message: firstReason(summary, 'failed') ?? execution.runFailed };
  }
  if (summary.partial > 0 || anyIn('partial'))
    return { state: 'partial', message: firstReason(summary, 'partial') ?? someNotDone() };
  return { state: 'succeeded', message: execution.ran };
}

// ---- Input ----

export interface FileChoice {
  title: string;
  filters: { name: string; extensions: string[] }[];
}

// The host's file dialog for one file: the chosen path, or null when nothing was chosen. The host
// installs it; without one a document button cannot be pressed.
export type FilePicker = (choice: FileChoice) => Promise<string | null>;

let filePicker: FilePicker | null = null;

export function setFilePicker(picker: FilePicker | null): void {
  filePicker = picker;
}

// Asks the installed file dialog for one file.
export function chooseFile(choice: FileChoice): Promise<string | null> {
  if (!filePicker) return Promise.reject(new Error('no file dialog is installed'));
  return filePicker(choice);
}

export type RunInputAnswer = { cancelled: true } | { cancelled: false; document: string | null };


// What a button needs before it runs: a PDF for a button that asks for one, nothing for the others.
// Called before anything is hidden or carried out; a closed dialog is the person's choice, not a
// failure. A button whose input this version has no screen for is refused.
export async function runInput(skill: SkillSummary): Promise<RunInputAnswer> {
  const mode = await api.getActiveMode();
  if (mode?.id === skill.id) return { cancelled: false, document: null };
  if (skill.wants_input && skill.wants_input !== 'document')
    throw {
      message: t('이 버튼의 자료 전달 화면은 아직 준비되지 않았습니다.', 'The input screen for this button is not available yet.'),
      repairable: false,
      code: null,
    };
  if (!skill.wants_document) return { cancelled: false, document: null };
  const name = builtInSkillName(skill.id, skill.name);
  const path = await chooseFile({
    title: t(`${name} · PDF 고르기`, `${name} · Choose a PDF`),
    filters: [{ name: 'PDF', extensions: ['pdf'] }],
  });
  return path === null ? { cancelled: true } : { cancelled: false, document: path };
}

// ---- A pad's presses ----

export const SUCCESS_MS = 1000;
export const CAPTURE_TEMPLATE = 'windows.capture-region';

export interface PadRunHost {
  // Presses do nothing while the pad is edited.
  readonly paused: boolean;
  // Something is running or changing: a press is refused and told why.
  readonly unavailable: boolean;
  name(skill: SkillSummary): string;
  edit(id: string): void;
  closeMenu(): void;
  asked(): void;
  remind(id: string | null): void;
  reload(): Promise<void>;
}

export interface PadRunStores {
  runs: RunState;
  skills: SkillStore;
  decks: DeckStore;
  modes: ModeStore;
}

export type Feedback = RunOutcomeState;

export function missingText(missing: MissingTarget): string {
  return grid.missing[missing];
}

export class PadRun extends Observable {
  busy: string | null = null;
  feedback: ReadonlyMap<string, Feedback> = new Map();
  blocked: string | null = null;
  retrySkill: SkillSummary | null = null;
  fixSkill: SkillSummary | null = null;
  switching: SkillSummary | null = null;
  pickingInput = false;
  retrying = false;
  private readonly timers = new Map<string, ReturnType<typeof setTimeout>>();
  private readonly stores: PadRunStores;
  // The notice is worded when it is read, so a switch of language rewords a notice already shown.
  private troubleWords: (() => string) | null = null;
  private seenFinished: ExecutionSummary | null = null;
  private readonly stopFollowing: () => void;

  constructor(
    private readonly host: PadRunHost,
    stores: Partial<PadRunStores> = {},
  ) {
    super();
    this.stores = {
      runs: stores.runs ?? defaultRunState,
      skills: stores.skills ?? defaultSkillStore,
      decks: stores.decks ?? defaultDeckStore,
      modes: stores.modes ?? defaultModeStore,
    };
    this.stopFollowing = this.followRuns();
  }

  get trouble(): string | null {
    return this.troubleWords?.() ?? null;
  }

  set trouble(text: string | null) {
    this.troubleWords = text === null ? null : () => text;
  }

  // A notice whose words follow the language.
  private troubleOf(words: () => string): void {
    this.troubleWords = words;
  }

  // A button's next success, pressed here or anywhere else, takes back its failure mark and the notice
  // about it.
  private followRuns(): () => void {
    return this.stores.runs.subscribe(() => {
      const summary = this.stores.runs.lastFinished;
      if (!summary || summary === this.seenFinished) return;
      this.seenFinished = summary;
      if (runOutcome(summary).state !== 'succeeded') return;
      const id = summary.skill_id;
      const marked = this.feedback.get(id);
      const failedMark = marked === 'failed' || marked === 'partial';
      const noticeAbout = this.retrySkill?.id === id;
      if (!failedMark && !noticeAbout) return;
      if (failedMark) this.setFeedback(id, null);
      if (noticeAbout) {
        this.troubleWords = null;
        this.retrySkill = null;
      }
      this.publish();
    });
  }

  private isMode(skill: SkillSummary): boolean {
    return skillKind(skill) === 'mode';
  }

  private missing(id: string): MissingTarget | undefined {
    return this.stores.skills.state.details.get(id)?.missing;
  }

  isOn(skill: SkillSummary): boolean {
    return this.stores.modes.state.current?.id === skill.id;
  }

  private runStatus(id: string): ButtonStatus {
    if (this.busy === id || this.stores.runs.skillId === id) return 'running';
    return this.feedback.get(id) ?? 'idle';
  }

  status(skill: SkillSummary): ButtonStatus {
    const { current, transition } = this.stores.modes.state;
    const status = this.isMode(skill) ? modeButtonStatus(skill.id, current, transition) : this.runStatus(skill.id);
    return status === 'idle' && this.missing(skill.id) ? 'attention' : status;
  }

  working(skill: SkillSummary): boolean {
    const transition = this.stores.modes.state.transition;
    return (
      this.busy === skill.id ||
      this.stores.runs.skillId === skill.id ||
      (this.stores.modes.busy && transition?.id === skill.id)
    );
  }

  // What a screen reader hears after the name.
  note(skill: SkillSummary): string {
    const status = this.status(skill);
    if (status === 'idle') return '';
    const missing = this.missing(skill.id);
    if (status === 'attention' && missing && !this.isMode(skill) && this.runStatus(skill.id) === 'idle')
      return missingText(missing);
    return statusLabel(status);
  }

  verb(skill: SkillSummary, action?: { type: string } | null): string {
    if (this.isMode(skill)) return this.isOn(skill) ? t('끄기', 'Turn off') : t('켜기', 'Turn on');
    if (action?.type === 'apply_environment') return t('불러오기', 'Load');
    return t('실행', 'Run');
  }

  private captureSkill(): SkillSummary | null {
    const template = this.stores.decks.template(CAPTURE_TEMPLATE);
    return template ? builtinSummary(template) : null;
  }

  captureStatus(): ButtonStatus {
    const skill = this.captureSkill();
    return skill ? this.runStatus(skill.id) : 'idle';
  }

  async capture(): Promise<void> {
    const skill = this.captureSkill();
    if (!skill) {
      this.troubleOf(() => padCopy.loading);
      this.publish();
      return;
    }
    await this.run(skill);
  }

  explainBlocked(): void {
    const runs = this.stores.runs;
    runs.rejectBusy();
    this.blocked = runs.blockedReason || padCopy.blocked;
    this.host.remind(runs.skillId ?? this.busy);
    this.publish();
  }

  private setFeedback(id: string, feedback: Feedback | null): void {
    const timer = this.timers.get(id);
    if (timer !== undefined) clearTimeout(timer);
    this.timers.delete(id);
    const next = new Map(this.feedback);
    if (feedback === null) next.delete(id);
    else next.set(id, feedback);
    this.feedback = next;
    if (feedback === 'succeeded')
      this.timers.set(
        id,
        setTimeout(() => {
          this.timers.delete(id);
          this.setFeedback(id, null);
          this.publish();
        }, SUCCESS_MS),
      );
  }

  async run(skill: SkillSummary, confirmed = false): Promise<void> {
    const host = this.host;
    if (host.paused) return;
    if (host.unavailable) return this.explainBlocked();
    if (skill.is_schedule) return host.edit(skill.id);
    host.closeMenu();
    const mode = this.isMode(skill);
    const missing = this.missing(skill.id);
    if (missing && !mode) {
      this.troubleOf(() => `${host.name(skill)} · ${missingText(missing)}. ${grid.missingFix}`);
      this.retrySkill = null;
      this.fixSkill = skill;
      this.publish();
      return;
    }
    this.fixSkill = null;
    const on = this.isOn(skill);
    if (mode && !on && this.stores.modes.state.current && !confirmed) {
      this.switching = skill;
      this.publish();
      host.asked();
      return;
    }
    this.switching = null;
    try {
      this.pickingInput = true;
      this.publish();
      let document: string | null = null;
      if (!(mode && on)) {
        const input = await runInput(skill);
        if (input.cancelled) return;
        document = input.document;
      }
      this.pickingInput = false;
      if (host.unavailable) return this.explainBlocked();
      this.busy = skill.id;
      this.trouble = null;
      this.blocked = null;
      this.retrySkill = null;
      this.setFeedback(skill.id, null);
      this.publish();
      try {
        const summary = await api.runSkill(skill.id, document);
        const outcome = runOutcome(summary);
        if (outcome.state === 'cancelled') return;
        if (outcome.state !== 'succeeded') {
          this.troubleOf(() => `${host.name(skill)} · ${firstReason(summary, 'failed') ?? runOutcome(summary).message}`);
          this.retrySkill = skill;
          this.setFeedback(skill.id, outcome.state);
        } else if (!mode) {
          this.setFeedback(skill.id, 'succeeded');
        }
      } catch (error) {
        this.fail(skill, error);
      }
    } catch (error) {
      // The input could not be asked for.
      this.fail(skill, error);
    } finally {
      this.pickingInput = false;
      if (this.busy === skill.id) this.busy = null;
      this.publish();
    }
  }

  private fail(skill: SkillSummary, error: unknown): void {
    if (this.stores.runs.rejectBusy(error)) {
      this.blocked = this.stores.runs.blockedReason;
      return;
    }
    // Worded on each reading; an unexpected error is logged once, here.
    let message: KeyedSentence = TASK_FAILED;
    if (isUiError(error)) message = error;
    else errorMessage(error);
    this.troubleOf(() => `${this.host.name(skill)} · ${errorText(message)}`);
    this.retrySkill = skill;
    this.setFeedback(skill.id, 'failed');
  }

  async retry(): Promise<void> {
    if (this.host.unavailable) return this.explainBlocked();
    if (this.retrying) return;
    if (this.retrySkill) return this.run(this.retrySkill);
    this.retrying = true;
    this.trouble = null;
    this.publish();
    try {
      await this.host.reload();
    } catch (error) {
      this.trouble = errorMessage(error);
    } finally {
      this.retrying = false;
      this.publish();
    }
  }

  dismiss(): void {
    if (this.retrySkill) this.setFeedback(this.retrySkill.id, null);
    this.clear();
  }

  clear(): void {
    this.trouble = null;
    this.retrySkill = null;
    this.fixSkill = null;
    this.publish();
  }

  dispose(): void {
    this.stopFollowing();
    for (const timer of this.timers.values()) clearTimeout(timer);
    this.timers.clear();
  }
}
