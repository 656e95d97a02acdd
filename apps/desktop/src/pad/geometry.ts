// The pad window's measures: the window sized once, the drawer's slide, margin and place along its
// edge, the box a part comes to rest at while the drawer slides, the work area menus stay in, and
// the key the keyboard goes back to.
import { boxOf, type Box } from '../shared/ui/menu-position';

export const WINDOW_WIDTH = 640;
export const WINDOW_HEIGHT = 10000;
export const DRAWER_SLIDE_MS = 160;
export const DRAWER_MARGIN = 12;

export type DrawerEdge = 'top' | 'bottom' | 'left' | 'right';

// The box an element comes to rest at: its drawn box less the slide under way.
export function restingBox(element: Element | null, slider: Element | null): Box | null {
  const box = boxOf(element);
  if (!box || !slider) return box;
  const transform = getComputedStyle(slider).transform;
  if (!transform || transform === 'none') return box;
  const matrix = new DOMMatrixReadOnly(transform);
  return { ...box, left: box.left - matrix.m41, top: box.top - matrix.m42 };
}

// The drawer's distance from the window's start along its edge.
export function drawerOffset(room: number, extent: number, anchor: number | null): number {
  const middle = anchor ?? room / 2;
  return Math.round(Math.max(DRAWER_MARGIN, Math.min(room - extent - DRAWER_MARGIN, middle - extent / 2)));
}

export function isDrawerEdge(value: unknown): value is DrawerEdge {
  return value === 'top' || value === 'bottom' || value === 'left' || value === 'right';
}

// The part of the window on its screen's work area, in window coordinates.
export function workAreaInWindow(): Box {
  const s = window.screen as Screen & { availLeft?: number; availTop?: number };
  const workLeft = s.availLeft ?? 0;
  const workTop = s.availTop ?? 0;
  const left = Math.max(0, workLeft - window.screenX);
  const top = Math.max(0, workTop - window.screenY);
  const right = Math.min(window.innerWidth, workLeft + s.availWidth - window.screenX);
  const bottom = Math.min(window.innerHeight, workTop + s.availHeight - window.screenY);
  if (right <= left || bottom <= top) return { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
  return { left, top, width: right - left, height: bottom - top };
}

// Gives the keyboard back to a pad item (a key, or a control's slider or first enabled field), else
// to the pad itself.
export function returnKeyboard(pad: HTMLElement | null, id: string): void {
  const itemId = id.startsWith('control:') || id.startsWith('skill:') ? id : `skill:${id}`;
  if (!pad) return;
  const cell = pad.querySelector<HTMLElement>(`[data-pad-item="${CSS.escape(itemId)}"]`);
  const target =
    (itemId.startsWith('skill:') && pad.querySelector<HTMLElement>(`[data-skill="${CSS.escape(itemId.slice(6))}"]`)) ||
    cell?.querySelector<HTMLElement>('[role="slider"]:not([aria-disabled="true"]), input:not(:disabled), button:not(:disabled)') ||
    cell ||
    pad;
  target.focus({ preventScroll: true });
}
