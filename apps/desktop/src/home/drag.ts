// Pointer gestures on the home board turned into a target cell: a key dragged to another cell, or a
// function pulled in from the list. The window hears the pointer, not the key, because a key that
// moves in the page loses the pointer it captured. The board stays pinned for the whole gesture, so a
// preview that adds or takes a row does not move it under the pointer. What a drag draws and aims
// with while it runs (./drag-work) loads with the first press.
import { loadOnce } from '../shared/load-once';
import { Observable } from '../shared/observable';
import type { PadFrame, PadItem, PadPosition, PadTileSize } from '../pad/layout';
import { NEW_KEY, type PadEntry } from './arrange-state';
import type { DragOrigin, DragRun, DragWork } from './drag-work';

// A press that moves less than this is a click.
export const DRAG_THRESHOLD = 5;

// Presses on these keep their own gesture.
const OWN_GESTURES = "[role='slider'], .ds-slider, .tile-resize, .remove, .device-choice, .level-icon, .device-reason";

export function dragStarted(dx: number, dy: number): boolean {
  return Math.hypot(dx, dy) >= DRAG_THRESHOLD;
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
  private listening = false;
  // What the drag draws and aims with (./drag-work), loaded with the first press.
  private work: DragWork | null = null;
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
    void this.drawing();
  }

  beginExternal(entry: PadEntry, event: PointerEvent | React.PointerEvent, tile: HTMLElement): void {
    if (!this.host.enabled()) return;
    this.cancel();
    this.press = { x: event.clientX, y: event.clientY, item: null, key: tile };
    this.pointer = { x: event.clientX, y: event.clientY };
    this.dragging = NEW_KEY;
    this.dragEntry = entry;
    this.suppressClick = true;
    this.holdBoard();
    this.listen();
    this.withDrawing((work) => {
      work.makeGhost(tile, false);
      work.startScrolling();
      work.target();
    });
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
    this.work?.end();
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
      this.holdBoard();
      this.withDrawing((work) => {
        if (press.key) work.makeGhost(press.key, true);
        work.startScrolling();
      });
    }
    this.work?.follow(event.clientX - press.x, event.clientY - press.y);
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

  private readonly run: DragRun = {
    root: () => this.host.root(),
    pointer: () => this.pointer,
    current: () => (this.dragging === null || !this.origin ? null : { origin: this.origin, size: () => this.sizeNow() }),
    dropCell: () => this.dropCell,
    aim: (cell) => {
      if (cell?.column === this.dropCell?.column && cell?.row === this.dropCell?.row) return;
      this.dropCell = cell;
      this.publish();
    },
  };

  // The drawing's code, loaded once; a load that failed is tried again by the next press.
  private readonly drawing = loadOnce(() =>
    import('./drag-work').then(({ DragWork }) => (this.work = new DragWork(this.run))),
  );

  // Draws at once when the drawing is in, else as soon as it is, while the same press still holds:
  // a drag that started first draws from then on.
  private withDrawing(draw: (work: DragWork) => void): void {
    if (this.work) return draw(this.work);
    const press = this.press;
    void this.drawing().then((work) => {
      if (press !== null && this.press === press) draw(work);
    });
  }
}
