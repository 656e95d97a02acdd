import { api } from '../../shared/api';
import type { DeviceInfo } from '../../shared/flow';
import { t } from '../../shared/text/i18n';
import { listen, type Unlisten } from '../../shared/transport';
import { byId, DeviceQueue, DeviceTrouble, SKIPPED, troubleText, type PendingWrite } from './queue';
import type { BrightnessResult } from '../../shared/generated/contract';

// One monitor's answer to a change: the percent read back, or null and its error.
export type { BrightnessResult } from '../../shared/generated/contract';

// ---- The brightness state behind a pad's brightness control ----
//
// Monitors, the one being shown and its level, one queue of level writes, and the two preferences
// every window shares: whether a change goes to every monitor (sync), and which monitor the unbound
// sliders follow. A control tied to one monitor never follows, stores or selects another.

export const BRIGHTNESS_BATCH_MS = 80;
import { EVENT_BRIGHTNESS_SYNC, EVENT_BRIGHTNESS_MONITOR } from '../../shared/generated/contract';
export { EVENT_BRIGHTNESS_SYNC, EVENT_BRIGHTNESS_MONITOR };

// Shown in Korean in both languages, as the page has always written it.
export const BRIGHTNESS_UNREAD = '밝기를 확인하지 못했습니다.';

// "1/2개 조절됨 · Monitor 2 확인 필요": how many monitors took the level, and which did not.
export function brightnessPartialText(results: readonly BrightnessResult[]): string {
  const ok = results.filter((result) => result.error === null).length;
  const failed = results.filter((result) => result.error !== null).map((result) => result.name);
  return t(
    `${ok}/${results.length}개 조절됨 · ${failed.join(', ')} 확인 필요`,
    `${ok}/${results.length} adjusted · check ${failed.join(', ')}`,
  );
}

interface LevelWrite extends PendingWrite {
  sync: boolean;
}

async function readLevel(id: string): Promise<number> {
  const value = await api.readDevice({ kind: 'brightness', device_id: id });
  if (value.kind !== 'percent') throw new DeviceTrouble(BRIGHTNESS_UNREAD);
  return value.value;
}

export class PadBrightness extends DeviceQueue<LevelWrite> {
  devices: DeviceInfo[] = [];
  level: number | null = null;
  selecting = false;
  synced = false;
  syncReady = false;
  syncSaving = false;
  syncError = '';

  private sharedId = '';
  private syncRevision = 0;
  private selection = 0;

  constructor(boundId: string | null = null) {
    super(boundId, BRIGHTNESS_BATCH_MS);
  }

  get busy(): boolean {
    return this.writing || this.queued || this.selecting;
  }

  protected get listed(): DeviceInfo[] {
    return this.devices;
  }

  private usable(id: string): boolean {
    return this.devices.some((device) => device.id === id && device.supported !== false);
  }

  // Subscribes before it reads, so a late answer cannot undo a newer choice made in another window.
  startSync(): () => void {
    let alive = true;
    const stops: Unlisten[] = [];
    const keep = (stop: Unlisten) => (alive ? stops.push(stop) : stop());
    const follow = async () => {
      keep(
        await listen(EVENT_BRIGHTNESS_SYNC, (payload) => {
          if (typeof payload !== 'boolean') return;
          this.syncRevision += 1;
          this.synced = payload;
          this.syncReady = true;
          this.syncError = '';
          this.publish();
        }),
      );
      if (!this.bound) {
        keep(
          await listen(EVENT_BRIGHTNESS_MONITOR, (payload) => {
            if (typeof payload === 'string') this.followShared(payload);
          }),
        );
        try {
          const shared = await api.getBrightnessMonitor();
          if (alive && shared !== null && !this.sharedId) this.followShared(shared);
        } catch {
          // This window keeps its own monitor; the next choice anywhere is announced again.
        }
      }
      await this.loadSync();
    };
    follow().catch((error) => {
      if (!alive) return;
      this.syncError = troubleText(error);
      this.publish();
    });
    return () => {
      alive = false;
      for (const stop of stops.splice(0)) stop();
    };
  }

  async loadSync(): Promise<void> {
    const asked = this.syncRevision;
    const on = await api.getBrightnessSync();
    if (this.disposed || asked !== this.syncRevision) return;
    this.synced = on === true;
    this.syncReady = true;
    this.syncError = '';
    this.publish();
  }

