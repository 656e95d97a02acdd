// The saved pad layout and the quick-access bar's selection as one window holds them. Reads take only
// the answer of the latest read; saves send the placement the page last read as the expected one, so
// two windows never overwrite each other's edit. While a save runs a read only marks itself wanted,
// and `saving` stays set until every wanted read is done, so no second edit can start from what the
// screen showed before another window's change.
import { api, errorMessage, isUiError } from '../shared/api';
import { Observable } from '../shared/observable';
import type { PadLayout, QuickbarLayout } from './layout';

// Tells whether the placement changed: the look takes no part, and the order of the keys of `sizes`
// and `positions` does not count.
export function placementKey(layout: PadLayout): string {
  const sorted = <T>(map: Record<string, T> | undefined) =>
    map === undefined ? null : Object.entries(map).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
  return JSON.stringify([
    layout.version,
    layout.controls,
    layout.order,
    sorted(layout.sizes),
    layout.columns ?? null,
    sorted(layout.positions),
  ]);
}

// The control item ids an edit took off the pad; "output" shows as volume.
function removedControls(saved: PadLayout, expected: PadLayout): Set<string> {
  const kept = new Set(saved.controls);
  const gone = new Set<string>();
  for (const ref of expected.controls)
    if (!kept.has(ref)) gone.add(`control:${ref === 'output' ? 'volume' : ref}`);
  return gone;
}

export class PadStore extends Observable {
  layout: PadLayout | null = null;
  quickbar: QuickbarLayout | null = null;
  error = '';
  saving = false;
  externalRevision = 0;

  private revision = 0;
  private reloadWanted = false;

  async load(): Promise<void> {
    if (this.saving) {
      this.reloadWanted = true;
      return;
    }
    await this.read();
  }

  private async read(): Promise<void> {
    const asked = ++this.revision;
    try {
      const [layout, quickbar] = await Promise.all([api.getPadLayout(), api.getQuickbarLayout()]);
      if (asked !== this.revision) return;
      if (this.layout && placementKey(this.layout) !== placementKey(layout)) this.externalRevision += 1;
      if (JSON.stringify(layout) !== JSON.stringify(this.layout)) this.layout = layout;
      if (JSON.stringify(quickbar) !== JSON.stringify(this.quickbar)) this.quickbar = quickbar;
      this.error = '';
    } catch (error) {
      if (asked !== this.revision) return;
      this.error = errorMessage(error);
    }
    this.publish();
  }

  // Saves the layout's placement; the expected one defaults to the layout last read. Answers whether
  // it was saved.
  async save(layout: PadLayout, expected: PadLayout | null = this.layout): Promise<boolean> {
    if (this.saving || !expected) return false;
    return this.saveWith(async () => {
      const saved = await api.savePadLayout(layout, expected);
      this.revision += 1;
      const gone = removedControls(saved, expected);
      if (this.quickbar && gone.size > 0)
        this.quickbar = { ids: this.quickbar.ids.filter((id) => !gone.has(id)) };
      this.layout = saved;
    });
  }

  // Takes a layout another command answered (a control's look saved from its editor); a read that was
  // asked before it no longer counts.
  adopt(layout: PadLayout): void {
    this.revision += 1;
    this.layout = layout;
    this.error = '';
    this.publish();
  }

  async saveQuickbar(selection: QuickbarLayout | null): Promise<boolean> {
    if (this.saving) return false;
    return this.saveWith(async () => {
      this.quickbar = await api.setQuickbarLayout(selection);
    });
  }

  private async saveWith(write: () => Promise<void>): Promise<boolean> {
    this.saving = true;
    this.revision += 1;
    this.publish();
    let failure: string | null = null;
    try {
      await write();
      this.error = '';
    } catch (error) {
      failure = errorMessage(error);
      if (isUiError(error) && error.code === 'pad_layout_conflict') this.reloadWanted = true;
    }
    while (this.reloadWanted) {
      this.reloadWanted = false;
      await this.read();
    }
    this.saving = false;
    if (failure !== null) this.error = failure;
    this.publish();
    return failure === null;
  }
}

// The one store of this window.
export const padStore = new PadStore();
