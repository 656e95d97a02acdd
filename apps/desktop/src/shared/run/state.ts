// What this window knows of the run in progress, whichever window started it: progress events reach
// every window, so each keeps its own account and refuses its own presses while something runs.
// One instance per window (`runState`); it listens from the first `start` to the last stop.
import { api, isBusyError, isUiError } from '../api';
import { execution } from '../text/copy';
import { builtInSkillName } from '../text/display-name';
import { errorText } from '../text/native-text';
import { Observable } from '../observable';
import { listen, type Unlisten } from '../transport';
import {
  EVENT_ACTION_STARTED,
  EVENT_MODE_TRANSITION,
  EVENT_SKILL_FINISHED,
  type ActionStartedEvent,
  type ExecutionSummary,
  type ModeTransition,
} from '../types';

interface ActiveRun {
  id: string | null;
  name: string;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

export class RunState extends Observable {
  private active: ActiveRun | null = null;
  private transition: ModeTransition | null = null;
  private users = 0;
  private generation = 0;
  private stops: Unlisten[] = [];

  blockedReason: string | null = null;
  blockedAttempt = 0;
  // The last run that finished, whichever window started it.
  lastFinished: ExecutionSummary | null = null;

  get busy(): boolean {
    return this.active !== null || (this.transition !== null && !this.transition.finished);
  }

  private get unfinished(): ModeTransition | null {
    return this.transition && !this.transition.finished ? this.transition : null;
  }

  get skillId(): string | null {
    return this.unfinished?.id ?? this.active?.id ?? null;
  }

  get title(): string | null {
    return this.unfinished?.name ?? this.active?.name ?? null;
  }

  // Whether a press must be refused: without an error, while something runs; with one, when it is the
  // program's busy refusal. A refusal says which button is running when that is known.
  rejectBusy(error?: unknown): boolean {
    if (error === undefined ? !this.busy : !isBusyError(error)) return false;
    const title = this.title;
    if (title) this.blockedReason = execution.busyNamed(title);
    else if (isUiError(error)) this.blockedReason = errorText(error);
    else this.blockedReason = execution.busy;
    this.blockedAttempt += 1;
    this.publish();
    return true;
  }

  // Counts a user; the first connects the listeners. The answer stops this user, once.
  start(): () => void {
    this.users += 1;
    if (this.users === 1) this.connect();
    let stopped = false;
    return () => {
      if (stopped) return;
      stopped = true;
      this.users -= 1;
      if (this.users === 0) this.disconnect();
    };
  }

  private connect(): void {
    const generation = this.generation;
    const current = () => generation === this.generation;
    let transitionSeen = false;
    const subscribe = (event: string, handler: (payload: unknown) => void) =>
      listen(event, (payload) => {
        if (current()) handler(payload);
      }).then(
        (stop) => {
          if (current()) this.stops.push(stop);
          else stop();
        },
        (error: unknown) => console.error(`ostrel: could not listen to ${event}`, error),
      );
    void Promise.all([
      subscribe(EVENT_ACTION_STARTED, (payload) => {
        if (!isRecord(payload)) return;
        const event = payload as Partial<ActionStartedEvent>;
        const id = typeof event.skill_id === 'string' ? event.skill_id : null;
        this.active = { id, name: builtInSkillName(id, String(event.skill_name ?? '')) };
        this.blockedReason = null;
        this.publish();
      }),
      subscribe(EVENT_SKILL_FINISHED, (payload) => {
        const finished = isRecord(payload) ? (payload as Partial<ExecutionSummary>).skill_id : undefined;
        if (isRecord(payload) && typeof finished === 'string' && Array.isArray(payload.results))
          this.lastFinished = payload as unknown as ExecutionSummary;
        if (!this.active?.id || this.active.id === finished) {
          this.active = null;
          if (!this.busy) this.blockedReason = null;
        }
        this.publish();
      }),
      subscribe(EVENT_MODE_TRANSITION, (payload) => {
        transitionSeen = true;
        this.transition = isRecord(payload) ? (payload as unknown as ModeTransition) : null;
        if (!this.busy) this.blockedReason = null;
        this.publish();
      }),
    ]).then(async () => {
      if (!current()) return;
      // A window can open in the middle of a mode change.
      try {
        const answer = await api.getModeTransition();
        if (current() && !transitionSeen) {
          this.transition = answer;
          this.publish();
        }
      } catch (error) {
        console.error('ostrel: could not read the mode transition', error);
      }
    });
  }

  private disconnect(): void {
    this.generation += 1;
    for (const stop of this.stops.splice(0)) stop();
    this.active = null;
    this.transition = null;
    this.blockedReason = null;
    this.publish();
  }
}

export const runState = new RunState();
