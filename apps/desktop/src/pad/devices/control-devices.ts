// The pad controls that are tied to one device, each with its own audio or brightness state; every
// other control uses the host's default state. The set follows the pad's items and the device each
// control's look names: a state goes when its item goes or names another device.
import { Observable } from '../../shared/observable';
import { PadAudio } from './audio';
import { PadBrightness } from './brightness';
import { controlRef, type PadItem, type PadLook } from '../layout';

type Bound =
  | { kind: 'audio'; device: string; state: PadAudio; stop: () => void }
  | { kind: 'brightness'; device: string; state: PadBrightness; stop: () => void };

function deviceKind(item: PadItem): 'audio' | 'brightness' | null {
  switch (item.control) {
    case 'volume':
    case 'output':
    case 'mute':
      return 'audio';
    case 'brightness':
      return 'brightness';
    default:
      return null;
  }
}

export class PadControlDevices extends Observable {
  private readonly bound = new Map<string, Bound>();
  private blocked = false;

  constructor(
    private readonly audio: PadAudio,
    private readonly brightness: PadBrightness,
  ) {
    super();
  }

  get busy(): boolean {
    for (const entry of this.bound.values()) if (entry.state.busy) return true;
    return false;
  }

  audioFor(id: string): PadAudio {
    const entry = this.bound.get(id);
    return entry?.kind === 'audio' ? entry.state : this.audio;
  }

  brightnessFor(id: string): PadBrightness {
    const entry = this.bound.get(id);
    return entry?.kind === 'brightness' ? entry.state : this.brightness;
  }

  // Brings the bound states in line with the items and their looks.
  update(items: readonly PadItem[], look: PadLook | null | undefined): void {
    const wanted = new Map<string, { kind: 'audio' | 'brightness'; device: string }>();
    for (const item of items) {
      const kind = deviceKind(item);
      const device = look?.controls[controlRef(item.id)]?.device_id;
      if (kind && device) wanted.set(item.id, { kind, device });
    }
    let changed = false;
    for (const [id, entry] of this.bound) {
      const want = wanted.get(id);
      if (want && want.kind === entry.kind && want.device === entry.device) continue;
      this.release(entry);
      this.bound.delete(id);
      changed = true;
    }
    for (const [id, want] of wanted) {
      if (this.bound.has(id)) continue;
      const entry = this.make(want.kind, want.device);
      this.bound.set(id, entry);
      entry.state.setBlocked(this.blocked);
      void entry.state.refresh();
      changed = true;
    }
    if (changed) this.publish();
  }

  private make(kind: 'audio' | 'brightness', device: string): Bound {
    const forward = () => this.publish();
    if (kind === 'audio') {
      const state = new PadAudio(device);
      return { kind, device, state, stop: state.subscribe(forward) };
    }
    const state = new PadBrightness(device);
    const unsubscribe = state.subscribe(forward);
    const stopSync = state.startSync();
    return {
      kind,
      device,
      state,
      stop: () => {
        unsubscribe();
        stopSync();
      },
    };
  }

  private release(entry: Bound): void {
    entry.stop();
    entry.state.dispose();
  }

  setBlocked(blocked: boolean): void {
    this.blocked = blocked;
    for (const entry of this.bound.values()) entry.state.setBlocked(blocked);
  }

  refresh(): void {
    for (const entry of this.bound.values()) void entry.state.refresh();
  }

  dispose(): void {
    for (const entry of this.bound.values()) this.release(entry);
    this.bound.clear();
    this.publish();
  }
}
