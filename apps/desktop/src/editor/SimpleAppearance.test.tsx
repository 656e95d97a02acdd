import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { colourPickerStart, gridStep, laidOutColumns, pickableIcons, themeIsDark } from './icon-choice';
import { SKILL_ICONS } from '../shared/ui/icons';
import { themeStore } from '../shared/theme';
import { useTestLocale } from '../test/locale';
import { installMockTransport, type MockTransport } from '../test/mock-transport';
import { SimpleAppearance, type SimpleAppearanceProps } from './SimpleAppearance';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
  mock.answer = () => null;
});
afterEach(async () => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
  vi.unstubAllGlobals();
  await themeStore.set('system');
});

function render(props: Partial<SimpleAppearanceProps> = {}) {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  const calls = { icon: vi.fn(), color: vi.fn(), iconColor: vi.fn() };
  const draw = (more: Partial<SimpleAppearanceProps> = {}) =>
    act(() =>
      root!.render(
        <SimpleAppearance
          icon="bolt"
          background=""
          iconColor=""
          onIcon={calls.icon}
          onColor={calls.color}
          onIconColor={calls.iconColor}
          {...props}
          {...more}
        />,
      ),
    );
  draw();
  return { host, calls, draw };
}

const row = (host: HTMLElement, name: string) => host.querySelector<HTMLElement>(`[data-row="${name}"]`)!;
const radios = (host: HTMLElement, name: string) => [...row(host, name).querySelectorAll<HTMLButtonElement>('[role="radio"]')];
const colourInput = (host: HTMLElement, name: string) => row(host, name).querySelector<HTMLInputElement>('input[type="color"]')!;
const key = (target: Element, name: string) =>
  act(() => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true }));
  });

