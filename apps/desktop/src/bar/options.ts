// The quick-access bar's two preferences as one window holds them: its options (size, locked
// position) and whether it stays shown. Every window that shows them keeps one model; a change made in
// one window reaches the others through the program's events, and an answer that arrives after such an
// event never overwrites it.
import { api, errorMessage } from '../shared/api';
import { Observable } from '../shared/observable';
import type { QuickbarOptions } from './layout';
import type { Unlisten } from '../shared/transport';

import { EVENT_QUICKBAR_OPTIONS, EVENT_QUICKBAR_PINNED, listenEvent } from '../shared/generated/contract';
export { EVENT_QUICKBAR_OPTIONS, EVENT_QUICKBAR_PINNED };

export const QUICKBAR_SIZES = [32, 40, 48] as const;
export const DEFAULT_QUICKBAR_OPTIONS: QuickbarOptions = { size: 40, position_locked: false };

export class QuickbarPreferences extends Observable {
  value: QuickbarOptions = { ...DEFAULT_QUICKBAR_OPTIONS };
  pinned = true;
  busy = false;
  error = '';

  private optionsRevision = 0;
  private pinnedRevision = 0;

  // Follows the events and reads both preferences; answers the function that stops following.
  attach(): () => void {
    let alive = true;
    const stops: Unlisten[] = [];
    const stop = () => {
      alive = false;
      for (const unlisten of stops.splice(0)) unlisten();
    };
    const keep = (unlisten: Unlisten) => (alive ? stops.push(unlisten) : unlisten());
    void (async () => {
      try {
        await Promise.all([
          listenEvent(EVENT_QUICKBAR_OPTIONS, (payload) => {
            this.optionsRevision += 1;
            this.value = payload;
            this.publish();
          }).then(keep),
          listenEvent(EVENT_QUICKBAR_PINNED, (payload) => {
            this.pinnedRevision += 1;
            this.pinned = payload === true;
            this.publish();
          }).then(keep),
        ]);
        if (!alive) return;
        const options = this.optionsRevision;
        const pinned = this.pinnedRevision;
        const [value, on] = await Promise.all([api.getQuickbarOptions(), api.getQuickbarPinned()]);
        if (!alive) return;
        if (options === this.optionsRevision) this.value = value;
        if (pinned === this.pinnedRevision) this.pinned = on;
      } catch (error) {
        if (!alive) return;
        stop();
        this.error = errorMessage(error);
      }
      this.publish();
    })();
    return stop;
  }

  async save(next: QuickbarOptions): Promise<void> {
    await this.change(async () => {
      const revision = this.optionsRevision;
      const stored = await api.setQuickbarOptions(next);
      if (revision === this.optionsRevision || JSON.stringify(this.value) === JSON.stringify(next))
        this.value = stored;
    });
  }

  async keepVisible(on: boolean): Promise<void> {
    await this.change(async () => {
      const revision = this.pinnedRevision;
      await api.setQuickbarPinned(on);
      if (revision === this.pinnedRevision) this.pinned = on;
    });
  }

  private async change(write: () => Promise<void>): Promise<void> {
    if (this.busy) return;
    this.busy = true;
    this.publish();
    try {
      await write();
      this.error = '';
    } catch (error) {
      this.error = errorMessage(error);
    }
    this.busy = false;
    this.publish();
  }
}
