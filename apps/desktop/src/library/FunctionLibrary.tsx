// The function list beside the pad on the home: every function of the gallery list, grouped by
// category and searchable, each drawn as the key it will become. A click puts the function on the
// pad; pulling a key 5 pixels or more hands it to the home as a drag. Only the groups scroll.
import {
  forwardRef,
  memo,
  useImperativeHandle,
  useRef,
  useState,
  type PointerEvent as ReactPointerEvent,
} from 'react';
import {
  GALLERY_CATEGORY_ICONS,
  galleryCategories,
  galleryCategoryName,
  galleryEntries,
  galleryEntriesIn,
  galleryEntryMatches,
  galleryEntryTitle,
  type GalleryCategory,
  type GalleryEntry,
} from './gallery';
import { t, useLocale } from '../shared/text/i18n';
import { isSkillIconName, skillIconPaths, UI_ICONS } from '../shared/ui/icons';
import { dragStarted } from '../home/drag';
import { functionKeyboard } from './function-keyboard';
import { SearchField } from '../shared/ui/ds/SearchField';
import { Icon } from '../shared/ui/Icon';
import { matchesShelf, SetupEntries } from './SetupEntries';

export { nearestKey, type KeyBox } from './function-keyboard';

export interface FunctionLibraryHandle {
  focusSearch(): void;
}

export interface FunctionLibraryProps {
  busy: boolean;
  // The categories folded by the person; the host keeps the set for the life of the page, so a group
  // stays as it was left while the list is away.
  folded: Set<GalleryCategory>;
  // The entry whose new button is open in the editor.
  marked?: string | null;
  compact?: boolean;
  onPick: (entry: GalleryEntry) => void;
  onDrag: (entry: GalleryEntry, event: ReactPointerEvent, tile: HTMLElement) => void;
  // Opens the tab shelf from its entry under the functions (shown only while the shelf is on).
  onShelf?: () => void;
}

// The volume and brightness controls stand as the pad's sliders, across a whole row.
const SLIDERS = new Set(['control:volume', 'control:brightness']);

interface Group {
  category: GalleryCategory | null;
  entries: readonly GalleryEntry[];
}

