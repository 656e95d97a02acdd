// What a page that shows a pad loads and follows: the layout (through the window's `padStore`), the
// person's own buttons, the device states of its controls, and the standing failures a pad reports.
// The floating pad and the home board each create one for their life.
//
// Change events alone can be missed and leave a pad several edits behind, so the session also reads
// again whenever the pad is about to be used (focus, pointer arrival), at most once in 2000 ms. The
// devices are asked only while the pad is on the screen and the document is not hidden.
import { recordText } from '../shared/text/native-text';
import { api, errorMessage, type ShortcutStatus } from '../shared/api';
import { builtInSkillName } from '../shared/text/display-name';
import { t } from '../shared/text/i18n';
import { Observable } from '../shared/observable';
import { PadAudio } from './devices/audio';
import { PadBrightness } from './devices/brightness';
import { PadControlDevices } from './devices/control-devices';
import { DEVICE_SETTLE_MS } from './devices/write';
import { boardSkills, EVENT_PAD_LAYOUT, padItems, type PadItem } from './layout';
import { padStore, type PadStore } from './store';
import { listen, type Unlisten } from '../shared/transport';
import { EVENT_DECK_CHANGED, EVENT_LIBRARY_CHANGED, EVENT_SURFACE_POINTER, type SkillSummary } from '../shared/types';

import {
  EVENT_SHORTCUT_STATUS_CHANGED as EVENT_SHORTCUT_STATUS,
  EVENT_DEVICE_CHANGED,
} from '../shared/generated/contract';
export { EVENT_SHORTCUT_STATUS, EVENT_DEVICE_CHANGED };
export const CATCH_UP_MS = 2000;
export const DEVICE_POLL_MS = 4000;

export interface PadSessionHost {
  // The pad is on the screen now.
  visible(): boolean;
  // A key of this pad is running, a run is under way anywhere, or a mode is changing.
  running(): boolean;
}

// The person's own buttons as the library gives them: every saved button, the built-in templates left
// out. The window's library store serves this; `libraryButtons` is the session's own reader where a
// page has none.
export interface ButtonSource extends Pick<Observable, 'subscribe'> {
  readonly buttons: readonly SkillSummary[];
  readonly error: string | null;
  refresh(): Promise<void>;
}

export function libraryButtons(): ButtonSource {
  const source = new (class extends Observable implements ButtonSource {
    buttons: SkillSummary[] = [];
    error: string | null = null;
    async refresh(): Promise<void> {
      try {
        const [skills, packs] = await Promise.all([api.listSkills(), api.listBasicPacks()]);
        const templates = new Set(packs.flatMap((pack) => pack.skills.map((entry) => entry.skill.id)));
        this.buttons = skills.filter((skill) => !templates.has(skill.id));
        this.error = null;
      } catch (error) {
        this.error = errorMessage(error);
      }
      this.publish();
    }
  })();
  return source;
}

function hasAudioControl(item: PadItem): boolean {
  return item.control === 'volume' || item.control === 'mute' || item.control === 'output';
}

export class PadSession extends Observable {
  readonly audio = new PadAudio();
  readonly brightness = new PadBrightness();
  readonly devices = new PadControlDevices(this.audio, this.brightness);
  shortcutProblems: ShortcutStatus[] = [];
  lastCatchUp = -Infinity;

  private itemsFor: { layout: unknown; buttons: unknown; items: PadItem[] | null } = {
    layout: undefined,
    buttons: undefined,
    items: null,
  };
  private hadAudio = false;
  private hadBrightness = false;

  constructor(
    private readonly host: PadSessionHost,
    readonly buttons: ButtonSource = libraryButtons(),
    readonly store: PadStore = padStore,
    private readonly now: () => number = Date.now,
  ) {
    super();
  }

  get slots(): SkillSummary[] {
    return boardSkills(this.buttons.buttons);
  }

  // The pad's keys in saved order; none before a layout is known.
  get items(): PadItem[] | null {
    const layout = this.store.layout;
    const buttons = this.buttons.buttons;
    if (this.itemsFor.layout !== layout || this.itemsFor.buttons !== buttons)
      this.itemsFor = { layout, buttons, items: layout ? padItems(layout, this.slots) : null };
    return this.itemsFor.items;
  }

  get hasAudio(): boolean {
    return (this.items ?? []).some(hasAudioControl);
  }

  get hasBrightness(): boolean {
    return (this.items ?? []).some((item) => item.control === 'brightness');
  }

  get unavailable(): boolean {
    return this.host.running() || this.audio.busy || this.brightness.busy || this.devices.busy;
  }

