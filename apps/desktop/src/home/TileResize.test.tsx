import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useTestLocale } from '../test/locale';
import type { PadTileSize } from '../pad/layout';
import { TileResize, type TileResizeProps } from './TileResize';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
const setLocale = useTestLocale();

let root: Root | null = null;
let host: HTMLElement;
function render(node: ReactNode): void {
  act(() => root!.render(node));
}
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

function tile(props: Partial<TileResizeProps> = {}) {
  const calls = { preview: [] as (PadTileSize | null)[], commit: [] as PadTileSize[], menu: 0 };
  const all: TileResizeProps = {
    id: 'skill:a',
    name: '메모',
    size: '1x1',
    onpreview: (size) => calls.preview.push(size),
    oncommit: (size) => calls.commit.push(size),
    onmenu: () => (calls.menu += 1),
    ...props,
  };
  render(<TileResize {...all} />);
  return { calls, rerender: (next: Partial<TileResizeProps>) => render(<TileResize {...all} {...next} />) };
}

const handle = (name: string) => host.querySelector<HTMLElement>(`[data-handle="${name}"]`)!;
const pointer = (target: EventTarget, type: string, x: number, y: number, button = 0) =>
  act(() => {
    target.dispatchEvent(new PointerEvent(type, { bubbles: true, cancelable: true, clientX: x, clientY: y, pointerId: 1, button }));
  });
const click = (target: HTMLElement, detail = 1) =>
  act(() => {
    target.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, detail }));
  });

describe('TileResize', () => {
  it('draws eight named handles, only the corner in the tab order', () => {
    tile({ size: '2x1' });
    const handles = [...host.querySelectorAll<HTMLElement>('.tile-resize-handle')];
    expect(handles.map((h) => h.dataset.handle)).toEqual(['n', 'e', 's', 'w', 'nw', 'ne', 'sw', 'se']);
    expect(handles.filter((h) => h.tabIndex === 0).map((h) => h.dataset.handle)).toEqual(['se']);
    expect(handle('se').getAttribute('aria-label')).toBe('메모 크기 조절, 2×1');
    expect(handle('se').title).toBe('끌어서 크기 조절 · 클릭하면 크기 선택');
    expect(handle('se').getAttribute('aria-haspopup')).toBe('menu');
    setLocale('en');
    tile({ size: '2x1' }).rerender({});
    expect(handle('e').getAttribute('aria-label')).toBe('Resize 메모, 2×1');
  });

  it('a drag previews each new size, shows it, and commits the last one on release', () => {
    const { calls } = tile();
    pointer(handle('e'), 'pointerdown', 100, 100);
    expect(calls.preview).toEqual(['1x1']);
    pointer(window, 'pointermove', 103, 100);
    pointer(window, 'pointermove', 190, 100);
    pointer(window, 'pointermove', 195, 101);
    expect(calls.preview).toEqual(['1x1', '2x1']);
    expect(host.querySelector('.tile-resize-size')?.textContent).toBe('2×1');
    pointer(window, 'pointerup', 195, 101);
    expect(calls.commit).toEqual(['2x1']);
    expect(host.querySelector('.tile-resize-size')).toBeNull();
    // The click after a drag that moved opens nothing.
    click(handle('e'));
    expect(calls.menu).toBe(0);
  });

  it('a drag that ends at its start size commits nothing; a click without movement opens the menu', () => {
    const { calls } = tile();
    pointer(handle('se'), 'pointerdown', 100, 100);
    pointer(window, 'pointermove', 102, 102);
    pointer(window, 'pointerup', 102, 102);
    expect(calls.commit).toEqual([]);
    expect(calls.preview).toEqual(['1x1', null]);
    click(handle('se'));
    expect(calls.menu).toBe(1);
  });

  it('Escape, the window losing focus and a new revision cancel the gesture and clear the preview', () => {
    const { calls, rerender } = tile();
    pointer(handle('e'), 'pointerdown', 100, 100);
    pointer(window, 'pointermove', 190, 100);
    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    const behind = vi.fn();
    window.addEventListener('keydown', behind);
    act(() => void window.dispatchEvent(escape));
    window.removeEventListener('keydown', behind);
    expect(escape.defaultPrevented).toBe(true);
    expect(behind).not.toHaveBeenCalled();
    expect(calls.preview).toEqual(['1x1', '2x1', null]);

    pointer(handle('e'), 'pointerdown', 100, 100);
    act(() => void window.dispatchEvent(new Event('blur')));
    expect(calls.preview.at(-1)).toBeNull();

    pointer(handle('e'), 'pointerdown', 100, 100);
    pointer(window, 'pointermove', 190, 100);
    rerender({ revision: 1 });
    expect(calls.preview.at(-1)).toBeNull();
    pointer(window, 'pointerup', 190, 100);
    expect(calls.commit).toEqual([]);
    // A cancel counts as moved: the click that follows opens nothing.
    click(handle('e'));
    expect(calls.menu).toBe(0);
  });

  it('Enter, Space, a keyboard click and a right-click open the menu; a disabled tile starts nothing', () => {
    const { calls, rerender } = tile();
    for (const key of ['Enter', ' '])
      act(() => void handle('se').dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })));
    click(handle('se'), 0);
    act(() => void handle('se').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true })));
    expect(calls.menu).toBe(4);
    rerender({ disabled: true });
    pointer(handle('e'), 'pointerdown', 100, 100);
    pointer(window, 'pointermove', 190, 100);
    click(handle('se'));
    expect(calls).toMatchObject({ preview: [], commit: [], menu: 4 });
  });

  it('a press of another button starts no gesture', () => {
    const { calls } = tile();
    pointer(handle('e'), 'pointerdown', 100, 100, 2);
    expect(calls.preview).toEqual([]);
  });
});
