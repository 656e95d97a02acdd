import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../../test/locale';
import { uiError } from '../../test/mock-transport';
import * as full from './english';
import { errorText, recordText, TASK_FAILED } from './native-text';
import { NATIVE_TEXTS } from '../generated/texts';

const setLocale = useTestLocale();
beforeEach(() => setLocale('ko'));

// Failures and records as native code sends them: keyed, keyed with slots, without a key, and text.
const FAILURES = [
  uiError('codecs.busy'),
  uiError('validation.name_too_long', { limit: '40' }),
  uiError('app.close_check', { cause: { key: 'codecs.task_failed' } }),
  { message: '모르는 문장입니다', repairable: false },
  'Command get_skil not found',
  TASK_FAILED,
];
const RECORDS = [NATIVE_TEXTS['codecs.busy'].ko, '모르는 문장입니다', ''];

describe('native text', () => {
  it('holds the fixed failure to its row of the text tables', () => {
    expect(TASK_FAILED).toStrictEqual({ message: NATIVE_TEXTS['codecs.task_failed'].ko, key: 'codecs.task_failed' });
  });

  it('shows every sentence as it came in Korean, and as the text tables give it in English', () => {
    const korean = FAILURES.map((failure) => (typeof failure === 'string' ? failure : failure.message));
    expect(FAILURES.map(errorText)).toStrictEqual(korean);
    expect(RECORDS.map(recordText)).toStrictEqual(RECORDS);
    setLocale('en');
    const english = FAILURES.map(full.errorText);
    expect(english.slice(0, 3)).toStrictEqual([
      'Another operation is in progress. Try again when it finishes.',
      'Names can contain up to 40 characters.',
      'Check whether it closed. Could not finish the operation.',
    ]);
    expect(FAILURES.map(errorText)).toStrictEqual(english);
    expect(RECORDS.map(recordText)).toStrictEqual(RECORDS.map(full.recordText));
    expect(recordText(RECORDS[0])).toBe('Another operation is in progress. Try again when it finishes.');
  });
});
