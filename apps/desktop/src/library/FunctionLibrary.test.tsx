import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { GalleryCategory, GalleryEntry } from './gallery';
import { useTestLocale } from '../test/locale';
import { FunctionLibrary, nearestKey, type KeyBox } from './FunctionLibrary';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let root: Root | null = null;
let picked: string[];
let dragged: string[];
let folded: Set<GalleryCategory>;

async function render(props: { busy?: boolean; marked?: string | null } = {}): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () =>
    root!.render(
      <FunctionLibrary
        busy={props.busy ?? false}
        marked={props.marked ?? null}
        folded={folded}
        onPick={(entry: GalleryEntry) => picked.push(entry.id)}
        onDrag={(entry: GalleryEntry) => dragged.push(entry.id)}
      />,
    ),
  );
  return host;
}

const unmount = () => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
};

const key = (id: string) => document.querySelector<HTMLButtonElement>(`[data-entry="${id}"]`)!;
const heading = (name: string) =>
  [...document.querySelectorAll<HTMLButtonElement>('.function-heading')].find((b) => b.textContent === name)!;
const input = () => document.querySelector<HTMLInputElement>('.function-search input')!;
const shownKeys = () => [...document.querySelectorAll<HTMLElement>('.function-key')].map((k) => k.dataset.entry);
const focused = () => (document.activeElement as HTMLElement | null)?.dataset.entry ?? document.activeElement?.textContent;
const keydown = (keyName: string) =>
  act(async () => {
    document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: keyName, bubbles: true }));
  });
const pointer = (target: Element, type: string, x: number, y: number) =>
  act(async () => {
    target.dispatchEvent(new PointerEvent(type, { bubbles: true, button: 0, clientX: x, clientY: y, pointerId: 1 }));
  });
const type = (text: string) =>
  act(async () => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    setter.call(input(), text);
    input().dispatchEvent(new Event('input', { bubbles: true }));
  });

beforeEach(() => {
  setLocale('ko');
  picked = [];
  dragged = [];
  folded = new Set();
});
afterEach(() => {
  unmount();
  vi.useRealTimers();
});

