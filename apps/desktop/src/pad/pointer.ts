// The pointer on the pad: a press on the frame (not on a control) drags the panel, and the context
// menu opens a key's menu or the pad's own.
import type { MouseEvent as ReactMouseEvent, PointerEvent as ReactPointerEvent } from 'react';
import { FRAME_MENU } from './menu';
import type { PadWindow } from './use-pad-window';

// Presses on these are clicks, never the start of a drag.
const CONTROL = 'button, input, select, textarea, a, [role="slider"], .control, .more';

export function padPointer({ drawer, surface, menus, menuBox, authoring, redraw }: PadWindow) {
  const pointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (drawer || event.button !== 0 || authoring()) return;
    const target = event.target as Element;
    if (target.closest(CONTROL)) return;
    if (target.classList.contains('pad-grid-viewport')) {
      const grid = target.querySelector('.pad-grid')?.getBoundingClientRect();
      if (grid && (event.clientX < grid.left || event.clientX > grid.right)) return;
    }
    surface.startDrag(event.nativeEvent);
  };
  const pointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (!authoring()) surface.onDrag(event.nativeEvent);
  };
  const pointerUp = (event: ReactPointerEvent<HTMLDivElement>) => {
    surface.endDrag(event.nativeEvent);
    redraw();
  };
  const contextMenu = (event: ReactMouseEvent<HTMLDivElement>) => {
    const target = event.target as Element;
    if (menuBox.current?.contains(target)) return;
    event.preventDefault();
    const point = { left: event.clientX, top: event.clientY };
    const key = target.closest<HTMLElement>('[data-pad-item^="skill:"]');
    if (key) menus.toggle(key.dataset.padItem!, point);
    else menus.toggle(FRAME_MENU, point);
  };
  return { pointerDown, pointerMove, pointerUp, contextMenu };
}