// Drawn from its props and the language only, so the home's many redraws while it opens leave it be.
export const FunctionLibrary = memo(forwardRef<FunctionLibraryHandle, FunctionLibraryProps>(function FunctionLibrary(
  { busy, folded, marked = null, compact = false, onPick, onDrag, onShelf },
  ref,
) {
  useLocale();
  const [query, setQuery] = useState('');
  const [closed, setClosed] = useState<ReadonlySet<GalleryCategory>>(() => new Set(folded));
  const [lastFocused, setLastFocused] = useState<string | null>(null);
  const root = useRef<HTMLElement>(null);
  const press = useRef<{ x: number; y: number; entry: GalleryEntry; tile: HTMLElement } | null>(null);
  // Set when a press became a drag: the click that ends it picks nothing.
  const pulled = useRef(false);

  const searchInput = () => root.current?.querySelector<HTMLInputElement>('.function-search input') ?? null;
  const focusSearch = () => searchInput()?.focus();
  useImperativeHandle(ref, () => ({ focusSearch }), []);

  const searching = query.trim() !== '';
  const groups: Group[] = searching
    ? [{ category: null, entries: galleryEntries.filter((entry) => galleryEntryMatches(entry, query)) }]
    : galleryCategories
        .filter((category) => category !== '전체')
        .map((category) => ({ category, entries: galleryEntriesIn(category) }))
        .filter((group) => group.entries.length > 0);
  const found = groups[0]?.entries ?? [];
  // Within search results one key takes Tab: the one last focused, else the marked one, else the first.
  const tabStop = searching
    ? (found.find((entry) => entry.id === lastFocused) ?? found.find((entry) => entry.id === marked) ?? found[0])?.id
    : undefined;

  const toggle = (category: GalleryCategory) => {
    const next = new Set(closed);
    if (next.has(category)) {
      next.delete(category);
      folded.delete(category);
    } else {
      next.add(category);
      folded.add(category);
    }
    setClosed(next);
  };

  const { onSearchKey, onHeadingKey, onKeyKey } = functionKeyboard(root, searchInput);

  // ---- Press and drag ----
  const onPointerDown = (event: ReactPointerEvent<HTMLButtonElement>, entry: GalleryEntry) => {
    if (event.button !== 0 || busy) return;
    pulled.current = false;
    const tile = event.currentTarget;
    tile.setPointerCapture?.(event.pointerId);
    press.current = { x: event.clientX, y: event.clientY, entry, tile };
  };
  const onPointerMove = (event: ReactPointerEvent<HTMLButtonElement>) => {
    const at = press.current;
    if (!at || !dragStarted(event.clientX - at.x, event.clientY - at.y)) return;
    press.current = null;
    pulled.current = true;
    // The home follows the drag from here; the board, not this key, must see the pointer.
    if (at.tile.hasPointerCapture?.(event.pointerId)) at.tile.releasePointerCapture(event.pointerId);
    // The closing click comes just after the release; past it, a click is a pick again.
    window.addEventListener('pointerup', () => setTimeout(() => (pulled.current = false), 0), { once: true, capture: true });
    onDrag(at.entry, event, at.tile);
  };
  const onPointerEnd = () => {
    press.current = null;
  };
  const onClick = (entry: GalleryEntry) => {
    if (pulled.current) {
      pulled.current = false;
      return;
    }
    if (!busy) onPick(entry);
  };

  const key = (entry: GalleryEntry) => {
    const slider = SLIDERS.has(entry.id);
    const icon = isSkillIconName(entry.icon) ? entry.icon : 'bolt';
    return (
      <li key={entry.id} className="function-cell" data-slider={slider || undefined}>
        <button
          type="button"
          className="function-key"
          data-entry={entry.id}
          data-marked={entry.id === marked || undefined}
          aria-current={entry.id === marked || undefined}
          title={galleryEntryTitle(entry)}
          tabIndex={entry.id === tabStop ? 0 : -1}
          disabled={busy}
          onFocus={() => setLastFocused(entry.id)}
          onKeyDown={onKeyKey}
          onPointerDown={(event) => onPointerDown(event, entry)}
          onPointerMove={onPointerMove}
          onPointerUp={onPointerEnd}
          onPointerCancel={onPointerEnd}
          onClick={() => onClick(entry)}
        >
          <span className="function-key-icon">
            <Icon path={skillIconPaths(icon)} size={slider ? 20 : 24} />
          </span>
          <span className="function-key-name">{entry.name}</span>
          {slider && (
            <span className="function-key-track" aria-hidden="true">
              <span />
            </span>
          )}
        </button>
      </li>
    );
  };

  return (
    <aside
      ref={root}
      className="home-library function-library"
      data-compact={compact || undefined}
      aria-label={t('기능 목록', 'Function list')}
    >
      {!compact && <h2 className="home-library-title">{t('기능 목록', 'Function list')}</h2>}
      <div className="function-search" onKeyDown={onSearchKey}>
        <SearchField
          value={query}
          label={t('기능 찾기', 'Find a function')}
          placeholder={t('기능 찾기', 'Find a function')}
          disabled={busy}
          oninput={setQuery}
        />
      </div>
      <div className="function-groups">
        {searching && found.length === 0 && !(onShelf && matchesShelf(query)) ? (
          <div className="function-empty">
            <p>{t('찾는 기능이 없습니다.', 'No matching functions.')}</p>
            <button
              type="button"
              className="cn-button"
              data-variant="outline"
              onClick={() => {
                setQuery('');
                focusSearch();
              }}
            >
              {t('검색 지우기', 'Clear search')}
            </button>
          </div>
        ) : (
          groups.map((group) => {
            const category = group.category;
            const open = category === null || !closed.has(category);
            return (
              <section
                key={category ?? 'found'}
                className="function-group"
                aria-label={category ? galleryCategoryName(category) : t('검색 결과', 'Search results')}
              >
                {category && (
                  <h3 className="function-group-title">
                    <button
                      type="button"
                      className="function-heading"
                      aria-expanded={open}
                      onClick={() => toggle(category)}
                      onKeyDown={(event) => onHeadingKey(event, open)}
                    >
                      <Icon path={skillIconPaths(GALLERY_CATEGORY_ICONS[category])} size={16} />
                      <span>{galleryCategoryName(category)}</span>
                      <Icon path={open ? UI_ICONS.chevronUp : UI_ICONS.chevronDown} size={14} />
                    </button>
                  </h3>
                )}
                {open && <ul className="function-keys">{group.entries.map(key)}</ul>}
              </section>
            );
          })
        )}
        {onShelf && <SetupEntries busy={busy} query={query} onShelf={onShelf} />}
      </div>
    </aside>
  );
}));
