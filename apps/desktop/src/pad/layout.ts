// The pad's records as the pages hold them, and the grid arithmetic of every page that draws the pad or
// the quick-access bar: deriving the keys from a stored layout, placing them on the grid, and the layout
// an edit saves.
import type { PadFrame, PadPosition, PadTileSize, QuickbarLayout } from '../shared/generated/contract';
import type { SkillSummary } from '../shared/types';

export type { PadFrame, PadPosition, PadTileSize, QuickbarLayout } from '../shared/generated/contract';

// A layout as the pages hold and send it. The program writes every member of a decoration, but reads
// each as optional, and the pages build looks member by member, so here every member may be absent.
export interface PadDecoration {
  name?: string | null;
  background?: string | null;
  radius?: number | null;
  icon?: string | null;
  icon_color?: string | null;
  device_id?: string | null;
}

export interface PadLook {
  frame: PadDecoration;
  controls: Record<string, PadDecoration>;
}

export interface PadLayout {
  version: number;
  // Control refs: a control kind, optionally ":" and a UUID.
  controls: string[];
  // Pad item ids: "control:" + a control ref, or "skill:" + a skill id.
  order: string[];
  sizes: Record<string, PadTileSize>;
  columns?: number | null;
  look?: PadLook | null;
  positions?: Record<string, PadPosition>;
}

// The arrangement part of a layout: everything but its decorations.
export type PadPlacement = Omit<PadLayout, 'look'>;

// ---- The grid the pages draw ----
//
// The pages draw at most 4 columns and grow a pad to at most 8 rows, narrower than a stored layout may
// be. A saved layout that does not fit is shown in order instead of on its cells and stays untouched
// on disk until the next edit.

export const PAD_CONTROLS = ['capture', 'open', 'mute', 'volume', 'brightness'] as const;
// The kinds the pages offer, and "output", which older layouts hold and which shows as volume.
export type PadControlKind = (typeof PAD_CONTROLS)[number] | 'output';

// In the order the dense search groups them.
export const PAD_SIZES: readonly PadTileSize[] = ['1x1', '2x1', '2x2', '3x1', '4x1'];
export const PAD_GRID_COLUMNS = 4;
export const PAD_MAX_ROWS = 8;
export const DEFAULT_PAD_COLUMNS = 4;
export const PAD_COLUMN_OPTIONS: readonly number[] = [2, 3, 4, 5, 6];
// A 75-pixel key and a 12-pixel gap.
export const PAD_STEP = 87;
export const PAD_KEY_ROW = '75px';
import { EVENT_PAD_LAYOUT_CHANGED as EVENT_PAD_LAYOUT } from '../shared/generated/contract';
export { EVENT_PAD_LAYOUT };

// The outer size of n cells.
export function padExtent(n: number): number {
  return 12 + n * PAD_STEP;
}

// On the pages: the positions map itself, item id → cell.
export type PadPositions = Record<string, PadPosition>;

// Anything the packer can place.
export interface PadCell {
  id: string;
  size: PadTileSize;
  position?: PadPosition;
}

export type PadItem = PadCell &
  ({ control: PadControlKind; skill?: undefined } | { skill: SkillSummary; control?: undefined });

export interface PlacedCell {
  column: number;
  row: number;
  size: PadTileSize;
}

export type Packed<T extends PadCell> = T & { column: number; row: number };

export type PadStep = 'earlier' | 'later' | 'up' | 'down';

// ---- Control identity ----

const CONTROL_PREFIX = 'control:';
const SKILL_PREFIX = 'skill:';
const UUID_PATTERN = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;
const BAR_CONTROLS: readonly PadControlKind[] = ['volume', 'brightness', 'mute'];

export function controlRef(id: string): string {
  return id.startsWith(CONTROL_PREFIX) ? id.slice(CONTROL_PREFIX.length) : id;
}

// The kind of a control ref (or a control's item id): a known kind, optionally ":" and a UUID.
export function controlKind(id: string): PadControlKind | null {
  const [kind, instance, ...rest] = controlRef(id).split(':');
  if (rest.length > 0) return null;
  if (!(PAD_CONTROLS as readonly string[]).includes(kind) && kind !== 'output') return null;
  if (instance !== undefined && !UUID_PATTERN.test(instance)) return null;
  return kind as PadControlKind;
}

