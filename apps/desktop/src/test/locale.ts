// The interface language for tests of modules that read it: a mock transport answers the start-up
// read with "ko", and `setLocale` switches it as the program's event would. The English texts are
// loaded beforehand, so a switch shows English at once.
import { beforeAll } from 'vitest';
import { initializeLocale, loadEnglishTexts, UI_LOCALE_EVENT, type UiLocale } from '../shared/text/i18n';
import { installMockTransport, type MockTransport } from './mock-transport';

export function useTestLocale(): (locale: UiLocale) => void {
  let mock: MockTransport;
  beforeAll(async () => {
    mock = installMockTransport();
    mock.answer = () => 'ko';
    await initializeLocale();
    await loadEnglishTexts();
  });
  return (locale) => mock.emit(UI_LOCALE_EVENT, locale);
}
