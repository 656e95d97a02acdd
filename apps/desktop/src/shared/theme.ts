// The screen theme of one page. The program keeps the person's choice (the setting `theme`: "light",
// "dark", or none for the system's own mode) and tells every window when it changes; each window's
// page paints itself through this store, so a choice made in the home window reaches the pad and the
// bar at once.
//
// Painting is the root element's `data-theme`: absent for the system choice, which lets the style
// sheet follow the preference the page engine reports; "light" or "dark" otherwise.
import { useSyncExternalStore } from 'react';
import { api } from './api';
import { listen, type Unlisten } from './transport';
import { EVENT_THEME_CHANGED } from './types';

export type ThemeChoice = 'system' | 'light' | 'dark';

// Anything but the two stored values (null, another text, a failed read) is the system choice.
export function themeChoiceOf(value: unknown): ThemeChoice {
  return value === 'light' || value === 'dark' ? value : 'system';
}

let choice: ThemeChoice = 'system';
let saving = false;
// Moved by every event and every change, so a read that answers after a newer choice arrived does not
// bring the older one back.
let revision = 0;
const watchers = new Set<() => void>();
// What components read: replaced, never changed, whenever the choice or the saving state moves.
let state: Readonly<{ choice: ThemeChoice; saving: boolean }> = { choice, saving };

function notify(): void {
  if (state.choice === choice && state.saving === saving) return;
  state = { choice, saving };
  for (const watcher of [...watchers]) watcher();
}

function paint(): void {
  const root = document.documentElement;
  if (choice === 'system') delete root.dataset.theme;
  else root.dataset.theme = choice;
}

// Paints only a change: the attribute already says what the current choice is.
function take(next: ThemeChoice): void {
  if (next === choice) return;
  choice = next;
  paint();
  notify();
}

export const themeStore = {
  get choice(): ThemeChoice {
    return choice;
  },
  get saving(): boolean {
    return saving;
  },
  subscribe(watcher: () => void): () => void {
    watchers.add(watcher);
    return () => watchers.delete(watcher);
  },

  // Reads the stored choice and paints. A failure is not reported: the style sheet has already painted
  // something readable, and the system choice is what the page shows meanwhile.
  async load(): Promise<void> {
    const asked = revision;
    let stored: unknown = null;
    try {
      stored = await api.getTheme();
    } catch {
      stored = null;
    }
    if (revision === asked) take(themeChoiceOf(stored));
  },

  // Repaints whenever a window changes the theme; returns the function that stops following.
  follow(): Promise<Unlisten> {
    return listen(EVENT_THEME_CHANGED, (payload) => {
      revision += 1;
      take(themeChoiceOf(payload));
    });
  },

  // Stores a new choice and paints at once. On a failure the previous choice comes back and the
  // failure reaches the caller. A second change while one is being stored does nothing.
  async set(next: ThemeChoice): Promise<void> {
    if (saving) return;
    const previous = choice;
    saving = true;
    revision += 1;
    take(next);
    notify();
    try {
      await api.setTheme(next === 'system' ? null : next);
    } catch (error) {
      take(previous);
      throw error;
    } finally {
      saving = false;
      notify();
    }
  },
};

// Re-renders a component when the choice or the saving state changes.
export function useThemeStore(): Readonly<{ choice: ThemeChoice; saving: boolean }> {
  return useSyncExternalStore(themeStore.subscribe, () => state);
}

// For a page root: follows every change for as long as the page lives, and loads the stored choice
// once the following is in place. A subscription that comes into place after the page went is ended
// at once.
export function startThemeStore(): () => void {
  let alive = true;
  let stop: Unlisten | null = null;
  void themeStore
    .follow()
    .then(
      (unlisten) => {
        if (alive) stop = unlisten;
        else unlisten();
      },
      (error) => console.error('ostrel: unable to follow the theme', error),
    )
    .then(() => (alive ? themeStore.load() : undefined));
  return () => {
    alive = false;
    stop?.();
  };
}
