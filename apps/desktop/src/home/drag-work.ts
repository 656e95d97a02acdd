// What a drag on the home board draws and aims at while it runs: the ghost that follows the pointer,
// the tiles scrolling near their edges, and the cell a drop would land on. The drag itself (./drag)
// loads it with its first press, so the home's first page does not wait for it.
import { padDropCell, type PadFrame, type PadPosition, type PadTileSize } from '../pad/layout';

// The 75-pixel key and its 12-pixel gap.
export const KEY_PITCH = 87;
// How far outside the grid a pointer may go and still aim at a cell.
export const DROP_REACH = 2 * KEY_PITCH;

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

// What the drawing reads of the drag it serves, and the one change it makes: the cell aimed at.
export interface DragRun {
  // The pad element; its grid is ".pad-grid", the canvas ".home-canvas", the viewport ".home-tiles".
  root(): HTMLElement | null;
  pointer(): { x: number; y: number };
  // The drag under way: where the grid was at its start and the size of what is dragged; none before
  // a drag has started.
  current(): { origin: DragOrigin; size(): PadTileSize } | null;
  dropCell(): PadPosition | null;
  aim(cell: PadPosition | null): void;
}

export class DragWork {
  private lastIntent: string | null = null;
  private ghost: HTMLElement | null = null;
  private frameHandle: number | null = null;

  constructor(private readonly run: DragRun) {}

  // The pointer has moved this far from the press: the ghost follows it and the aim is read again.
  follow(dx: number, dy: number): void {
    if (this.ghost) this.ghost.style.transform = `translate(${dx}px, ${dy}px)`;
    this.target();
  }

  // Ends what runs with the pointer: auto-scrolling and the ghost.
  end(): void {
    if (this.frameHandle !== null) cancelAnimationFrame(this.frameHandle);
    this.frameHandle = null;
    this.ghost?.remove();
    this.ghost = null;
    this.lastIntent = null;
  }

  // Reads the cell the pointer aims at and tells the drag when it changes.
  target(): void {
    const drag = this.run.current();
    const root = this.run.root();
    if (!drag || !root) return;
    const { origin } = drag;
    const pointer = this.run.pointer();
    const canvas = root.closest('.home-canvas') ?? root.querySelector('.home-canvas');
    const under = document.elementFromPoint(pointer.x, pointer.y);
    const onCanvas = !!canvas && (canvas === under || canvas.contains(under));
    const viewport = root.closest<HTMLElement>('.home-tiles');
    const point = dropPoint(
      pointer.x,
      pointer.y,
      origin,
      { left: viewport?.scrollLeft ?? 0, top: viewport?.scrollTop ?? 0 },
      onCanvas,
    );
    const intent = point ? `${point.column},${point.row}` : null;
    if (intent === this.lastIntent && this.run.dropCell()) return;
    this.lastIntent = intent;
    this.run.aim(point ? padDropCell(drag.size(), point, origin.frame.rows) : null);
  }

  // Scrolls the tiles, frame by frame, while the pointer is near their top or bottom edge.
  startScrolling(): void {
    const step = () => {
      this.frameHandle = requestAnimationFrame(step);
      const viewport = this.run.root()?.closest<HTMLElement>('.home-tiles');
      if (!viewport) return;
      const box = viewport.getBoundingClientRect();
      const { x, y } = this.run.pointer();
      if (x < box.left || x > box.right || y < box.top - 24 || y > box.bottom + 24) return;
      const speed = autoScrollSpeed(y, box.top, box.bottom);
      if (speed === 0) return;
      viewport.scrollTop += speed;
      this.target();
    };
    this.frameHandle = requestAnimationFrame(step);
  }

  // A copy of the pressed key that follows the pointer, drawn over everything and taking no input.
  makeGhost(source: HTMLElement, board: boolean): void {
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
    const pad = this.run.root();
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
