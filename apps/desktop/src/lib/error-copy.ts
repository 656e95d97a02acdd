// The one way the pages show a sentence that native code wrote. Native code writes them in Korean; in
// English the page shows the twin of a sentence it recognises, matched whole, never in part (a name or
// a path inside a sentence may itself hold Korean). A sentence it does not recognise shows as it came.
import { t } from './i18n';

export const TASK_FAILED = '작업을 끝내지 못했습니다';

const messages: Readonly<Record<string, string>> = {
  [TASK_FAILED]: 'Could not finish the operation.',
};

export function errorText(sentence: string): string {
  const english = messages[sentence];
  return english === undefined ? sentence : t(sentence, english);
}
