// The bar inside the home's preview, drawn like the bar's own island: its keys can be dragged to a new
// place, moved from the keyboard or a small menu, and clicked to open them for editing.
import '../styles/home-panel.css';
import '../styles/menus.css';
import { useEffect, useRef, useState, type DragEvent, type KeyboardEvent } from 'react';
import { t, useLocale } from '../shared/text/i18n';
import { UI_ICONS, uiIconPaths } from '../shared/ui/icons';
import { useModel } from '../shared/observable';
import { quickbarId, type PadItem, type PadLook } from '../pad/layout';
import { quickbarGap, quickbarMenuSpot, type QuickbarEdit } from './edit';
import { faceIcon, itemName } from '../home/HomeBoardCells';
import { Icon } from '../shared/ui/Icon';

export type QuickbarEdge = 'top' | 'bottom' | 'left' | 'right';

export interface QuickbarEditStripProps {
  items: readonly PadItem[];
  look: PadLook | null | undefined;
  edge: QuickbarEdge;
  size: number;
  busy: boolean;
  edit: QuickbarEdit;
  onSelect(item: PadItem): void;
  onMove(item: PadItem, offset: number): void;
}

export function QuickbarEditStrip({ items, look, edge, size, busy, edit, onSelect, onMove }: QuickbarEditStripProps) {
  useLocale();
  useModel(edit);
  const strip = useRef<HTMLDivElement>(null);
  const [menu, setMenu] = useState<{ index: number; left: number; top: number } | null>(null);
  const vertical = edge === 'left' || edge === 'right';
  const key = size - 8;

  useEffect(() => {
    if (!menu) return;
    const close = (event: Event) => {
      if (event instanceof KeyboardEvent && event.key !== 'Escape') return;
      if (event.type === 'pointerdown' && (event.target as Element | null)?.closest('.quickbar-key-menu')) return;
      setMenu(null);
    };
    window.addEventListener('pointerdown', close, true);
    window.addEventListener('keydown', close, true);
    return () => {
      window.removeEventListener('pointerdown', close, true);
      window.removeEventListener('keydown', close, true);
    };
  }, [menu]);

  useEffect(() => {
    const escape = (event: globalThis.KeyboardEvent) => {
      if (event.key === 'Escape') edit.cancel();
    };
    const ended = () => edit.cancel();
    window.addEventListener('keydown', escape);
    window.addEventListener('dragend', ended);
    return () => {
      window.removeEventListener('keydown', escape);
      window.removeEventListener('dragend', ended);
    };
  }, [edit]);

  const gapAt = (event: DragEvent) => {
    const keys = strip.current?.querySelectorAll<HTMLElement>('[data-quickbar-key]') ?? [];
    const middles = [...keys].map((element) => {
      const box = element.getBoundingClientRect();
      return vertical ? box.top + box.height / 2 : box.left + box.width / 2;
    });
    return quickbarGap(middles, vertical ? event.clientY : event.clientX);
  };

  const focusKey = (index: number) =>
    strip.current?.querySelectorAll<HTMLButtonElement>('[data-quickbar-key]')[index]?.focus();

  const onKeyDown = (event: KeyboardEvent, index: number) => {
    const back = vertical ? 'ArrowUp' : 'ArrowLeft';
    const ahead = vertical ? 'ArrowDown' : 'ArrowRight';
    if (event.key !== back && event.key !== ahead && event.key !== 'Home' && event.key !== 'End') return;
    event.preventDefault();
    if (event.altKey && event.shiftKey) {
      if (event.key === back || event.key === ahead) onMove(items[index], event.key === back ? -1 : 1);
      return;
    }
    const next = event.key === 'Home' ? 0 : event.key === 'End' ? items.length - 1 : index + (event.key === back ? -1 : 1);
    focusKey(Math.max(0, Math.min(next, items.length - 1)));
  };

  const gap = edit.gap;
  return (
    <div
      ref={strip}
      className="quickbar-island quickbar-edit-strip"
      role="toolbar"
      aria-label={t('빠른 실행바 편집', 'Edit quick access bar')}
      aria-orientation={vertical ? 'vertical' : 'horizontal'}
      data-vertical={vertical || undefined}
      style={{ '--quickbar-key': `${key}px` } as React.CSSProperties}
      onDragOver={(event) => edit.over(event, gapAt(event))}
      onDragLeave={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) edit.over(event, null);
      }}
      onDrop={(event) => void edit.drop(event)}
    >
      {items.length === 0 ? (
        <span
          className="quickbar-drop-place"
          title={t('여기에 놓기', 'Drop here')}
          data-target={(edit.dragging !== null && gap === 0) || undefined}
        >
          <Icon path={uiIconPaths('plus') ?? []} size={16} />
        </span>
      ) : (
        items.map((item, index) => {
          const id = quickbarId(item);
          const name = itemName(item, look);
          return (
            <button
              key={id}
              type="button"
              className="quickbar-key"
              data-quickbar-key={id}
              data-gap-before={(gap === index && edit.dragging !== null) || undefined}
              data-gap-after={(gap === items.length && index === items.length - 1 && edit.dragging !== null) || undefined}
              data-dragging={edit.dragging === id || undefined}
              aria-label={name}
              title={name}
              disabled={busy}
              draggable={!busy}
              onClick={() => onSelect(item)}
              onKeyDown={(event) => onKeyDown(event, index)}
              onDragStart={(event) => edit.begin(event, id)}
              onContextMenu={(event) => {
                event.preventDefault();
                const box = event.currentTarget.getBoundingClientRect();
                setMenu({ index, ...quickbarMenuSpot(box, { width: window.innerWidth, height: window.innerHeight }) });
              }}
            >
              <Icon path={faceIcon(item)} size={Math.round(key * 0.55)} />
            </button>
          );
        })
      )}
      <span className="quickbar-divider" aria-hidden="true" />
      <span className="quickbar-tool" aria-hidden="true">
        <Icon path={UI_ICONS.home} size={16} />
      </span>
      <span className="quickbar-tool" aria-hidden="true">
        <Icon path={UI_ICONS.settings} size={16} />
      </span>
      {menu && items[menu.index] && (
        <div className="quickbar-key-menu ds-menu" role="menu" style={{ position: 'fixed', left: menu.left, top: menu.top }}>
          <button
            type="button"
            role="menuitem"
            className="ds-menu-item"
            disabled={busy || menu.index === 0}
            onClick={() => {
              setMenu(null);
              onMove(items[menu.index], -1);
            }}
          >
            {t('앞으로 이동', 'Move earlier')}
          </button>
          <button
            type="button"
            role="menuitem"
            className="ds-menu-item"
            disabled={busy || menu.index === items.length - 1}
            onClick={() => {
              setMenu(null);
              onMove(items[menu.index], 1);
            }}
          >
            {t('뒤로 이동', 'Move later')}
          </button>
        </div>
      )}
    </div>
  );
}
