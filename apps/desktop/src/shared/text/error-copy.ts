// The one way the pages show a sentence that native code wrote. Native code writes it in Korean and
// sends, beside it, the key of the text row it was written from and the values of the row's slots; in
// English the page takes the row's English by that key from the libraries' text tables
// (../generated/texts, written by the build) and fills its slots. A slot whose value is itself a
// sentence of a row (a cause, an operation, an input's name) comes as that row's key and values in
// turn. A sentence without a key shows as it came, in either language: nothing here reads a sentence.
import {
  INPUT_TEXTS,
  NATIVE_TEXTS,
  OPERATION_TEXTS,
  PLATFORM_TEXTS,
  type InputTextKey,
  type NativeTextKey,
  type OperationTextKey,
  type PlatformTextKey,
} from '../generated/texts';
import { t } from './locale-state';

export type TextKey = NativeTextKey | PlatformTextKey | OperationTextKey | InputTextKey;

// A row's key and the values of its slots, as the reply frame carries them.
export interface KeyedText {
  key: string;
  args?: TextArgs;
}
export type TextArgs = { [slot: string]: string | KeyedText };

// A failure as the pages hold it: the UiError's sentence, with its row's key where it has one.
export interface KeyedSentence {
  message: string;
  key?: string;
  args?: TextArgs;
}

const TEXTS: Readonly<Record<string, { ko: string; en: string }>> = {
  ...NATIVE_TEXTS,
  ...PLATFORM_TEXTS,
  ...OPERATION_TEXTS,
  ...INPUT_TEXTS,
};

const SLOT = /\{([a-z_]+)\}/gu;

export function isKeyedText(value: unknown): value is KeyedText {
  return typeof value === 'object' && value !== null && typeof (value as { key?: unknown }).key === 'string';
}

// Own rows only: a key that happens to name an object property ("constructor") is of no row.
function rowOf(key: string): { ko: string; en: string } | undefined {
  return Object.hasOwn(TEXTS, key) ? TEXTS[key] : undefined;
}

// The row's text in a language with its slots filled; none for a key of no row. A slot the args do not
// give stays as written; a keyed value of no row stays as its slot.
function filled(text: KeyedText, language: 'ko' | 'en'): string | undefined {
  const row = rowOf(text.key);
  if (row === undefined) return undefined;
  const args = text.args ?? {};
  return row[language].replace(SLOT, (slot, name: string) => {
    if (!Object.hasOwn(args, name)) return slot;
    const value = args[name];
    if (typeof value === 'string') return value;
    return isKeyedText(value) ? (filled(value, language) ?? slot) : slot;
  });
}

// A row's text in the interface language, by its key: `keyedText({ key: 'codecs.busy' })`.
export function keyedText(text: KeyedText): string | undefined {
  const korean = filled(text, 'ko');
  const english = filled(text, 'en');
  return korean === undefined || english === undefined ? undefined : t(korean, english);
}

// The sentence of a failure in the interface language: by its key in English, as native code wrote it
// in Korean; a sentence without a key (or with a key of no row) as it came. A plain text shows as it is.
export function errorText(error: KeyedSentence | string): string {
  if (typeof error === 'string') return error;
  if (error.key === undefined) return error.message;
  const english = filled({ key: error.key, args: error.args }, 'en');
  return english === undefined ? error.message : t(error.message, english);
}

// The fixed sentence of a failure the page cannot say more about.
export const TASK_FAILED: KeyedSentence = {
  message: NATIVE_TEXTS['codecs.task_failed'].ko,
  key: 'codecs.task_failed',
};
