// Pointer gestures on the home board turned into a target cell: a key dragged to another cell, or a
// function pulled in from the list. The window hears the pointer, not the key, because a key that
// moves in the page loses the pointer it captured. The board stays pinned for the whole gesture, so a
// preview that adds or takes a row does not move it under the pointer.
import { Observable } from '../shared/observable';
import { padDropCell, type PadFrame, type PadItem, type PadPosition, type PadTileSize } from '../pad/layout';
import type { PadEntry } from './arrange';
import { NEW_KEY } from './arrange';

// The 75-pixel key and its 12-pixel gap.
export const KEY_PITCH = 87;
// A press that moves less than this is a click.
export const DRAG_THRESHOLD = 5;
// How far outside the grid a pointer may go and still aim at a cell.
export const DROP_REACH = 2 * KEY_PITCH;

// Presses on these keep their own gesture.
const OWN_GESTURES = "[role='slider'], .ds-slider, .tile-resize, .remove, .device-choice, .level-icon, .device-reason";

export function dragStarted(dx: number, dy: number): boolean {
  return Math.hypot(dx, dy) >= DRAG_THRESHOLD;
}

export interface DragOrigin {
  // The grid's top-left corner in the window, and the tiles viewport's scroll, at the start.
  left: number;
  top: number;
  scrollLeft: number;
  scrollTop: number;
  frame: PadFrame;
}

// The pointer as a cell centre, or none when it is off the canvas or more than two cells outside the
// grid as it was at the start (corrected by how far the viewport has scrolled since).
export function dropPoint(
  x: number,
  y: number,
  origin: DragOrigin,
  scroll: { left: number; top: number },
  onCanvas: boolean,
): PadPosition | null {
  const left = origin.left - (scroll.left - origin.scrollLeft);
  const top = origin.top - (scroll.top - origin.scrollTop);
  const right = left + origin.frame.columns * KEY_PITCH - 12;
  const bottom = top + origin.frame.rows * KEY_PITCH - 12;
  if (!onCanvas) return null;
  if (x < left - DROP_REACH || x > right + DROP_REACH || y < top - DROP_REACH || y > bottom + DROP_REACH) return null;
  return {
    column: Math.floor((x - left + 6) / KEY_PITCH) + 0.5,
    row: Math.floor((y - top + 6) / KEY_PITCH) + 0.5,
  };
}

// Pixels per frame the tiles viewport scrolls while the pointer is near its top or bottom edge.
export function autoScrollSpeed(y: number, top: number, bottom: number): number {
  if (y < top + 32) return -Math.min(8, (top + 32 - y) / 4);
  if (y > bottom - 32) return Math.min(8, (y - bottom + 32) / 4);
  return 0;
}

export interface PadDragHost {
  // The pad element; its grid is ".pad-grid", the canvas ".home-canvas", the viewport ".home-tiles".
  root(): HTMLElement | null;
  enabled(): boolean;
  items(): readonly PadItem[];
  frame(): PadFrame;
  sizeOf(entry: PadEntry): PadTileSize;
  // Both settle once the save the drop started has settled.
  place(entry: PadEntry, cell: PadPosition): Promise<void>;
  move(id: string, cell: PadPosition): Promise<void>;
}

export class PadDrag extends Observable {
  dragging: string | null = null;
  dropCell: PadPosition | null = null;
  dragEntry: PadEntry | null = null;
  boardHold: { top: number; left: number } | null = null;
  suppressClick = false;
  // A drop is being saved: the key stands on its new cell, and no pointer drives it any more.
  settling = false;

  private press: { x: number; y: number; item: PadItem | null; key: HTMLElement | null } | null = null;
  private pointer = { x: 0, y: 0 };
  private origin: DragOrigin | null = null;
  private lastIntent: string | null = null;
  private ghost: HTMLElement | null = null;
  private frameHandle: number | null = null;
  private listening = false;
  // The drop whose save is awaited; a newer gesture replaces it.
  private drop: object | null = null;

  constructor(private readonly host: PadDragHost) {
    super();
  }

  get pressed(): boolean {
    return this.press !== null || this.dragging !== null;
  }

