// The drag of a key into or along the quick-access bar on the home: one gesture, one save. The list the
// drag began with is kept, so a change that another window made meanwhile wins over the drop.
import { Observable } from '../shared/observable';
import { insertQuickbar } from './layout';

export const QUICKBAR_DRAG_TYPE = 'application/x-kestovan-quickbar';

export interface QuickbarEditHost {
  ids(): readonly string[];
  busy(): boolean;
  // Answers whether the list was saved.
  save(ids: string[]): Promise<boolean>;
}

// What the model needs of a drag event (a React or a DOM one).
export interface QuickbarDragEvent {
  dataTransfer: DataTransfer | null;
  preventDefault(): void;
}

export class QuickbarEdit extends Observable {
  dragging: string | null = null;
  gap: number | null = null;
  private snapshot: string[] = [];

  constructor(private readonly host: QuickbarEditHost) {
    super();
  }

  begin(event: QuickbarDragEvent, id: string): void {
    if (this.host.busy() || !event.dataTransfer) {
      event.preventDefault();
      return;
    }
    this.dragging = id;
    this.snapshot = [...this.host.ids()];
    this.gap = null;
    event.dataTransfer.setData(QUICKBAR_DRAG_TYPE, id);
    event.dataTransfer.effectAllowed = 'move';
    this.publish();
  }

  over(event: QuickbarDragEvent, gap: number | null): void {
    if (this.dragging === null || this.host.busy()) return;
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'move';
    if (gap === this.gap) return;
    this.gap = gap;
    this.publish();
  }

  cancel(): void {
    if (this.dragging === null && this.gap === null) return;
    this.dragging = null;
    this.gap = null;
    this.publish();
  }

  // Answers whether a list was saved.
  async drop(event: QuickbarDragEvent): Promise<boolean> {
    if (this.dragging === null || this.gap === null) return false;
    event.preventDefault();
    const { dragging: id, gap, snapshot } = this;
    this.cancel();
    if (this.host.busy() || !sameList(this.host.ids(), snapshot)) return false;
    const next = insertQuickbar(snapshot, id, gap);
    if (sameList(next, snapshot)) return false;
    return this.host.save(next);
  }
}

function sameList(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((id, i) => id === b[i]);
}

// The insertion gap for a pointer along a strip: the index of the first key whose middle lies beyond
// it, or the number of keys past the last one. `middles` are the keys' middles along the strip.
export function quickbarGap(middles: readonly number[], pointer: number): number {
  const at = middles.findIndex((middle) => middle > pointer);
  return at < 0 ? middles.length : at;
}

// Where a key's small menu stands: at the key's left edge and 4 px under it, kept inside the window.
export function quickbarMenuSpot(
  key: { left: number; bottom: number },
  window: { width: number; height: number },
): { left: number; top: number } {
  const clamp = (value: number, low: number, high: number) => Math.max(low, Math.min(value, high));
  return { left: clamp(key.left, 8, window.width - 192), top: clamp(key.bottom + 4, 8, window.height - 96) };
}