// The bare kind for the first control of a kind, a fresh instance for the next one.
export function newControlRef(kind: PadControlKind, controls: readonly string[]): string {
  const taken = controls.includes(kind) || (kind === 'volume' && controls.includes('output'));
  return taken ? `${kind}:${crypto.randomUUID()}` : kind;
}

export function isPadSlider(id: string): boolean {
  if (!id.startsWith(CONTROL_PREFIX)) return false;
  const kind = controlKind(id);
  return kind === 'volume' || kind === 'brightness';
}

export function defaultPadSize(id: string): PadTileSize {
  return isPadSlider(id) ? '4x1' : '1x1';
}

export function padSizeOptions(id: string): PadTileSize[] {
  return isPadSlider(id) ? ['4x1'] : ['1x1', '2x1', '2x2'];
}

export function padResizable(id: string): boolean {
  return padSizeOptions(id).length > 1;
}

export function controlIcon(kind: PadControlKind): string {
  switch (kind) {
    case 'capture':
      return 'camera';
    case 'open':
      return 'folder';
    case 'brightness':
      return 'sun';
    case 'mute':
      return 'mute';
    default:
      return 'volume-up';
  }
}

function gridColumns(columns: number): number {
  return Number.isInteger(columns) && columns >= 1 && columns <= 6 ? columns : DEFAULT_PAD_COLUMNS;
}

// The cells a key of this size covers on a grid of `columns` columns.
export function padSpan(size: PadTileSize, columns = PAD_GRID_COLUMNS): { width: number; height: number } {
  const width = Number.parseInt(size, 10);
  return {
    width: Math.min(Number.isFinite(width) && width > 0 ? width : 1, gridColumns(columns)),
    height: size === '2x2' ? 2 : 1,
  };
}

// ---- Deriving keys ----

function displaySize(id: string, stored: PadTileSize | undefined): PadTileSize {
  if (isPadSlider(id) && (stored === '2x1' || stored === '3x1')) return '4x1';
  if (stored !== undefined && padSizeOptions(id).includes(stored)) return stored;
  return defaultPadSize(id);
}

// Stored cells are used all or nothing: only when every positioned key stands whole on the page grid
// and no two share a cell. Anything else flows in order.
function storedPositionsFit(items: readonly PadCell[], positions: PadPositions): boolean {
  const taken = new Set<number>();
  for (const item of items) {
    const at = positions[item.id];
    if (!at) continue;
    const { width, height } = padSpan(item.size);
    const { column, row } = at;
    if (!Number.isInteger(column) || !Number.isInteger(row) || column < 0 || row < 0) return false;
    if (column + width > PAD_GRID_COLUMNS || row + height > PAD_MAX_ROWS) return false;
    for (let r = row; r < row + height; r++)
      for (let c = column; c < column + width; c++) {
        const cell = r * PAD_GRID_COLUMNS + c;
        if (taken.has(cell)) return false;
        taken.add(cell);
      }
  }
  return true;
}

// The pad's keys: its controls, then the skills (already in board order), ordered by the layout and
// seated on their stored cells when those fit.
export function padItems(layout: PadPlacement, skills: readonly SkillSummary[]): PadItem[] {
  const built: PadItem[] = [];
  const refs = new Set<string>();
  for (const entry of layout.controls) {
    const ref = entry === 'output' ? 'volume' : entry;
    const kind = controlKind(ref);
    if (kind === null || refs.has(ref)) continue;
    refs.add(ref);
    const id = CONTROL_PREFIX + ref;
    built.push({ id, size: displaySize(id, layout.sizes[id]), control: kind });
  }
  for (const skill of skills) {
    const id = SKILL_PREFIX + skill.id;
    built.push({ id, size: displaySize(id, layout.sizes[id]), skill });
  }

  const byId = new Map(built.map((item) => [item.id, item]));
  const ordered: PadItem[] = [];
  for (const id of layout.order) {
    const item = byId.get(id);
    if (!item) continue;
    ordered.push(item);
    byId.delete(id);
  }
  ordered.push(...byId.values());

  const positions = layout.positions ?? {};
  if (!storedPositionsFit(ordered, positions)) return ordered;
  return ordered.map((item) => {
    const at = positions[item.id];
    return at ? { ...item, position: { column: at.column, row: at.row } } : item;
  });
}