  begin(event: PointerEvent | React.PointerEvent, item: PadItem): void {
    if (!this.host.enabled() || event.button !== 0) return;
    const target = event.target as Element | null;
    if (target?.closest(OWN_GESTURES)) return;
    event.preventDefault();
    this.cancel();
    this.suppressClick = false;
    const key = (target?.closest('[data-pad-item]') as HTMLElement | null) ?? null;
    this.press = { x: event.clientX, y: event.clientY, item, key };
    this.pointer = { x: event.clientX, y: event.clientY };
    this.listen();
    key?.querySelector<HTMLElement>('button')?.focus({ preventScroll: true });
  }

  beginExternal(entry: PadEntry, event: PointerEvent | React.PointerEvent, tile: HTMLElement): void {
    if (!this.host.enabled()) return;
    this.cancel();
    this.press = { x: event.clientX, y: event.clientY, item: null, key: tile };
    this.pointer = { x: event.clientX, y: event.clientY };
    this.dragging = NEW_KEY;
    this.dragEntry = entry;
    this.suppressClick = true;
    this.makeGhost(tile, false);
    this.holdBoard();
    this.listen();
    this.startScrolling();
    this.target();
    this.publish();
  }

  // Pins the board's offsets and records the gesture's origin.
  holdBoard(): void {
    const root = this.host.root();
    const grid = root?.querySelector<HTMLElement>('.pad-grid');
    const viewport = root?.closest<HTMLElement>('.home-tiles') ?? root?.querySelector<HTMLElement>('.home-tiles');
    const board = root?.querySelector<HTMLElement>('.pad-board') ?? root;
    if (!root || !grid || !board) return;
    const row = board.parentElement;
    const rowBox = row?.getBoundingClientRect();
    const boardBox = board.getBoundingClientRect();
    this.boardHold = {
      top: Math.max(0, rowBox ? boardBox.top - rowBox.top : 0),
      left: Math.max(0, rowBox ? boardBox.left - rowBox.left : 0),
    };
    const box = grid.getBoundingClientRect();
    this.origin = {
      left: box.left,
      top: box.top,
      scrollLeft: viewport?.scrollLeft ?? 0,
      scrollTop: viewport?.scrollTop ?? 0,
      frame: { ...this.host.frame() },
    };
    this.publish();
  }

  // Lets the board follow its row again once a resize preview has ended.
  releaseBoard(): void {
    if (this.dragging !== null || this.boardHold === null) return;
    this.boardHold = null;
    this.origin = null;
    this.publish();
  }

  // Ends pointer input: the listeners, auto-scrolling and the ghost.
  private endInput(): void {
    this.stopListening();
    if (this.frameHandle !== null) cancelAnimationFrame(this.frameHandle);
    this.frameHandle = null;
    this.ghost?.remove();
    this.ghost = null;
  }

  cancel(): void {
    this.endInput();
    this.drop = null;
    const changed = this.dragging !== null || this.dropCell !== null || this.boardHold !== null || this.settling;
    this.settling = false;
    this.press = null;
    this.dragging = null;
    this.dropCell = null;
    this.dragEntry = null;
    this.boardHold = null;
    this.origin = null;
    this.lastIntent = null;
    if (changed) this.publish();
  }

  // Escape while the pointer is still down: the drag ends where it began, and the click that the
  // release brings is swallowed, so the key it started on is not opened either.
  abandon(): void {
    this.cancel();
    this.suppressClick = true;
    const release = () => setTimeout(() => (this.suppressClick = false), 0);
    window.addEventListener('pointerup', release, { once: true, capture: true });
  }

  private listen(): void {
    if (this.listening) return;
    this.listening = true;
    window.addEventListener('pointermove', this.onMove);
    window.addEventListener('pointerup', this.onUp);
    window.addEventListener('pointercancel', this.onCancel);
    window.addEventListener('blur', this.onCancel);
  }

  private stopListening(): void {
    if (!this.listening) return;
    this.listening = false;
    window.removeEventListener('pointermove', this.onMove);
    window.removeEventListener('pointerup', this.onUp);
    window.removeEventListener('pointercancel', this.onCancel);
    window.removeEventListener('blur', this.onCancel);
  }

  private onCancel = (): void => this.cancel();

  private onMove = (event: PointerEvent): void => {
    const press = this.press;
    if (!press) return;
    this.pointer = { x: event.clientX, y: event.clientY };
    if (this.dragging === null) {
      if (!dragStarted(event.clientX - press.x, event.clientY - press.y) || !press.item) return;
      this.dragging = press.item.id;
      this.suppressClick = true;
      if (press.key) this.makeGhost(press.key, true);
      this.holdBoard();
      this.startScrolling();
    }
    if (this.ghost)
      this.ghost.style.transform = `translate(${event.clientX - press.x}px, ${event.clientY - press.y}px)`;
    this.target();
  };

