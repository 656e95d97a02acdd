// @vitest-environment node
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import {
  barItems,
  controlKind,
  openPadSlots,
  packPadItems,
  padDropCell,
  padFits,
  padItems,
  placePadKey,
  requiredPadRows,
  resizedPadTile,
  seatedLayout,
  stepPadCell,
  type PadCell,
  type PadPlacement,
  type PadPosition,
  type PadStep,
  type PadTileSize,
} from './layout';
import { moveWithin } from '../shared/reorder';
import type { SkillSummary } from '../shared/types';

// ---- The packing cases the native packer is held to as well ----

interface PackingCase {
  name: string;
  columns: number;
  items: { size: PadTileSize; column?: number; row?: number }[];
  rows: number;
  cells: PadPosition[];
}
const packingCases = (
  JSON.parse(
    readFileSync(new URL('../../../../testdata/pad/packing_cases.json', import.meta.url), 'utf8'),
  ) as { cases: PackingCase[] }
).cases;

const key = (id: string, size: PadTileSize, column?: number, row?: number): PadCell =>
  column === undefined ? { id, size } : { id, size, position: { column, row: row ?? 0 } };

function caseItems(c: PackingCase): PadCell[] {
  return c.items.map(({ size, column, row }, i) => ({
    id: `key-${i}`,
    size,
    ...(column !== undefined && row !== undefined ? { position: { column, row } } : {}),
  }));
}

describe('packPadItems on the shared packing cases', () => {
  it('reads the shared case file', () => expect(packingCases.length).toBeGreaterThan(10));

  it.each(packingCases.map((c) => [c.name, c] as const))('%s', (_, c) => {
    const items = caseItems(c);
    const packed = packPadItems(items, c.columns);
    expect(packed.map(({ column, row }) => ({ column, row }))).toEqual(c.cells);
    expect(requiredPadRows(items, c.columns)).toBe(c.rows);
    // A cached answer is the same answer.
    expect(packPadItems(items, c.columns)).toEqual(packed);
  });

  it('depends on the sizes and their order only, never on the ids', () => {
    const sizes: PadTileSize[] = ['1x1', '2x2', '2x2'];
    const a = packPadItems(sizes.map((size, i) => ({ id: `a${i}`, size })));
    const b = packPadItems(sizes.map((size, i) => ({ id: `other-${9 - i}`, size })));
    expect(b.map(({ column, row }) => [column, row])).toEqual(a.map(({ column, row }) => [column, row]));
  });

  it('takes 4 columns for a column count outside 1 to 6', () => {
    const items: PadCell[] = Array.from({ length: 5 }, (_, i) => key(`k${i}`, '1x1'));
    for (const columns of [0, 7, 2.5, Number.NaN]) expect(requiredPadRows(items, columns)).toBe(2);
    expect(requiredPadRows(items, 1)).toBe(5);
  });

  it('lets a stored cell out of range flow like a key without one', () => {
    const items: PadCell[] = [
      { id: 'a', size: '1x1', position: { column: 6, row: 0 } },
      { id: 'b', size: '1x1', position: { column: 0, row: 9999 } },
      { id: 'c', size: '1x1', position: { column: 1.5, row: 0 } },
    ];
    expect(packPadItems(items).map(({ column, row }) => [column, row])).toEqual([
      [0, 0],
      [0, 9999],
      [1, 0],
    ]);
    const tooDeep: PadCell[] = [{ id: 'd', size: '2x2', position: { column: 0, row: 9999 } }];
    expect(packPadItems(tooDeep).map(({ column, row }) => [column, row])).toEqual([[0, 0]]);
  });
});

// ---- Placing keys on the 4-column page grid ----


const at = (column: number, row: number): PadPosition => ({ column, row });