describe('FunctionLibrary', () => {
  it('groups the functions by category, each key with its name and tooltip, sliders across a row', async () => {
    await render({ marked: 'notepad' });
    expect([...document.querySelectorAll('.function-heading')].map((h) => h.textContent)).toStrictEqual([
      '열기',
      '창·화면',
      '소리',
      '캡처·복사',
      '전원',
    ]);
    expect(shownKeys()).toHaveLength(26);
    expect(input().getAttribute('aria-label')).toBe('기능 찾기');
    expect(key('control:volume').title).toBe('음량 · 소리 · 출력 장치와 음량을 바꿉니다.');
    expect(key('control:volume').closest('li')?.dataset.slider).toBe('true');
    expect(key('control:mute').closest('li')?.dataset.slider).toBeUndefined();
    expect(key('notepad').getAttribute('aria-current')).toBe('true');
    // Tab reaches the search and the headings, not the keys of a group.
    expect(shownKeys().every((id) => key(id!).tabIndex === -1)).toBe(true);
  });

  it('takes a press that moves 4 pixels as a pick, one that moves 5 as a drag whose closing click picks nothing', async () => {
    vi.useFakeTimers();
    await render();
    const notepad = key('notepad');
    await pointer(notepad, 'pointerdown', 100, 100);
    await pointer(notepad, 'pointermove', 100, 104);
    await pointer(notepad, 'pointerup', 100, 104);
    await act(async () => notepad.click());
    expect(dragged).toStrictEqual([]);
    expect(picked).toStrictEqual(['notepad']);

    await pointer(notepad, 'pointerdown', 100, 100);
    await pointer(notepad, 'pointermove', 103, 104);
    await pointer(notepad, 'pointermove', 140, 160);
    expect(dragged).toStrictEqual(['notepad']);
    await pointer(notepad, 'pointerup', 140, 160);
    await act(async () => notepad.click());
    expect(picked).toStrictEqual(['notepad']);
    // Once the release has passed, a click (from the keyboard, say) picks again.
    await act(async () => void vi.runAllTimers());
    await act(async () => notepad.click());
    expect(picked).toStrictEqual(['notepad', 'notepad']);

    // A press with another button is no gesture at all.
    await act(async () => {
      notepad.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, button: 2, clientX: 0, clientY: 0, pointerId: 1 }));
    });
    await pointer(notepad, 'pointermove', 50, 50);
    expect(dragged).toStrictEqual(['notepad']);
  });

  it('keeps a folded group folded after the list goes away and comes back', async () => {
    await render();
    await act(async () => heading('소리').click());
    expect(heading('소리').getAttribute('aria-expanded')).toBe('false');
    expect(shownKeys()).not.toContain('control:volume');
    expect(heading('열기').getAttribute('aria-expanded')).toBe('true');
    unmount();
    await render();
    expect(heading('소리').getAttribute('aria-expanded')).toBe('false');
    expect(shownKeys()).not.toContain('control:mute');
    await act(async () => heading('소리').click());
    expect(shownKeys()).toContain('control:mute');
    expect(folded.size).toBe(0);
  });

  it('searches in one unnamed group with one Tab stop, and offers to clear a search that finds nothing', async () => {
    await render({ marked: 'output-device' });
    await type('스피커');
    expect(document.querySelectorAll('.function-heading')).toHaveLength(0);
    expect(shownKeys()).toStrictEqual(['control:volume', 'output-toggle', 'output-device']);
    expect(shownKeys().filter((id) => key(id!).tabIndex === 0)).toStrictEqual(['output-device']);
    await act(async () => key('output-toggle').focus());
    expect(shownKeys().filter((id) => key(id!).tabIndex === 0)).toStrictEqual(['output-toggle']);

    await type('없는 기능');
    expect(document.querySelector('.function-empty p')?.textContent).toBe('찾는 기능이 없습니다.');
    const clear = [...document.querySelectorAll('button')].find((b) => b.textContent === '검색 지우기')!;
    await act(async () => clear.click());
    expect(input().value).toBe('');
    expect(document.activeElement).toBe(input());
    expect(shownKeys()).toHaveLength(26);
  });

  it('moves with the arrow keys between the search, the headings and the keys', async () => {
    // Four keys to a row, 80 x 80 each, in reading order within each group.
    vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
      const cell = (this as HTMLElement).closest('li');
      const list = cell?.parentElement;
      if (!cell || !list) return new DOMRect(0, 0, 0, 0);
      const index = [...list.children].indexOf(cell);
      return new DOMRect((index % 4) * 80, Math.floor(index / 4) * 80, 80, 80);
    });
    await render();
    await act(async () => input().focus());
    await keydown('ArrowDown');
    expect(focused()).toBe('open-app');
    await keydown('ArrowRight');
    expect(focused()).toBe('open-web');
    await keydown('ArrowDown');
    expect(focused()).toBe('calculator');
    await keydown('End');
    expect(focused()).toBe('program-schedule');
    await keydown('Home');
    expect(focused()).toBe('open-app');
    await keydown('ArrowLeft');
    expect(focused()).toBe('open-app');
    await keydown('ArrowUp');
    expect(focused()).toBe('열기');
    await keydown('ArrowUp');
    expect(document.activeElement).toBe(input());

    // Down past the last row goes to the next heading, and into its group.
    await act(async () => key('program-schedule').focus());
    await keydown('ArrowDown');
    expect(focused()).toBe('창·화면');
    await keydown('ArrowDown');
    expect(focused()).toBe('control:brightness');
    await keydown('ArrowUp');
    expect(focused()).toBe('창·화면');

    // A folded group's heading goes on to the next heading.
    await act(async () => heading('창·화면').click());
    await keydown('ArrowDown');
    expect(focused()).toBe('소리');
    await keydown('ArrowUp');
    expect(focused()).toBe('창·화면');
  });

  it('disables the keys and the search while the home is busy', async () => {
    await render({ busy: true });
    expect(input().disabled).toBe(true);
    expect(shownKeys().every((id) => key(id!).disabled)).toBe(true);
    await pointer(key('notepad'), 'pointerdown', 0, 0);
    await pointer(key('notepad'), 'pointermove', 30, 30);
    expect(dragged).toStrictEqual([]);
  });

  it('draws no tab shelf entry while the shelf is switched off, and a search for it finds nothing', async () => {
    const host = document.body.appendChild(document.createElement('div'));
    root = createRoot(host);
    await act(async () => root!.render(<FunctionLibrary busy={false} folded={folded} onPick={() => {}} onDrag={() => {}} onShelf={() => {}} />));
    expect(document.querySelector('[data-setup-entry]')).toBeNull();
    await type('보관함');
    expect(document.querySelector('.function-empty p')?.textContent).toBe('찾는 기능이 없습니다.');
  });
});

describe('nearestKey', () => {
  const at = (left: number, top: number, width = 80, height = 80): KeyBox => ({ left, top, width, height });
  it.each([
    ['straight below', at(80, 0), [at(0, 80), at(80, 80), at(160, 80)], 'down', 1],
    ['the nearest row before the nearest column', at(0, 0), [at(0, 160), at(240, 80)], 'down', 1],
    ['a wide slider below', at(160, 0), [at(0, 80, 320), at(0, 160)], 'down', 0],
    ['from a slider, the key under its centre', at(0, 0, 320), [at(0, 80), at(80, 80), at(160, 80), at(240, 80)], 'down', 1],
    ['nothing below the last row', at(0, 80), [at(0, 0), at(80, 80)], 'down', -1],
    ['up, the row above', at(80, 160), [at(0, 0), at(80, 80), at(80, 0)], 'up', 1],
    ['nothing above the first row', at(0, 0), [at(80, 0)], 'up', -1],
  ] as const)('%s', (_name, from, boxes, direction, expected) => {
    expect(nearestKey(from, boxes, direction)).toBe(expected);
  });
});
