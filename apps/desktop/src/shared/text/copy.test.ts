import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../../test/locale';
import { modeFlow, objectParticle, padCopy } from './copy';
import { skillFlow } from './copy-editor';
import { settings } from './copy-settings';
import { copyTables } from './copy-tables';
import { copyText, localizedCopy } from './i18n';
import { englishCopyFunctions, englishCopyText, TEMPLATE_DECK_NAMES } from './i18n-en';

const setLocale = useTestLocale();
beforeEach(() => setLocale('ko'));

type AnyFunction = (...args: unknown[]) => string;

// The raw entries of a table, by path. The views translate on reading, but their property descriptors
// are the table's own, so this sees the Korean texts and the Korean functions as written.
function entries(table: object, path: string, texts: Map<string, string>, functions: Map<string, AnyFunction>) {
  for (const key of Object.keys(table)) {
    const value: unknown = Object.getOwnPropertyDescriptor(table, key)!.value;
    const at = `${path}.${key}`;
    if (typeof value === 'string') texts.set(at, value);
    else if (typeof value === 'function') functions.set(at, value as AnyFunction);
    else entries(value as object, at, texts, functions);
  }
}

function walk(table: object, name: string) {
  const texts = new Map<string, string>();
  const functions = new Map<string, AnyFunction>();
  entries(table, name, texts, functions);
  return { texts, functions };
}

const everything = () => {
  const texts = new Map<string, string>();
  const functions = new Map<string, AnyFunction>();
  for (const [name, table] of Object.entries(copyTables)) entries(table, name, texts, functions);
  return { texts, functions };
};

// Texts that read the same in both languages.
const UNTRANSLATED = new Set(['', 'https://', 'KESTOVAN']);

describe('objectParticle', () => {
  it.each([
    ['메모', '를'],
    ['계산기', '를'],
    ['공부 모드', '를'],
    ['책', '을'],
    ['음악 앱', '을'],
    ['모니터 2', '를'],
    ['모니터 3', '을'],
    ['채널 10', '을'],
    ['창 9', '를'],
    ['Notepad', '을(를)'],
    ['메모장 (Notepad)', '을(를)'],
    ['', '을(를)'],
    ['   ', '을(를)'],
    ['책  ', '을'],
    ['메모\t\n', '를'],
    ['가', '를'],
    ['힣', '을'],
    ['ㄱ', '을(를)'],
    ['😀', '을(를)'],
  ])('%j takes %s', (name, particle) => {
    expect(objectParticle(name)).toBe(particle);
  });
});

describe('the copy tables and their twins', () => {
  it('hold the entries each area reads', () => {
    const sizes = Object.fromEntries(
      Object.entries(copyTables).map(([name, table]) => {
        const { texts, functions } = walk(table, name);
        return [name, [texts.size, functions.size]];
      }),
    );
    expect(sizes).toStrictEqual({
      grid: [6, 0],
      settings: [45, 1],
      skillFlow: [86, 4],
      modeFlow: [73, 15],
      actionNames: [23, 0],
      actionForm: [52, 2],
      pad: [3, 0],
      bar: [26, 0],
      startup: [4, 0],
      padCopy: [47, 2],
      execution: [5, 1],
      modeLinksCopy: [6, 1],
    });
  });

  it('have one twin row for each Korean text, and a row for nothing else but the deck names', () => {
    const { texts } = everything();
    const korean = new Set([...texts.values()].filter((text) => !UNTRANSLATED.has(text)));
    const missing = [...korean].filter((text) => !Object.hasOwn(englishCopyText, text));
    expect(missing).toStrictEqual([]);
    const rows = Object.keys(englishCopyText);
    const unused = rows.filter((row) => !korean.has(row) && !(TEMPLATE_DECK_NAMES as readonly string[]).includes(row));
    expect(unused).toStrictEqual([]);
    for (const text of UNTRANSLATED) expect(Object.hasOwn(englishCopyText, text)).toBe(false);
    expect(korean.size).toBe(334);
    expect(rows.length).toBe(338);
  });

  it('never give two Korean texts the same English', () => {
    const byEnglish = new Map<string, string[]>();
    for (const [korean, english] of Object.entries(englishCopyText)) {
      // "Done" and "Done." would read as one text to the person.
      const key = english.toLowerCase().replace(/[.…]$/u, '').trim();
      byEnglish.set(key, [...(byEnglish.get(key) ?? []), korean]);
    }
    expect([...byEnglish.values()].filter((koreans) => koreans.length > 1)).toStrictEqual([]);
  });

  it('write every twin in English, with no Korean left in it', () => {
    const leftover = Object.entries(englishCopyText).filter(
      ([korean, english]) => korean !== '한국어' && /\p{Script=Hangul}/u.test(english),
    );
    expect(leftover).toStrictEqual([]);
    for (const [korean, english] of Object.entries(englishCopyText)) {
      expect(english.trim(), korean).toBe(english);
      expect(english, korean).not.toBe('');
    }
  });

  it('give every text function an English version with the same arguments, and no other', () => {
    const { functions } = everything();
    expect(Object.keys(englishCopyFunctions).sort()).toStrictEqual([...functions.keys()].sort());
    for (const [path, korean] of functions) {
      expect(englishCopyFunctions[path].length, path).toBe(korean.length);
    }
    expect(functions.size).toBe(26);
  });

  it('put a name in curly quotes in Korean and in straight quotes in English, never translated', () => {
    const { functions } = everything();
    const name = '회의 메모';
    for (const [path, korean] of functions) {
      if (korean.length !== 1) continue;
      const said = korean(name);
      if (!said.includes(`‘${name}’`)) continue;
      const english = (englishCopyFunctions[path] as AnyFunction)(name);
      expect(english, path).toContain(`'${name}'`);
      expect(english, path).not.toMatch(/[‘’]/u);
    }
  });
});

