// Arranging the pad on the home board: putting a function from the list onto the board, moving,
// resizing and deleting keys. Every change is worked out with the grid arithmetic of the pad layout
// and saved once, as a seated layout, through the window's pad store, whose save sends the layout the
// page last read as the expected placement. A key stays where it was put and nothing moves but what
// was moved; a change that would make the pad need more than 8 rows (or more than an older layout
// already has) is refused before anything is created or saved.
//
// The class reads everything from its host at the moment of use and keeps no copy of the board. It
// holds what the board draws; the work of a change (./arrange-work) is loaded with the first change,
// so the home's first page does not wait for it.
import { loadOnce } from '../shared/load-once';
import { Observable } from '../shared/observable';
import type { PadItem, PadPosition, PadStep, PadTileSize } from '../pad/layout';
import type { ArrangeState, PadArrangeHost, PadEntry, PendingPlacement } from './arrange-state';

export {
  entryId,
  entryName,
  NEW_KEY,
  placementSize,
  PLACEHOLDER,
  type ArrangeState,
  type PadArrangeHost,
  type PadEntry,
  type PendingPlacement,
} from './arrange-state';

export class PadArrange extends Observable implements ArrangeState {
  removing = false;
  adding = false;
  deleting: PadItem | null = null;
  sizePreview: { id: string; size: PadTileSize } | null = null;
  pendingPlacement: PendingPlacement | null = null;
  refusal = '';

  constructor(readonly host: PadArrangeHost) {
    super();
  }

  get busy(): boolean {
    return this.host.store.saving || this.removing || this.adding;
  }

  // The changes' own code, loaded once; a load that failed is tried again by the next change.
  private readonly worker = loadOnce(() =>
    import('./arrange-work').then(({ ArrangeWork }) => new ArrangeWork(this, () => this.publish())),
  );

  // The delete question.
  ask(item: PadItem): void {
    if (this.deleting) return;
    this.deleting = item;
    this.publish();
  }

  dismiss(): void {
    if (this.removing) return;
    this.deleting = null;
    this.publish();
  }

  previewSize(id: string, size: PadTileSize | null): void {
    if (size === null) {
      if (this.sizePreview) this.host.release();
      this.sizePreview = null;
    } else {
      if (!this.sizePreview) this.host.hold();
      this.sizePreview = { id, size };
    }
    this.publish();
  }

  async placeNew(entry: PadEntry, cell: PadPosition | null): Promise<void> {
    return (await this.worker()).placeNew(entry, cell);
  }

  async settle(id: string | null): Promise<void> {
    return (await this.worker()).settle(id);
  }

  async placeAt(id: string, cell: PadPosition | null, size: PadTileSize | null): Promise<boolean> {
    return (await this.worker()).placeAt(id, cell, size);
  }

  async remove(): Promise<void> {
    return (await this.worker()).remove();
  }

  async move(id: string, cell: PadPosition): Promise<void> {
    return (await this.worker()).move(id, cell);
  }

  async saveSize(id: string, size: PadTileSize): Promise<void> {
    return (await this.worker()).saveSize(id, size);
  }

  step(item: PadItem, step: PadStep): void {
    void this.worker().then((work) => work.step(item, step));
  }

  moveByKey(item: PadItem, key: string): void {
    void this.worker().then((work) => work.moveByKey(item, key));
  }
}