  // A drop keeps its preview (the key on its new cell, the board pinned) until the save it started
  // has settled, so the key does not jump back to its old cell while the save is on its way.
  private onUp = (): void => {
    const started = this.dragging !== null;
    const cell = this.dropCell;
    const entry = this.dragEntry;
    const id = this.dragging;
    this.endInput();
    this.press = null;
    // A drag with no click after it must not swallow the next click.
    if (started) setTimeout(() => (this.suppressClick = false), 0);
    let saving: Promise<void> | null = null;
    if (started && cell) {
      if (id === NEW_KEY && entry) saving = this.host.place(entry, cell);
      else if (id) saving = this.host.move(id, cell);
    }
    if (!saving) return this.cancel();
    const drop = {};
    this.drop = drop;
    this.settling = true;
    this.publish();
    const settled = () => {
      if (this.drop === drop) this.cancel();
    };
    void saving.then(settled, settled);
  };

  private sizeNow(): PadTileSize {
    if (this.dragging === NEW_KEY && this.dragEntry) return this.host.sizeOf(this.dragEntry);
    return this.host.items().find((item) => item.id === this.dragging)?.size ?? '1x1';
  }

  private target(): void {
    const origin = this.origin;
    const root = this.host.root();
    if (this.dragging === null || !origin || !root) return;
    const canvas = root.closest('.home-canvas') ?? root.querySelector('.home-canvas');
    const under = document.elementFromPoint(this.pointer.x, this.pointer.y);
    const onCanvas = !!canvas && (canvas === under || canvas.contains(under));
    const viewport = root.closest<HTMLElement>('.home-tiles');
    const point = dropPoint(
      this.pointer.x,
      this.pointer.y,
      origin,
      { left: viewport?.scrollLeft ?? 0, top: viewport?.scrollTop ?? 0 },
      onCanvas,
    );
    const intent = point ? `${point.column},${point.row}` : null;
    if (intent === this.lastIntent && this.dropCell) return;
    this.lastIntent = intent;
    const next = point ? padDropCell(this.sizeNow(), point, origin.frame.rows) : null;
    if (next?.column === this.dropCell?.column && next?.row === this.dropCell?.row) return;
    this.dropCell = next;
    this.publish();
  }

  private startScrolling(): void {
    const step = () => {
      this.frameHandle = requestAnimationFrame(step);
      const viewport = this.host.root()?.closest<HTMLElement>('.home-tiles');
      if (!viewport) return;
      const box = viewport.getBoundingClientRect();
      const { x, y } = this.pointer;
      if (x < box.left || x > box.right || y < box.top - 24 || y > box.bottom + 24) return;
      const speed = autoScrollSpeed(y, box.top, box.bottom);
      if (speed === 0) return;
      viewport.scrollTop += speed;
      this.target();
    };
    this.frameHandle = requestAnimationFrame(step);
  }

  private makeGhost(source: HTMLElement, board: boolean): void {
    const box = source.getBoundingClientRect();
    const ghost = source.cloneNode(true) as HTMLElement;
    ghost.querySelectorAll('.remove, .tile-resize').forEach((el) => el.remove());
    for (const el of [ghost, ...ghost.querySelectorAll<HTMLElement>('[id], [data-pad-item], [data-pad-hint]')]) {
      el.removeAttribute('id');
      el.removeAttribute('data-pad-item');
      el.removeAttribute('data-pad-hint');
    }
    ghost.classList.remove('moving', 'current');
    ghost.classList.add('drag-ghost');
    if (board) ghost.classList.add('pad-skin');
    ghost.setAttribute('aria-hidden', 'true');
    ghost.inert = true;
    const pad = this.host.root();
    if (pad) {
      const styles = getComputedStyle(pad);
      for (const name of ['--pad-top', '--pad-key-top', '--pad-key-line'])
        ghost.style.setProperty(name, styles.getPropertyValue(name));
    }
    Object.assign(ghost.style, {
      position: 'fixed',
      left: `${box.left}px`,
      top: `${box.top}px`,
      width: `${box.width}px`,
      height: `${box.height}px`,
      margin: '0',
      pointerEvents: 'none',
      zIndex: '1000',
    });
    document.body.append(ghost);
    this.ghost = ghost;
  }
}