describe('placePadKey', () => {
  const pad = [key('a', '1x1', 0, 0), key('b', '1x1', 1, 0), key('c', '1x1', 2, 0), key('wide', '2x1', 0, 1)];

  it.each<[string, PadCell, PadPosition, Record<string, PadPosition>]>([
    [
      'a 1x1 dropped on another 1x1 swaps the two',
      pad[0],
      { column: 2, row: 0 },
      { a: at(2, 0), c: at(0, 0), b: at(1, 0), wide: at(0, 1) },
    ],
    [
      'a 2x1 dropped on a 1x1 moves the 1x1 to the first free cell',
      pad[3],
      { column: 2, row: 0 },
      { wide: at(2, 0), a: at(0, 0), b: at(1, 0), c: at(0, 1) },
    ],
    [
      'a key moved to an empty cell leaves the others where they stand',
      pad[1],
      { column: 3, row: 2 },
      { b: at(3, 2), a: at(0, 0), c: at(2, 0), wide: at(0, 1) },
    ],
    [
      'a new key dropped on a cell takes it without a swap',
      key('new', '1x1'),
      { column: 0, row: 0 },
      { new: at(0, 0), a: at(3, 0), b: at(1, 0), c: at(2, 0), wide: at(0, 1) },
    ],
  ])('%s', (_, moved, cell, expected) => {
    expect(placePadKey(pad, moved, cell)).toEqual(expected);
  });
});

describe('stepPadCell', () => {
  it.each<[string, PadCell[], string, PadStep, PadPosition | null]>([
    ['later on a 2x1 at the last start of a row: the next row', [key('k', '2x1', 2, 0)], 'k', 'later', at(0, 1)],
    ['earlier on a 2x1 at a row start: the last start above', [key('k', '2x1', 0, 1)], 'k', 'earlier', at(2, 0)],
    ['earlier at the first cell', [key('k', '1x1', 0, 0)], 'k', 'earlier', null],
    ['later on a 1x1', [key('k', '1x1', 1, 3)], 'k', 'later', { column: 2, row: 3 }],
    ['later on a 4x1 moves a row down', [key('k', '4x1', 0, 2)], 'k', 'later', { column: 0, row: 3 }],
    ['up', [key('k', '1x1', 3, 4)], 'k', 'up', { column: 3, row: 3 }],
    ['up from row 0', [key('k', '1x1', 3, 0)], 'k', 'up', null],
    ['down at row 7', [key('k', '1x1', 0, 7)], 'k', 'down', null],
    ['down on a 2x2 whose bottom is at row 7', [key('k', '2x2', 0, 6)], 'k', 'down', null],
    ['an unknown key', [key('k', '1x1', 0, 0)], 'other', 'down', null],
  ])('%s', (_, items, id, step, expected) => {
    expect(stepPadCell(items, id, step)).toEqual(expected);
  });
});

describe('padDropCell', () => {
  it.each<[PadTileSize, PadPosition, number, PadPosition]>([
    ['1x1', { column: 1.5, row: 0.5 }, 4, { column: 1, row: 0 }],
    // Halves round upward.
    ['1x1', { column: 2, row: 1 }, 4, { column: 2, row: 1 }],
    ['2x1', { column: 2, row: 0.5 }, 4, { column: 1, row: 0 }],
    ['2x2', { column: 3, row: 2 }, 4, { column: 2, row: 1 }],
    // Clamped into the grid, and to 8 rows however many are drawn.
    ['2x1', { column: 4.9, row: -3 }, 4, { column: 2, row: 0 }],
    ['1x1', { column: -2, row: 20 }, 12, { column: 0, row: 7 }],
    ['2x2', { column: 1, row: 9 }, 3, { column: 0, row: 1 }],
    ['4x1', { column: 3, row: 1.7 }, 4, { column: 0, row: 1 }],
    // A grid of no rows still answers a cell on it.
    ['2x2', { column: 1, row: 1 }, 0, { column: 0, row: 0 }],
  ])('%s at %o with %i rows', (size, point, rows, expected) => {
    expect(padDropCell(size, point, rows)).toEqual(expected);
  });
});

