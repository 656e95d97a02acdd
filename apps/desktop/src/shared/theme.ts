// The screen theme of one page. The program keeps the person's choice (the setting `theme`: "light",
// "dark", or none for the system's own mode) and tells every window when it changes; each window's
// page paints itself through this store, so a choice made in the home window reaches the pad and the
// bar at once.
//
// Painting is the root element's `data-theme`: absent for the system choice, which lets the style
// sheet follow the preference the page engine reports; "light" or "dark" otherwise.
import { api } from './api';
import { Observable, useModel } from './observable';
import { listenEvent } from './generated/contract';
import type { Unlisten } from './transport';
import { EVENT_THEME_CHANGED } from './types';

export type ThemeChoice = 'system' | 'light' | 'dark';

// Anything but the two stored values (null, another text, a failed read) is the system choice.
export function themeChoiceOf(value: unknown): ThemeChoice {
  return value === 'light' || value === 'dark' ? value : 'system';
}

function paint(choice: ThemeChoice): void {
  const root = document.documentElement;
  if (choice === 'system') delete root.dataset.theme;
  else root.dataset.theme = choice;
}

class ThemeStore extends Observable {
  private current: ThemeChoice = 'system';
  private storing = false;
  // Moved by every event and every change, so a read that answers after a newer choice arrived does
  // not bring the older one back.
  private revision = 0;
  // What components read: replaced, never changed, whenever the choice or the saving state moves.
  private shown: Readonly<{ choice: ThemeChoice; saving: boolean }> = { choice: 'system', saving: false };

  get state(): Readonly<{ choice: ThemeChoice; saving: boolean }> {
    return this.shown;
  }

  get choice(): ThemeChoice {
    return this.current;
  }

  get saving(): boolean {
    return this.storing;
  }

  private notify(): void {
    if (this.shown.choice === this.current && this.shown.saving === this.storing) return;
    this.shown = { choice: this.current, saving: this.storing };
    this.publish();
  }

  // Paints only a change: the attribute already says what the current choice is.
  private take(next: ThemeChoice): void {
    if (next === this.current) return;
    this.current = next;
    paint(next);
    this.notify();
  }

  // Reads the stored choice and paints. A failure is not reported: the style sheet has already painted
  // something readable, and the system choice is what the page shows meanwhile.
  async load(): Promise<void> {
    const asked = this.revision;
    let stored: unknown = null;
    try {
      stored = await api.getTheme();
    } catch {
      stored = null;
    }
    if (this.revision === asked) this.take(themeChoiceOf(stored));
  }

  // Repaints whenever a window changes the theme; returns the function that stops following.
  follow(): Promise<Unlisten> {
    return listenEvent(EVENT_THEME_CHANGED, (payload) => {
      this.revision += 1;
      this.take(themeChoiceOf(payload));
    });
  }

  // Stores a new choice and paints at once. On a failure the previous choice comes back and the
  // failure reaches the caller. A second change while one is being stored does nothing.
  async set(next: ThemeChoice): Promise<void> {
    if (this.storing) return;
    const previous = this.current;
    this.storing = true;
    this.revision += 1;
    this.take(next);
    this.notify();
    try {
      await api.setTheme(next === 'system' ? null : next);
    } catch (error) {
      this.take(previous);
      throw error;
    } finally {
      this.storing = false;
      this.notify();
    }
  }
}

export const themeStore = new ThemeStore();

// Re-renders a component when the choice or the saving state changes.
export function useThemeStore(): Readonly<{ choice: ThemeChoice; saving: boolean }> {
  useModel(themeStore);
  return themeStore.state;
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
