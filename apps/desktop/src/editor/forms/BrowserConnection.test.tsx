import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useTestLocale } from '../../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../../test/mock-transport';
import { BrowserConnection, connectionStatus, COPIED_MS, GUIDE_CHECK_MS } from './BrowserConnection';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
// Each check waits for the test to answer it.
let pending: { browser: unknown; answer: ReturnType<typeof deferred<string | null>> }[];

async function render(): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root!.render(<BrowserConnection />));
  return host;
}

const checks = () => mock.calls.filter((call) => call.cmd === 'browser_connection').length;
const status = () => document.querySelector('[role="status"]')?.textContent;
const guide = () => document.querySelector('.browser-guide');
const button = (text: string) => [...document.querySelectorAll('button')].find((b) => b.textContent?.includes(text))!;
const answer = (value: string | null) => act(async () => pending.shift()!.answer.resolve(value));
const fail = (message: string) => act(async () => pending.shift()!.answer.reject({ message, repairable: false }));
const focusWindow = () => act(async () => void window.dispatchEvent(new Event('focus')));
const tick = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('ko');
  pending = [];
  mock = installMockTransport();
  mock.answer = (cmd, args) => {
    if (cmd === 'browser_connection') {
      const answer = deferred<string | null>();
      pending.push({ browser: args?.browser, answer });
      return answer.promise;
    }
    if (cmd === 'companion_folder') return 'C:\\KESTOVAN\\companion';
    return null;
  };
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
  vi.useRealTimers();
});

