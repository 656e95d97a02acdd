// The interface language of a page: "ko" or "en". Every window holds it in memory, reads every text
// through it, and follows `ostrel://ui-locale-changed` so a choice made in one window switches all of
// them at once, without a reload. What English needs beyond the texts written beside their Korean
// (./english) is read the first time English is chosen: a window shown in Korean never loads it.
import { EVENT_UI_LOCALE_CHANGED as UI_LOCALE_EVENT, listenEvent } from '../generated/contract';
import { loadOnce } from '../load-once';
import { Observable, useModel } from '../observable';
import { invoke } from '../transport';
import { currentLocale, setCurrentLocale, t, type UiLocale } from './locale-state';

export { t, UI_LOCALE_EVENT, type UiLocale };

export function isUiLocale(value: unknown): value is UiLocale {
  return value === 'ko' || value === 'en';
}

let english: typeof import('./english') | null = null;
// Tells a late answer from a newer choice: every event and every request of a change moves it, and
// an answer is applied only if it has not moved since the request was made.
let revision = 0;

class LocaleStore extends Observable {
  get current(): UiLocale {
    return currentLocale();
  }

  // Takes a language and labels the document with it; the watchers hear of a change only, and of a
  // change to English once its texts are in, so no page draws itself again half in Korean.
  apply(locale: UiLocale): void {
    const changed = locale !== currentLocale();
    setCurrentLocale(locale);
    document.documentElement.lang = locale;
    if (!changed) return;
    if (locale === 'en' && !english) {
      void loadEnglishTexts().then(() => {
        if (currentLocale() === 'en') this.publish();
      });
      return;
    }
    this.publish();
  }

  // Asks the program for a change. The program tells every window, this one included, through the
  // event before it answers, so the answer itself is applied only when nothing newer came meanwhile;
  // of two quick changes the later one wins. A refusal reaches the caller and changes nothing. A
  // change to English settles once its texts are in.
  async set(value: unknown): Promise<void> {
    if (!isUiLocale(value)) return;
    const asked = ++revision;
    const answer = await invoke('set_ui_locale', { locale: value });
    if (revision === asked && isUiLocale(answer)) this.apply(answer);
    if (currentLocale() === 'en') await loadEnglishTexts();
  }
}

const loadEnglish = loadOnce(() =>
  import('./english').then((tables) => {
    english = tables;
  }),
);

// Loads what English needs once; a load that failed is tried again at the next call. Never rejects:
// without it a copy text and a sentence of native code show in Korean.
export function loadEnglishTexts(): Promise<void> {
  return loadEnglish().catch((error: unknown) => console.error('Unable to load the English texts', error));
}

// What English needs beyond the texts written beside their Korean, while the pages are in English and
// it is in; none otherwise.
export function englishSide(): typeof import('./english') | null {
  return currentLocale() === 'en' ? english : null;
}

export const localeStore = new LocaleStore();
const apply = (locale: UiLocale) => localeStore.apply(locale);

// Called once by each window's entry before it mounts its root. Listening starts before the read, so
// a choice made in another window while the read is under way is not overwritten by the read's older
// answer. In English it settles once the English texts are in, so the first page is drawn in English
// throughout. Returns the function that stops listening.
export async function initializeLocale(): Promise<() => void> {
  let stop: () => void = () => {};
  try {
    stop = await listenEvent(UI_LOCALE_EVENT, (payload) => {
      if (!isUiLocale(payload)) return;
      revision += 1;
      apply(payload);
    });
    const asked = revision;
    const answer = await invoke('get_ui_locale');
    if (revision === asked && isUiLocale(answer)) apply(answer);
  } catch (error) {
    console.error('Unable to load the display language', error);
  }
  apply(currentLocale());
  if (currentLocale() === 'en') await loadEnglishTexts();
  return stop;
}

// Re-renders a component when the locale changes; returns the locale.
export function useLocale(): UiLocale {
  useModel(localeStore);
  return currentLocale();
}

export function copyText(korean: string): string {
  if (currentLocale() === 'ko' || !english) return korean;
  // Own rows only: a text that happens to name an object property ("constructor") has no twin.
  const twins = english.englishCopyText;
  return Object.hasOwn(twins, korean) ? twins[korean] : korean;
}

type AnyFunction = (...args: never[]) => unknown;

function isPlainRecord(value: unknown): value is Record<string, unknown> {
  if (typeof value !== 'object' || value === null) return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

// A view over a Korean copy table that translates at the moment of each read, so a table is built
// once and follows every later change of the locale. Functions and nested tables are wrapped once per
// key and kept, so a component sees the same function from one read to the next.
export function localizedCopy<T extends object>(name: string, table: T): T {
  const made = new Map<PropertyKey, unknown>();
  return new Proxy(table, {
    get(target, key, receiver) {
      const value: unknown = Reflect.get(target, key, receiver);
      if (typeof key === 'symbol') return value;
      if (typeof value === 'string') return copyText(value);
      const path = `${name}.${key}`;
      if (typeof value === 'function') {
        let wrapper = made.get(key);
        if (!wrapper) {
          const korean = value as AnyFunction;
          wrapper = (...args: never[]) => {
            const twins = englishSide()?.englishCopyFunctions;
            const twin = twins && Object.hasOwn(twins, path) ? (twins[path] as AnyFunction) : undefined;
            return twin ? twin(...args) : korean(...args);
          };
          made.set(key, wrapper);
        }
        return wrapper;
      }
      if (isPlainRecord(value)) {
        let view = made.get(key);
        if (!view) {
          view = localizedCopy(path, value);
          made.set(key, view);
        }
        return view;
      }
      return value;
    },
  });
}