export function boardSkills(skills: readonly SkillSummary[]): SkillSummary[] {
  return [...skills].sort(
    (a, b) => a.created_at - b.created_at || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0),
  );
}

export function quickbarId(item: PadItem): string {
  return item.skill ? item.skill.id : item.id;
}

function barControl(kind: PadControlKind): PadItem {
  const id = CONTROL_PREFIX + kind;
  return { id, size: defaultPadSize(id), control: kind };
}

// The bar's keys. Without a selection the bar follows the pad; with one, it shows the selected keys,
// and a bar control may be on it without being on the pad. The bar lays its keys in one strip, so the
// column count does not change which keys it shows.
export function barItems(
  layout: PadPlacement,
  skills: readonly SkillSummary[],
  _columns: number,
  selection: QuickbarLayout | null | undefined,
): PadItem[] {
  const eligible = padItems(layout, boardSkills(skills)).filter((item) =>
    item.skill ? !item.skill.is_schedule : BAR_CONTROLS.includes(item.control),
  );
  if (!selection) return eligible;
  const byId = new Map(eligible.map((item) => [quickbarId(item), item]));
  for (const kind of BAR_CONTROLS) {
    const control = barControl(kind);
    if (!byId.has(control.id)) byId.set(control.id, control);
  }
  const chosen: PadItem[] = [];
  const seen = new Set<string>();
  for (const id of selection.ids) {
    const item = byId.get(id);
    if (!item || seen.has(id)) continue;
    seen.add(id);
    chosen.push(item);
  }
  return chosen;
}

// The keys the bar editor offers: every key the bar may show, the three bar controls always among them.
export function quickbarChoices(layout: PadPlacement, skills: readonly SkillSummary[]): PadItem[] {
  const choices = barItems(layout, skills, PAD_GRID_COLUMNS, null);
  for (const kind of BAR_CONTROLS) {
    const control = barControl(kind);
    if (!choices.some((item) => item.id === control.id)) choices.push(control);
  }
  return choices;
}

// The layout without references to keys that are gone.
export function compactLayout<L extends PadPlacement>(layout: L, items: readonly PadCell[]): L {
  const ids = items.map((item) => item.id);
  const keep = new Set(ids);
  const sizes: Record<string, PadTileSize> = {};
  for (const [id, size] of Object.entries(layout.sizes)) if (keep.has(id)) sizes[id] = size;
  const next: L = { ...layout, order: ids, sizes };
  if (layout.positions) {
    const positions: PadPositions = {};
    for (const [id, at] of Object.entries(layout.positions)) if (keep.has(id)) positions[id] = at;
    next.positions = positions;
  }
  return next;
}

// The fields the control editor edits; the radius and the device stay as stored.
export function visibleControlAppearance(decoration: PadDecoration | null | undefined): PadDecoration {
  if (!decoration) return {};
  const { name, background, icon, icon_color } = decoration;
  return { name, background, icon, icon_color };
}

// Custom frame appearance is off in this version.
export function padFrameStyle(_decoration?: PadDecoration | null): string {
  return '';
}

// ---- Packing ----

// Occupied cells, one bit mask per row; only rows that hold something are kept.
class Grid {
  private readonly masks = new Map<number, number>();
  rows = 0;

  constructor(readonly columns: number) {}

  isFree(row: number, column: number, width: number, height: number): boolean {
    const mask = spanMask(column, width);
    for (let r = row; r < row + height; r++) if ((this.masks.get(r) ?? 0) & mask) return false;
    return true;
  }

