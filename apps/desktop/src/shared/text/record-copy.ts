// The sentences native code writes into the records whose JSON the program keeps as it is (a run's
// outcome reasons, a reservation's message, a shortcut's problem): they carry no key, so in English
// the page shows the twin of a sentence it recognises, and one it does not recognise as it came. A
// failure of a command never comes here: it carries its row's key (./error-copy).
//
// Every sentence comes from the libraries' text tables (../generated/texts, written by the build): a
// sentence is the Korean of exactly one row, so the row's key and English follow from it, and a
// change to a native sentence changes its English side with it. Nothing here spells a sentence.
//
// Sentences are matched whole, never in part: a program name or a path inside a sentence may itself
// hold Korean, and a partial match would translate a piece of it. A sentence is first looked up as a
// whole; then the rows with slots are tried, each of which must match from the first character to the
// last and carries the values of its slots into the English sentence.
import {
  INPUT_TEXTS,
  NATIVE_TEXTS,
  OPERATION_TEXTS,
  PLATFORM_TEXTS,
  type NativeTextKey,
  type PlatformTextKey,
} from '../generated/texts';
import { t } from './locale-state';

const SLOT = /\{([a-z_]+)\}/gu;

type TextKey = NativeTextKey | PlatformTextKey;
type Row = [TextKey, { ko: string; en: string }];

const allRows = [...Object.entries(NATIVE_TEXTS), ...Object.entries(PLATFORM_TEXTS)] as Row[];
const hasSlot = (text: string) => text.match(SLOT) !== null;
const slotNames = (text: string) => [...text.matchAll(SLOT)].map((slot) => slot[1]);

// The rows without slots, by their Korean. Two sentences that differ only by the final full stop are
// two rows.
const wholeRows = new Map(allRows.filter(([, text]) => !hasSlot(text.ko)).map(([key, text]) => [text.ko, key]));

export const messages: ReadonlyMap<string, string> = new Map(
  allRows.filter(([, text]) => !hasSlot(text.ko)).map(([, text]): [string, string] => [text.ko, text.en]),
);

// The operation names native code puts into its sentences, with their English twins.
export const operations: ReadonlyMap<string, string> = new Map(
  Object.values(OPERATION_TEXTS).map((name): [string, string] => [name.ko, name.en]),
);

// What a button fed from the browser is missing.
const inputNames: ReadonlyMap<string, string> = new Map(Object.values(INPUT_TEXTS).map((name): [string, string] => [name.ko, name.en]));

// What a slot takes, by its name. A count is ASCII digits only; a cause is a sentence of its own,
// shown through `recordText`; an operation or an input shows its English name where it has one and
// stays in Korean otherwise; any other slot is a name, kept as it came. A name may span lines and
// hold quotes of its own, so it is matched greedily over every character.
const COUNT_SLOTS = new Set(['position', 'limit', 'moved', 'missing']);

function slotSource(name: string): string {
  return COUNT_SLOTS.has(name) ? '([0-9]+)' : '([\\s\\S]+)';
}

function slotValue(name: string, value: string): string {
  if (name === 'cause') return recordText(value);
  if (name === 'operation') return operations.get(value) ?? value;
  if (name === 'input') return inputNames.get(value) ?? value;
  return value;
}

const OPENING_QUOTES = new Set(["'", '‘']);
const CLOSING_QUOTES = new Set(["'", '’']);

function literal(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/gu, '\\$&');
}

// The row's Korean as an expression over the whole sentence. Native code has written a name's quotes
// both straight and curly, so a quote right before or after a slot matches either form.
function rowExpression(korean: string): RegExp {
  const pieces = korean.split(SLOT);
  const source = pieces
    .map((piece, i) => {
      if (i % 2 === 1) return slotSource(piece);
      let opening = '';
      let closing = '';
      if (i > 0 && CLOSING_QUOTES.has(piece[0])) {
        closing = "(?:'|’)";
        piece = piece.slice(1);
      }
      if (i < pieces.length - 1 && OPENING_QUOTES.has(piece[piece.length - 1])) {
        opening = "(?:'|‘)";
        piece = piece.slice(0, -1);
      }
      return closing + literal(piece) + opening;
    })
    .join('');
  return new RegExp(`^${source}$`, 'u');
}

interface Pattern {
  key: TextKey;
  names: string[];
  match: RegExp;
  english: (...parts: string[]) => string;
}

function rowPattern([key, text]: Row): Pattern {
  const names = slotNames(text.ko);
  return {
    key,
    names,
    match: rowExpression(text.ko),
    english: (...parts) =>
      text.en.replace(SLOT, (slot, name: string) => {
        const value = parts[names.indexOf(name)];
        return value === undefined ? slot : slotValue(name, value);
      }),
  };
}

// The order in which rows with slots are tried. A sentence with a cause holds any other sentence, so
// it is tried first; an operation is matched greedily over any text, so a sentence naming one is tried
// last (else "닫기 결과를 확인하세요. 프로그램 닫기에 시간이 너무 걸려 멈췄습니다" would read as the timeout
// of an operation named by the whole opening). The rest keep the tables' order.
function rank(names: string[]): number {
  if (names.includes('cause')) return 0;
  if (names.includes('operation')) return 2;
  return 1;
}

export const patterns: readonly Pattern[] = allRows
  .filter(([, text]) => hasSlot(text.ko))
  .map(rowPattern)
  .map((pattern, order) => ({ pattern, order }))
  .sort((a, b) => rank(a.pattern.names) - rank(b.pattern.names) || a.order - b.order)
  .map(({ pattern }) => pattern);

// The key of the table row a sentence was written from, with the values of its slots; none for a
// sentence of no table.
export function errorKey(sentence: string): { key: TextKey; args: Record<string, string> } | undefined {
  const whole = wholeRows.get(sentence);
  if (whole !== undefined) return { key: whole, args: {} };
  for (const { key, names, match } of patterns) {
    const parts = match.exec(sentence);
    if (parts) return { key, args: Object.fromEntries(names.map((name, i) => [name, parts[i + 1]])) };
  }
  return undefined;
}

export function recordText(sentence: string): string {
  const english = messages.get(sentence);
  if (english !== undefined) return t(sentence, english);
  for (const { match, english: build } of patterns) {
    const parts = match.exec(sentence);
    if (parts) return t(sentence, build(...parts.slice(1)));
  }
  return sentence;
}
