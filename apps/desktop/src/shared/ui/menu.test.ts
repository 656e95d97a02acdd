import { afterEach, describe, expect, it, vi } from 'vitest';
import { menuKeydown } from './menu';
import { positionInFrame, unionBox } from './menu-position';
import { FRAME_MENU, PadMenuState, type PadMenuHost } from '../../pad/menu';
import { quickbarPopover } from '../../bar/position';

const box = (left: number, top: number, width: number, height: number) => ({ left, top, width, height });

describe('placing a popup in its frame', () => {
  const frame = box(100, 50, 360, 400);
  it.each([
    ['above its anchor, centred', box(200, 250, 75, 75), {}, { left: 87.5, top: 94 }],
    ['below when there is no room above', box(200, 60, 75, 75), {}, { left: 87.5, top: 91 }],
    ['below by preference', box(200, 100, 75, 75), { prefer: 'below' as const }, { left: 87.5, top: 131 }],
    [
      'above when below has no room and above does',
      box(200, 350, 75, 75),
      { prefer: 'below' as const },
      { left: 87.5, top: 194 },
    ],
    ['at the anchor start', box(200, 250, 75, 75), { align: 'start' as const }, { left: 100, top: 94 }],
    ['pinned to the margin when wider than the room', box(200, 250, 75, 75), {}, { left: 12, top: 94 }, 500],
  ])('%s', (_name, anchor, options, expected, width = 100) => {
    expect(positionInFrame(frame, anchor, { width, height: 100 }, options)).toEqual(expected);
  });

  it('the margin wins in a room too small for the popup', () => {
    expect(positionInFrame(box(0, 0, 100, 100), box(40, 40, 10, 10), { width: 200, height: 200 })).toEqual({
      left: 12,
      top: 12,
    });
  });

  it('joins boxes', () => {
    expect(unionBox([box(10, 10, 10, 10), null, box(0, 30, 5, 5)])).toEqual(box(0, 10, 20, 25));
    expect(unionBox([])).toBeNull();
  });
});

describe("the bar's popups", () => {
  const bounds = box(0, 0, 1200, 900);
  const size = { width: 249, height: 120 };
  it('open to the right of the key', () => {
    expect(quickbarPopover(box(100, 8, 32, 32), size, bounds, 'top')).toEqual({ left: 140, top: 8 });
  });
  it('always open to the left on a bar docked right', () => {
    expect(quickbarPopover(box(1150, 400, 32, 32), size, bounds, 'right')).toEqual({ left: 893, top: 400 });
    expect(quickbarPopover(box(600, 400, 32, 32), size, bounds, 'right').left).toBe(343);
  });
  it('go left when the right has no room, and stay inside the bounds', () => {
    expect(quickbarPopover(box(1000, 850, 32, 32), size, bounds, 'bottom')).toEqual({ left: 743, top: 772 });
    expect(quickbarPopover(box(4, 0, 32, 32), size, box(0, 0, 260, 900), 'left').left).toBe(8);
  });
});

function menuOf(...entries: string[]): HTMLElement {
  document.body.innerHTML = `<div role="menu">${entries.join('')}</div>`;
  return document.querySelector('[role="menu"]')!;
}

function press(menu: HTMLElement, key: string) {
  const close = vi.fn();
  let prevented = false;
  menuKeydown({ key, currentTarget: menu, preventDefault: () => (prevented = true) }, close);
  return { close, prevented, focused: document.activeElement?.id ?? null };
}