describe('the look rows', () => {
  it('shows the icon, icon colour and button colour rows in that order, each only when asked for', () => {
    const { host, draw } = render();
    expect([...host.querySelectorAll('.appearance-row-label')].map((label) => label.textContent)).toEqual(['아이콘', '아이콘 색', '버튼 색']);
    draw({ onIcon: undefined, onIconColor: undefined });
    expect([...host.querySelectorAll('.appearance-row-label')].map((label) => label.textContent)).toEqual(['버튼 색']);
    setLocale('en');
    draw();
    expect([...host.querySelectorAll('.appearance-row-label')].map((label) => label.textContent)).toEqual(['Icon', 'Icon color', 'Button color']);
    expect(radios(host, 'background').map((radio) => radio.textContent)).toEqual(['Default', 'Pick a color']);
  });

  it('marks the theme\'s own colour or a picked one, and reports what the picker answers', () => {
    const { host, calls, draw } = render();
    expect(radios(host, 'background').map((radio) => radio.getAttribute('aria-checked'))).toEqual(['true', 'false']);
    const input = colourInput(host, 'background');
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    act(() => {
      setter.call(input, '#2563eb');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(calls.color).toHaveBeenLastCalledWith('#2563eb');
    draw({ background: '#2563eb' });
    expect(radios(host, 'background').map((radio) => radio.getAttribute('aria-checked'))).toEqual(['false', 'true']);
    expect(row(host, 'background').querySelector<HTMLElement>('.appearance-dot')!.style.background).toBe('#2563eb');
    act(() => radios(host, 'background')[0].click());
    expect(calls.color).toHaveBeenLastCalledWith('');
    expect(calls.iconColor).not.toHaveBeenCalled();
  });

  it('moves between the two choices with the arrows, selecting the theme\'s own only when it lands there', () => {
    const { host, calls } = render({ background: '#112233' });
    const [own, picked] = radios(host, 'background');
    expect([own.tabIndex, picked.tabIndex]).toEqual([-1, 0]);
    act(() => picked.focus());
    key(picked, 'ArrowLeft');
    expect(document.activeElement).toBe(own);
    expect(calls.color).toHaveBeenLastCalledWith('');
    calls.color.mockClear();
    key(own, 'ArrowRight');
    expect(document.activeElement).toBe(picked);
    expect(calls.color).not.toHaveBeenCalled();
  });

  it('opens the picker on the chosen colour, else on what the key shows in the current theme', async () => {
    const { host, draw } = render();
    const open = (name: string) => {
      const input = colourInput(host, name);
      input.showPicker = () => {};
      act(() => radios(host, name)[1].click());
      return input.value;
    };
    expect([open('background'), open('icon')]).toEqual(['#ffffff', '#111111']);
    await act(async () => themeStore.set('dark'));
    expect([open('background'), open('icon')]).toEqual(['#232427', '#f4f4f5']);
    draw({ background: '#abcdef' });
    expect(open('background')).toBe('#abcdef');
  });

  it('counts the system\'s dark preference only while the theme follows the system', () => {
    expect([themeIsDark('system', true), themeIsDark('system', false), themeIsDark('light', true), themeIsDark('dark', false)]).toEqual([
      true,
      false,
      false,
      true,
    ]);
    expect(colourPickerStart('background', '', true)).toBe('#232427');
    expect(colourPickerStart('icon', '#010203', true)).toBe('#010203');
  });
});

describe('the icon grid', () => {
  it('offers the built-in pictures in their order, without the browser-tab ones unless the button wears one', () => {
    const names = Object.keys(SKILL_ICONS);
    const offered = pickableIcons('bolt');
    expect(offered).toEqual(names.filter((name) => !['tabs-stash', 'tabs-restore', 'history', 'duplicate', 'close-others', 'close-right', 'pin'].includes(name)));
    expect(pickableIcons('pin')).toEqual(names.filter((name) => !['tabs-stash', 'tabs-restore', 'history', 'duplicate', 'close-others', 'close-right'].includes(name)));
  });

  it.each([
    [5, 'ArrowRight', 6],
    [5, 'ArrowLeft', 4],
    [0, 'ArrowLeft', 0],
    [5, 'ArrowDown', 12],
    [5, 'ArrowUp', 5],
    [12, 'ArrowUp', 5],
    [45, 'ArrowDown', 45],
    [48, 'ArrowRight', 48],
    [20, 'Home', 0],
    [20, 'End', 48],
    [20, 'Enter', null],
  ])('from %i, %s goes to %s in a grid of 49 laid out 7 wide', (at, name, to) => {
    expect(gridStep(at, name, 49, 7)).toBe(to);
  });

  it('counts its columns from the pictures that share the first row', () => {
    expect(laidOutColumns([0, 0, 0, 40, 40, 40, 80])).toBe(3);
    expect(laidOutColumns([0, 0])).toBe(2);
    expect(laidOutColumns([])).toBe(1);
  });

  it('opens on the current picture, chooses on a click and gives the focus back to the icon button', () => {
    const { host, calls } = render({ icon: 'note' });
    const button = host.querySelector<HTMLButtonElement>('.appearance-icon-button')!;
    expect(button.textContent).toBe('메모');
    act(() => button.click());
    expect(button.getAttribute('aria-expanded')).toBe('true');
    const items = [...host.querySelectorAll<HTMLButtonElement>('.icon-picker-item')];
    expect(items.filter((item) => item.tabIndex === 0).map((item) => item.getAttribute('aria-label'))).toEqual(['메모']);
    expect(document.activeElement?.getAttribute('aria-label')).toBe('메모');
    expect(items.find((item) => item.getAttribute('aria-pressed') === 'true')?.getAttribute('aria-label')).toBe('메모');
    // Laid out in one row here, so Down has nowhere to go and Right moves by one.
    key(document.activeElement!, 'ArrowRight');
    expect(document.activeElement?.getAttribute('aria-label')).toBe('계산기');
    key(document.activeElement!, 'End');
    expect(document.activeElement).toBe(items.at(-1));
    act(() => items.find((item) => item.getAttribute('aria-label') === '카메라')!.click());
    expect(calls.icon).toHaveBeenCalledWith('camera');
    expect(host.querySelector('.icon-picker')).toBeNull();
    expect(document.activeElement).toBe(button);
  });

  it('cancels on Escape without choosing, and keeps the Escape from reaching the window', () => {
    const { host, calls } = render();
    const button = host.querySelector<HTMLButtonElement>('.appearance-icon-button')!;
    act(() => button.click());
    const seen = vi.fn();
    window.addEventListener('keydown', seen);
    key(document.activeElement!, 'Escape');
    window.removeEventListener('keydown', seen);
    expect(seen).not.toHaveBeenCalled();
    expect(host.querySelector('.icon-picker')).toBeNull();
    expect(calls.icon).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(button);
  });

  it('labels a picture by its name when it has no label of its own, and in English in English', () => {
    setLocale('en');
    const { host } = render({ icon: 'contrast' });
    act(() => host.querySelector<HTMLButtonElement>('.appearance-icon-button')!.click());
    const labels = [...host.querySelectorAll('.icon-picker-item')].map((item) => item.getAttribute('aria-label'));
    expect(labels.slice(0, 3)).toEqual(['Note', 'Calculator', 'Activity']);
    expect(labels).toContain('contrast');
    expect(labels).toContain('Lightning');
    expect(labels).not.toContain('Close tabs to the right');
  });
});
