import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cn } from './cn';
import { SKILL_ICONS, UI_ICONS, skillIconPaths } from './icons';
import { SearchField } from './ds/SearchField';
import { Segmented } from './ds/Segmented';
import { Switch } from './ds/Switch';
import { Icon } from './Icon';
import { shortcutKey } from '../../settings/ShortcutField';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | null = null;
function render(node: ReactNode): HTMLElement {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root!.render(node));
  return host;
}
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

describe('icons', () => {
  it('hold the 55 skill names and the 41 interface names, each drawn as separate paths', () => {
    expect(Object.keys(SKILL_ICONS)).toHaveLength(55);
    expect(Object.keys(UI_ICONS)).toHaveLength(41);
    for (const paths of [...Object.values(SKILL_ICONS), ...Object.values(UI_ICONS)]) {
      expect(paths.length).toBeGreaterThan(0);
      for (const d of paths) expect(d).toMatch(/^[Mm]/);
    }
    for (const shared of ['home', 'sun', 'moon', 'monitor', 'power'] as const)
      expect(UI_ICONS[shared]).toBe(SKILL_ICONS[shared]);
  });

  it('a built-in name not in the set draws bolt', () => {
    expect(skillIconPaths('no-such-icon')).toBe(SKILL_ICONS.bolt);
    expect(skillIconPaths('toString')).toBe(SKILL_ICONS.bolt);
    expect(skillIconPaths('mic')).toBe(SKILL_ICONS.mic);
  });

  it('draws a stroke of 2 from 48 pixels and 1.5 below, one path element per string', () => {
    const host = render(
      <>
        <Icon path={SKILL_ICONS.grid} size={48} />
        <Icon path={SKILL_ICONS.grid} />
      </>,
    );
    const [large, small] = host.querySelectorAll('svg');
    expect(large.getAttribute('stroke-width')).toBe('2');
    expect(small.getAttribute('stroke-width')).toBe('1.5');
    expect(small.getAttribute('width')).toBe('20');
    expect(small.getAttribute('aria-hidden')).toBe('true');
    expect(small.querySelectorAll('path')).toHaveLength(SKILL_ICONS.grid.length);
  });
});

describe('cn', () => {
  it('joins names and keeps the later of two classes that set one property', () => {
    const cases: [Parameters<typeof cn>, string][] = [
      [['cn-button', 'w-full'], 'cn-button w-full'],
      [['w-full', 'w-auto'], 'w-auto'],
      [['justify-center', ['x', { 'justify-start': true, hidden: false }]], 'x justify-start'],
      [['px-0', 'p-0'], 'p-0'],
      [['p-0', 'px-0'], 'p-0 px-0'],
      [['a', null, undefined, false, 'a b'], 'a b'],
      [['text-center', 'text-left', 'rounded-none', 'rounded-full'], 'text-left rounded-full'],
    ];
    for (const [input, out] of cases) expect(cn(...input), JSON.stringify(input)).toBe(out);
  });
});

describe('ds controls', () => {
  it('Segmented reports the current option again when it is pressed', () => {
    const onchange = vi.fn();
    const host = render(
      <Segmented
        label="테마"
        value="dark"
        onchange={onchange}
        options={[
          { value: 'light', label: '밝게' },
          { value: 'dark', label: '어둡게' },
          { value: 'system', label: '시스템', disabled: true },
        ]}
      />,
    );
    const buttons = host.querySelectorAll('button');
    expect([...buttons].map((b) => b.getAttribute('aria-pressed'))).toStrictEqual(['false', 'true', 'false']);
    expect(buttons[2].disabled).toBe(true);
    act(() => buttons[1].click());
    expect(onchange).toHaveBeenCalledWith('dark');
  });

  it('Switch with ariaDisabled stays focusable and calls onblocked instead of onchange', () => {
    const onchange = vi.fn();
    const onblocked = vi.fn();
    const host = render(<Switch checked={false} label="자동 시작" onchange={onchange} ariaDisabled onblocked={onblocked} />);
    const button = host.querySelector('button')!;
    expect(button.getAttribute('aria-disabled')).toBe('true');
    expect(button.disabled).toBe(false);
    act(() => button.click());
    for (const key of ['Enter', ' '])
      act(() => void button.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })));
    act(() => void button.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', bubbles: true })));
    expect(onblocked).toHaveBeenCalledTimes(3);
    expect(onchange).not.toHaveBeenCalled();
  });

  it('Switch reports the new state', () => {
    const onchange = vi.fn();
    const host = render(<Switch checked label="자동 시작" onchange={onchange} />);
    const button = host.querySelector('button')!;
    expect(button.getAttribute('role')).toBe('switch');
    act(() => button.click());
    expect(onchange).toHaveBeenCalledWith(false);
  });

  it('SearchField shows its clear button only with text; clearing reports the empty text', () => {
    const oninput = vi.fn();
    const empty = render(<SearchField label="검색" value="" oninput={oninput} />);
    expect(empty.querySelector('.ds-search-clear')).toBeNull();
    act(() => root!.render(<SearchField label="검색" value="메모" oninput={oninput} />));
    const clear = empty.querySelector<HTMLButtonElement>('.ds-search-clear')!;
    expect(clear.getAttribute('aria-label')).toBe('검색 지우기');
    act(() => clear.click());
    expect(oninput).toHaveBeenCalledWith('');
    expect(document.activeElement).toBe(empty.querySelector('input'));
  });
});

describe('shortcutKey', () => {
  it.each([
    [{ code: 'KeyK', key: 'k' }, 'K'],
    [{ code: 'KeyQ', key: 'ㅂ' }, 'Q'],
    [{ code: 'Digit1', key: '!' }, '1'],
    [{ code: 'Numpad1', key: '1' }, 'Numpad1'],
    [{ code: 'F24', key: 'F24' }, 'F24'],
    [{ code: 'F25', key: 'F25' }, null],
    [{ code: 'Space', key: ' ' }, 'Space'],
    [{ code: 'MediaTrackNext', key: 'MediaTrackNext' }, 'MediaTrackNext'],
    [{ code: 'IntlBackslash', key: '\\' }, null],
    [{ code: 'ShiftLeft', key: 'Shift' }, null],
    [{ code: '', key: ' ' }, 'Space'],
    [{ code: '', key: 'x' }, 'X'],
    [{ code: '', key: '7' }, '7'],
    [{ code: '', key: 'é' }, null],
    [{ code: '', key: 'Meta' }, null],
  ])('names %j as %j', (event, name) => {
    expect(shortcutKey(event)).toBe(name);
  });
});
