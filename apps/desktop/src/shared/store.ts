// The window's cached copy of the library and what hangs on it, so the home, the pad windows and the
// bar draw from memory and search without asking the program on every keystroke. Each window runs
// its own copy of the pages, so each holds its own stores; windows stay in step through the
// program's events, never through shared memory.
//
// Every store keeps its last good data when a read fails. Overlapping reads are ordered: a newer
// detail check wins over an older one, and a mode event that arrives before the first read wins over
// that read.
import { useSyncExternalStore } from 'react';
import { api, errorMessage, isUnknownCommand } from './api';
import { Observable } from './observable';
import { runState as defaultRunState, type RunState } from './run/state';
import { listen, type Unlisten } from './transport';
import {
  EVENT_BUTTON_APPEARANCES_CHANGED,
  EVENT_LIBRARY_CHANGED,
  EVENT_MODE_STATE_CHANGED,
  EVENT_MODE_TRANSITION,
  type ActiveMode,
  type AppChoice,
  type BrowserPack,
  type BuiltinSkillTemplate,
  type ButtonAppearance,
  type ButtonDetail,
  type DeckBinding,
  type ModeTransition,
  type SkillSummary,
} from './types';

// A store of one immutable state value, replaced whole on every change; its watchers are the
// model base's, so a component may follow it either by its state (`useStore`) or by its version.
export class Store<S> extends Observable {
  constructor(protected current: S) {
    super();
  }

  get state(): S {
    return this.current;
  }

  getSnapshot = (): S => this.current;

  protected update(change: Partial<S>): void {
    this.current = { ...this.current, ...change };
    this.publish();
  }
}

export function useStore<S>(store: Store<S>): S {
  return useSyncExternalStore(store.subscribe, store.getSnapshot);
}

// Listens to several events as one; the answer removes them all, also those whose registration
// completes after it was called.
function listenAll(entries: [string, (payload: unknown) => void][]): Unlisten {
  let alive = true;
  const stops: Unlisten[] = [];
  for (const [event, handler] of entries) {
    listen(event, (payload) => {
      if (alive) handler(payload);
    }).then(
      (stop) => {
        if (alive) stops.push(stop);
        else stop();
      },
      (error: unknown) => console.error(`ostrel: could not listen to ${event}`, error),
    );
  }
  return () => {
    alive = false;
    for (const stop of stops.splice(0)) stop();
  };
}

// ---- The library ----

export interface SkillState {
  skills: SkillSummary[];
  error: string | null;
  details: ReadonlyMap<string, ButtonDetail>;
}

export class SkillStore extends Store<SkillState> {
  private detailRequests = 0;
  private text = '[]';

  constructor() {
    super({ skills: [], error: null, details: new Map() });
  }

  // A newer check wins; a failed read leaves the last details standing. The list never waits for it.
  async checkDetails(): Promise<void> {
    const request = ++this.detailRequests;
    try {
      const answer = await api.listButtonDetails();
      if (request !== this.detailRequests) return;
      this.update({ details: new Map(answer.map((detail) => [detail.id, detail])) });
    } catch (error) {
      if (request === this.detailRequests) console.error('ostrel: could not check the buttons', error);
    }
  }

  async load(): Promise<void> {
    if (this.current.error !== null) this.update({ error: null });
    try {
      const { skills } = await api.startup();
      this.take(skills, true);
      void this.checkDetails();
    } catch (error) {
      this.update({ error: errorMessage(error) });
    }
  }

  // An answer equal to the list held changes nothing on screen.
  async refresh(): Promise<void> {
    try {
      const skills = await api.listSkills();
      this.take(skills, false);
      if (this.current.error !== null) this.update({ error: null });
      void this.checkDetails();
    } catch (error) {
      this.update({ error: errorMessage(error) });
    }
  }

  private take(skills: SkillSummary[], always: boolean): void {
    const text = JSON.stringify(skills);
    if (!always && text === this.text) return;
    this.text = text;
    this.update({ skills });
  }

