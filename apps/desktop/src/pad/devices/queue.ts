// What the pad's audio and brightness states share: the published basics, the one pending write with
// its batch and retry timers, the drain loop that writes through the page's serial writer, blocking,
// disposal, and the next-device rule. Each state adds its own reading and its own write.
//
// Two counters decide which late answers count: `epoch` moves with every local change (a read that
// began before it publishes nothing more), `targetEpoch` when the device itself changes (a write
// queued for the old device is dropped).
import { errorMessage, isBusyError } from '../../shared/api';
import type { DeviceInfo } from '../../shared/flow';
import { Observable } from '../../shared/observable';
import { writePadDevice } from './write';

export const WRITE_RETRY_MS = 120;

// A failure whose text the page wrote itself, shown as it stands.
export class DeviceTrouble extends Error {}

export function troubleText(error: unknown): string {
  return error instanceof DeviceTrouble ? error.message : errorMessage(error);
}

export function byId(devices: readonly DeviceInfo[]): DeviceInfo[] {
  return [...devices].sort((a, b) => a.id.localeCompare(b.id));
}

// The device after the current one among those that can be adjusted, the last followed by the first;
// none when there is no other.
export function nextDevice(devices: readonly DeviceInfo[], currentId: string): DeviceInfo | null {
  const usable = devices.filter((device) => device.supported !== false);
  if (usable.length === 0) return null;
  if (usable.length === 1 && usable[0].id === currentId) return null;
  const at = usable.findIndex((device) => device.id === currentId);
  return at < 0 ? usable[0] : usable[(at + 1) % usable.length];
}

// The answer of a write that waited its turn and found its state gone, blocked or retargeted.
export const SKIPPED = Symbol('skipped');

export interface PendingWrite {
  id: string;
  value: number;
}

export abstract class DeviceQueue<W extends PendingWrite> extends Observable {
  error = '';
  currentId = '';
  reading = false;
  writing = false;
  queued = false;

  protected epoch = 0;
  protected targetEpoch = 0;
  protected disposed = false;
  protected blocked = false;
  protected pending: W | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    readonly boundId: string | null,
    private readonly batchMs: number,
  ) {
    super();
  }

  get bound(): boolean {
    return this.boundId !== null;
  }

  abstract get busy(): boolean;
  // The devices of this state's kind, sorted by id.
  protected abstract get listed(): DeviceInfo[];
  // Reads the devices and the current one's values, publishing only while `moved` answers false.
  protected abstract read(moved: () => boolean): Promise<void>;
  // What a failed read leaves behind.
  protected abstract readFailed(): void;

  // Writes one value; answers false to leave the loop (the value was put back or dropped).
  protected abstract writeOne(write: W, target: number): Promise<boolean>;
  protected drained(): void {}

  get current(): DeviceInfo | null {
    return this.listed.find((device) => device.id === this.currentId) ?? null;
  }

  get next(): DeviceInfo | null {
    return nextDevice(this.listed, this.currentId);
  }

  // Reads again. A read that began before a local change publishes nothing beyond the device list and
  // is followed by another once nothing is busy; `refresh(false)`, run after every write, keeps an
  // error already shown, so a write's failure stays visible until the next change.
  async refresh(clearError = true): Promise<void> {
    if (this.disposed || this.busy || this.reading) return;
    const epoch = this.epoch;
    this.reading = true;
    this.publish();
    const moved = () => this.disposed || epoch !== this.epoch;
    try {
      await this.read(moved);
      if (!moved() && clearError) this.error = '';
    } catch (error) {
      if (!moved()) {
        this.readFailed();
        if (clearError || !this.error) this.error = troubleText(error);
      }
    } finally {
      this.reading = false;
      this.publish();
      if (!this.disposed && epoch !== this.epoch && !this.busy) void this.refresh(false);
    }
  }

  setBlocked(blocked: boolean): void {
    if (this.blocked === blocked) return;
    this.blocked = blocked;
    if (!blocked && this.pending && !this.writing) {
      this.clearTimer();
      void this.drain();
    }
    this.publish();
  }

  dispose(): void {
    this.disposed = true;
    this.epoch += 1;
    this.pending = null;
    this.clearTimer();
    this.queued = false;
    this.publish();
  }

  // A slider move: shown at once by the caller, and written once the batch wait is over.
  protected queue(write: W): void {
    this.epoch += 1;
    this.pending = write;
    this.queued = true;
    this.error = '';
    if (!this.writing && this.timer === null) this.schedule(this.batchMs);
  }

  protected dropPending(): void {
    this.pending = null;
    this.clearTimer();
    this.queued = false;
  }

  // Runs `call` in the page's line of device writes, unless by its turn the state is gone, blocked or
  // pointed at another device; then the value goes back as pending when nothing newer waits.
  protected async guarded<T>(write: W, target: number, call: () => Promise<T>): Promise<T | typeof SKIPPED> {
    const answer = await writePadDevice(async () =>
      this.disposed || this.blocked || target !== this.targetEpoch ? SKIPPED : call(),
    );
    if (answer === SKIPPED && !this.disposed && target === this.targetEpoch && !this.pending)
      this.pending = write;
    return answer;
  }

  // A mute, output or monitor change in the page's line of writes: by its turn it calls nothing when
  // the state is gone or blocked.
  protected exclusiveWrite<T>(call: () => Promise<T>): Promise<T | typeof SKIPPED> {
    return writePadDevice(async () => (this.disposed || this.blocked ? SKIPPED : call()));
  }

  protected alive(target: number): boolean {
    return !this.disposed && target === this.targetEpoch;
  }

  private schedule(ms: number): void {
    this.timer = setTimeout(() => {
      this.timer = null;
      void this.drain();
    }, ms);
  }

  private clearTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private async drain(): Promise<void> {
    if (this.disposed || this.blocked || this.writing) return;
    this.writing = true;
    const target = this.targetEpoch;
    this.publish();
    let write: W | null = null;
    try {
      while (this.pending && !this.disposed && !this.blocked && target === this.targetEpoch) {
        write = this.pending;
        this.pending = null;
        if (!(await this.writeOne(write, target))) break;
      }
    } catch (error) {
      if (this.alive(target)) {
        if (isBusyError(error)) {
          if (!this.pending) this.pending = write;
        } else {
          this.pending = null;
          this.error = troubleText(error);
        }
      }
    } finally {
      this.writing = false;
      this.queued = this.pending !== null;
      this.drained();
      if (this.pending && !this.blocked && !this.disposed && this.timer === null) this.schedule(WRITE_RETRY_MS);
      this.publish();
      void this.refresh(false);
    }
  }
}
