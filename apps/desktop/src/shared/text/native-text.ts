// The sentences native code writes, in the interface language: a failure's sentence (./error-copy)
// and a kept record's (./record-copy). In Korean each shows as it came; in English it is read from the
// libraries' text tables, which load with the rest of English (./english).
import type { KeyedSentence } from './error-copy';
import { englishSide } from './i18n';

export type { KeyedSentence };

// The fixed sentence of a failure the page cannot say more about: the text tables' row
// "codecs.task_failed", which a test holds this to.
export const TASK_FAILED: KeyedSentence = { message: '작업을 끝내지 못했습니다', key: 'codecs.task_failed' };

export function errorText(error: KeyedSentence | string): string {
  const english = englishSide();
  if (english) return english.errorText(error);
  return typeof error === 'string' ? error : error.message;
}

export function recordText(sentence: string): string {
  return englishSide()?.recordText(sentence) ?? sentence;
}
