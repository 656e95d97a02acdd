// What a window shows when something fails outside any screen's own handling. Before anything is
// mounted the window's content becomes a failure page; once a page is up, one notice appears, and
// further failures add nothing while it is shown. Every text is set as plain text, never as markup,
// and the detail goes only to the console.
import { t } from './text/i18n';

export const NOTICE_ID = 'runtime-failure';

function element<K extends keyof HTMLElementTagNameMap>(tag: K, text?: string): HTMLElementTagNameMap[K] {
  const el = document.createElement(tag);
  if (text !== undefined) el.textContent = text;
  return el;
}

function showNotice(): void {
  if (document.getElementById(NOTICE_ID)) return;
  const notice = element('div');
  notice.id = NOTICE_ID;
  notice.setAttribute('role', 'alert');
  notice.append(
    element(
      'span',
      t(
        '작업을 끝내지 못했습니다. 입력한 내용은 그대로 있습니다. 다시 시도하세요.',
        'Could not finish the task. Your input is still here. Try again.',
      ),
    ),
  );
  const close = element('button', t('닫기', 'Close'));
  close.type = 'button';
  close.addEventListener('click', () => notice.remove());
  notice.append(close);
  // Beside the mount target, not in it: the page's own tree stays untouched.
  document.body.append(notice);
}

function showFailurePage(container: HTMLElement, what: string): void {
  const page = element('div');
  page.className = 'startup-failure';
  page.append(
    element('h1', t('KESTOVAN을 시작하지 못했습니다', 'Could not start KESTOVAN')),
    element('p', t(`${what} 중에 문제가 발생했습니다.`, `A problem occurred while ${what}.`)),
    element(
      'pre',
      t(
        'KESTOVAN을 닫고 다시 실행하세요. 저장된 버튼은 이 PC에 남아 있습니다.',
        'Close KESTOVAN and open it again. Your saved buttons remain on this PC.',
      ),
    ),
  );
  container.replaceChildren(page);
}

// `what` is the localized phrase of the step that failed.
export function reportFailure(what: string, detail: unknown): void {
  console.error('ostrel:', what, detail);
  const target = document.getElementById('app');
  if (target && target.hasChildNodes()) {
    showNotice();
    return;
  }
  showFailurePage(target ?? document.body, what);
}
