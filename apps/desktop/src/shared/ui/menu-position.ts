// Where a menu or a tooltip goes inside a frame: beside its anchor, on the side asked for when it
// fits there, and always inside the frame with a margin (the margin wins when the room is too small).

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Point {
  left: number;
  top: number;
}

// The box an element is drawn in, in window coordinates.
export function boxOf(element: Element | null): Box | null {
  if (!element) return null;
  const rect = element.getBoundingClientRect();
  return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
}

export interface FrameOptions {
  align?: 'center' | 'start';
  margin?: number;
  gap?: number;
  prefer?: 'above' | 'below';
}

// The answer is relative to the frame's corner.
export function positionInFrame(
  frame: Box,
  anchor: Box,
  popup: { width: number; height: number },
  { align = 'center', margin = 12, gap = 6, prefer = 'above' }: FrameOptions = {},
): Point {
  const clamp = (v: number, size: number, room: number) => Math.max(margin, Math.min(v, room - size - margin));
  let left = anchor.left - frame.left;
  if (align === 'center') left += (anchor.width - popup.width) / 2;
  const above = anchor.top - frame.top - popup.height - gap;
  const below = anchor.top - frame.top + anchor.height + gap;
  const fitsBelow = below + popup.height <= frame.height - margin;
  const top =
    prefer === 'below' ? (fitsBelow || above < margin ? below : above) : above >= margin ? above : below;
  return { left: clamp(left, popup.width, frame.width), top: clamp(top, popup.height, frame.height) };
}

// The smallest box holding every given box; null for none.
export function unionBox(boxes: readonly (Box | null | undefined)[]): Box | null {
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const box of boxes) {
    if (!box) continue;
    left = Math.min(left, box.left);
    top = Math.min(top, box.top);
    right = Math.max(right, box.left + box.width);
    bottom = Math.max(bottom, box.top + box.height);
  }
  if (left === Infinity) return null;
  return { left, top, width: right - left, height: bottom - top };
}