  occupy(row: number, column: number, width: number, height: number): void {
    const mask = spanMask(column, width);
    for (let r = row; r < row + height; r++) this.masks.set(r, (this.masks.get(r) ?? 0) | mask);
    this.rows = Math.max(this.rows, row + height);
  }

  // The first cell in reading order whose rectangle is wholly free.
  firstFree(width: number, height: number): PadPosition {
    for (let k = 0; ; k++) {
      const column = k % this.columns;
      const row = Math.floor(k / this.columns);
      if (column + width <= this.columns && this.isFree(row, column, width, height)) return { column, row };
    }
  }
}

function spanMask(column: number, width: number): number {
  return ((1 << width) - 1) << column;
}

function anchorOf(item: PadCell, height: number): PadPosition | null {
  const at = item.position;
  if (!at) return null;
  const { column, row } = at;
  if (!Number.isInteger(column) || !Number.isInteger(row)) return null;
  if (column < 0 || column > 5 || row < 0 || row + height > 10000) return null;
  return at;
}

function packAnchored(items: readonly PadCell[], columns: number): PadPosition[] {
  const grid = new Grid(columns);
  const cells: PadPosition[] = new Array(items.length);
  const pending: number[] = [];
  items.forEach((item, i) => {
    const { width, height } = padSpan(item.size, columns);
    const at = anchorOf(item, height);
    const column = at ? Math.min(at.column, columns - width) : 0;
    if (at && grid.isFree(at.row, column, width, height)) {
      grid.occupy(at.row, column, width, height);
      cells[i] = { column, row: at.row };
    } else {
      pending.push(i);
    }
  });
  for (const i of pending) {
    const { width, height } = padSpan(items[i].size, columns);
    const cell = grid.firstFree(width, height);
    grid.occupy(cell.row, cell.column, width, height);
    cells[i] = cell;
  }
  return cells;
}

function packGreedy(sizes: readonly PadTileSize[], columns: number): { cells: PadPosition[]; rows: number } {
  const grid = new Grid(columns);
  const cells = sizes.map((size) => {
    const { width, height } = padSpan(size, columns);
    const cell = grid.firstFree(width, height);
    grid.occupy(cell.row, cell.column, width, height);
    return cell;
  });
  return { cells, rows: Math.max(grid.rows, 1) };
}

const MAX_SEARCHED_ITEMS = 80;
const SEARCH_BUDGET = 6000;
const DENSE_CACHE_SIZE = 96;

// A depth-first search for an arrangement that fills `height` rows exactly, blanks included, over the
// cells in reading order. Keys of one size are taken in list order, so equal keys keep their order.
class FillSearch {
  private readonly spans: { width: number; height: number }[];
  // Item indices by size, in list order; the groups follow PAD_SIZES.
  private readonly groups: number[][];
  private masks: number[] = [];
  private used: number[] = [];
  private usedTotal = 0;
  private cells: PadPosition[] = [];
  private failed = new Set<string>();
  private height = 0;

  constructor(
    sizes: readonly PadTileSize[],
    private readonly columns: number,
    private readonly budget: { left: number },
  ) {
    this.spans = sizes.map((size) => padSpan(size, columns));
    const names = [...PAD_SIZES, ...new Set(sizes.filter((size) => !PAD_SIZES.includes(size)))];
    this.groups = names.map((name) => sizes.flatMap((size, i) => (size === name ? [i] : [])));
  }

  fill(height: number, area: number): PadPosition[] | null {
    this.height = height;
    this.masks = new Array(height).fill(0);
    this.used = this.groups.map(() => 0);
    this.usedTotal = 0;
    this.cells = new Array(this.spans.length);
    this.failed = new Set();
    return this.step(0, height * this.columns - area) ? this.cells : null;
  }

  private occupied(cell: number): boolean {
    return ((this.masks[Math.floor(cell / this.columns)] >> cell % this.columns) & 1) === 1;
  }

  private fits(row: number, column: number, width: number, height: number): boolean {
    if (column + width > this.columns || row + height > this.height) return false;
    const mask = spanMask(column, width);
    for (let r = row; r < row + height; r++) if (this.masks[r] & mask) return false;
    return true;
  }

