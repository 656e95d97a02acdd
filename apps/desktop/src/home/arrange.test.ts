import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installMockTransport, type MockTransport } from '../test/mock-transport';
import { useTestLocale } from '../test/locale';
import { PadArrange, type PadArrangeHost, type PadEntry } from './arrange';
import { arrangeText } from './arrange-work';
import { homeStage } from './edit';
import { dragStarted, PadDrag } from './drag';
import { autoScrollSpeed, dropPoint, type DragOrigin } from './drag-work';
import { padItems, type PadLayout, type PadTileSize } from '../pad/layout';
import { PadStore } from '../pad/store';
import { templateById } from '../shared/templates';
import type { SkillSummary } from '../shared/types';

useTestLocale();

let mock: MockTransport;
let store: PadStore;
let slots: SkillSummary[];
let troubles: string[];

const skill = (n: number): SkillSummary => ({
  id: `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`,
  name: `버튼 ${n}`,
  icon: { kind: 'builtin', value: 'bolt' },
  action_count: 1,
  kind: 'skill',
  created_at: n,
  updated_at: n,
  wants_document: false,
  is_schedule: false,
});

function host(): PadArrangeHost {
  return {
    store,
    items: () => (store.layout ? padItems(store.layout, slots) : null),
    slots: () => slots,
    editing: () => false,
    hasEditor: () => false,
    defer: vi.fn(),
    draft: vi.fn(),
    saved: vi.fn(),
    landed: vi.fn(),
    removed: vi.fn(),
    hold: vi.fn(),
    release: vi.fn(),
    closeMenu: vi.fn(),
    trouble: (text) => troubles.push(text),
    announce: vi.fn(),
    focus: vi.fn(),
    focusEntry: vi.fn(),
    refreshButtons: async () => {},
  };
}

async function start(layout: PadLayout) {
  mock.answer = (cmd, args) => {
    if (cmd === 'get_pad_layout') return layout;
    if (cmd === 'save_pad_layout') return args?.layout;
    return null;
  };
  await store.load();
}

const saves = () => mock.calls.filter((call) => call.cmd === 'save_pad_layout');
const volume: PadEntry = { kind: 'control', control: 'volume', name: '음량' };

beforeEach(() => {
  mock = installMockTransport();
  store = new PadStore();
  slots = [];
  troubles = [];
});

describe('PadArrange', () => {
  it('refuses a function on a pad of 8 full rows before anything is created', async () => {
    slots = Array.from({ length: 32 }, (_, i) => skill(i + 1));
    await start({ version: 3, controls: [], order: [], sizes: {} });
    const arrange = new PadArrange(host());
    await arrange.placeNew({ kind: 'template', template: templateById('open-web')! }, null);
    await arrange.placeNew(volume, null);
    expect(mock.calls.filter((call) => call.cmd === 'save_skill_setup' || call.cmd === 'save_pad_layout')).toEqual([]);
    expect(arrange.refusal).toBe(arrangeText.full());
    expect(troubles).toEqual([arrangeText.full(), arrangeText.full()]);
  });

  it('puts a control on the first free cell with its default size and every key seated', async () => {
    slots = [skill(1)];
    await start({ version: 3, controls: ['mute'], order: ['control:mute'], sizes: {} });
    const arrange = new PadArrange(host());
    await arrange.placeNew(volume, null);
    const sent = saves()[0].args?.layout as PadLayout;
    expect(sent.controls).toEqual(['mute', 'volume']);
    expect(sent.sizes['control:volume']).toBe('4x1');
    expect(sent.positions).toEqual({
      'control:mute': { column: 0, row: 0 },
      [`skill:${skill(1).id}`]: { column: 1, row: 0 },
      'control:volume': { column: 0, row: 1 },
    });
    expect(sent.order).toEqual(['control:mute', `skill:${skill(1).id}`, 'control:volume']);
  });

  it('deletes the volume control together with a legacy output entry', async () => {
    await start({ version: 3, controls: ['output', 'volume', 'mute'], order: ['control:volume', 'control:mute'], sizes: {} });
    const arrange = new PadArrange(host());
    const item = store.layout && padItems(store.layout, []).find((candidate) => candidate.id === 'control:volume');
    arrange.ask(item!);
    await arrange.remove();
    const sent = saves()[0].args?.layout as PadLayout;
    expect(sent.controls).toEqual(['mute']);
    expect(sent.order).toEqual(['control:mute']);
    expect(arrange.deleting).toBeNull();
  });

  it('saves nothing when a key is moved onto its own cell, and saves a real move once', async () => {
    slots = [skill(1), skill(2)];
    await start({ version: 3, controls: [], order: [], sizes: {} });
    const arrange = new PadArrange(host());
    const id = `skill:${skill(2).id}`;
    await arrange.move(id, { column: 1, row: 0 });
    expect(saves()).toHaveLength(0);
    await arrange.move(id, { column: 3, row: 2 });
    expect(saves()).toHaveLength(1);
    expect((saves()[0].args?.layout as PadLayout).positions?.[id]).toEqual({ column: 3, row: 2 });
  });

  it.each<[string, PadTileSize, number]>([
    ['control:volume', '2x1', 0],
    [`skill:${skill(1).id}`, '2x2', 1],
  ])('resizing %s to %s saves %i times and always ends the preview', async (id, size, count) => {
    slots = [skill(1)];
    await start({ version: 3, controls: ['volume'], order: [], sizes: {} });
    const h = host();
    const arrange = new PadArrange(h);
    arrange.previewSize(id, size);
    await arrange.saveSize(id, size);
    expect(saves()).toHaveLength(count);
    expect(arrange.sizePreview).toBeNull();
    expect(h.hold).toHaveBeenCalledTimes(1);
    expect(h.release).toHaveBeenCalledTimes(1);
  });
});

