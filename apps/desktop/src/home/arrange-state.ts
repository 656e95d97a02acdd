// What the pad's arrangement on the home board shares between its state (./arrange) and the work of
// its changes (./arrange-work): the entries the function list offers, the host both read from, and
// the state the work changes.
import {
  defaultPadSize,
  type PadControlKind,
  type PadItem,
  type PadPosition,
  type PadTileSize,
} from '../pad/layout';
import type { PadStore } from '../pad/store';
import type { SkillTemplate } from '../shared/templates';
import type { SkillSummary } from '../shared/types';

// What the function list offers: a pad control, or a template of a new button.
export type PadEntry =
  | { kind: 'control'; control: PadControlKind; name: string }
  | { kind: 'template'; template: SkillTemplate };

export const NEW_KEY = 'new';
export const PLACEHOLDER = 'placeholder';

export function entryId(entry: PadEntry): string {
  return entry.kind === 'control' ? `control:${entry.control}` : entry.template.id;
}

export function entryName(entry: PadEntry): string {
  return entry.kind === 'control' ? entry.name : entry.template.name;
}

export function placementSize(entry: PadEntry): PadTileSize {
  if (entry.kind === 'control') return defaultPadSize(`control:${entry.control}`);
  return entry.template.id === 'apply-environment' ? '2x1' : '1x1';
}

export interface PadArrangeHost {
  store: PadStore;
  // The saved keys in display order; none before a layout is known.
  items(): PadItem[] | null;
  slots(): readonly SkillSummary[];
  editing(): boolean;
  hasEditor(): boolean;
  defer(entry: PadEntry, cell: PadPosition | null): void;
  draft(entry: PadEntry): void;
  saved(): void;
  landed(): void;
  removed(item: PadItem): void;
  hold(): void;
  release(): void;
  closeMenu(): void;
  trouble(text: string): void;
  announce(text: string): void;
  focus(id: string, reveal: boolean): void;
  focusEntry(): void;
  refreshButtons(): Promise<void>;
}

export interface PendingPlacement {
  entry: PadEntry;
  cell: PadPosition | null;
  size: PadTileSize;
}

// What the work of a change reads and changes of the arrangement's state.
export interface ArrangeState {
  readonly host: PadArrangeHost;
  readonly busy: boolean;
  removing: boolean;
  adding: boolean;
  deleting: PadItem | null;
  pendingPlacement: PendingPlacement | null;
  refusal: string;
  previewSize(id: string, size: PadTileSize | null): void;
}
