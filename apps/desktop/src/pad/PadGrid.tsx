// The pad's board as both the floating pad and the home board draw it: a frame of 75-pixel cells with
// 12-pixel gaps and a 12-pixel margin, each child on its own cells, and in every vacant cell given a
// dashed empty cell with a plus button (only the first in the tab order). The cells sit in a viewport
// that scrolls vertically when the frame is held shorter than its rows (the floating pad is never
// taller than its window less 48 pixels); its gutters are kept on both sides, so a scrollbar that
// comes and goes never shifts the keys.
import type { CSSProperties, ReactNode } from 'react';
import { t } from '../shared/text/i18n';
import { UI_ICONS } from '../shared/ui/icons';
import { padExtent, padSpan, PAD_GRID_COLUMNS, type PadPosition, type PadTileSize } from './layout';
import { Icon } from '../shared/ui/Icon';

export interface PadGridProps {
  rows: number;
  columns?: number;
  label: string;
  surface: 'home' | 'pad';
  hold?: { top: number; left: number } | null;
  vacant?: readonly PadPosition[];
  addDisabled?: boolean;
  onAdd?: (cell: PadPosition) => void;
  onScroll?: () => void;
  children: ReactNode;
}

export function PadGrid({ rows, columns = PAD_GRID_COLUMNS, label, surface, hold, vacant = [], addDisabled = false, onAdd, onScroll, children }: PadGridProps) {
  const style: CSSProperties = {
    width: padExtent(columns),
    height: padExtent(rows),
    ...(hold ? { marginTop: hold.top, marginLeft: hold.left, alignSelf: 'flex-start' } : {}),
  };
  return (
    <div className="pad-board" data-surface={surface} style={style}>
      <div className="pad-grid-viewport" onScroll={onScroll}>
        <div
          className="pad-grid"
          role="group"
          aria-label={label}
          style={{ gridTemplateColumns: `repeat(${columns}, 75px)`, gridTemplateRows: `repeat(${rows}, 75px)` }}
        >
          {children}
          {vacant.map((cell, index) => {
            const slot = `${cell.column},${cell.row}`;
            return (
              <div
                key={slot}
                className="pad-empty-cell"
                data-empty-slot={slot}
                data-drop-slot={slot}
                data-pad-slot={slot}
                style={{ gridColumn: cell.column + 1, gridRow: cell.row + 1 }}
              >
                <button
                  type="button"
                  className="pad-add"
                  tabIndex={index === 0 ? 0 : -1}
                  disabled={addDisabled}
                  aria-label={t(
                    `빈칸에 버튼 추가, ${cell.column + 1}열 ${cell.row + 1}행`,
                    `Add a button, column ${cell.column + 1} row ${cell.row + 1}`,
                  )}
                  onClick={() => onAdd?.(cell)}
                >
                  <Icon path={UI_ICONS.plus} size={24} />
                </button>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}

// Where a child of the grid stands.
export function cellStyle(at: PadPosition, size: PadTileSize): CSSProperties {
  const { width, height } = padSpan(size);
  return { gridColumn: `${at.column + 1} / span ${width}`, gridRow: `${at.row + 1} / span ${height}` };
}
