import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PadItem } from '../pad/layout';
import { QuickbarEdit } from './edit';
import { useTestLocale } from '../test/locale';
import { QuickbarEditStrip } from './QuickbarEditStrip';
import { QuickbarLibrary } from './QuickbarLibrary';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let root: Root | null = null;
beforeEach(() => setLocale('ko'));
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

const control = (kind: 'volume' | 'brightness' | 'mute'): PadItem => ({ id: `control:${kind}`, size: '1x1', control: kind });
const items = [control('volume'), control('brightness'), control('mute')];
const edit = () => new QuickbarEdit({ ids: () => items.map((item) => item.id), busy: () => false, save: async () => true });

function render(node: React.ReactNode): HTMLElement {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root!.render(node));
  return host;
}
const keys = (host: HTMLElement) => [...host.querySelectorAll<HTMLButtonElement>('[data-quickbar-key]')];
const press = (target: Element, key: string, extra: KeyboardEventInit = {}) =>
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, ...extra }));
  });

describe('QuickbarEditStrip', () => {
  it('moves the focus along the strip and a key one place with Alt+Shift and the arrows', () => {
    const onMove = vi.fn();
    const host = render(
      <QuickbarEditStrip items={items} look={null} edge="top" size={40} busy={false} edit={edit()} onSelect={() => {}} onMove={onMove} />,
    );
    expect(host.querySelector('[role="toolbar"]')?.getAttribute('aria-label')).toBe('빠른 실행바 편집');
    keys(host)[0].focus();
    press(keys(host)[0], 'ArrowRight');
    expect(document.activeElement).toBe(keys(host)[1]);
    press(keys(host)[1], 'End');
    expect(document.activeElement).toBe(keys(host)[2]);
    press(keys(host)[2], 'ArrowDown');
    expect(document.activeElement).toBe(keys(host)[2]);
    press(keys(host)[2], 'ArrowLeft', { altKey: true, shiftKey: true });
    expect(onMove).toHaveBeenCalledWith(items[2], -1);
  });

  it('a vertical strip moves with the up and down arrows; the key menu disables the steps at the ends', () => {
    const onMove = vi.fn();
    const host = render(
      <QuickbarEditStrip items={items} look={null} edge="right" size={48} busy={false} edit={edit()} onSelect={() => {}} onMove={onMove} />,
    );
    keys(host)[0].focus();
    press(keys(host)[0], 'ArrowDown');
    expect(document.activeElement).toBe(keys(host)[1]);
    act(() => {
      keys(host)[0].dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true }));
    });
    const entries = [...host.querySelectorAll<HTMLButtonElement>('.quickbar-key-menu button')];
    expect(entries.map((entry) => [entry.textContent, entry.disabled])).toEqual([
      ['앞으로 이동', true],
      ['뒤로 이동', false],
    ]);
    act(() => entries[1].click());
    expect(onMove).toHaveBeenCalledWith(items[0], 1);
    expect(host.querySelector('.quickbar-key-menu')).toBeNull();
  });

  it('an empty bar offers one place to drop on, and busy keys can be neither pressed nor dragged', () => {
    const host = render(
      <QuickbarEditStrip items={[]} look={null} edge="top" size={40} busy={false} edit={edit()} onSelect={() => {}} onMove={() => {}} />,
    );
    expect(host.querySelector('.quickbar-drop-place')?.getAttribute('title')).toBe('여기에 놓기');
    act(() =>
      root!.render(<QuickbarEditStrip items={items} look={null} edge="top" size={40} busy edit={edit()} onSelect={() => {}} onMove={() => {}} />),
    );
    expect(keys(host).every((key) => key.disabled && key.getAttribute('draggable') === 'false')).toBe(true);
  });
});

describe('QuickbarLibrary', () => {
  it('filters by the name ignoring case, marks what is on the bar, and toggles a choice', () => {
    const onToggle = vi.fn();
    const look = { frame: {}, controls: { volume: { name: 'Desk Speaker' } } };
    const host = render(
      <QuickbarLibrary items={items} selected={[items[0]]} look={look} busy={false} onToggle={onToggle} edit={edit()} />,
    );
    const choices = () => [...host.querySelectorAll<HTMLButtonElement>('[data-quickbar-choice]')];
    expect(choices().map((choice) => choice.getAttribute('aria-pressed'))).toEqual(['true', 'false', 'false']);
    const input = host.querySelector<HTMLInputElement>('input')!;
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, ' desk ');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(choices().map((choice) => choice.textContent)).toEqual(['Desk Speaker']);
    act(() => choices()[0].click());
    expect(onToggle).toHaveBeenCalledWith('control:volume', false);
  });
});
