// The tab shelf page of the home window: collections of links kept on this PC, brought from the open
// tabs of a connected browser or pasted and dropped, then reopened, copied, renamed or deleted. It
// is switched off in this version: nothing opens it, but it works as it will. Every way off the page
// goes through `leave`, which drops the browser connection first.
import '../styles/browser.css';
import { forwardRef, useEffect, useImperativeHandle, useMemo, useRef } from 'react';
import { t, useLocale } from '../shared/text/i18n';
import { useModel } from '../shared/observable';
import { TabShelf as ShelfState } from './page';
import { ShelfConnect } from './ShelfConnect';
import { ShelfForm } from './ShelfForm';
import { ShelfList } from './ShelfList';
import { ShelfQuestion } from './ShelfQuestion';


export interface TabShelfHandle {
  // Finishes or abandons the shelf's work, then runs `then`.
  leave(then: () => void): void;
}

export interface TabShelfProps {
  onClose: () => void;
  // For tests: the page's state.
  state?: ShelfState;
}

export const TabShelf = forwardRef<TabShelfHandle, TabShelfProps>(function TabShelf({ onClose, state }, ref) {
  useLocale();
  const form = useRef<HTMLDivElement>(null);
  const shelf = useMemo(
    () =>
      state ??
      new ShelfState({
        focusForm: () =>
          requestAnimationFrame(() =>
            form.current?.querySelector<HTMLElement>('textarea[data-import], input[type="checkbox"][data-tab]')?.focus(),
          ),
      }),
    [state],
  );
  useModel(shelf);
  useImperativeHandle(ref, () => ({ leave: (then) => shelf.leave(then) }), [shelf]);
  useEffect(() => void shelf.load(), [shelf]);

  // Escape leaves the page like the back button, unless a dialog is open (it closes the dialog).
  const latest = useRef({ shelf, onClose });
  latest.current = { shelf, onClose };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || latest.current.shelf.confirm) return;
      event.preventDefault();
      if (!latest.current.shelf.busy) latest.current.onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const busy = shelf.busy;
  const footer = busy ? (
    <span>{t('처리 중…', 'Working…')}</span>
  ) : shelf.trouble ? (
    <span role="alert">{shelf.trouble}</span>
  ) : (
    <span>
      {shelf.notice ||
        t('Setup과 별도로 보관합니다. 다시 열어도 보관본은 남습니다.', 'Kept separately from Setups. Reopening keeps the saved copy.')}
    </span>
  );

  return (
    <div className="ds-page shelf-page" data-page="shelf">
      <header className="shelf-head">
        <button type="button" className="cn-button" data-variant="ghost" disabled={busy} onClick={onClose}>
          {t('홈으로', 'Back to home')}
        </button>
        <div className="shelf-title">
          <h1>{t('탭 보관함', 'Saved tabs')}</h1>
          <p>{t('잠시 보관하고, 필요할 때 이어서 보세요.', 'Keep it for later. Pick up when you are ready.')}</p>
        </div>
        <button type="button" className="cn-button" data-variant="outline" disabled={busy} onClick={() => shelf.choose(null)}>
          {t('새로 담기', 'Keep more links')}
        </button>
      </header>
      <div className="shelf-body" inert={busy || undefined} aria-busy={busy || undefined}>
        <ShelfList shelf={shelf} />
        <div className="shelf-main">
          <ShelfConnect shelf={shelf} />
          <ShelfForm shelf={shelf} form={form} />
        </div>
      </div>
      <footer className="shelf-footer" aria-live="polite">
        {footer}
      </footer>
      {shelf.confirm && <ShelfQuestion shelf={shelf} />}
    </div>
  );
});
