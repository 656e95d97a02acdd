// What can go on the quick-access bar, searchable: a click adds or removes a key, and an entry can be
// dragged to a place in the preview's bar.
import '../styles/home-panel.css';
import { forwardRef, useImperativeHandle, useRef, useState, type KeyboardEvent } from 'react';
import { t, useLocale } from '../shared/text/i18n';
import { UI_ICONS } from '../shared/ui/icons';
import { useModel } from '../shared/observable';
import { quickbarId, type PadItem, type PadLook } from '../pad/layout';
import type { QuickbarEdit } from './edit';
import { SearchField } from '../shared/ui/ds/SearchField';
import { faceIcon, itemName } from '../home/HomeBoardCells';
import { Icon } from '../shared/ui/Icon';

export interface QuickbarLibraryHandle {
  focusSearch(): void;
}

export interface QuickbarLibraryProps {
  items: readonly PadItem[];
  selected: readonly PadItem[];
  look: PadLook | null | undefined;
  busy: boolean;
  onToggle(id: string, add: boolean): void;
  edit: QuickbarEdit;
}

const COLUMNS = 3;

// The step a key takes the focus in the three-column grid, or null for keys that do not move it.
function gridStep(key: string, index: number, count: number): number | null {
  switch (key) {
    case 'ArrowLeft':
      return index - 1;
    case 'ArrowRight':
      return index + 1;
    case 'ArrowUp':
      return index - COLUMNS;
    case 'ArrowDown':
      return index + COLUMNS;
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return null;
  }
}

export const QuickbarLibrary = forwardRef<QuickbarLibraryHandle, QuickbarLibraryProps>(function QuickbarLibrary(
  { items, selected, look, busy, onToggle, edit },
  ref,
) {
  useLocale();
  useModel(edit);
  const [query, setQuery] = useState('');
  const search = useRef<HTMLDivElement>(null);
  const grid = useRef<HTMLDivElement>(null);
  useImperativeHandle(ref, () => ({ focusSearch: () => search.current?.querySelector('input')?.focus() }), []);

  const chosen = new Set(selected.map(quickbarId));
  const needle = query.trim().toLocaleLowerCase();
  const shown = needle === '' ? items : items.filter((item) => itemName(item, look).toLocaleLowerCase().includes(needle));

  const onKeyDown = (event: KeyboardEvent, index: number) => {
    const next = gridStep(event.key, index, shown.length);
    if (next === null) return;
    event.preventDefault();
    const buttons = grid.current?.querySelectorAll<HTMLButtonElement>('button');
    buttons?.[Math.max(0, Math.min(next, shown.length - 1))]?.focus();
  };

  return (
    <aside className="home-library quickbar-library" aria-labelledby="quickbar-library-title">
      <h2 className="sr-only" id="quickbar-library-title">
        {t('빠른 실행바에 담기', 'Add to quick access bar')}
      </h2>
      <div ref={search}>
        <SearchField label={t('버튼 찾기', 'Find a button')} placeholder={t('버튼 찾기', 'Find a button')} value={query} oninput={setQuery} />
      </div>
      <div className="home-library-grid" ref={grid}>
        {shown.map((item, index) => {
          const id = quickbarId(item);
          const on = chosen.has(id);
          const name = itemName(item, look);
          return (
            <button
              key={id}
              type="button"
              className="home-function"
              aria-pressed={on}
              data-quickbar-choice={id}
              disabled={busy}
              draggable={!busy}
              onClick={() => onToggle(id, !on)}
              onKeyDown={(event) => onKeyDown(event, index)}
              onDragStart={(event) => edit.begin(event, id)}
              onDragEnd={() => edit.cancel()}
            >
              <Icon path={faceIcon(item)} size={24} />
              <span>{name}</span>
              {on && (
                <span className="quickbar-check">
                  <Icon path={UI_ICONS.check} size={14} />
                </span>
              )}
            </button>
          );
        })}
      </div>
    </aside>
  );
});