  // A file or program can disappear while the program runs: the window's focus and its becoming
  // visible check the details again, so a gone target shows before the next press.
  follow(): () => void {
    const check = () => void this.checkDetails();
    const visible = () => {
      if (document.visibilityState === 'visible') check();
    };
    window.addEventListener('focus', check);
    document.addEventListener('visibilitychange', visible);
    const stop = listenAll([[EVENT_LIBRARY_CHANGED, () => void this.refresh()]]);
    return () => {
      window.removeEventListener('focus', check);
      document.removeEventListener('visibilitychange', visible);
      stop();
    };
  }
}

// A summary's kind, for older answers that left it out.
export function skillKind(summary: Pick<SkillSummary, 'action_count'> & { kind?: SkillSummary['kind'] | null }): 'skill' | 'mode' {
  if (summary.kind) return summary.kind;
  return summary.action_count > 1 ? 'mode' : 'skill';
}

// The person's own buttons: the list without the built-in templates it also carries. Until the packs
// have loaded nothing is left out.
export function userSkills(skills: readonly SkillSummary[], templates: readonly BuiltinSkillTemplate[]): SkillSummary[] {
  const builtIn = new Set(templates.map((template) => template.skill.id));
  return skills.filter((skill) => !builtIn.has(skill.id));
}

// ---- The built-in packs and the quick deck ----

export interface DeckState {
  packs: BrowserPack[];
  // Every pack's templates, pack by pack, in order.
  templates: BuiltinSkillTemplate[];
  bindings: DeckBinding[];
  loading: boolean;
  error: string | null;
}

// The quick deck, or none in a build of the program that does not serve it yet: the packs still load
// and nothing is reported for a feature that is not there. Any other failure is the store's.
async function readQuickDeck(): Promise<DeckBinding[]> {
  try {
    return await api.listQuickDeck();
  } catch (error) {
    if (isUnknownCommand(error, 'list_quick_deck')) return [];
    throw error;
  }
}

export class DeckStore extends Store<DeckState> {
  constructor() {
    super({ packs: [], templates: [], bindings: [], loading: false, error: null });
  }

  async load(): Promise<void> {
    this.update({ error: null, loading: true });
    try {
      const [bindings, packs] = await Promise.all([readQuickDeck(), api.listBasicPacks()]);
      this.update({ bindings, packs, templates: packs.flatMap((pack) => pack.skills), loading: false });
    } catch (error) {
      this.update({ error: errorMessage(error), loading: false });
    }
  }

  template(templateId: string): BuiltinSkillTemplate | undefined {
    return this.current.templates.find((template) => template.template_id === templateId);
  }
}

// A built-in template's skill as the library lists it, for pressing it by its fixed id.
export function builtinSummary(template: BuiltinSkillTemplate): SkillSummary {
  const skill = template.skill;
  return {
    id: skill.id,
    name: skill.name,
    icon: skill.icon,
    action_count: skill.actions.length,
    kind: skill.kind ?? 'skill',
    created_at: 0,
    updated_at: 0,
    wants_document: false,
    is_schedule: false,
  };
}

// ---- The mode ----

export interface ModeState {
  current: ActiveMode | null;
  transition: ModeTransition | null;
  stopping: boolean;
}

export class ModeStore extends Store<ModeState> {
  constructor(private readonly runs: RunState = defaultRunState) {
    super({ current: null, transition: null, stopping: false });
  }

  // A transition is under way.
  get busy(): boolean {
    const transition = this.current.transition;
    return transition !== null && !transition.finished;
  }

  // Listens first, then reads; a read is taken only when no event of its kind came meanwhile, so a
  // late read never overwrites a newer event. A failed read leaves both as they were.
  follow(): () => void {
    let modeSeen = false;
    let transitionSeen = false;
    let alive = true;
    const stop = listenAll([
      [
        EVENT_MODE_TRANSITION,
        (payload) => {
          transitionSeen = true;
          this.update({ transition: (payload as ModeTransition | null) ?? null });
        },
      ],
      [
        EVENT_MODE_STATE_CHANGED,
        (payload) => {
          modeSeen = true;
          this.update({ current: (payload as ActiveMode | null) ?? null });
        },
      ],
    ]);
    void Promise.all([api.getActiveMode(), api.getModeTransition()]).then(
      ([mode, transition]) => {
        if (!alive) return;
        const change: Partial<ModeState> = {};
        if (!modeSeen) change.current = mode;
        if (!transitionSeen) change.transition = transition;
        this.update(change);
      },
      (error: unknown) => console.error('ostrel: could not read the mode', error),
    );
    return () => {
      alive = false;
      stop();
    };
  }

