import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../../test/locale';
import { errorKey, recordText as errorText, messages, operations, patterns } from './record-copy';
import { NATIVE_TEXTS, PLATFORM_TEXTS } from '../generated/texts';

const setLocale = useTestLocale();
beforeEach(() => setLocale('en'));

// One sentence per pattern, in the patterns' order, with the values each one carries over.
const PATTERN_CASES: [string, string][] = [
  ['일부 항목은 적용하지 못했습니다. 작업을 끝내지 못했습니다', 'Some items could not be applied. Could not finish the operation.'],
  ['일부 항목은 복원하지 못했습니다. 취소했습니다', 'Some items could not be restored. Canceled.'],
  ['닫기 결과를 확인하세요. 작업을 끝내지 못했습니다', 'Check whether it closed. Could not finish the operation.'],
  ['이름은 40자까지 쓸 수 있습니다', 'Names can contain up to 40 characters.'],
  ['동작은 20개까지 추가할 수 있습니다', 'You can add up to 20 actions.'],
  ['2번째 동작의 웹 주소를 확인해 주세요', 'Check the web address in action 2.'],
  ['4번째 동작의 웹 주소가 너무 깁니다', 'The web address in action 4 is too long.'],
  ['1번째 동작에 사용할 수 없는 문자가 있습니다', 'Action 1 contains an unsupported character.'],
  ['3번째 동작의 글자가 너무 깁니다', 'The text in action 3 is too long.'],
  ['12번째 동작을 아직 채우지 않았습니다', 'Action 12 is not configured yet.'],
  ['5번째 동작의 저장 폴더를 다시 선택하세요', 'Choose the save folder for action 5 again.'],
  ['6번째 동작의 파일 이름을 다시 정하세요', 'Choose a different file name for action 6.'],
  // Shown as it is in both languages.
  ['한 묶음에는 링크를 200개까지 담을 수 있습니다.', '한 묶음에는 링크를 200개까지 담을 수 있습니다.'],
  ['이미 ‘회의 메모’에서 사용 중입니다. 다른 키를 누르세요.', 'Already used by ‘회의 메모’. Choose another key.'],
  ['이 버튼은 브라우저에서 보낸 주소이(가) 있어야 실행됩니다', 'This button needs an address sent from the browser.'],
  ["'작업 창' 창 2개를 찾지 못해 3개만 옮겼습니다", 'Moved 3 windows for ‘작업 창’; 2 could not be found.'],
  ["'아침 뉴스' 탭 모음이 이 PC에 더 이상 없습니다", 'The tab set ‘아침 뉴스’ is no longer on this PC.'],
  ["'메모 열기' 대상을 선택하세요", 'Choose a target for ‘메모 열기’.'],
  ['‘헤드셋’ 기기가 연결되어 있지 않습니다', 'The device ‘헤드셋’ is not connected.'],
  ["'보고서.pdf'이(가) 이미 있어서 덮어쓰지 않았습니다", '‘보고서.pdf’ already exists and was not overwritten.'],
  ["'계산기' 앱을 이 PC에서 찾지 못했습니다", 'The app ‘계산기’ could not be found on this PC.'],
  ["'메모장' 창을 찾지 못했습니다", 'The window ‘메모장’ could not be found.'],
  [
    "'Chrome'인 창이 여러 개라 어느 것인지 확실하지 않아 옮기지 않았습니다",
    'Several windows match ‘Chrome’, so none were moved.',
  ],
  ['화면 캡처에 시간이 너무 걸려 멈췄습니다', 'Stopped because this took too long: capture screen.'],
  [
    'Windows가 로그인할 때 자동으로 시작하기를 허용하지 않았습니다',
    'Windows did not allow this operation: start at sign-in.',
  ],
  ['이 PC에서는 색 고르기를 할 수 없습니다', 'This PC does not support this operation: pick a color.'],
  ['파일 복사를 끝내지 못했습니다', 'Could not finish: copy file.'],
];