  // The sentence a pad shows when it has none of its own.
  get failure(): string {
    if (this.store.error) return this.store.error;
    if (!this.hasAudio && this.audio.error) return this.audio.error;
    if (this.buttons.error) return this.buttons.error;
    if (this.shortcutProblems.length === 0) return '';
    const names = new Map(this.slots.map((skill) => [skill.id, builtInSkillName(skill.id, skill.name)]));
    return this.shortcutProblems
      .map((problem) => `${names.get(problem.id) ?? t('단축키', 'Shortcut')} · ${recordText(problem.message)}`)
      .join(' ');
  }

  // The host calls this whenever its running state may have changed.
  updateBlocked(): void {
    const blocked = this.host.running();
    this.audio.setBlocked(blocked);
    this.brightness.setBlocked(blocked);
    this.devices.setBlocked(blocked);
    this.publish();
  }

  refreshDevices(): void {
    if (!this.host.visible() || document.hidden) return;
    this.devices.refresh();
    if (this.hasAudio) void this.audio.refresh();
    if (this.hasBrightness) void this.brightness.refresh();
  }

  catchUp(): void {
    const now = this.now();
    if (now - this.lastCatchUp < CATCH_UP_MS) return;
    this.lastCatchUp = now;
    void this.store.load();
    void this.buttons.refresh();
  }

  // The notice's retry when no button failed: the refused shortcuts first, then everything at once.
  async reload(): Promise<void> {
    if (this.shortcutProblems.length > 0) {
      this.shortcutProblems = listOf(await api.retryFailedShortcuts());
      this.publish();
    }
    await Promise.all([this.store.load(), this.audio.refresh(), this.brightness.refresh(), this.buttons.refresh()]);
  }

  private async readShortcutStatus(): Promise<void> {
    try {
      this.shortcutProblems = listOf(await api.getShortcutStatus());
      this.publish();
    } catch {
      // The pad keeps what it showed; the next change event reads again.
    }
  }

  // A pad that first shows audio or brightness controls reads that state.
  private followItems(): void {
    this.devices.update(this.items ?? [], this.store.layout?.look);
    const audio = this.hasAudio;
    const brightness = this.hasBrightness;
    if (audio && !this.hadAudio) void this.audio.refresh();
    if (brightness && !this.hadBrightness) void this.brightness.refresh();
    this.hadAudio = audio;
    this.hadBrightness = brightness;
  }

  start(): () => void {
    let alive = true;
    const stops: (() => void)[] = [];
    const keep = (stop: () => void) => (alive ? stops.push(stop) : stop());
    const follow = (event: string, handler: (payload: unknown) => void) =>
      listen(event, handler).then(
        (stop: Unlisten) => keep(stop),
        (error) => console.error('ostrel: unable to follow', event, error),
      );

    const changed = () => {
      this.followItems();
      this.publish();
    };
    for (const model of [this.store, this.buttons, this.audio, this.brightness, this.devices])
      stops.push(model.subscribe(changed));
    stops.push(this.brightness.startSync());

    let settle: ReturnType<typeof setTimeout> | null = null;
    stops.push(() => {
      if (settle !== null) clearTimeout(settle);
    });
    void follow(EVENT_SHORTCUT_STATUS, () => void this.readShortcutStatus());
    void follow(EVENT_PAD_LAYOUT, () => void this.store.load());
    // A button saved, renamed or deleted in another window changes both what the pad holds and the
    // buttons it draws from.
    void follow(EVENT_LIBRARY_CHANGED, () => {
      void this.store.load();
      void this.buttons.refresh();
    });
    void follow(EVENT_DECK_CHANGED, () => void this.buttons.refresh());
    void follow(EVENT_DEVICE_CHANGED, () => {
      if (settle !== null) clearTimeout(settle);
      settle = setTimeout(() => {
        settle = null;
        this.refreshDevices();
      }, DEVICE_SETTLE_MS);
    });
    void follow(EVENT_SURFACE_POINTER, (payload) => {
      if (payload !== true) return;
      this.refreshDevices();
      this.catchUp();
    });
    const focused = () => {
      this.refreshDevices();
      this.catchUp();
    };
    window.addEventListener('focus', focused);
    stops.push(() => window.removeEventListener('focus', focused));
    const poll = setInterval(() => this.refreshDevices(), DEVICE_POLL_MS);
    stops.push(() => clearInterval(poll));

    void this.readShortcutStatus();
    void this.store.load();
    void this.buttons.refresh();
    this.lastCatchUp = this.now();
    this.updateBlocked();

    return () => {
      alive = false;
      for (const stop of stops.splice(0)) stop();
      this.devices.dispose();
      this.audio.dispose();
      this.brightness.dispose();
    };
  }
}

function listOf(value: unknown): ShortcutStatus[] {
  return Array.isArray(value) ? (value as ShortcutStatus[]) : [];
}