describe('the keyboard of a menu', () => {
  afterEach(() => (document.body.innerHTML = ''));
  const entries = [
    '<button role="menuitem" id="a">a</button>',
    '<button role="menuitem" id="b" disabled>b</button>',
    '<button role="menuitemradio" id="c" aria-disabled="true">c</button>',
    '<div role="separator"></div>',
    '<button role="menuitemcheckbox" id="d">d</button>',
  ];

  it('moves round the entries, skipping disabled ones but not those only marked', () => {
    const menu = menuOf(...entries);
    expect(press(menu, 'ArrowDown').focused).toBe('a');
    expect(press(menu, 'ArrowDown').focused).toBe('c');
    expect(press(menu, 'ArrowDown').focused).toBe('d');
    expect(press(menu, 'ArrowDown').focused).toBe('a');
    expect(press(menu, 'ArrowUp').focused).toBe('d');
    expect(press(menu, 'Home').focused).toBe('a');
    const end = press(menu, 'End');
    expect([end.focused, end.prevented]).toEqual(['d', true]);
    expect(press(menu, 'ArrowDown').focused).toBe('a');
  });

  // Counting from 'no entry' as -1 would land on the last but one.
  it('ArrowUp with nothing focused goes to the last entry', () => {
    expect(press(menuOf(...entries), 'ArrowUp').focused).toBe('d');
  });

  it('Escape closes and is consumed; Tab closes and moves on', () => {
    const menu = menuOf(...entries);
    const escape = press(menu, 'Escape');
    expect([escape.close.mock.calls.length, escape.prevented]).toEqual([1, true]);
    const tab = press(menu, 'Tab');
    expect([tab.close.mock.calls.length, tab.prevented]).toEqual([1, false]);
  });

  it('lets other keys and menus without entries pass', () => {
    const other = press(menuOf(...entries), 'a');
    expect([other.prevented, other.close.mock.calls.length, other.focused]).toEqual([false, 0, '']);
    expect(press(menuOf('<button disabled role="menuitem">x</button>'), 'ArrowDown').prevented).toBe(false);
  });
});

describe('the open menu of a pad', () => {
  afterEach(() => (document.body.innerHTML = ''));

  function setup(prefer: 'above' | 'below' = 'above') {
    document.body.innerHTML = '<div id="pad"><button id="k1">one</button><button id="k2">two</button><div id="row"></div></div>';
    const root = document.getElementById('pad')!;
    const restored: string[] = [];
    const opened = vi.fn();
    const host: PadMenuHost = {
      root: () => root,
      anchor: (id) => document.getElementById(id.replace('skill:', '')),
      prefer,
      opened,
      restore: (id) => restored.push(id),
    };
    const state = new PadMenuState(host);
    const menu = document.createElement('div');
    menu.innerHTML = '<button id="first">first</button>';
    root.append(menu);
    state.box = menu;
    return { state, restored, opened, root };
  }

  it('toggles one menu at a time and gives the keyboard back on close', () => {
    const { state, restored } = setup();
    state.toggle('skill:k1');
    expect(state.open).toBe('skill:k1');
    state.toggle('skill:k2');
    expect(state.open).toBe('skill:k2');
    state.toggle('skill:k2');
    expect(state.open).toBeNull();
    state.afterRender();
    expect(restored).toEqual(['skill:k2']);
    state.toggle('skill:k1');
    state.close(false);
    state.afterRender();
    expect(restored).toEqual(['skill:k2']);
  });

  it('places on the next render, focuses the first entry, and reports opened on the one after', () => {
    const { state, opened } = setup();
    state.toggle(FRAME_MENU);
    expect(opened).not.toHaveBeenCalled();
    state.afterRender();
    expect(document.activeElement?.id).toBe('first');
    expect(state.position).toEqual({ left: 12, top: 12 });
    expect(opened).not.toHaveBeenCalled();
    state.afterRender();
    expect(opened).toHaveBeenCalledOnce();
  });

  it('knows a press outside the menu and its device row', () => {
    const { state, root } = setup();
    const row = document.getElementById('row')!;
    expect(state.outside(root)).toBe(false);
    state.toggleDevices('volume', row);
    expect(state.open).toBe('devices:volume');
    expect(state.outside(row)).toBe(false);
    expect(state.outside(state.box)).toBe(false);
    expect(state.outside(document.getElementById('k1'))).toBe(true);
    state.toggleDevices('volume', row);
    expect(state.open).toBeNull();
  });
});
