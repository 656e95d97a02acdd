// The pad's board as both the floating pad and the home board draw it: a frame of 75-pixel cells with
// 12-pixel gaps and a 12-pixel margin, each child on its own cells.
import type { CSSProperties, ReactNode } from 'react';
import { padExtent, padSpan, PAD_GRID_COLUMNS, type PadPosition, type PadTileSize } from '../lib/pad-layout';

export interface PadGridProps {
  rows: number;
  columns?: number;
  label: string;
  surface: 'home' | 'pad';
  hold?: { top: number; left: number } | null;
  children: ReactNode;
}

export function PadGrid({ rows, columns = PAD_GRID_COLUMNS, label, surface, hold, children }: PadGridProps) {
  const style: CSSProperties = {
    width: padExtent(columns),
    height: padExtent(rows),
    ...(hold ? { marginTop: hold.top, marginLeft: hold.left, alignSelf: 'flex-start' } : {}),
  };
  return (
    <div className="pad-board" data-surface={surface} style={style}>
      <div
        className="pad-grid"
        role="group"
        aria-label={label}
        style={{ gridTemplateColumns: `repeat(${columns}, 75px)`, gridTemplateRows: `repeat(${rows}, 75px)` }}
      >
        {children}
      </div>
    </div>
  );
}

// Where a child of the grid stands.
export function cellStyle(at: PadPosition, size: PadTileSize): CSSProperties {
  const { width, height } = padSpan(size);
  return { gridColumn: `${at.column + 1} / span ${width}`, gridRow: `${at.row + 1} / span ${height}` };
}