describe('resizedPadTile', () => {
  it.each<[string, PadTileSize, string, number, number, PadTileSize]>([
    ['skill:a', '1x1', 'e', 90, 0, '2x1'],
    // No 1x2 size exists: at (1, 2.03) the 2x2 scores lower than the 1x1.
    ['skill:a', '1x1', 's', 0, 90, '2x2'],
    ['skill:a', '1x1', 'se', 90, 90, '2x2'],
    ['skill:a', '2x1', 'w', 90, 0, '1x1'],
    ['skill:a', '2x1', 'w', -90, 0, '2x1'],
    ['skill:a', '2x2', 'n', 0, 90, '2x1'],
    ['skill:a', '2x1', 'e', 30, 0, '2x1'],
    ['skill:a', '1x1', 'e', 43.5, 0, '1x1'],
    // A slider has one size; a stored size it does not offer snaps to it.
    ['control:volume', '4x1', 'e', -300, 0, '4x1'],
    ['control:brightness', '2x1', 's', 0, 200, '4x1'],
  ])('%s from %s at edge %s by (%i, %i)', (id, start, edge, dx, dy, expected) => {
    expect(resizedPadTile(id, start, edge, dx, dy)).toBe(expected);
  });
});

describe('padFits', () => {
  const rowsOf = (rows: number, extra = 0): PadCell[] =>
    Array.from({ length: rows * 4 + extra }, (_, i) => key(`k${i}`, '1x1', i % 4, Math.floor(i / 4)));

  it.each<[string, PadCell[], PadCell[], boolean]>([
    ['a pad at exactly 8 rows may not take a ninth', rowsOf(8, 1), rowsOf(8), false],
    ['a change within 8 rows fits', rowsOf(8), rowsOf(7), true],
    ['a pad left 10 rows high may change within 10', rowsOf(10), rowsOf(10), true],
    ['but not grow past them', rowsOf(10, 1), rowsOf(10), false],
    ['an empty pad takes a first key', [key('a', '1x1')], [], true],
  ])('%s', (_, next, before, fits) => {
    expect(padFits(next, before)).toBe(fits);
  });
});

describe('openPadSlots', () => {
  const full = (rows: number) =>
    Array.from({ length: rows }, (_, row) => ({ column: 0, row, size: '4x1' as PadTileSize }));

  it('offers row 0 on an empty board', () => {
    expect(openPadSlots([])).toEqual([0, 1, 2, 3].map((column) => ({ column, row: 0 })));
  });
  it('offers the free cells of the rows in use and one row below', () => {
    expect(openPadSlots([{ column: 1, row: 0, size: '2x2' }])).toEqual([
      { column: 0, row: 0 },
      { column: 3, row: 0 },
      { column: 0, row: 1 },
      { column: 3, row: 1 },
      ...[0, 1, 2, 3].map((column) => ({ column, row: 2 })),
    ]);
  });
  it('offers nothing on 8 full rows, nor past 8 rows', () => {
    expect(openPadSlots(full(8))).toEqual([]);
    expect(openPadSlots([{ column: 0, row: 9, size: '1x1' }])).toEqual([]);
  });
});

// ---- Deriving keys from a stored layout ----

const skill = (id: string, created_at: number, is_schedule = false): SkillSummary => ({
  id,
  name: id,
  icon: { kind: 'builtin', name: 'star' } as unknown as SkillSummary['icon'],
  action_count: 1,
  kind: 'skill',
  created_at,
  updated_at: created_at,
  wants_document: false,
  is_schedule,
});

const layout = (fields: Partial<PadPlacement>): PadPlacement => ({
  version: 3,
  controls: [],
  order: [],
  sizes: {},
  ...fields,
});

