// The resize handles of a tile on the home board: eight handles around the tile, of which only the
// bottom-right corner is in the tab order. A drag snaps to the nearest size the tile allows and shows
// it while the pointer moves; letting go commits it. A click that did not move, Enter, Space or a
// right-click opens the size menu instead.
import { useEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent, type MouseEvent as ReactMouseEvent, type PointerEvent as ReactPointerEvent } from 'react';
import { t } from '../shared/text/i18n';
import { resizedPadTile, type PadTileSize } from '../pad/layout';

export const RESIZE_HANDLES = ['n', 'e', 's', 'w', 'nw', 'ne', 'sw', 'se'] as const;
export type ResizeHandle = (typeof RESIZE_HANDLES)[number];
// A press becomes a drag past this many pixels from where it started.
export const RESIZE_SLOP = 4;

export interface TileResizeProps {
  id: string;
  name: string;
  size: PadTileSize;
  disabled?: boolean;
  // Any change ends a gesture under way: the tile changed under it.
  revision?: number;
  onpreview: (size: PadTileSize | null) => void;
  oncommit: (size: PadTileSize) => void;
  onmenu: () => void;
}

interface Gesture {
  pointer: number;
  x: number;
  y: number;
  handle: ResizeHandle;
  start: PadTileSize;
  pending: PadTileSize;
  stop: () => void;
}

const sizeText = (size: PadTileSize) => size.replace('x', '×');

export function TileResize({ id, name, size, disabled = false, revision = 0, onpreview, oncommit, onmenu }: TileResizeProps) {
  const gesture = useRef<Gesture | null>(null);
  const moved = useRef(false);
  const [pending, setPending] = useState<PadTileSize | null>(null);
  // The latest callbacks, for the window listeners of a gesture.
  const latest = useRef({ id, onpreview, oncommit });
  latest.current = { id, onpreview, oncommit };

  const finish = (commit: boolean) => {
    const now = gesture.current;
    if (!now) return;
    gesture.current = null;
    now.stop();
    setPending(null);
    if (commit && now.pending !== now.start) latest.current.oncommit(now.pending);
    else latest.current.onpreview(null);
  };
  const cancel = () => {
    if (!gesture.current) return;
    moved.current = true;
    finish(false);
  };

  // A new revision, or the component going away, cancels the gesture.
  useEffect(() => cancel, [revision]); // eslint-disable-line react-hooks/exhaustive-deps

  const pointerDown = (handle: ResizeHandle, event: ReactPointerEvent<HTMLElement>) => {
    if (disabled || event.button !== 0 || gesture.current) return;
    event.stopPropagation();
    event.preventDefault();
    (event.currentTarget as HTMLElement).focus({ preventScroll: true });
    moved.current = false;
    const move = (e: PointerEvent) => {
      const now = gesture.current;
      if (!now || e.pointerId !== now.pointer) return;
      const dx = e.clientX - now.x;
      const dy = e.clientY - now.y;
      if (Math.hypot(dx, dy) > RESIZE_SLOP) moved.current = true;
      const candidate = resizedPadTile(latest.current.id, now.start, now.handle, dx, dy);
      if (candidate === now.pending) return;
      now.pending = candidate;
      setPending(candidate);
      latest.current.onpreview(candidate);
    };
    const up = (e: PointerEvent) => {
      if (gesture.current && e.pointerId === gesture.current.pointer) finish(true);
    };
    const pointerCancel = (e: PointerEvent) => {
      if (gesture.current && e.pointerId === gesture.current.pointer) cancel();
    };
    const key = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopImmediatePropagation();
      cancel();
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', pointerCancel);
    window.addEventListener('keydown', key, true);
    window.addEventListener('blur', cancel);
    gesture.current = {
      pointer: event.pointerId,
      x: event.clientX,
      y: event.clientY,
      handle,
      start: size,
      pending: size,
      stop: () => {
        window.removeEventListener('pointermove', move);
        window.removeEventListener('pointerup', up);
        window.removeEventListener('pointercancel', pointerCancel);
        window.removeEventListener('keydown', key, true);
        window.removeEventListener('blur', cancel);
      },
    };
    setPending(size);
    onpreview(size);
  };

  const click = (event: ReactMouseEvent<HTMLElement>) => {
    event.stopPropagation();
    event.preventDefault();
    const fromKeyboard = event.detail === 0;
    const still = !moved.current;
    moved.current = false;
    if (!disabled && (fromKeyboard || still)) onmenu();
  };
  const keydown = (event: ReactKeyboardEvent<HTMLElement>) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.stopPropagation();
    event.preventDefault();
    if (!disabled) onmenu();
  };
  const contextMenu = (event: ReactMouseEvent<HTMLElement>) => {
    event.stopPropagation();
    event.preventDefault();
    if (!disabled) onmenu();
  };

  const label = t(`${name} 크기 조절, ${sizeText(size)}`, `Resize ${name}, ${sizeText(size)}`);
  const title = t('끌어서 크기 조절 · 클릭하면 크기 선택', 'Drag to resize · click to choose size');
  return (
    <span className="tile-resize" data-resizing={pending !== null || undefined} data-disabled={disabled || undefined}>
      {RESIZE_HANDLES.map((handle) => (
        <span
          key={handle}
          role="button"
          className="tile-resize-handle"
          data-handle={handle}
          aria-label={label}
          aria-haspopup="menu"
          aria-disabled={disabled || undefined}
          title={title}
          tabIndex={handle === 'se' ? 0 : -1}
          onPointerDown={(event) => pointerDown(handle, event)}
          onClick={click}
          onKeyDown={keydown}
          onContextMenu={contextMenu}
        >
          {handle === 'se' && <span className="tile-resize-mark" aria-hidden="true" />}
        </span>
      ))}
      {pending !== null && (
        <span className="tile-resize-size" aria-live="polite">
          {sizeText(pending)}
        </span>
      )}
    </span>
  );
}
