import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import { useTestLocale } from '../test/locale';
import { EVENT_HANDLE_CHANGED, EVENT_PANEL_CHANGED } from '../shared/types';
import { SurfaceVisibility } from './SurfaceVisibility';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
const setLocale = useTestLocale();

let root: Root | null = null;
let host: HTMLElement;
let mock: MockTransport;
let troubles: string[];

async function mount(surface: 'pad' | 'quickbar') {
  await act(async () => root!.render(<SurfaceVisibility surface={surface} onTrouble={(m) => troubles.push(m)} />));
}
const toggle = () => host.querySelector<HTMLElement>('[role="switch"]')!;
const checked = () => toggle().getAttribute('aria-checked');

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport('main');
  troubles = [];
  host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

describe('SurfaceVisibility', () => {
  it('shows the value of its own surface, and follows both change events', async () => {
    mock.answer = (cmd) => (cmd === 'get_panel' ? true : cmd === 'get_edge_handle' ? false : null);
    await mount('pad');
    expect(toggle().getAttribute('aria-label')).toBe('바탕화면에 표시');
    expect(checked()).toBe('true');
    await act(async () => mock.emit(EVENT_HANDLE_CHANGED, true));
    expect(checked()).toBe('true');
    await act(async () => mock.emit(EVENT_PANEL_CHANGED, false));
    expect(checked()).toBe('false');
  });

  it('a failed read leaves the switch off', async () => {
    mock.answer = () => Promise.reject({ message: '설정을 불러오지 못했습니다.', repairable: false });
    await mount('quickbar');
    expect(toggle().getAttribute('aria-label')).toBe('빠른 실행바 표시');
    expect(checked()).toBe('false');
    expect(troubles).toEqual([]);
  });

  it('a flip shows at once, waits for the program, and a refusal puts the old value back', async () => {
    const write = deferred<null>();
    mock.answer = (cmd) => (cmd === 'set_edge_handle' ? write.promise : false);
    await mount('quickbar');
    await act(async () => toggle().click());
    expect(checked()).toBe('true');
    expect(toggle().hasAttribute('disabled')).toBe(true);
    // A second flip while the first is pending is ignored.
    await act(async () => toggle().click());
    expect(mock.calls.filter((c) => c.cmd === 'set_edge_handle').map((c) => c.args)).toEqual([{ on: true }]);
    await act(async () => write.reject({ message: '설정을 저장하지 못했습니다.', repairable: false }));
    expect(checked()).toBe('false');
    expect(troubles).toEqual(['', '설정을 저장하지 못했습니다.']);
    expect(toggle().hasAttribute('disabled')).toBe(false);
  });

  it('a flip of the pad sends set_panel', async () => {
    mock.answer = (cmd) => (cmd === 'get_panel' ? true : null);
    await mount('pad');
    await act(async () => toggle().click());
    expect(mock.calls.filter((c) => c.cmd === 'set_panel').map((c) => c.args)).toEqual([{ on: false }]);
    expect(checked()).toBe('false');
  });
});
