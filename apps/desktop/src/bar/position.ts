// Where a popup of the bar goes: to the right of its key, or to the left on a bar docked right or
// where the right has no room; always inside the bounds with the gap to spare.
import type { Box, Point } from '../shared/ui/menu-position';
import type { Edge } from '../shared/types';

const GAP = 8;

export function quickbarPopover(
  anchor: Box,
  size: { width: number; height: number },
  bounds: Box,
  edge: Edge,
): Point {
  const boundsRight = bounds.left + bounds.width;
  const boundsBottom = bounds.top + bounds.height;
  const anchorRight = anchor.left + anchor.width;
  const rightRoom = boundsRight - anchorRight;
  const left =
    edge === 'right' || rightRoom < size.width + GAP ? anchor.left - size.width - GAP : anchorRight + GAP;
  const clamp = (v: number, low: number, high: number) => Math.max(low, Math.min(v, high));
  return {
    left: clamp(left, bounds.left + GAP, boundsRight - size.width - GAP),
    top: clamp(anchor.top, bounds.top + GAP, boundsBottom - size.height - GAP),
  };
}
