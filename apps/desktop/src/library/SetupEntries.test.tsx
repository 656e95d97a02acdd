// The tab shelf's entry under the functions, with the shelf switched on as a browser test switches it:
// by the window's address, before any page module is read.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { featuresIn } from '../shared/features';
import type { GalleryCategory } from './gallery';
import { useTestLocale } from '../test/locale';
import { FunctionLibrary } from './FunctionLibrary';
import { focusShelf, matchesShelf } from './SetupEntries';

vi.hoisted(() => history.replaceState(null, '', '/index.html?label=main&test-features=tab-shelf'));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let root: Root | null = null;
let opened: number;

async function render(busy = false) {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () =>
    root!.render(
      <FunctionLibrary busy={busy} folded={new Set<GalleryCategory>()} onPick={() => {}} onDrag={() => {}} onShelf={() => (opened += 1)} />,
    ),
  );
}

const entry = () => document.querySelector<HTMLButtonElement>('[data-setup-entry="shelf"]');
const empty = () => document.querySelector('.function-empty')?.querySelector('p')?.textContent ?? null;
const search = (text: string) =>
  act(async () => {
    const input = document.querySelector<HTMLInputElement>('.function-search input')!;
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });

beforeEach(() => {
  setLocale('ko');
  opened = 0;
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

describe('featuresIn', () => {
  it.each([
    ['', []],
    ['?label=main&token=abc', []],
    ['?test-features=tab-shelf', ['tab-shelf']],
    ['?label=main&test-features=other,%20tab-shelf', ['tab-shelf']],
    ['?test-features=tab-shelf-x', []],
    ['?test-features=TAB-SHELF', []],
    ['?features=tab-shelf', []],
  ])('%s switches on %j', (search, expected) => {
    expect([...featuresIn(search)]).toStrictEqual(expected);
  });
});

describe('the tab shelf entry', () => {
  it.each([
    ['', true],
    ['  보관함 ', true],
    ['TABS', true],
    ['saved links', true],
    ['웹 브라우저', true],
    ['탭 묶음', false],
    ['links browser tabs', false],
  ])('search %j finds it: %s', (query, found) => {
    expect(matchesShelf(query)).toBe(found);
  });

  it('stands under the functions, opens the shelf, takes the focus back and is disabled while busy', async () => {
    await render();
    expect(entry()?.textContent).toBe('탭 보관함');
    expect(entry()?.closest('section')?.getAttribute('aria-label')).toBe('작업 공간');
    await act(async () => entry()!.click());
    expect(opened).toBe(1);
    focusShelf();
    expect(document.activeElement).toBe(entry());

    act(() => root?.unmount());
    document.body.replaceChildren();
    await render(true);
    expect(entry()?.disabled).toBe(true);
  });

  it('is found by the function search, which then shows no empty result', async () => {
    await render();
    await search('보관함');
    expect(entry()).not.toBeNull();
    expect(empty()).toBeNull();
    await search('메모장');
    expect(entry()).toBeNull();
    expect(document.querySelector('[data-entry="notepad"]')).not.toBeNull();
    await search('없는 기능');
    expect(entry()).toBeNull();
    expect(empty()).toBe('찾는 기능이 없습니다.');
  });
});