  private toggle(row: number, column: number, width: number, height: number): void {
    const mask = spanMask(column, width);
    for (let r = row; r < row + height; r++) this.masks[r] ^= mask;
  }

  private step(start: number, blanks: number): boolean {
    if (this.budget.left === 0) return false;
    this.budget.left--;
    if (this.usedTotal === this.spans.length) return true;
    const cellCount = this.height * this.columns;
    let cursor = start;
    while (cursor < cellCount && this.occupied(cursor)) cursor++;
    if (cursor >= cellCount) return false;
    const state = `${this.masks.join(',')}/${this.used.join(',')}`;
    if (this.failed.has(state)) return false;
    const row = Math.floor(cursor / this.columns);
    const column = cursor % this.columns;

    const open = this.groups
      .map((_, g) => g)
      .filter((g) => this.used[g] < this.groups[g].length)
      .sort((a, b) => this.groups[a][this.used[a]] - this.groups[b][this.used[b]]);
    for (const g of open) {
      const item = this.groups[g][this.used[g]];
      const { width, height } = this.spans[item];
      if (!this.fits(row, column, width, height)) continue;
      this.toggle(row, column, width, height);
      this.used[g]++;
      this.usedTotal++;
      this.cells[item] = { column, row };
      if (this.step(cursor + 1, blanks)) return true;
      this.usedTotal--;
      this.used[g]--;
      this.toggle(row, column, width, height);
    }
    if (blanks > 0) {
      this.toggle(row, column, 1, 1);
      if (this.step(cursor + 1, blanks - 1)) return true;
      this.toggle(row, column, 1, 1);
    }
    this.failed.add(state);
    return false;
  }
}

// Dense results by column count and sizes; the oldest is dropped first. Packing runs on every drag move.
const denseCache = new Map<string, PadPosition[]>();

function packDense(sizes: readonly PadTileSize[], columns: number): PadPosition[] {
  const key = `${columns}:${sizes.join(',')}`;
  const cached = denseCache.get(key);
  if (cached) return cached;

  const greedy = packGreedy(sizes, columns);
  let cells = greedy.cells;
  if (sizes.length <= MAX_SEARCHED_ITEMS) {
    const area = sizes.reduce((sum, size) => {
      const { width, height } = padSpan(size, columns);
      return sum + width * height;
    }, 0);
    const budget = { left: SEARCH_BUDGET };
    const search = new FillSearch(sizes, columns, budget);
    for (let height = Math.ceil(area / columns); height < greedy.rows && budget.left > 0; height++) {
      const found = search.fill(height, area);
      if (found) {
        cells = found;
        break;
      }
    }
  }
  if (denseCache.size >= DENSE_CACHE_SIZE) denseCache.delete(denseCache.keys().next().value as string);
  denseCache.set(key, cells);
  return cells;
}

// Each item with its cell. Keys with a stored cell stand there when they can and the rest take the
// first free cells; with no stored cell at all, a bounded search looks for fewer rows than the greedy
// placement. The result depends only on the column count and the sizes in order.
export function packPadItems<T extends PadCell>(items: readonly T[], columns = PAD_GRID_COLUMNS): Packed<T>[] {
  const cols = gridColumns(columns);
  const cells = items.some((item) => item.position)
    ? packAnchored(items, cols)
    : packDense(
        items.map((item) => item.size),
        cols,
      );
  return items.map((item, i) => ({ ...item, column: cells[i].column, row: cells[i].row }));
}

export function padCells(items: readonly PadCell[]): PadPositions {
  const cells: PadPositions = {};
  for (const { id, column, row } of packPadItems(items)) cells[id] = { column, row };
  return cells;
}

export function seatPadItems<T extends PadCell>(items: readonly T[], cells: PadPositions): T[] {
  return items.map((item) => {
    const at = cells[item.id];
    return at ? { ...item, position: { column: at.column, row: at.row } } : item;
  });
}

// Packs anchored cells in the given order, so an earlier anchor wins a contested cell.
function packInOrder(cells: readonly PadCell[]): PadPositions {
  const placed: PadPositions = {};
  for (const { id, column, row } of packPadItems(cells)) placed[id] = { column, row };
  return placed;
}

