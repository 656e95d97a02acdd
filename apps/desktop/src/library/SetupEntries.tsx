// The function list's workspace entries: saving the current setup, and the tab shelf. Environment
// setups are switched off in this version, so their entry never shows; the shelf's entry shows only
// while the tab shelf is switched on. Each entry opens a page of the home rather than making a key.
import { t, useLocale } from '../shared/text/i18n';
import { skillIconPaths } from '../shared/ui/icons';
import { Icon } from '../shared/ui/Icon';
import { TAB_SHELF_ENABLED } from '../shelf/enabled';

const SHELF_WORDS = '탭 보관함 링크 웹 브라우저 tabs saved links browser';

// Whether the library's search (an empty one included) finds the tab shelf's entry.
export function matchesShelf(query: string): boolean {
  return TAB_SHELF_ENABLED && SHELF_WORDS.includes(query.trim().toLowerCase());
}

// Puts the focus back on the shelf's entry, as when the person comes back from the shelf.
export function focusShelf(): void {
  document.querySelector<HTMLElement>('[data-setup-entry="shelf"]')?.focus();
}

export interface SetupEntriesProps {
  busy: boolean;
  query: string;
  onShelf: () => void;
}

export function SetupEntries({ busy, query, onShelf }: SetupEntriesProps) {
  useLocale();
  if (!matchesShelf(query)) return null;
  return (
    <section className="function-group setup-entries" aria-label={t('작업 공간', 'Workspace')}>
      <button type="button" className="function-key setup-entry" data-setup-entry="shelf" disabled={busy} onClick={onShelf}>
        <Icon path={skillIconPaths('globe')} size={20} />
        <span>{t('탭 보관함', 'Saved tabs')}</span>
      </button>
    </section>
  );
}