describe('PadDrag arithmetic', () => {
  it('starts a drag at 5 pixels, not at 4', () => {
    expect(dragStarted(4, 0)).toBe(false);
    expect(dragStarted(3, 3)).toBe(false);
    expect(dragStarted(4, 3)).toBe(true);
    expect(dragStarted(0, 5)).toBe(true);
  });

  const origin: DragOrigin = { left: 100, top: 50, scrollLeft: 0, scrollTop: 0, frame: { columns: 4, rows: 2 } };
  it.each<[string, number, number, { column: number; row: number } | null]>([
    ['the first cell', 110, 60, { column: 0.5, row: 0.5 }],
    ['the gap after the first key rounds to the next cell', 100 + 82, 60, { column: 1.5, row: 0.5 }],
    ['two cells right of the grid', 100 + 4 * 87 - 12 + 174, 60, { column: 5.5, row: 0.5 }],
    ['more than two cells right of the grid', 100 + 4 * 87 - 12 + 175, 60, null],
    ['more than two cells above', 110, 50 - 175, null],
  ])('reads %s', (_, x, y, point) => {
    expect(dropPoint(x, y, origin, { left: 0, top: 0 }, true)).toEqual(point);
  });

  it('aims at nothing off the canvas and follows the scroll since the start', () => {
    expect(dropPoint(110, 60, origin, { left: 0, top: 0 }, false)).toBeNull();
    expect(dropPoint(110, 60, origin, { left: 0, top: 87 }, true)).toEqual({ column: 0.5, row: 1.5 });
  });

  it('scrolls at most 8 pixels a frame near the edges', () => {
    expect(autoScrollSpeed(0, 0, 500)).toBe(-8);
    expect(autoScrollSpeed(24, 0, 500)).toBe(-2);
    expect(autoScrollSpeed(250, 0, 500)).toBe(0);
    expect(autoScrollSpeed(480, 0, 500)).toBe(3);
  });
});

describe('PadDrag', () => {
  // A board of one key in a canvas, and a drag over it whose drawing is not yet in when it starts.
  function board() {
    document.body.innerHTML =
      '<div class="home-canvas"><div class="home-tiles"><div class="pad-board"><div class="pad-grid">' +
      '<div data-pad-item="skill:a"><button>a</button></div></div></div></div></div>';
    const root = document.querySelector<HTMLElement>('.pad-board')!;
    const key = document.querySelector<HTMLElement>('[data-pad-item]')!;
    const drag = new PadDrag({
      root: () => root,
      enabled: () => true,
      items: () => [{ id: 'skill:a', size: '1x1', column: 0, row: 0 }] as never,
      frame: () => ({ columns: 4, rows: 1 }),
      sizeOf: () => '1x1',
      place: async () => {},
      move: async () => {},
    });
    const press = (x: number, y: number) =>
      drag.begin({ button: 0, target: key, clientX: x, clientY: y, preventDefault() {} } as unknown as PointerEvent, {
        id: 'skill:a',
      } as never);
    const pointer = (type: string, x: number, y: number) => window.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y }));
    const ghosts = () => document.querySelectorAll('.drag-ghost').length;
    return { drag, press, pointer, ghosts };
  }

  it('draws a drag that started before its drawing was in once it is, and ends it on release', async () => {
    const { drag, press, pointer, ghosts } = board();
    press(10, 10);
    pointer('pointermove', 30, 10);
    expect(drag.dragging).toBe('skill:a');
    expect(ghosts()).toBe(0);
    await vi.dynamicImportSettled();
    expect(ghosts()).toBe(1);
    pointer('pointermove', 40, 10);
    expect(document.querySelector<HTMLElement>('.drag-ghost')!.style.transform).toBe('translate(30px, 0px)');
    pointer('pointerup', 40, 10);
    expect(ghosts()).toBe(0);
    expect(drag.pressed).toBe(false);
  });

  it('draws nothing for a press let go before its drawing was in', async () => {
    const { drag, press, pointer, ghosts } = board();
    press(10, 10);
    pointer('pointermove', 30, 10);
    pointer('pointerup', 30, 10);
    await vi.dynamicImportSettled();
    expect(ghosts()).toBe(0);
    expect(drag.pressed).toBe(false);
  });
});

describe('homeStage', () => {
  it.each<[number, 'pad' | 'quickbar', boolean, { wide: boolean; library: boolean }]>([
    // 360 + 48 = 408: the list fits beside the canvas at 728 and beside canvas and panel at 1048.
    [1120, 'pad', false, { wide: true, library: true }],
    [1048, 'pad', true, { wide: true, library: true }],
    [1047, 'pad', true, { wide: true, library: false }],
    [728, 'pad', false, { wide: true, library: true }],
    [727, 'pad', false, { wide: false, library: false }],
    [727, 'pad', true, { wide: false, library: false }],
    [720, 'pad', true, { wide: false, library: false }],
    [960, 'quickbar', true, { wide: true, library: true }],
    [959, 'quickbar', false, { wide: false, library: true }],
  ])('at %i px for the %s with the aside %s', (width, target, aside, expected) => {
    expect(homeStage(width, target, aside)).toMatchObject(expected);
  });
});
