// The interface language as every text module reads it, and `t`, which picks a text's side. ./i18n
// sets it and tells the pages of a change; the modules that build English texts read it from here so
// that they need nothing of ./i18n itself.
export type UiLocale = 'ko' | 'en';

let current: UiLocale = 'ko';

export const currentLocale = (): UiLocale => current;

export function setCurrentLocale(locale: UiLocale): void {
  current = locale;
}

export function t(korean: string, english: string): string {
  return current === 'ko' ? korean : english;
}