  // "Retry restore" for a mode whose restore needs attention.
  async stop(): Promise<void> {
    const mode = this.current.current;
    if (this.runs.rejectBusy() || this.current.stopping || this.busy || !mode) return;
    this.update({ stopping: true });
    try {
      await api.stopActiveMode(mode.id);
      this.update({ current: await api.getActiveMode() });
    } catch (error) {
      if (!this.runs.rejectBusy(error)) console.error('ostrel: could not stop the mode', error);
    } finally {
      this.update({ stopping: false });
    }
  }
}

// ---- Appearances ----

export interface AppearanceState {
  items: Readonly<Record<string, ButtonAppearance>>;
  // Shown nowhere; kept for diagnosis.
  error: string | null;
}

export class AppearanceStore extends Store<AppearanceState> {
  constructor() {
    super({ items: {}, error: null });
  }

  async load(): Promise<void> {
    try {
      this.update({ items: await api.listButtonAppearances(), error: null });
    } catch (error) {
      this.update({ error: errorMessage(error) });
    }
  }

  get(id: string): ButtonAppearance | undefined {
    return Object.hasOwn(this.current.items, id) ? this.current.items[id] : undefined;
  }

  // The editor puts a saved appearance in at once, before the program's event arrives.
  put(id: string, appearance: ButtonAppearance): void {
    this.update({ items: { ...this.current.items, [id]: appearance } });
  }

  follow(): () => void {
    return listenAll([[EVENT_BUTTON_APPEARANCES_CHANGED, () => void this.load()]]);
  }
}

// ---- Installed apps and their icons ----

export interface AppState {
  apps: AppChoice[];
  loading: boolean;
  loaded: boolean;
  error: string | null;
}

// Listing installed apps is slow on the program's side: a window reads the list once.
export class AppStore extends Store<AppState> {
  constructor() {
    super({ apps: [], loading: false, loaded: false, error: null });
  }

  async ensureLoaded(): Promise<void> {
    if (this.current.loaded || this.current.loading) return;
    this.update({ loading: true, error: null });
    try {
      this.update({ apps: await api.listApps(), loaded: true, loading: false });
    } catch (error) {
      this.update({ error: errorMessage(error), loading: false });
    }
  }
}

type AppKey = Pick<AppChoice, 'kind' | 'target'>;

export const appIconKey = (app: AppKey, large = false): string =>
  `${app.kind}|${app.target}${large ? '|large' : ''}`;

export interface AppIconState {
  // A data URL, or null for an app that has none (or whose icon could not be read).
  ready: ReadonlyMap<string, string | null>;
}

// Each icon is read once per window and key; askers of the same key at once share one read.
export class AppIconStore extends Store<AppIconState> {
  private readonly pending = new Map<string, Promise<string | null>>();

  constructor() {
    super({ ready: new Map() });
  }

  get(app: AppKey, large = false): Promise<string | null> {
    const key = appIconKey(app, large);
    const ready = this.current.ready;
    if (ready.has(key)) return Promise.resolve(ready.get(key) ?? null);
    const waiting = this.pending.get(key);
    if (waiting) return waiting;
    const read = api.appIcon(app, large).then(
      (icon) => (typeof icon === 'string' ? icon : null),
      () => null,
    );
    const settled = read.then((icon) => {
      this.pending.delete(key);
      this.update({ ready: new Map(this.current.ready).set(key, icon) });
      return icon;
    });
    this.pending.set(key, settled);
    return settled;
  }

  // The small icon as far as it is known: undefined while it was never read.
  peek(app: AppKey): string | null | undefined {
    const key = appIconKey(app);
    return this.current.ready.has(key) ? (this.current.ready.get(key) ?? null) : undefined;
  }
}

// The window's own stores.
export const skillStore = new SkillStore();
export const deckStore = new DeckStore();
export const modeStore = new ModeStore();
export const appearanceStore = new AppearanceStore();
export const appStore = new AppStore();
export const appIconStore = new AppIconStore();
