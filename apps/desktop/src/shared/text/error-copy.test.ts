import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../../test/locale';
import { uiError } from '../../test/mock-transport';
import { errorText, keyedText, TASK_FAILED, type TextArgs } from './error-copy';
import { INPUT_TEXTS, NATIVE_TEXTS, OPERATION_TEXTS, PLATFORM_TEXTS } from '../generated/texts';

const setLocale = useTestLocale();
beforeEach(() => setLocale('en'));

// A failure as the program sends it for each row with slots, the values it fills them with, and the
// English the page shows.
const FILLED: [string, TextArgs, string][] = [
  ['pad.mode_not_applied', { cause: { key: 'codecs.task_failed' } }, 'Some items could not be applied. Could not finish the operation.'],
  ['pad.mode_not_restored', { cause: { key: 'platform.cancelled' } }, 'Some items could not be restored. Canceled.'],
  ['app.close_check', { cause: { key: 'codecs.task_failed' } }, 'Check whether it closed. Could not finish the operation.'],
  ['validation.name_too_long', { limit: '40' }, 'Names can contain up to 40 characters.'],
  ['validation.too_many_actions', { limit: '20' }, 'You can add up to 20 actions.'],
  ['validation.unsupported_url_scheme', { position: '2' }, 'Check the web address in action 2.'],
  ['validation.url_too_long', { position: '4' }, 'The web address in action 4 is too long.'],
  ['validation.control_character', { position: '1' }, 'Action 1 contains an unsupported character.'],
  ['validation.text_too_long', { position: '3' }, 'The text in action 3 is too long.'],
  ['validation.not_filled_in', { position: '12' }, 'Action 12 is not configured yet.'],
  ['validation.invalid_capture_folder', { position: '5' }, 'Choose the save folder for action 5 again.'],
  ['validation.invalid_file_name', { position: '6' }, 'Choose a different file name for action 6.'],
  // Shown as it is in both languages.
  ['browser.link_bundle_full', { limit: '200' }, '한 묶음에는 링크를 200개까지 담을 수 있습니다.'],
  ['app.held_by_skill', { name: '회의 메모' }, 'Already used by ‘회의 메모’. Choose another key.'],
  ['execution.input_required', { input: { key: 'input.web_address' } }, 'This button needs an address sent from the browser.'],
  ['execution.windows_partly_arranged', { name: '작업 창', missing: '2', moved: '3' }, 'Moved 3 windows for ‘작업 창’; 2 could not be found.'],
  ['execution.tab_set_missing', { name: '아침 뉴스' }, 'The tab set ‘아침 뉴스’ is no longer on this PC.'],
  ['flow.choose_target', { name: '메모 열기' }, 'Choose a target for ‘메모 열기’.'],
  ['flow.device_not_connected', { name: '헤드셋' }, 'The device ‘헤드셋’ is not connected.'],
  ['platform.destination_exists', { name: '보고서.pdf' }, '‘보고서.pdf’ already exists and was not overwritten.'],
  ['platform.app_not_found', { display_name: '계산기' }, 'The app ‘계산기’ could not be found on this PC.'],
  ['platform.window_not_found', { display_name: '메모장' }, 'The window ‘메모장’ could not be found.'],
  ['platform.window_ambiguous', { display_name: 'Chrome' }, 'Several windows match ‘Chrome’, so none were moved.'],
  ['platform.timeout', { operation: { key: 'operation.capture_screen' } }, 'Stopped because this took too long: capture screen.'],
  ['platform.permission_denied', { operation: { key: 'operation.start_at_sign_in' } }, 'Windows did not allow this operation: start at sign-in.'],
  ['platform.not_supported', { operation: { key: 'operation.pick_color' } }, 'This PC does not support this operation: pick a color.'],
  ['platform.unexpected', { operation: { key: 'operation.copy_file' } }, 'Could not finish: copy file.'],
];

