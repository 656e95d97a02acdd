import { act, createRef } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { ShelfEntry } from './records';
import { useTestLocale } from '../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import { TabShelf, type TabShelfHandle } from './TabShelf';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
let closed: number;
const handle = createRef<TabShelfHandle>();

const stored: ShelfEntry = {
  id: 'e1',
  name: '주말 읽을거리',
  note: '3장까지',
  tabs: [
    { url: 'https://a.com/1', title: 'One' },
    { url: 'https://a.com/2', title: '' },
    { url: 'https://a.com/3', title: 'Three' },
  ],
  source: 'chrome',
  created_at: new Date(2026, 2, 1, 9, 5).getTime(),
  last_opened_at: null,
};

async function render(): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root!.render(<TabShelf ref={handle} onClose={() => (closed += 1)} />));
  return host;
}

const button = (text: string) => [...document.querySelectorAll('button')].find((b) => b.textContent === text);
const footer = () => document.querySelector('.shelf-footer')?.textContent;
const press = (text: string) => act(async () => button(text)!.click());
const typeInto = (element: HTMLTextAreaElement | HTMLInputElement, text: string) =>
  act(async () => {
    const proto = element instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(proto, 'value')!.set!.call(element, text);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  });
const boxes = () => [...document.querySelectorAll<HTMLInputElement>('input[data-tab]')].map((box) => box.checked);

beforeEach(() => {
  setLocale('ko');
  closed = 0;
  mock = installMockTransport();
  mock.answer = (cmd) => (cmd === 'shelf_list' ? [stored] : null);
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

describe('TabShelf', () => {
  it('lists the collections, and reopens a chosen one with the failed links left selected', async () => {
    await render();
    expect(document.querySelector('h1')?.textContent).toBe('탭 보관함');
    expect(document.querySelector('.shelf-count')?.textContent).toBe('1개 보관본');
    const listed = document.querySelector('.shelf-entry')!;
    expect(listed.querySelector('.shelf-entry-meta')?.textContent).toMatch(/^3월 1일 .*09:05 · 3개 링크$/u);
    expect(footer()).toBe('Setup과 별도로 보관합니다. 다시 열어도 보관본은 남습니다.');

    await act(async () => (listed as HTMLButtonElement).click());
    expect(listed.getAttribute('aria-pressed')).toBe('true');
    expect(boxes()).toStrictEqual([true, true, true]);
    // A tab without a title shows its address.
    expect([...document.querySelectorAll('.shelf-tab-title')].map((n) => n.textContent)).toStrictEqual([
      'One',
      'https://a.com/2',
      'Three',
    ]);
    mock.answer = () => ({ opened: 1, failed: [2, 0] });
    await press('선택한 3개 열기');
    expect(mock.calls.at(-1)).toStrictEqual({ cmd: 'shelf_open', args: { id: 'e1', indices: [0, 1, 2], connectionToken: null } });
    expect(boxes()).toStrictEqual([true, false, true]);
    expect(document.querySelector('.shelf-footer [role="alert"]')?.textContent).toBe('2개를 열지 못했습니다. 남은 항목을 다시 여세요.');
    expect(button('선택한 2개 열기')).toBeDefined();
  });

  it('keeps pasted links with the same request id after a failed try', async () => {
    await render();
    const importField = document.querySelector<HTMLTextAreaElement>('textarea[data-import]')!;
    await typeInto(importField, 'https://b.com | B\nHTTP://bad\nhttps://b.com');
    expect(document.querySelector('.shelf-import [role="alert"]')?.textContent).toBe('2번째 줄의 웹 주소를 확인하세요.');
    expect(document.querySelector('.shelf-import')?.textContent).toContain('같은 주소 1개는 한 번만 담습니다.');
    expect(button('보관')!.disabled).toBe(true);
    await typeInto(importField, 'https://b.com | B\nhttps://c.com');
    expect(button('보관')!.disabled).toBe(false);

    const first = deferred<never>();
    mock.answer = () => first.promise;
    await press('보관');
    expect(footer()).toBe('처리 중…');
    expect(button('홈으로')!.disabled).toBe(true);
    await act(async () => first.reject({ message: '작업을 끝내지 못했습니다', repairable: false }));
    expect(footer()).toBe('작업을 끝내지 못했습니다');
    const saved = { ...stored, id: 'e2', name: 'B', note: '', tabs: [{ url: 'https://b.com', title: 'B' }, { url: 'https://c.com', title: '' }] };
    mock.answer = () => ({ entry: saved, closed: 0, kept: 0 });
    await press('보관');
    const saves = mock.calls.filter((call) => call.cmd === 'shelf_save').map((call) => call.args!.id);
    expect(saves).toHaveLength(2);
    expect(saves[0]).toBe(saves[1]);
    expect(document.querySelector('.shelf-form h2')?.textContent).toBe('B');
    expect(document.querySelector('.shelf-count')?.textContent).toBe('2개 보관본');
  });

  it('leaves on Escape and through its handle only after the connection is dropped; a dialog takes Escape first', async () => {
    await render();
    await act(async () => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })));
    expect(closed).toBe(1);

    await act(async () => (document.querySelector('.shelf-entry') as HTMLButtonElement).click());
    const name = document.querySelector<HTMLInputElement>('.shelf-details input')!;
    await typeInto(name, '고친 이름');
    const next = vi.fn();
    await act(async () => handle.current!.leave(next));
    expect(document.querySelector('dialog')?.textContent).toContain('변경 사항을 버리고 이동하시겠습니까?');
    await act(async () => {
      document.querySelector('dialog')!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    });
    expect(document.querySelector('dialog')).toBeNull();
    expect(closed).toBe(1);
    expect(next).not.toHaveBeenCalled();

    await act(async () => handle.current!.leave(next));
    await press('버리고 이동');
    expect(mock.calls.at(-1)?.cmd).toBe('shelf_disconnect');
    expect(next).toHaveBeenCalledTimes(1);
  });
});
