// The "새로 만들기" gallery: a dialog in the home's side panel that steps from the categories to their
// functions, with a search over all of them. A choice goes to the home, which decides what becomes of it; Escape goes back
// one step at a time (the query, then the category, then the dialog).
import '../styles/gallery.css';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import {
  galleryCategories,
  galleryCategoryName,
  galleryEntries,
  galleryEntriesIn,
  galleryEntryMatches,
  type GalleryCategory,
  type GalleryEntry,
} from './gallery';
import { t, useLocale } from '../shared/text/i18n';
import { skillIconPaths, UI_ICONS } from '../shared/ui/icons';
import { SearchField } from '../shared/ui/ds/SearchField';
import { Icon } from '../shared/ui/Icon';

export interface ControlGalleryProps {
  // The category to open on; none opens the category choice.
  category?: GalleryCategory | null;
  busy?: boolean;
  // The home's failure text, shown below as an alert.
  failure?: string;
  onChoose: (entry: GalleryEntry) => void;
  onClose: () => void;
}

// The category choice draws 소리 with the speaker, not the list's volume picture.
const CHOICE_ICONS: Readonly<Record<GalleryCategory, string>> = {
  전체: 'grid',
  열기: 'folder',
  '창·화면': 'monitor',
  소리: 'speaker',
  '캡처·복사': 'clipboard',
  전원: 'power',
};

export function ControlGallery({ category = null, busy = false, failure = '', onChoose, onClose }: ControlGalleryProps) {
  useLocale();
  const [open, setOpen] = useState<GalleryCategory | null>(category);
  const [query, setQuery] = useState('');
  const search = useRef<HTMLDivElement>(null);
  const focusSearch = () => search.current?.querySelector('input')?.focus();
  useEffect(() => {
    focusSearch();
  }, []);

  const searching = query.trim() !== '';
  const heading = searching ? t('검색 결과', 'Search results') : open ? galleryCategoryName(open) : t('새로 만들기', 'Add control');
  const shown: readonly GalleryEntry[] | null = searching
    ? galleryEntries.filter((entry) => galleryEntryMatches(entry, query))
    : open
      ? galleryEntriesIn(open)
      : null;

  const back = () => {
    setOpen(null);
    setQuery('');
    focusSearch();
  };

  // Escape steps back before it closes.
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    if (busy) return;
    if (query !== '') {
      setQuery('');
      focusSearch();
    } else if (open) back();
    else onClose();
  };

  return (
    <div className="gallery" role="dialog" aria-modal="false" aria-label={heading} aria-busy={busy || undefined} onKeyDown={onKeyDown}>
      <header className="gallery-head">
        {open && (
          <button
            type="button"
            className="gallery-back"
            aria-label={t('분류로 돌아가기', 'Back to categories')}
            title={t('분류로 돌아가기', 'Back to categories')}
            disabled={busy}
            onClick={back}
          >
            <Icon path={UI_ICONS.chevronLeft} size={18} />
          </button>
        )}
        <h2 className="gallery-title">{heading}</h2>
        <button
          type="button"
          className="gallery-close"
          aria-label={t('새로 만들기 닫기', 'Close')}
          title={t('새로 만들기 닫기', 'Close')}
          disabled={busy}
          onClick={onClose}
        >
          <Icon path={UI_ICONS.close} size={18} />
        </button>
      </header>
      <div ref={search}>
        <SearchField
          value={query}
          label={t('기능 검색', 'Search controls')}
          placeholder={t('기능 검색', 'Search controls')}
          disabled={busy}
          oninput={setQuery}
        />
      </div>
      {shown === null ? (
        <ul className="gallery-categories">
          {galleryCategories.map((choice) => (
            <li key={choice}>
              <button
                type="button"
                className="gallery-category"
                disabled={busy}
                onClick={() => {
                  setOpen(choice);
                  focusSearch();
                }}
              >
                <Icon path={skillIconPaths(CHOICE_ICONS[choice])} size={24} />
                <span>{galleryCategoryName(choice)}</span>
              </button>
            </li>
          ))}
        </ul>
      ) : shown.length === 0 ? (
        <p className="gallery-empty">{t('찾는 기능이 없습니다.', 'No matching functions.')}</p>
      ) : (
        <ul className="gallery-entries">
          {shown.map((entry) => (
            <li key={entry.id}>
              <button
                type="button"
                className="gallery-entry"
                data-entry={entry.id}
                disabled={busy}
                onClick={() => onChoose(entry)}
              >
                <span className="gallery-entry-icon">
                  <Icon path={skillIconPaths(entry.icon)} size={22} />
                </span>
                <span className="gallery-entry-text">
                  <span className="gallery-entry-name">{entry.name}</span>
                  <span className="gallery-entry-note">{entry.note}</span>
                </span>
              </button>
            </li>
          ))}
        </ul>
      )}
      {busy && (
        <p className="gallery-busy" role="status">
          {t('추가하는 중…', 'Adding…')}
        </p>
      )}
      {failure !== '' && (
        <p className="gallery-failure" role="alert">
          {failure}
        </p>
      )}
    </div>
  );
}
