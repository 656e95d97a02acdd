// The audio output behind a pad's volume, mute and output controls: the outputs, the one being shown,
// its volume and mute, and one queue of volume writes. A window's default state follows the Windows
// default output; a control tied to one output passes its id and only ever shows and changes that one.
import { api } from '../../shared/api';
import type { DeviceInfo, DeviceValue } from '../../shared/flow';
import { t } from '../../shared/text/i18n';
import { byId, DeviceQueue, DeviceTrouble, SKIPPED, troubleText, type PendingWrite } from './queue';

export const VOLUME_BATCH_MS = 60;

export const noDeviceValue = (): string =>
  t('기기 상태를 확인하지 못했습니다. 다시 시도하세요.', 'Could not read the device status. Try again.');
export const changedOutput = (): string =>
  t('출력 장치가 바뀌었습니다. 다시 조절하세요.', 'The output device changed. Adjust it again.');

export type AudioOperation = 'volume' | 'mute' | 'output';

// The output the multimedia role plays on (the second role, else the first), or none.
function defaultOutput(value: DeviceValue): string | null {
  if (value.kind !== 'output_roles') return null;
  return value.value[1] ?? value.value[0] ?? null;
}

async function readDefaultOutput(): Promise<string | null> {
  const value = await api.readDevice({ kind: 'output_device' });
  if (value.kind !== 'output_roles') throw new DeviceTrouble(noDeviceValue());
  return defaultOutput(value);
}

export class PadAudio extends DeviceQueue<PendingWrite> {
  outputs: DeviceInfo[] = [];
  volume: number | null = null;
  muted: boolean | null = null;
  exclusive = false;
  operation: AudioOperation | null = null;

  constructor(boundId: string | null = null) {
    super(boundId, VOLUME_BATCH_MS);
  }

  get busy(): boolean {
    return this.writing || this.queued || this.exclusive;
  }

  protected get listed(): DeviceInfo[] {
    return this.outputs;
  }

  protected async read(moved: () => boolean): Promise<void> {
    const listed = byId((await api.listDevices('output')).filter((device) => device.kind === 'output'));
    if (!moved()) {
      this.outputs = listed;
      this.publish();
    }
    let currentId = '';
    let volume: number | null = null;
    let muted: boolean | null = null;
    if (listed.length > 0) {
      currentId = this.boundId ?? (await readDefaultOutput()) ?? '';
      const output = listed.find((device) => device.id === currentId);
      if (!output) throw new DeviceTrouble(noDeviceValue());
      if (output.supported !== false) {
        const [level, mute] = await Promise.all([
          api.readDevice({ kind: 'volume', device_id: currentId }),
          api.readDevice({ kind: 'output_mute', device_id: currentId }),
        ]);
        if (level.kind !== 'percent' || mute.kind !== 'toggle') throw new DeviceTrouble(noDeviceValue());
        volume = level.value;
        muted = mute.value;
      }
    }
    if (moved()) return;
    this.currentId = currentId;
    this.volume = volume;
    this.muted = muted;
  }

  protected readFailed(): void {
    this.currentId = '';
    this.volume = null;
    this.muted = null;
  }

  setVolume(value: number): void {
    if (this.disposed || this.volume === null || !this.currentId || this.exclusive) return;
    if (!Number.isFinite(value)) return;
    const percent = Math.round(Math.min(100, Math.max(0, value)));
    this.volume = percent;
    this.operation = 'volume';
    this.queue({ id: this.currentId, value: percent });
    this.publish();
  }

  protected async writeOne(write: PendingWrite, target: number): Promise<boolean> {
    if (this.boundId !== write.id) {
      const playing = await readDefaultOutput();
      if (!this.alive(target)) return false;
      if (playing !== write.id) throw new DeviceTrouble(changedOutput());
    }
    const answer = await this.guarded(write, target, () =>
      api.adjustDevice({
        setting: { kind: 'volume', device_id: write.id },
        value: { kind: 'percent', value: write.value },
      }),
    );
    if (answer === SKIPPED) return false;
    if (answer.kind !== 'percent') throw new DeviceTrouble(noDeviceValue());
    if (!this.pending) this.volume = answer.value;
    return true;
  }

  protected drained(): void {
    if (!this.pending && !this.exclusive) this.operation = null;
  }

  async toggleMute(): Promise<void> {
    if (!this.currentId || this.muted === null) return;
    if (this.disposed || this.busy || this.blocked) return;
    const id = this.currentId;
    const muted = !this.muted;
    this.exclusive = true;
    this.operation = 'mute';
    this.epoch += 1;
    this.error = '';
    this.publish();
    try {
      if (this.boundId !== id && (await readDefaultOutput()) !== id) throw new DeviceTrouble(changedOutput());
      await this.exclusiveWrite(() =>
        api.adjustDevice({
          setting: { kind: 'output_mute', device_id: id },
          value: { kind: 'toggle', value: muted },
        }),
      );
    } catch (error) {
      if (!this.disposed) this.error = troubleText(error);
    } finally {
      this.exclusive = false;
      this.operation = null;
      this.publish();
      void this.refresh(false);
    }
  }

  // Makes `id` the Windows default output for all three roles. Windows may settle on another device,
  // so the state reads again afterwards whatever the outcome.
  async selectOutput(id: string): Promise<boolean> {
    if (this.bound || this.disposed || this.blocked || this.exclusive) return false;
    const output = this.outputs.find((device) => device.id === id);
    if (!output || output.supported === false) return false;
    if (id === this.currentId) return true;
    this.targetEpoch += 1;
    this.epoch += 1;
    this.dropPending();
    this.exclusive = true;
    this.operation = 'output';
    this.error = '';
    this.publish();
    let written = false;
    try {
      const answer = await this.exclusiveWrite(() =>
        api.adjustDevice({
          setting: { kind: 'output_device' },
          value: { kind: 'output_roles', value: [id, id, id] },
        }),
      );
      written = answer !== SKIPPED;
    } catch (error) {
      if (!this.disposed) this.error = troubleText(error);
    } finally {
      this.currentId = '';
      this.volume = null;
      this.muted = null;
      this.exclusive = false;
      this.operation = null;
      this.publish();
      void this.refresh(false);
    }
    return written && !this.disposed;
  }

  cycleOutput(): void {
    const next = this.next;
    if (!next || !this.currentId || this.busy) return;
    void this.selectOutput(next.id);
  }
}
