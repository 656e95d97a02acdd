// The shelf's saved collections: the search over titles, notes and links, and the list to choose from.
import { shortDateTime } from '../shared/text/date-format';
import { t } from '../shared/text/i18n';
import type { TabShelf as ShelfState } from './page';

export function ShelfList({ shelf }: { shelf: ShelfState }) {
  const { selected, filtered } = shelf;
  return (
    <section className="shelf-list" aria-label={t('보관 목록', 'Saved collections')}>
      <input
        type="search"
        className="cn-input"
        aria-label={t('제목·메모·주소 검색', 'Search titles, notes and links')}
        placeholder={t('제목·메모·주소 검색', 'Search saved work')}
        value={shelf.query}
        onChange={(event) => shelf.setQuery(event.currentTarget.value)}
      />
      <p className="shelf-count">{t(`${filtered.length}개 보관본`, `${filtered.length} saved collections`)}</p>
      {shelf.trouble && !shelf.loading && shelf.entries.length === 0 && (
        <button type="button" className="link" onClick={() => void shelf.load()}>
          {t('목록 다시 읽기', 'Reload saved tabs')}
        </button>
      )}
      {shelf.loading ? (
        <p>{t('보관함을 읽고 있습니다…', 'Loading saved tabs…')}</p>
      ) : shelf.entries.length === 0 ? (
        <p>{t('보관한 탭이 없습니다. 링크를 담거나 브라우저에서 가져오세요.', 'Nothing saved yet. Paste links or bring tabs from your browser.')}</p>
      ) : filtered.length === 0 ? (
        <p>{t('검색 결과가 없습니다.', 'No matching collections.')}</p>
      ) : (
        <ul>
          {filtered.map((entry) => (
            <li key={entry.id}>
              <button
                type="button"
                className="shelf-entry"
                aria-pressed={entry.id === selected?.id}
                onClick={() => shelf.choose(entry)}
              >
                <span className="shelf-entry-name">{entry.name}</span>
                <span className="shelf-entry-meta">
                  {t(
                    `${shortDateTime(new Date(entry.created_at))} · ${entry.tabs.length}개 링크`,
                    `${shortDateTime(new Date(entry.created_at))} · ${entry.tabs.length} links`,
                  )}
                </span>
                {entry.note !== '' && <span className="shelf-entry-note">{entry.note}</span>}
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