  async setSync(on: boolean): Promise<void> {
    if (!this.syncReady || this.syncSaving || this.disposed) return;
    this.syncSaving = true;
    const asked = this.syncRevision;
    this.publish();
    try {
      await api.setBrightnessSync(on);
      if (asked === this.syncRevision) {
        this.syncRevision += 1;
        this.synced = on;
      }
      this.syncError = '';
    } catch (error) {
      this.syncError = troubleText(error);
    } finally {
      this.syncSaving = false;
      this.publish();
    }
  }

  private followShared(id: string): void {
    this.sharedId = id;
    if (!this.bound && !this.disposed && id !== this.currentId && this.usable(id)) void this.selectMonitor(id, false);
  }

  protected async read(moved: () => boolean): Promise<void> {
    if (!this.syncReady) await this.loadSync();
    const listed = byId((await api.listDevices('brightness')).filter((device) => device.kind === 'brightness'));
    if (!moved()) {
      this.devices = listed;
      this.publish();
    }
    const listedId = (id: string) => listed.some((device) => device.id === id);
    const usable = listed.filter((device) => device.supported !== false);
    const currentId =
      this.boundId ??
      [
        listedId(this.currentId) ? this.currentId : '',
        usable.some((device) => device.id === this.sharedId) ? this.sharedId : '',
        usable[0]?.id ?? '',
        listed[0]?.id ?? '',
      ].find((id) => id !== '') ??
      '';
    if (!moved()) this.currentId = currentId;
    const monitor = listed.find((device) => device.id === currentId);
    const level = monitor && monitor.supported !== false ? await readLevel(currentId) : null;
    if (!moved()) this.level = level;
  }

  // The monitor stays current; only its level is unknown.
  protected readFailed(): void {
    this.level = null;
  }

  setLevel(value: number): void {
    if (this.disposed || this.level === null || !this.currentId || !this.syncReady) return;
    if (!Number.isFinite(value)) return;
    const level = Math.round(Math.min(100, Math.max(0, value)));
    this.level = level;
    this.queue({ id: this.currentId, value: level, sync: this.synced });
    this.publish();
  }

  protected async writeOne(write: LevelWrite, target: number): Promise<boolean> {
    const results = await this.guarded(write, target, () =>
      api.adjustBrightness(write.id, write.value, write.sync),
    );
    if (results === SKIPPED) return false;
    // Mid-gesture the next value goes to every monitor again; only the last write reports.
    if (this.pending) return true;
    const own = results.find((result) => result.id === write.id);
    if (own && own.value !== null) this.level = own.value;
    this.error = results.some((result) => result.error !== null) ? brightnessPartialText(results) : '';
    return true;
  }

  async selectMonitor(id: string, share = true): Promise<boolean> {
    if (this.bound || this.disposed || this.blocked || !this.usable(id)) return false;
    if (share) {
      this.sharedId = id;
      api.setBrightnessMonitor(id).catch(() => {
        // This window still moves; the next choice is stored again.
      });
    }
    if (id === this.currentId && this.level !== null) return true;
    this.targetEpoch += 1;
    this.epoch += 1;
    this.dropPending();
    this.currentId = id;
    this.level = null;
    this.error = '';
    this.selecting = true;
    const selection = ++this.selection;
    this.publish();
    let read = false;
    try {
      const level = await readLevel(id);
      if (selection === this.selection && !this.disposed) {
        this.level = level;
        read = true;
      }
    } catch (error) {
      if (selection === this.selection && !this.disposed) this.error = troubleText(error);
    } finally {
      if (selection === this.selection) this.selecting = false;
      this.publish();
    }
    return read;
  }

  cycle(): void {
    const next = this.next;
    if (this.disposed || this.busy || this.blocked || !next) return;
    void this.selectMonitor(next.id);
  }

  // After a partly failed change every monitor gets the level again; otherwise read again.
  retry(): void {
    if (this.error && this.level !== null && this.currentId && !this.busy) {
      this.queue({ id: this.currentId, value: this.level, sync: this.synced });
      this.publish();
      return;
    }
    void this.refresh();
  }
}
