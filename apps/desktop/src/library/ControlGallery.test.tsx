import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { GalleryCategory, GalleryEntry } from './gallery';
import { useTestLocale } from '../test/locale';
import { ControlGallery } from './ControlGallery';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let root: Root | null = null;
let chosen: GalleryEntry[];
let closed: number;

interface Shown {
  busy?: boolean;
  failure?: string;
  category?: GalleryCategory | null;
}

async function render(props: Shown = {}): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await rerender(props);
  return host;
}

const rerender = (props: Shown) =>
  act(async () =>
    root!.render(
      <ControlGallery {...props} onChoose={(entry) => chosen.push(entry)} onClose={() => (closed += 1)} />,
    ),
  );

const heading = () => document.querySelector('.gallery-title')?.textContent;
const input = () => document.querySelector<HTMLInputElement>('.gallery input')!;
const categories = () => [...document.querySelectorAll('.gallery-category')].map((b) => b.textContent);
const entries = () => [...document.querySelectorAll<HTMLElement>('.gallery-entry')].map((b) => b.dataset.entry);
const escape = () =>
  act(async () => {
    (document.activeElement ?? input()).dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  });
const type = (text: string) =>
  act(async () => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    setter.call(input(), text);
    input().dispatchEvent(new Event('input', { bubbles: true }));
  });
const click = (selector: string, text?: string) =>
  act(async () => {
    const all = [...document.querySelectorAll<HTMLButtonElement>(selector)];
    (text === undefined ? all[0] : all.find((b) => b.textContent === text))!.click();
  });

beforeEach(() => {
  setLocale('ko');
  chosen = [];
  closed = 0;
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

describe('ControlGallery', () => {
  it('opens on the categories with the search focused, and Escape steps back one step at a time', async () => {
    await render();
    expect(heading()).toBe('새로 만들기');
    expect(document.activeElement).toBe(input());
    expect(input().getAttribute('aria-label')).toBe('기능 검색');
    expect(categories()).toStrictEqual(['전체', '열기', '창·화면', '소리', '캡처·복사', '전원']);
    expect(document.querySelector('.gallery-back')).toBeNull();

    await click('.gallery-category', '소리');
    expect(heading()).toBe('소리');
    expect(entries()).toStrictEqual([
      'control:volume',
      'control:mute',
      'output-toggle',
      'input-toggle',
      'output-device',
      'microphone-mute',
    ]);
    expect(document.querySelector('.gallery-back')?.getAttribute('aria-label')).toBe('분류로 돌아가기');

    // A search inside a category looks through every category.
    await type('화면');
    expect(heading()).toBe('검색 결과');
    expect(entries()).toContain('control:brightness');
    expect(entries()).toContain('capture');

    await escape();
    expect(input().value).toBe('');
    expect(heading()).toBe('소리');
    expect(closed).toBe(0);
    await escape();
    expect(heading()).toBe('새로 만들기');
    expect(categories()).toHaveLength(6);
    expect(closed).toBe(0);
    await escape();
    expect(closed).toBe(1);
  });

  it('finds the speaker entries, says when nothing matches, and never lists the environment setup', async () => {
    await render();
    await type('스피커');
    expect(entries()).toStrictEqual(['control:volume', 'output-toggle', 'output-device']);
    const volume = document.querySelector('[data-entry="control:volume"]')!;
    expect(volume.querySelector('.gallery-entry-name')?.textContent).toBe('음량');
    expect(volume.querySelector('.gallery-entry-note')?.textContent).toBe('출력 장치와 음량을 바꿉니다.');
    await type('셋업');
    expect(entries()).toStrictEqual([]);
    expect(document.querySelector('.gallery-empty')?.textContent).toBe('찾는 기능이 없습니다.');
    // A blank query is no search.
    await type('   ');
    expect(categories()).toHaveLength(6);

    await type('');
    await click('.gallery-category', '전체');
    expect(entries()).toHaveLength(26);
    expect(entries()).not.toContain('apply-environment');

    setLocale('en');
    await type('캡처');
    expect(entries()).toStrictEqual(['capture']);
    expect(heading()).toBe('Search results');
  });

  it('hands a choice to the home, and while busy says so and takes no choice and no Escape', async () => {
    await render({ category: '열기' });
    expect(heading()).toBe('열기');
    await click('[data-entry="notepad"]');
    expect(chosen.map((entry) => entry.id)).toStrictEqual(['notepad']);

    await rerender({ category: '열기', busy: true, failure: '저장하지 못했습니다.' });
    expect(document.querySelector('.gallery-busy')?.textContent).toBe('추가하는 중…');
    expect(document.querySelector('[role="alert"]')?.textContent).toBe('저장하지 못했습니다.');
    expect([...document.querySelectorAll<HTMLButtonElement>('.gallery button')].every((b) => b.disabled)).toBe(true);
    expect(input().disabled).toBe(true);
    await escape();
    expect(heading()).toBe('열기');
    expect(closed).toBe(0);
  });

  it('closes from its close button', async () => {
    const errors = vi.spyOn(console, 'error');
    await render();
    expect(document.querySelector('.gallery-close')?.getAttribute('aria-label')).toBe('새로 만들기 닫기');
    await click('.gallery-close');
    expect(closed).toBe(1);
    expect(errors).not.toHaveBeenCalled();
  });
});