describe('BrowserConnection', () => {
  it('names each state of the check', () => {
    expect(connectionStatus('chrome', 'chrome', true)).toBe('Chrome 연결 확인 중…');
    expect(connectionStatus('edge', 'edge', false)).toBe('Edge 연결됨');
    expect(connectionStatus('chrome', 'edge', false)).toBe('Edge 연결됨 · Chrome 선택');
    expect(connectionStatus('edge', null, false)).toBe('Edge 연결 안 됨');
    expect(connectionStatus('chrome', undefined, false)).toBe('Chrome 연결 상태를 확인하지 못했습니다.');
    // Korean in both languages.
    setLocale('en');
    expect(connectionStatus('chrome', null, false)).toBe('Chrome 연결 안 됨');
  });

  it('shows a failed check as not known with the failure, never as not connected', async () => {
    await render();
    expect(mock.calls[0]).toStrictEqual({ cmd: 'browser_connection', args: { browser: 'chrome' } });
    expect(status()).toBe('Chrome 연결 확인 중…');
    expect(button('연결 다시 확인').disabled).toBe(true);
    await fail('작업을 끝내지 못했습니다');
    expect(status()).toBe('Chrome 연결 상태를 확인하지 못했습니다.');
    expect(document.querySelector('[role="alert"]')?.textContent).toBe('작업을 끝내지 못했습니다');
    expect(document.querySelector('[data-muted]')).not.toBeNull();
    // A failure opens no guide.
    expect(guide()).toBeNull();
    await act(async () => button('연결 다시 확인').click());
    expect(document.querySelector('[role="alert"]')).toBeNull();
    await answer('chrome');
    expect(status()).toBe('Chrome 연결됨');
    expect(document.querySelector('[data-muted]')).toBeNull();
  });

  it('opens the guide by itself once, reads the folder then, and keeps it closed once the person closes it', async () => {
    await render();
    await answer(null);
    expect(status()).toBe('Chrome 연결 안 됨');
    expect(guide()).not.toBeNull();
    expect(mock.calls.filter((call) => call.cmd === 'companion_folder')).toHaveLength(1);
    expect(document.querySelector<HTMLInputElement>('[aria-label="확장 폴더 경로"]')!.value).toBe('C:\\KESTOVAN\\companion');
    expect(document.querySelector<HTMLInputElement>('[aria-label="확장 관리 주소"]')!.value).toBe('chrome://extensions');
    expect(guide()!.textContent).toContain('‘압축해제된 확장 프로그램을 로드합니다’');

    await act(async () => button('브라우저 연결 안내').click());
    expect(guide()).toBeNull();
    // Closed, the guide neither checks on a timer nor on focus, and stays closed on another "none".
    await tick(GUIDE_CHECK_MS * 3);
    await focusWindow();
    expect(checks()).toBe(1);
    await act(async () => button('연결 다시 확인').click());
    await answer(null);
    expect(guide()).toBeNull();

    // Opened again by hand, it checks on focus and every 2.5 s, and reads the folder no more.
    await act(async () => button('브라우저 연결 안내').click());
    await focusWindow();
    expect(checks()).toBe(3);
    await answer(null);
    await tick(GUIDE_CHECK_MS);
    expect(checks()).toBe(4);
    expect(mock.calls.filter((call) => call.cmd === 'companion_folder')).toHaveLength(1);
  });

  it('turns three focus events during one check into exactly one more check', async () => {
    await render();
    await answer(null);
    expect(guide()).not.toBeNull();
    await focusWindow();
    expect(checks()).toBe(2);
    await focusWindow();
    await focusWindow();
    await act(async () => void document.dispatchEvent(new Event('visibilitychange')));
    expect(checks()).toBe(2);
    await answer(null);
    expect(checks()).toBe(3);
    await answer('chrome');
    expect(checks()).toBe(3);
    expect(status()).toBe('Chrome 연결됨');
  });

  it('keeps checking after a change of browser until the new browser has answered', async () => {
    await render();
    await answer(null);
    await focusWindow();
    // A check for Chrome is under way when Edge is chosen.
    await act(async () => {
      const select = document.querySelector('select')!;
      select.value = 'edge';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(status()).toBe('Edge 연결 확인 중…');
    expect(document.querySelector<HTMLInputElement>('[aria-label="확장 관리 주소"]')!.value).toBe('edge://extensions');
    expect(guide()!.textContent).toContain('‘압축 풀린 파일 로드’');
    await answer('chrome');
    expect(status()).toBe('Edge 연결 확인 중…');
    expect(pending.map((check) => check.browser)).toStrictEqual(['edge']);
    await answer(null);
    expect(status()).toBe('Edge 연결 안 됨');
  });

  it('drops an answer that comes after it is gone', async () => {
    await render();
    const errors = vi.spyOn(console, 'error');
    act(() => root?.unmount());
    root = null;
    await answer(null);
    await tick(GUIDE_CHECK_MS * 2);
    expect(checks()).toBe(1);
    expect(errors).not.toHaveBeenCalled();
  });

  it('copies the address, says so for 1.6 s, and falls back to a selected text area', async () => {
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    await render();
    await answer(null);
    await act(async () => button('주소 복사').click());
    expect(writeText).toHaveBeenCalledWith('chrome://extensions');
    expect(button('복사됨')).toBeDefined();
    await tick(COPIED_MS - 1);
    expect(button('복사됨')).toBeDefined();
    await tick(1);
    expect(button('주소 복사')).toBeDefined();

    writeText.mockRejectedValue(new Error('denied'));
    const exec = vi.fn(() => true);
    Object.defineProperty(document, 'execCommand', { value: exec, configurable: true });
    await act(async () => button('폴더 경로 복사').click());
    expect(exec).toHaveBeenCalledWith('copy');
    expect(button('복사됨')).toBeDefined();
    expect(document.querySelector('textarea')).toBeNull();

    exec.mockReturnValue(false);
    await act(async () => button('주소 복사').click());
    expect(document.querySelector('[role="alert"]')?.textContent).toBe('복사하지 못했습니다. 경로를 직접 선택해 복사하세요.');
  });

  it('opens the companion folder and shows why it could not', async () => {
    await render();
    await answer(null);
    mock.answer = (cmd) => (cmd === 'open_companion_folder' ? Promise.reject({ message: '작업을 끝내지 못했습니다', repairable: false }) : null);
    await act(async () => button('폴더 열기').click());
    expect(mock.calls.at(-1)?.cmd).toBe('open_companion_folder');
    expect(document.querySelector('[role="alert"]')?.textContent).toBe('작업을 끝내지 못했습니다');
  });
});
