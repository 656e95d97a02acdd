// Times as the pages show them: abbreviated month, day, and two-digit hour and minute, in the
// interface language's own way ("ko-KR" or "en-US").
import { localeStore } from './i18n';

export function shortDateTime(at: Date): string {
  return new Intl.DateTimeFormat(localeStore.current === 'ko' ? 'ko-KR' : 'en-US', {
    month: 'short',
    day: 'numeric',
    hour: '2-digit',
    minute: '2-digit',
  }).format(at);
}