describe('errorText', () => {
  it('has a case for every row with slots', () => {
    const slotted = Object.entries({ ...NATIVE_TEXTS, ...PLATFORM_TEXTS })
      .filter(([, text]) => /\{[a-z_]+\}/u.test(text.ko))
      .map(([key]) => key);
    expect(FILLED.map(([key]) => key).sort()).toStrictEqual(slotted.sort());
  });

  it.each(FILLED)('shows %s in English with its values, and as it came in Korean', (key, args, english) => {
    const error = uiError(key, args);
    expect(errorText(error)).toBe(english);
    setLocale('ko');
    expect(errorText(error)).toBe(error.message);
  });

  it('shows every row of the native text tables in English by its key, a slot carrying its value', () => {
    for (const [key, text] of [...Object.entries(NATIVE_TEXTS), ...Object.entries(PLATFORM_TEXTS)]) {
      const args = Object.fromEntries([...text.ko.matchAll(/\{([a-z_]+)\}/gu)].map((slot) => [slot[1], '7']));
      expect(errorText(uiError(key, args)), key).toBe(text.en.replace(/\{[a-z_]+\}/gu, '7'));
    }
  });

  it('writes every English row as a short English sentence with its full stop', () => {
    for (const [key, text] of [...Object.entries(NATIVE_TEXTS), ...Object.entries(PLATFORM_TEXTS)]) {
      if (text.en === text.ko) continue;
      expect(text.en, key).toMatch(/[.?]$|\{cause\}$/u);
      expect(text.en, key).not.toMatch(/\p{Script=Hangul}/u);
    }
    for (const [key, text] of [...Object.entries(OPERATION_TEXTS), ...Object.entries(INPUT_TEXTS)])
      expect(text.en, key).not.toMatch(/\p{Script=Hangul}/u);
  });

  it('reads no sentence: without a key, or with a key of no row, a failure shows as it came', () => {
    for (const message of ['다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요', 'Unsupported language. Choose Korean or English.', '']) {
      expect(errorText({ message })).toBe(message);
      expect(errorText(message)).toBe(message);
      expect(errorText({ message, key: 'constructor' })).toBe(message);
    }
  });

  it('keeps a name whole, over lines and with quotes of its own, and a slot it is not given', () => {
    expect(errorText(uiError('platform.window_not_found', { display_name: "Tom's\n메모" }))).toBe(
      "The window ‘Tom's\n메모’ could not be found.",
    );
    expect(errorText(uiError('platform.window_not_found', { display_name: '작업을 끝내지 못했습니다' }))).toBe(
      'The window ‘작업을 끝내지 못했습니다’ could not be found.',
    );
    expect(errorText({ message: 'x', key: 'validation.name_too_long', args: {} })).toBe(
      'Names can contain up to {limit} characters.',
    );
  });

  it('keeps an operation without an English twin as native code wrote it', () => {
    expect(errorText(uiError('platform.unexpected', { operation: '새 기능' }))).toBe('Could not finish: 새 기능.');
    expect(errorText(uiError('platform.unexpected', { operation: { key: 'operation.place_windows' } }))).toBe(
      'Could not finish: arrange windows.',
    );
  });

  it('gives a cause that is a sentence of its own in its language too', () => {
    const error = uiError('app.close_check', {
      cause: { key: 'platform.timeout', args: { operation: { key: 'operation.close_program' } } },
    });
    expect(error.message).toBe('닫기 결과를 확인하세요. 프로그램 닫기에 시간이 너무 걸려 멈췄습니다');
    expect(errorText(error)).toBe('Check whether it closed. Stopped because this took too long: close program.');
    setLocale('ko');
    expect(errorText(error)).toBe('닫기 결과를 확인하세요. 프로그램 닫기에 시간이 너무 걸려 멈췄습니다');
  });

  it('gives a row by key, and none for a key of no row', () => {
    expect(keyedText({ key: 'codecs.busy' })).toBe('Another operation is in progress. Try again when it finishes.');
    expect(keyedText({ key: 'input.text' })).toBe('text');
    expect(keyedText({ key: 'nothing.here' })).toBeUndefined();
    setLocale('ko');
    expect(keyedText({ key: 'codecs.busy' })).toBe('다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요');
    expect(errorText(TASK_FAILED)).toBe('작업을 끝내지 못했습니다');
  });
});