function anchoredAtNow(items: readonly PadCell[], now: PadPositions, skip: ReadonlySet<string>): PadCell[] {
  return items
    .filter((item) => !skip.has(item.id))
    .map((item) => ({ id: item.id, size: item.size, position: now[item.id] }));
}

// A drop, a menu move or an arrow key: the key takes the cell, a key of its size standing there swaps
// into the key's old cell, and keys it covers otherwise move to the first free cell. Nothing else moves.
export function placePadKey(items: readonly PadCell[], key: PadCell, cell: PadPosition): PadPositions {
  const now = padCells(items);
  const from = items.some((item) => item.id === key.id) ? now[key.id] : undefined;
  const twin = from
    ? items.find(
        (item) =>
          item.id !== key.id &&
          item.size === key.size &&
          now[item.id].column === cell.column &&
          now[item.id].row === cell.row,
      )
    : undefined;
  const first: PadCell[] = [{ id: key.id, size: key.size, position: cell }];
  if (twin && from) first.push({ id: twin.id, size: twin.size, position: from });
  const skip = new Set(first.map((item) => item.id));
  return packInOrder([...first, ...anchoredAtNow(items, now, skip)]);
}

// A new key: on the given cell as for a move, or else on the first free cell, nothing else moving.
export function addPadKey(items: readonly PadCell[], key: PadCell, cell: PadPosition | null | undefined): PadPositions {
  if (cell) return placePadKey(items, key, cell);
  const now = padCells(items);
  const skip = new Set([key.id]);
  return packInOrder([...anchoredAtNow(items, now, skip), { id: key.id, size: key.size }]);
}

// The key keeps its top-left cell with the new size (pulled left at the last column); keys it now
// covers move to the first free cell.
export function resizePadKey(items: readonly PadCell[], id: string, size: PadTileSize): PadPositions {
  const now = padCells(items);
  const at = now[id];
  if (!items.some((item) => item.id === id) || !at) return now;
  const column = Math.min(at.column, PAD_GRID_COLUMNS - padSpan(size).width);
  const resized: PadCell = { id, size, position: { column, row: at.row } };
  return packInOrder([resized, ...anchoredAtNow(items, now, new Set([id]))]);
}

// One step of the key in a direction, or null where the step would leave the grid.
export function stepPadCell(items: readonly PadCell[], id: string, step: PadStep): PadPosition | null {
  const item = items.find((candidate) => candidate.id === id);
  const at = item ? padCells(items)[id] : undefined;
  if (!item || !at) return null;
  const { width, height } = padSpan(item.size);
  // The columns where a key of this width can begin.
  const starts = PAD_GRID_COLUMNS - width + 1;
  let { column, row } = at;
  if (step === 'up' || step === 'down') {
    row += step === 'up' ? -1 : 1;
  } else {
    const index = row * starts + column + (step === 'earlier' ? -1 : 1);
    column = ((index % starts) + starts) % starts;
    row = Math.floor(index / starts);
  }
  if (row < 0 || row + height > PAD_MAX_ROWS || column + width > PAD_GRID_COLUMNS) return null;
  return { column, row };
}

// The cell a key of this size lands on when dropped at `point`, measured in cells from the grid's
// top-left corner: the key's centre goes under the point, halves rounding upward.
export function padDropCell(size: PadTileSize, point: PadPosition, rows: number): PadPosition {
  const { width, height } = padSpan(size);
  const clamp = (value: number, last: number) => Math.max(0, Math.min(value, last));
  return {
    column: clamp(Math.round(point.column - width / 2), PAD_GRID_COLUMNS - width),
    row: clamp(Math.round(point.row - height / 2), Math.min(rows, PAD_MAX_ROWS) - height),
  };
}

