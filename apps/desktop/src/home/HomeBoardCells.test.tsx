import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../test/locale';
import type { PadAudio } from '../pad/devices/audio';
import type { PadBrightness } from '../pad/devices/brightness';
import type { Packed, PadItem, PadTileSize } from '../pad/layout';
import type { SkillSummary } from '../shared/types';
import { BoardCell, type BoardCellProps } from './HomeBoardCells';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
const setLocale = useTestLocale();

let root: Root | null = null;
let host: HTMLElement;
beforeEach(() => {
  setLocale('ko');
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

const MUTE: Packed<PadItem> = { id: 'control:mute', size: '1x1', control: 'mute', column: 0, row: 0 };

function cell(props: Partial<BoardCellProps> = {}) {
  const calls = { drags: 0, previews: [] as (PadTileSize | null)[], commits: [] as PadTileSize[], menus: 0 };
  const all: BoardCellProps = {
    item: MUTE,
    look: null,
    current: false,
    moving: false,
    badges: true,
    busy: false,
    // Only a slider reads its device models.
    audio: {} as PadAudio,
    brightness: {} as PadBrightness,
    onPress: () => {},
    onPointerDown: () => (calls.drags += 1),
    onKeyDown: () => {},
    onDelete: () => {},
    resize: {
      revision: 0,
      onPreview: (_, size) => calls.previews.push(size),
      onCommit: (_, size) => calls.commits.push(size),
      onMenu: () => (calls.menus += 1),
    },
    ...props,
  };
  act(() => root!.render(<BoardCell {...all} />));
  return calls;
}

const pointer = (target: EventTarget, type: string, x: number, y: number) =>
  act(() => {
    target.dispatchEvent(new PointerEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y, pointerId: 1, button: 0 }));
  });

describe('BoardCell resize handles', () => {
  it('a drag on a handle resizes the tile without moving it, and a still click opens the size menu', () => {
    const calls = cell();
    const corner = host.querySelector<HTMLElement>('[data-pad-item="control:mute"] [data-handle="e"]')!;
    pointer(corner, 'pointerdown', 100, 100);
    pointer(window, 'pointermove', 190, 100);
    pointer(window, 'pointerup', 190, 100);
    expect(calls).toMatchObject({ drags: 0, commits: ['2x1'] });
    expect(calls.previews[0]).toBe('1x1');
    act(() => void corner.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, detail: 0 })));
    expect(calls.menus).toBe(1);
  });

  it('has no handles while the tile is moving or where the board offers no resize', () => {
    cell({ moving: true });
    expect(host.querySelector('.tile-resize')).toBeNull();
    cell({ resize: undefined });
    expect(host.querySelector('.tile-resize')).toBeNull();
    cell();
    expect(host.querySelectorAll('.tile-resize-handle')).toHaveLength(8);
  });
});

describe('BoardCell while a run holds the devices', () => {
  const KEY: Packed<PadItem> = {
    id: 'skill:a',
    size: '1x1',
    skill: { id: 'a', name: '메모', kind: 'skill', icon: { kind: 'builtin', value: 'note' } } as SkillSummary,
    column: 1,
    row: 0,
  };

  it("refuses a control's press and has it explained; a free control opens for editing", () => {
    const pressed: string[] = [];
    let explained = 0;
    const handlers = { onPress: (item: PadItem) => pressed.push(item.id), onBlocked: () => (explained += 1) };
    cell({ ...handlers, blocked: true });
    act(() => host.querySelector<HTMLElement>('.pad-key')!.click());
    expect({ pressed, explained }).toEqual({ pressed: [], explained: 1 });
    cell({ ...handlers, blocked: false });
    act(() => host.querySelector<HTMLElement>('.pad-key')!.click());
    expect({ pressed, explained }).toEqual({ pressed: ['control:mute'], explained: 1 });
  });

  it('still opens a key for editing, and marks the running key busy by its button id', () => {
    const pressed: string[] = [];
    cell({ item: KEY, blocked: true, working: true, onPress: (item) => pressed.push(item.id), onBlocked: () => pressed.push('refused') });
    const key = host.querySelector<HTMLElement>('.pad-key')!;
    expect([key.dataset.skill, key.getAttribute('aria-busy')]).toEqual(['a', 'true']);
    act(() => key.click());
    expect(pressed).toEqual(['skill:a']);
    cell({ item: KEY, working: false });
    expect(host.querySelector('.pad-key')!.getAttribute('aria-busy')).toBe('false');
  });
});

describe('BoardCell names', () => {
  const builtIn = (id: string, name: string): Packed<PadItem> => ({
    id: `skill:${id}`,
    size: '1x1',
    column: 0,
    row: 0,
    skill: { id, name, kind: 'skill', icon: { kind: 'builtin', value: 'note' } } as SkillSummary,
  });
  const shown = () => [...host.querySelectorAll('.pad-key-name')].map((el) => el.textContent);

  it.each([
    ['ko', '화면 캡처', '화면 캡처'],
    ['en', '화면 캡처', 'Screen capture'],
    ['ko', 'Screen capture', '화면 캡처'],
    ['en', '내 캡처', '내 캡처'],
  ] as const)('shows a built-in key, in %s, stored as "%s", by its name in the interface language', (locale, stored, name) => {
    setLocale(locale);
    cell({ item: builtIn('b10c0000-0000-4000-8000-000000000001', stored), badges: false });
    expect(shown()).toEqual([name]);
    expect(host.querySelector('.pad-key')?.getAttribute('aria-label')).toBe(`${name} · ${locale === 'en' ? 'Edit' : '편집'}`);
  });

  it.each([
    ['ko', '음소거', '음소거'],
    ['en', '음소거', 'Mute'],
    ['ko', 'Mute', '음소거'],
    ['en', '', 'Mute'],
    ['en', '회의 끄기', '회의 끄기'],
  ] as const)('names a control stored in %s as "%s" by its kind in the interface language', (locale, stored, name) => {
    setLocale(locale);
    cell({ item: MUTE, look: { frame: {}, controls: { mute: { name: stored } } } as never });
    expect(host.querySelector('[role="group"]')?.getAttribute('aria-label')).toBe(name);
  });
});