describe('recordText', () => {
  it('has its tables whole', () => {
    expect(messages.size).toBe(190);
    expect(patterns.length).toBe(27);
    expect(operations.size).toBe(48);
    expect(PATTERN_CASES.map(([sentence]) => patterns.findIndex((p) => p.match.test(sentence)))).toStrictEqual(
      patterns.map((_, i) => i),
    );
  });

  it('writes every English row as a short English sentence with its full stop', () => {
    for (const [korean, english] of messages) {
      expect(english, korean).toMatch(/[.?]$/u);
      expect(english, korean).not.toMatch(/\p{Script=Hangul}/u);
    }
    for (const [korean, english] of operations) expect(english, korean).not.toMatch(/\p{Script=Hangul}/u);
  });

  it.each(PATTERN_CASES)('translates %j with its captured values', (sentence, english) => {
    expect(errorText(sentence)).toBe(english);
    setLocale('ko');
    expect(errorText(sentence)).toBe(sentence);
  });

  it.each([
    ['다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요', 'Another operation is in progress. Try again when it finishes.'],
    ['작업을 끝내지 못했습니다', 'Could not finish the operation.'],
    ['찾을 수 없는 Skill입니다', 'This button could not be found.'],
    ['알 수 없는 화면 모드입니다', 'Unknown display mode.'],
    // Two rows that differ only by the final full stop.
    ['패드 배치를 다시 확인하세요', 'Check the pad layout.'],
    ['패드 배치를 다시 확인하세요.', 'Check the pad layout.'],
    ['패드 배치를 저장하지 못했습니다', 'Could not save the pad layout.'],
    ['패드 배치를 저장하지 못했습니다.', 'Could not save the pad layout.'],
    // An app key's conflict is its own row, not the pattern of a button holding the keys.
    ['이미 ‘빠른 실행바’에서 사용 중입니다. 다른 키를 누르세요.', 'The quick access bar already uses this key. Press another one.'],
    ['다른 프로그램이 이미 이 키를 쓰고 있습니다. 다른 키를 지정하세요.', 'Another program already uses this shortcut. Choose a different one.'],
  ])('translates the whole sentence %j', (sentence, english) => {
    expect(errorText(sentence)).toBe(english);
    setLocale('ko');
    expect(errorText(sentence)).toBe(sentence);
  });

  it.each([
    // One blank more, one letter changed, a sentence inside a longer one: not recognised.
    '다른 작업을 처리 중입니다.  끝난 뒤 다시 시도하세요',
    '다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세오',
    '작업을 끝내지 못했습니다 (3)',
    ' 작업을 끝내지 못했습니다',
    // A number is ASCII digits only.
    '３번째 동작의 글자가 너무 깁니다',
    '번째 동작의 글자가 너무 깁니다',
    "'작업 창' 창 두 개를 찾지 못해 3개만 옮겼습니다",
    // Already English, or nothing at all.
    'Unsupported language. Choose Korean or English.',
    '',
    'constructor',
  ])('leaves %j as it came', (sentence) => {
    expect(errorText(sentence)).toBe(sentence);
  });

  it('puts each number of the window count back by its role', () => {
    expect(errorText("'메모' 창 7개를 찾지 못해 1개만 옮겼습니다")).toBe(
      'Moved 1 windows for ‘메모’; 7 could not be found.',
    );
  });

  it('keeps names whole: over lines, with quotes of their own, holding Korean sentences', () => {
    expect(errorText("'회의\n메모' 창을 찾지 못했습니다")).toBe('The window ‘회의\n메모’ could not be found.');
    expect(errorText("'Tom's notes' 창을 찾지 못했습니다")).toBe("The window ‘Tom's notes’ could not be found.");
    expect(errorText("'작업을 끝내지 못했습니다' 창을 찾지 못했습니다")).toBe(
      'The window ‘작업을 끝내지 못했습니다’ could not be found.',
    );
  });

  it.each([
    ["'뉴스' 탭 모음이 이 PC에 더 이상 없습니다", '뉴스'],
    ['‘뉴스’ 탭 모음이 이 PC에 더 이상 없습니다', '뉴스'],
    ["'뉴스’ 탭 모음이 이 PC에 더 이상 없습니다", '뉴스'],
    ["‘뉴스' 탭 모음이 이 PC에 더 이상 없습니다", '뉴스'],
  ])('reads the tab set sentence with either quote on each side: %j', (sentence, name) => {
    expect(errorText(sentence)).toBe(`The tab set ‘${name}’ is no longer on this PC.`);
  });

  it('reads the missing target sentence as the flow runner writes it, with curly quotes', () => {
    expect(errorText('‘메모 열기’ 대상을 선택하세요')).toBe('Choose a target for ‘메모 열기’.');
    expect(errorText("'메모 열기' 대상을 선택하세요")).toBe('Choose a target for ‘메모 열기’.');
  });

  it('reads what a browser-fed button misses, and keeps a word it does not know', () => {
    expect(errorText('이 버튼은 브라우저에서 보낸 글자이(가) 있어야 실행됩니다')).toBe(
      'This button needs text sent from the browser.',
    );
    expect(errorText('이 버튼은 브라우저에서 보낸 파일이(가) 있어야 실행됩니다')).toBe(
      'This button needs 파일 sent from the browser.',
    );
  });

  it('keeps an operation it does not know in Korean inside the English sentence', () => {
    expect(errorText('새 기능를 끝내지 못했습니다')).toBe('Could not finish: 새 기능.');
    expect(errorText('Windows가 창 배치를 허용하지 않았습니다')).toBe(
      'Windows did not allow this operation: arrange windows.',
    );
  });

  it('translates the cause of a close that may not have happened as a sentence of its own', () => {
    expect(errorText('닫기 결과를 확인하세요. 프로그램 닫기에 시간이 너무 걸려 멈췄습니다')).toBe(
      'Check whether it closed. Stopped because this took too long: close program.',
    );
    expect(errorText('닫기 결과를 확인하세요. 알 수 없는 이유')).toBe('Check whether it closed. 알 수 없는 이유');
    setLocale('ko');
    expect(errorText('닫기 결과를 확인하세요. 작업을 끝내지 못했습니다')).toBe(
      '닫기 결과를 확인하세요. 작업을 끝내지 못했습니다',
    );
  });

  it('shows every row of the native text tables in English, a slot carrying its value', () => {
    for (const [key, text] of [...Object.entries(NATIVE_TEXTS), ...Object.entries(PLATFORM_TEXTS)]) {
      const sentence = text.ko.replace(/\{[a-z_]+\}/gu, '7');
      expect(errorKey(sentence), key).toStrictEqual({
        key,
        args: Object.fromEntries([...text.ko.matchAll(/\{([a-z_]+)\}/gu)].map((slot) => [slot[1], '7'])),
      });
      expect(errorText(sentence), key).toBe(text.en.replace(/\{[a-z_]+\}/gu, '7'));
    }
  });

  it('tells the key of a sentence from its table, and none for a sentence of no table', () => {
    expect(errorKey('다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요')).toStrictEqual({ key: 'codecs.busy', args: {} });
    expect(errorKey('12번째 동작의 파일 이름을 다시 정하세요')).toStrictEqual({
      key: 'validation.invalid_file_name',
      args: { position: '12' },
    });
    expect(errorKey('이름은 40자까지 쓸 수 있습니다')).toStrictEqual({ key: 'validation.name_too_long', args: { limit: '40' } });
    expect(errorKey('화면 캡처에 시간이 너무 걸려 멈췄습니다')).toStrictEqual({
      key: 'platform.timeout',
      args: { operation: '화면 캡처' },
    });
    // The engine's English, which the pages had drifted from.
    expect(errorText('그 파일이나 폴더를 이 PC에서 찾지 못했습니다')).toBe('The file or folder could not be found on this PC.');
    // A skill file's refusal, whose table the pages now have; one character off, or a number that is
    // not ASCII.
    expect(errorKey('파일이 너무 큽니다')).toStrictEqual({ key: 'share.file_too_large', args: {} });
    expect(errorKey('다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세오')).toBeUndefined();
    expect(errorKey('３번째 동작의 글자가 너무 깁니다')).toBeUndefined();
    // Sentences that had no English before the tables gave them one.
    expect(errorText('라이브러리를 읽지 못했습니다')).toBe('Could not read the library.');
    expect(errorText('링크를 복사하지 못했습니다. 다시 실행하세요')).toBe('Could not copy the links. Try again.');
  });
});