// The layout an edit on the home board saves: every key on its cell, in reading order.
export function seatedLayout<L extends PadPlacement>(layout: L, cells: PadPositions): L {
  const order = Object.keys(cells).sort((a, b) => {
    const p = cells[a];
    const q = cells[b];
    return p.row - q.row || p.column - q.column || (a < b ? -1 : a > b ? 1 : 0);
  });
  const sizes: Record<string, PadTileSize> = {};
  for (const [id, size] of Object.entries(layout.sizes)) if (id in cells) sizes[id] = size;
  const positions: PadPositions = {};
  for (const id of order) positions[id] = { column: cells[id].column, row: cells[id].row };
  return { ...layout, order, sizes, positions, columns: PAD_GRID_COLUMNS };
}

export function requiredPadRows(items: readonly PadCell[], columns = PAD_GRID_COLUMNS): number {
  let rows = 1;
  for (const item of packPadItems(items, columns))
    rows = Math.max(rows, item.row + padSpan(item.size, columns).height);
  return rows;
}

// A pad never grows past 8 rows; one an older version left taller may change but not grow.
export function padFits(next: readonly PadCell[], before: readonly PadCell[]): boolean {
  return requiredPadRows(next) <= Math.max(PAD_MAX_ROWS, requiredPadRows(before));
}

function coveredCells(placed: readonly PlacedCell[]): { taken: Set<number>; rows: number } {
  const taken = new Set<number>();
  let rows = 0;
  for (const { column, row, size } of placed) {
    const { width, height } = padSpan(size);
    for (let r = row; r < row + height; r++)
      for (let c = column; c < column + width; c++) taken.add(r * PAD_GRID_COLUMNS + c);
    rows = Math.max(rows, row + height);
  }
  return { taken, rows };
}

// The free cells the home board offers: those of the rows in use and one row below, within 8 rows.
export function openPadSlots(placed: readonly PlacedCell[]): PadPosition[] {
  const { taken, rows } = coveredCells(placed);
  if (rows > PAD_MAX_ROWS) return [];
  const slots: PadPosition[] = [];
  for (let row = 0; row < Math.min(rows + 1, PAD_MAX_ROWS); row++)
    for (let column = 0; column < PAD_GRID_COLUMNS; column++)
      if (!taken.has(row * PAD_GRID_COLUMNS + column)) slots.push({ column, row });
  return slots;
}

// The floating pad draws one empty cell on an empty pad, none otherwise.
export function emptyPadSlots(placed: readonly PlacedCell[]): PadPosition[] {
  return placed.length > 0 ? [] : [{ column: 0, row: 0 }];
}

// The floating pad's frame wraps the columns and rows in use.
export function autoPadFrame(items: readonly PadCell[]): PadFrame {
  if (items.length === 0) return { columns: 1, rows: 1 };
  const packed = packPadItems(items);
  return { columns: occupiedPadColumns(packed, PAD_GRID_COLUMNS), rows: requiredPadRows(items) };
}

export function occupiedPadColumns(placed: readonly PlacedCell[], columns = PAD_GRID_COLUMNS): number {
  let used = 1;
  for (const { column, size } of placed) used = Math.max(used, column + padSpan(size, columns).width);
  return used;
}

// ---- Sizing ----

// The size a resize handle gesture snaps to: the offered size nearest the dragged edge, the drag's own
// axis weighing most; the start size wins ties.
export function resizedPadTile(
  id: string,
  start: PadTileSize,
  edge: string,
  dx: number,
  dy: number,
): PadTileSize {
  const options = padSizeOptions(id);
  const horizontal = edge.includes('e') || edge.includes('w');
  const vertical = edge.includes('n') || edge.includes('s');
  const from = padSpan(start);
  const x = horizontal ? from.width + (edge.includes('w') ? -dx : dx) / PAD_STEP : from.width;
  const y = vertical ? from.height + (edge.includes('n') ? -dy : dy) / PAD_STEP : from.height;
  const score = (size: PadTileSize) => {
    const { width, height } = padSpan(size);
    return (width - x) ** 2 * (horizontal ? 1 : 0.1) + (height - y) ** 2 * (vertical ? 4 : 0.1);
  };
  const candidates = options.includes(start) ? [start, ...options] : options;
  let best = candidates[0];
  for (const candidate of candidates) if (score(candidate) < score(best)) best = candidate;
  return best;
}