describe('padItems', () => {
  it('shows each control once, output as volume, in order, with the sizes the pages offer', () => {
    const items = padItems(
      layout({
        controls: ['output', 'volume', 'mute', 'nonsense', 'capture:1234'],
        order: ['skill:s', 'control:mute'],
        sizes: { 'control:volume': '2x2', 'skill:s': '3x1', 'control:mute': '2x1' },
      }),
      [skill('s', 1)],
    );
    expect(items.map(({ id, size }) => [id, size])).toEqual([
      ['skill:s', '1x1'],
      ['control:mute', '2x1'],
      ['control:volume', '4x1'],
    ]);
  });

  it.each<[string, PadPlacement, boolean]>([
    ['positions that fit the page grid are used', layout({ positions: { 'skill:a': at(3, 7) } }), true],
    ['a layout saved six columns wide flows in order', layout({ positions: { 'skill:a': at(5, 0) } }), false],
    ['a key below row 8 flows in order', layout({ positions: { 'skill:b': { column: 0, row: 8 } } }), false],
    [
      'two keys on one cell flow in order',
      layout({ positions: { 'skill:a': { column: 0, row: 0 }, 'skill:b': { column: 0, row: 0 } } }),
      false,
    ],
    [
      'a 2x1 crossing the last column flows in order',
      layout({ sizes: { 'skill:a': '2x1' }, positions: { 'skill:a': { column: 3, row: 0 } } }),
      false,
    ],
  ])('%s', (_, stored, used) => {
    const items = padItems(stored, [skill('a', 1), skill('b', 2)]);
    expect(items.some((item) => item.position)).toBe(used);
  });

  it('leaves the stored layout untouched when its positions do not fit', () => {
    const stored = layout({ positions: { 'skill:a': { column: 5, row: 0 } } });
    padItems(stored, [skill('a', 1)]);
    expect(stored.positions).toEqual({ 'skill:a': { column: 5, row: 0 } });
  });
});

describe('controlKind', () => {
  it.each<[string, string | null]>([
    ['control:volume', 'volume'],
    ['output', 'output'],
    ['brightness:0F8FAD5B-D9CB-469F-A165-70867728950E', 'brightness'],
    ['mute:0f8fad5b-d9cb-469f-a165-70867728950e', 'mute'],
    ['mute:0f8fad5bd9cb469fa16570867728950e', null],
    ['mute:', null],
    ['mute:0f8fad5b-d9cb-469f-a165-70867728950e:x', null],
    ['keyboard', null],
  ])('%s', (ref, kind) => expect(controlKind(ref)).toBe(kind));
});

describe('barItems', () => {
  const stored = layout({ controls: ['volume', 'capture', 'mute'], order: ['skill:late', 'control:mute'] });
  const skills = [skill('late', 9), skill('early', 1), skill('timer', 5, true)];
  const ids = (selection: string[] | null) =>
    barItems(stored, skills, 4, selection ? { ids: selection } : null).map((item) => item.id);

  it('follows the pad without a selection, less schedules and controls the bar cannot show', () => {
    expect(ids(null)).toEqual(['skill:late', 'control:mute', 'control:volume', 'skill:early']);
  });
  it('shows the selection once each in its order, bar controls even when off the pad', () => {
    const selection = ['early', 'control:brightness', 'early', 'control:volume', 'gone', 'timer', 'control:capture'];
    expect(ids(selection)).toEqual([
      'skill:early',
      'control:brightness',
      'control:volume',
    ]);
  });
  it('shows nothing for an empty selection', () => expect(ids([])).toEqual([]));
});

describe('seatedLayout', () => {
  it('orders by row, column and id, keeps sizes of placed keys only, and saves 4 columns', () => {
    const seated = seatedLayout(
      layout({ columns: 6, sizes: { 'skill:b': '2x1', 'skill:gone': '2x2' } }),
      { 'skill:c': { column: 0, row: 1 }, 'skill:b': { column: 2, row: 0 }, 'skill:a': { column: 0, row: 0 } },
    );
    expect(seated.order).toEqual(['skill:a', 'skill:b', 'skill:c']);
    expect(seated.sizes).toEqual({ 'skill:b': '2x1' });
    expect(seated.columns).toBe(4);
  });
});

describe('moveWithin', () => {
  it.each<[number, number, string[]]>([
    [0, 1, ['b', 'a', 'c']],
    [2, 0, ['c', 'a', 'b']],
    [0, 2, ['b', 'c', 'a']],
    [1, 9, ['a', 'c', 'b']],
    [1, -4, ['b', 'a', 'c']],
    [3, 0, ['a', 'b', 'c']],
    [-1, 0, ['a', 'b', 'c']],
  ])('from %i to %i', (from, to, expected) => {
    expect(moveWithin(['a', 'b', 'c'], from, to)).toEqual(expected);
  });
});
