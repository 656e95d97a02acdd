// What the quick-access bar says beside its island and when it goes away. `BarPresence` keeps the
// readout of the run in progress (whoever started it), the failures the bar must show, and the rule
// that decides whether a press outside the bar hides it.
//
// The press that summons the bar would otherwise dismiss it at once, so a dismissal within
// `REVEAL_GRACE_MS` of the last reveal or summon is ignored; a pinned bar (the switch of the bar's
// preferences) never hides on a press outside, it only closes its popup.
import { api, errorMessage, isBusyError } from '../shared/api';
import { actionNames, bar as barCopy } from '../shared/text/copy-bar';
import { builtInSkillName } from '../shared/text/display-name';
import { t } from '../shared/text/i18n';
import { Observable } from '../shared/observable';
import { firstReason, runOutcome } from '../shared/run/run';
import type { ActionKind, ActionStartedEvent, ExecutionSummary, ModeTransition, SkillSummary } from '../shared/types';

export const REVEAL_GRACE_MS = 300;
export const MODE_DONE_MS = 1000;

export type BarActivity =
  | { kind: 'idle' }
  | { kind: 'running'; name: string; at: number; total: number; action: string; mode: boolean }
  | {
      kind: 'done';
      name: string;
      failed: string | null;
      phase?: ModeTransition['phase'];
      retry?: SkillSummary | null;
    };

export interface BarPresenceHost {
  // The strip's popup closes without moving the focus.
  closePopup(): void;
  // A drag of the island is under way.
  dragging(): boolean;
  // The bar itself is running one of its keys.
  runningKey(): boolean;
  // A mode is being turned on or off.
  modeChanging(): boolean;
  // A saved button or built-in template by id, and the name it shows.
  skill(id: string): SkillSummary | null;
  name(skill: SkillSummary): string;
  // The mode that is on now, if any.
  currentMode(): { id: string; name: string } | null;
  // A mode asks before it replaces the current one.
  ask(skill: SkillSummary): void;
  // The bar's pinned switch: a pinned bar stays on a press outside.
  pinned(): boolean;
}

const IDLE: BarActivity = { kind: 'idle' };
const ignore = () => {};

function actionName(kind: ActionKind | string | undefined): string {
  return (kind && (actionNames as Record<string, string>)[kind]) || '';
}

// The first failed or partly failed action's reason in the interface language, else the outcome's.
function summaryText(summary: ExecutionSummary): string {
  return firstReason(summary, 'failed') ?? runOutcome(summary).message;
}