describe('reading the copy', () => {
  it('reads the one twin of a Korean text wherever it is used', () => {
    setLocale('en');
    expect(settings.connect).toBe('Connections');
    expect(settings.connections).toBe('Connections');
    expect(modeFlow.categories.apps).toBe('Program');
    expect(modeFlow.layoutTitle).toBe('Window layout');
  });

  it('keeps the texts that read the same in both languages', () => {
    setLocale('en');
    expect(settings.languageValue).toBe('한국어');
    expect(settings.appName).toBe('KESTOVAN');
    expect(modeFlow.pickerNote).toBe('');
    expect(skillFlow.webPlaceholder).toBe('https://');
  });

  it('builds texts from values in each language, the name as it was given', () => {
    expect(skillFlow.added('메모')).toBe('‘메모’를 추가했습니다.');
    expect(skillFlow.added('Notepad')).toBe('‘Notepad’을(를) 추가했습니다.');
    expect(modeFlow.turningOffName('공부 모드')).toBe('‘공부 모드’를 끄는 중…');
    expect(padCopy.moveLabel('음량', 0)).toBe('음량 · 1번째 · Alt+Shift+방향키로 순서 바꾸기');
    expect(modeFlow.included(2, 5)).toBe('5개 중 2개 포함');
    setLocale('en');
    expect(skillFlow.added('메모')).toBe("Added '메모'.");
    expect(padCopy.moveLabel('음량', 0)).toBe('음량 · Position 1 · Reorder with Alt+Shift+arrow keys');
    expect(modeFlow.included(2, 5)).toBe('2 of 5 included');
    expect(settings.browserOn('Chrome')).toBe('Chrome connected');
  });

  it('follows a change of locale without rebuilding a table', () => {
    const browserOn = settings.browserOn;
    const categories = modeFlow.categories;
    expect(settings.title).toBe('설정');
    setLocale('en');
    expect(settings.title).toBe('Settings');
    expect(settings.browserOn).toBe(browserOn);
    expect(modeFlow.categories).toBe(categories);
    expect(categories.microphone).toBe('Microphone settings');
    setLocale('ko');
    expect(browserOn('Edge')).toBe('Edge 연결됨');
    expect(categories.microphone).toBe('마이크 설정');
  });

  it('shows Korean for a text or a function that has no English', () => {
    const scratch = localizedCopy('scratch', { text: '아직 영어가 없는 문장', count: (n: number) => `${n}개` });
    setLocale('en');
    expect(scratch.text).toBe('아직 영어가 없는 문장');
    expect(scratch.count(3)).toBe('3개');
    expect(copyText('아직 영어가 없는 문장')).toBe('아직 영어가 없는 문장');
    expect(copyText('constructor')).toBe('constructor');
    expect(copyText('toString')).toBe('toString');
  });
});
