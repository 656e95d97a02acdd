import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { EVENT_QUICKBAR_OPTIONS, EVENT_QUICKBAR_PINNED, QuickbarPreferences } from './options';
import { useTestLocale } from '../test/locale';
import { deferred, installMockTransport, uiError, type MockTransport } from '../test/mock-transport';
import { QuickbarOptions } from './QuickbarOptions';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

const settle = async () => {
  for (let i = 0; i < 6; i += 1) await act(async () => {});
};

describe('QuickbarPreferences', () => {
  it('takes the first read unless an event came meanwhile, and stops following on a failed read', async () => {
    const options = deferred<unknown>();
    mock.answer = (cmd) => (cmd === 'get_quickbar_options' ? options.promise : cmd === 'get_quickbar_pinned' ? false : null);
    const model = new QuickbarPreferences();
    const stop = model.attach();
    await settle();
    mock.emit(EVENT_QUICKBAR_OPTIONS, { size: 48, position_locked: true });
    options.resolve({ size: 32, position_locked: false });
    await settle();
    expect(model.value).toEqual({ size: 48, position_locked: true });
    expect(model.pinned).toBe(false);
    mock.emit(EVENT_QUICKBAR_PINNED, true);
    expect(model.pinned).toBe(true);
    stop();
    expect(mock.listenerCount(EVENT_QUICKBAR_OPTIONS)).toBe(0);

    mock.answer = () => Promise.reject({ message: '빠른 실행바 설정을 불러오지 못했습니다.', repairable: false });
    const failing = new QuickbarPreferences();
    failing.attach();
    await settle();
    expect(failing.error).toBe('빠른 실행바 설정을 불러오지 못했습니다.');
    expect(mock.listenerCount(EVENT_QUICKBAR_OPTIONS)).toBe(0);
    expect(mock.listenerCount(EVENT_QUICKBAR_PINNED)).toBe(0);
  });

  it('saves one change at a time; an event during the save wins unless it says the same', async () => {
    const stored = deferred<unknown>();
    mock.answer = (cmd) =>
      cmd === 'set_quickbar_options' ? stored.promise : cmd === 'get_quickbar_options' ? { size: 40, position_locked: false } : true;
    const model = new QuickbarPreferences();
    model.attach();
    await settle();
    const saving = model.save({ size: 32, position_locked: false });
    expect(model.busy).toBe(true);
    await model.save({ size: 48, position_locked: false });
    expect(mock.calls.filter((call) => call.cmd === 'set_quickbar_options')).toHaveLength(1);
    mock.emit(EVENT_QUICKBAR_OPTIONS, { size: 48, position_locked: true });
    stored.resolve({ size: 32, position_locked: false });
    await saving;
    expect(model.value).toEqual({ size: 48, position_locked: true });
    expect(model.busy).toBe(false);

    mock.answer = () => Promise.reject(uiError('app.bar_size_invalid'));
    setLocale('en');
    await model.keepVisible(false);
    expect(model.pinned).toBe(true);
    expect(model.error).toBe('Check the quick access bar size.');
  });
});

describe('QuickbarOptions block', () => {
  it('saves the size with the lock unchanged, the lock with the size unchanged, and shows the failure', async () => {
    mock.answer = (cmd, args) => {
      if (cmd === 'get_quickbar_options') return { size: 40, position_locked: true };
      if (cmd === 'get_quickbar_pinned') return true;
      if (cmd === 'set_quickbar_options') return args?.options;
      if (cmd === 'set_quickbar_pinned') return Promise.reject({ message: '빠른 실행바 설정을 저장하지 못했습니다.', repairable: false });
      return null;
    };
    const model = new QuickbarPreferences();
    model.attach();
    const host = document.createElement('div');
    document.body.append(host);
    root = createRoot(host);
    act(() => root!.render(<QuickbarOptions preferences={model} />));
    await settle();
    expect(host.querySelector('h2')?.textContent).toBe('빠른 실행바 설정');
    const large = [...host.querySelectorAll<HTMLButtonElement>('[aria-label="빠른 실행바 크기"] button')].find(
      (button) => button.textContent === '크게',
    )!;
    await act(async () => large.click());
    await settle();
    expect(mock.calls.find((call) => call.cmd === 'set_quickbar_options')?.args).toEqual({
      options: { size: 48, position_locked: true },
    });
    expect(host.querySelector('[aria-label="빠른 실행바 크기"] [aria-pressed="true"]')?.textContent).toBe('크게');
    await act(async () => host.querySelector<HTMLButtonElement>('[aria-label="빠른 실행바 위치 고정"]')!.click());
    await settle();
    expect(mock.calls.filter((call) => call.cmd === 'set_quickbar_options').at(-1)?.args).toEqual({
      options: { size: 48, position_locked: false },
    });
    await act(async () => host.querySelector<HTMLButtonElement>('[aria-label="빠른 실행바 표시 유지"]')!.click());
    await settle();
    expect(mock.calls.find((call) => call.cmd === 'set_quickbar_pinned')?.args).toEqual({ on: false });
    expect(host.querySelector('[role="alert"]')?.textContent).toBe('빠른 실행바 설정을 저장하지 못했습니다.');
    expect(host.querySelector('[aria-label="빠른 실행바 표시 유지"]')?.getAttribute('aria-checked')).toBe('true');
  });
});