export class BarPresence extends Observable {
  activity: BarActivity = IDLE;
  private reveals = 0;
  private lastReveal = -Infinity;
  private doneTimer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly host: BarPresenceHost,
    private readonly now: () => number = () => performance.now(),
  ) {
    super();
  }

  get revealCount(): number {
    return this.reveals;
  }

  // The bar must be seen: a failure report or a question.
  reveal(): void {
    this.noteReveal();
    api.showBar().catch(ignore);
  }

  // The native side brought the bar out.
  summoned(): void {
    this.noteReveal();
    this.publish();
  }

  private noteReveal(): void {
    this.reveals += 1;
    this.lastReveal = this.now();
  }

  // Hides the bar; what it said goes too, unless it was revealed again meanwhile.
  async dismiss(): Promise<void> {
    this.reveals += 1;
    const mine = this.reveals;
    this.host.closePopup();
    try {
      await api.hideBar();
    } catch {
      // The bar stays where it is; the next press outside tries again.
    }
    if (this.reveals !== mine) return;
    this.setActivity(IDLE);
    this.onDismissed?.();
  }

  // Called after a dismissal that no reveal overtook: the page drops its question.
  onDismissed: (() => void) | null = null;

  // A press outside the bar.
  surfaceDismissed(): void {
    if (this.host.dragging()) return;
    if (this.host.pinned()) {
      this.host.closePopup();
      return;
    }
    if (this.host.runningKey() || this.now() - this.lastReveal < REVEAL_GRACE_MS) return;
    void this.dismiss();
  }

  // The native side folded the bar away.
  collapsed(): void {
    this.host.closePopup();
    this.setActivity(IDLE);
    this.onDismissed?.();
  }

  setActivity(activity: BarActivity): void {
    if (this.doneTimer !== null) clearTimeout(this.doneTimer);
    this.doneTimer = null;
    this.activity = activity;
    this.publish();
  }

  // ---- The running readout ----

  actionStarted(payload: unknown): void {
    if (this.host.modeChanging()) return;
    const event = (payload ?? {}) as Partial<ActionStartedEvent>;
    const at = typeof event.index === 'number' ? event.index : 0;
    const action = actionName(event.kind);
    const now = this.activity;
    if (now.kind === 'running') {
      this.setActivity({ ...now, at, action });
      return;
    }
    const total = typeof event.total === 'number' ? event.total : 0;
    this.setActivity({ kind: 'running', name: builtInSkillName(event.skill_id, event.skill_name ?? ''), at, total, action, mode: false });
  }

  actionFinished(): void {
    const now = this.activity;
    if (now.kind === 'running') this.setActivity({ ...now, at: now.at + 1 });
  }

  skillFinished(): void {
    if (this.activity.kind === 'running') this.setActivity(IDLE);
  }

  modeTransition(payload: unknown): void {
    const transition = payload as ModeTransition | null;
    if (!transition || typeof transition !== 'object') return;
    if (!transition.finished) {
      const action = transition.phase === 'restoring' ? t('끄는 중', 'Turning off') : t('켜는 중', 'Turning on');
      this.setActivity({ kind: 'running', name: transition.name, at: 0, total: 0, action, mode: true });
      return;
    }
    if (transition.error) {
      this.setActivity({
        kind: 'done',
        name: transition.name,
        failed: errorMessage({ message: transition.error }),
        phase: transition.phase,
      });
      this.reveal();
      return;
    }
    this.setActivity({ kind: 'done', name: transition.name, failed: null, phase: transition.phase });
    this.doneTimer = setTimeout(() => {
      this.doneTimer = null;
      this.activity = IDLE;
      this.publish();
    }, MODE_DONE_MS);
  }

  // A shortcut's run was refused before it began.
  startError(payload: unknown): void {
    if (isBusyError(payload)) return;
    this.setActivity({ kind: 'done', name: barCopy.shortcutRun, failed: errorMessage(payload) });
    this.reveal();
  }

  // A shortcut's run fell short.
  shortcutRunFailed(payload: unknown): void {
    const summary = payload as ExecutionSummary | null;
    if (!summary || typeof summary !== 'object') return;
    const skill = typeof summary.skill_id === 'string' ? this.host.skill(summary.skill_id) : null;
    this.report(summary, skill);
  }

  // A run's summary: reported only when it failed or fell short.
  report(summary: ExecutionSummary, skill: SkillSummary | null): void {
    const state = runOutcome(summary).state;
    if (state !== 'failed' && state !== 'partial') return;
    const name = skill ? this.host.name(skill) : summary.skill_name;
    this.setActivity({ kind: 'done', name, failed: summaryText(summary), retry: skill });
    this.reveal();
  }

  // Another window's shortcut or key asks to replace the mode that is on. No window of this version
  // asks (no program event carries the question), so nothing calls it yet.
  confirmModeSwitch(payload: unknown): void {
    if (typeof payload !== 'string') return;
    const skill = this.host.skill(payload);
    const current = this.host.currentMode();
    if (!skill || this.host.modeChanging() || !current || current.id === skill.id) return;
    this.setActivity(IDLE);
    this.host.ask(skill);
    this.reveal();
  }

  dispose(): void {
    if (this.doneTimer !== null) clearTimeout(this.doneTimer);
    this.doneTimer = null;
  }
}
