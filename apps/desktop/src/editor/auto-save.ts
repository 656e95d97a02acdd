// Saving a button as it is edited. Each change asks for a write a moment later; a text field holds
// its writes until it is left (or Enter is pressed), so a half-typed value is never stored. One write
// runs at a time, and a change made meanwhile is written right after it. A write refused because a
// run holds the program waits and tries again until the run is over.
import { isBusyError } from '../shared/api';
import { t } from '../shared/text/i18n';
import { Observable } from '../shared/observable';

export const AUTO_SAVE_DELAY_MS = 200;
export const BUSY_RETRY_MS = 1200;

export type AutoSaveState = 'idle' | 'saving' | 'saved' | 'failed';

export interface AutoSaveHost {
  // Whether the draft may be written now.
  ready(): boolean;
  write(): Promise<void>;
  describe(error: unknown): string;
}

export const waitingForRunText = () => t('버튼 실행이 끝나면 저장합니다.', 'Saves when the running button finishes.');

// A field whose value is typed: text areas, and inputs other than the pointer-driven kinds.
export function isTextField(target: EventTarget | null): target is HTMLInputElement | HTMLTextAreaElement {
  if (target instanceof HTMLTextAreaElement) return true;
  return target instanceof HTMLInputElement && !['checkbox', 'radio', 'range', 'color'].includes(target.type);
}

export class AutoSave extends Observable {
  state: AutoSaveState = 'idle';
  error = '';
  typing = false;

  private timer: ReturnType<typeof setTimeout> | null = null;
  private writing: Promise<boolean> | null = null;
  private again = false;
  private disposed = false;

  constructor(private readonly host: AutoSaveHost) {
    super();
  }

  // Restarts the one timer that writes after `delay`.
  request(delay = AUTO_SAVE_DELAY_MS): void {
    if (this.disposed) return;
    this.cancelTimer();
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.flush();
    }, delay);
  }

  // Writes what is left, `force` even while a field has the caret. True when nothing valid is left
  // unwritten.
  async flush(force = false): Promise<boolean> {
    this.cancelTimer();
    if (this.writing) {
      this.again = true;
      while (this.writing) await this.writing;
      if (!force) return this.state !== 'failed';
    }
    if (this.disposed || (this.typing && !force) || !this.host.ready()) return this.state !== 'failed';
    const written = this.writeOnce();
    this.writing = written;
    let ok: boolean;
    try {
      ok = await written;
    } finally {
      if (this.writing === written) this.writing = null;
    }
    if (ok && this.again) {
      this.again = false;
      return this.flush(force);
    }
    return ok;
  }

  private async writeOnce(): Promise<boolean> {
    this.set('saving', '');
    try {
      await this.host.write();
      this.set('saved', '');
      return true;
    } catch (error) {
      if (isBusyError(error)) {
        this.set('saving', waitingForRunText());
        this.request(BUSY_RETRY_MS);
      } else {
        this.set('failed', this.host.describe(error));
      }
      return false;
    }
  }

  // A text field took the caret.
  focusText(): void {
    this.typing = true;
  }

  // A text field let the caret go: what was typed is written at once.
  leaveText(): void {
    this.typing = false;
    this.request(0);
  }

  dispose(): void {
    this.disposed = true;
    this.cancelTimer();
  }

  private cancelTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private set(state: AutoSaveState, error: string): void {
    this.state = state;
    this.error = error;
    this.publish();
  }
}
