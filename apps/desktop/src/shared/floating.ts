// The page side of a floating window (the bar, the desktop pad, the drawer): sizes the window once,
// tells the native side which box takes the mouse, and drives the drag that docks it. Every command
// is addressed to the window's label; the hit-box reports and the docking fail silently, since the
// next report puts things right.
import { api, type SurfaceLabel } from './api';
import { unionBox, type Box } from './ui/menu-position';
import { listen } from './transport';
import { EVENT_SPOT_RESET, type Edge } from './types';

export const HIT_MARGIN = 6;

// Presses on these stay clicks; they never start a drag.
const NOT_A_HANDLE =
  'button, input, select, textarea, label, [contenteditable=""], [contenteditable="true"], [role="menu"], [role="tooltip"]';

const ignore = () => {};

interface Drag {
  pointer: number;
  grabbed: Promise<unknown>;
}

// Halves go up: physical pixels of a CSS length.
function physical(value: number): number {
  return Math.floor(value * window.devicePixelRatio + 0.5);
}

export class FloatingSurface {
  edge: Edge = 'top';
  relocating = false;
  // Called once the edge has been read at attach.
  onEdgeRead: (() => void) | null = null;
  private drag: Drag | null = null;
  private moveWaiting = false;
  private sized = false;

  constructor(
    readonly label: SurfaceLabel,
    private readonly element: () => HTMLElement | null,
    private readonly onEdgeChanged: () => void,
  ) {}

  get dragging(): boolean {
    return this.drag !== null;
  }

  attach(): () => void {
    let alive = true;
    let stop: (() => void) | null = null;
    api.getEdge(this.label).then((edge) => {
      if (!alive) return;
      this.edge = edge;
      this.onEdgeRead?.();
    }, ignore);
    listen(EVENT_SPOT_RESET, () => {
      api.getEdge(this.label).then((edge) => {
        if (!alive) return;
        this.relocating = true;
        this.edge = edge;
        this.onEdgeChanged();
      }, ignore);
    }).then(
      (unlisten) => (alive ? (stop = unlisten) : unlisten()),
      ignore,
    );
    return () => {
      alive = false;
      stop?.();
    };
  }

  sizeWindowOnce(width: number, height: number): void {
    if (this.sized) return;
    this.sized = true;
    api.resizeBar(this.label, width, height).catch(ignore);
  }

  report(box: Box, ...extra: (Box | null | undefined)[]): void {
    const all = unionBox([box, ...extra]);
    if (all) this.send(all);
  }

  reportRoom(from: { width: number; height: number }, to: Box): void {
    const all = unionBox([this.boxAt(from, to), to]);
    if (all) this.send(all);
  }

  reportNothing(): void {
    api.setHitRect(this.label, 0, 0, 0, 0).catch(ignore);
  }

  dock(): void {
    api.dockBar(this.label).catch(ignore);
  }

  // The box a surface of this size takes for the held edge, its free axis centred on the target.
  boxAt(size: { width: number; height: number }, target: Box): Box {
    const middleX = target.left + (target.width - size.width) / 2;
    const middleY = target.top + (target.height - size.height) / 2;
    switch (this.edge) {
      case 'left':
        return { left: target.left, top: middleY, ...size };
      case 'right':
        return { left: target.left + target.width - size.width, top: middleY, ...size };
      case 'top':
        return { left: middleX, top: target.top, ...size };
      case 'bottom':
        return { left: middleX, top: target.top + target.height - size.height, ...size };
      default:
        return { left: middleX, top: middleY, ...size };
    }
  }

  startDrag(event: PointerEvent): void {
    if (event.button !== 0) return;
    const target = event.target;
    if (target instanceof Element && target.closest(NOT_A_HANDLE)) return;
    const grabbed = api.grabBar(this.label);
    grabbed.catch(ignore);
    this.drag = { pointer: event.pointerId, grabbed };
    (event.currentTarget as Element | null)?.setPointerCapture?.(event.pointerId);
    event.preventDefault();
  }

  onDrag(_event: PointerEvent): void {
    const drag = this.drag;
    if (!drag || this.moveWaiting) return;
    this.moveWaiting = true;
    requestAnimationFrame(() => {
      if (!this.moveWaiting || this.drag !== drag) return;
      this.moveWaiting = false;
      drag.grabbed.then(
        () => (this.drag === drag ? api.moveBar(this.label).catch(ignore) : undefined),
        ignore,
      );
    });
  }

  endDrag(event: PointerEvent): void {
    const drag = this.drag;
    if (!drag) return;
    this.drag = null;
    this.moveWaiting = false;
    const holder = event.currentTarget as Element | null;
    if (holder?.hasPointerCapture?.(drag.pointer)) holder.releasePointerCapture(drag.pointer);
    const element = this.element();
    if (!element) return;
    const rect = element.getBoundingClientRect();
    const width = physical(rect.width);
    const height = physical(rect.height);
    const middle = { x: physical(rect.left + rect.width / 2), y: physical(rect.top + rect.height / 2) };
    drag.grabbed
      .then(() => api.dropBar(this.label, width, height, middle))
      .then((edge) => {
        if (edge === this.edge) {
          this.report(rect);
          return;
        }
        this.relocating = true;
        this.edge = edge;
        this.onEdgeChanged();
      })
      .catch(ignore);
  }

  // Whole pixels: a box measured while a surface slides can sit a hair off its resting place.
  private send(box: Box): void {
    api
      .setHitRect(
        this.label,
        Math.round(box.left - HIT_MARGIN),
        Math.round(box.top - HIT_MARGIN),
        Math.round(box.width + 2 * HIT_MARGIN),
        Math.round(box.height + 2 * HIT_MARGIN),
      )
      .catch(ignore);
  }
}
