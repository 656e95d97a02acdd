// The settings page's two key rows on the app-key commands: the keys and the start-up reason each
// row shows, a cleared key sent as null, and a refusal shown under its own row with the old keys kept.
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../test/locale';
import { installMockTransport, type MockTransport } from '../test/mock-transport';
import { Settings } from './Settings';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
const HELD = '다른 프로그램이 이미 이 키를 쓰고 있습니다. 다른 키를 지정하세요.';
const STORAGE = '저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요';
let mock: MockTransport;
let root: Root | null = null;

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
  mock.answer = (cmd) => {
    switch (cmd) {
      case 'get_autostart':
        return false;
      case 'get_bar_hotkey':
        return { keys: 'Alt+Space', error: null };
      case 'get_pad_hotkey':
        return { keys: 'Alt+Shift+Space', error: HELD };
      case 'about':
        return { version: '1.3.2', library_path: 'C:\\ostrel.db' };
      case 'get_ui_locale':
        return 'ko';
      case 'set_pad_hotkey':
        return { keys: null, error: null };
      case 'set_bar_hotkey':
        throw { message: STORAGE, repairable: false };
      default:
        return null;
    }
  };
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

async function settle() {
  for (let i = 0; i < 5; i++) await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
}

const field = (owner: string) => document.querySelector<HTMLElement>(`.shortcut-field[data-owner="${owner}"]`)!;
const caps = (owner: string) => [...field(owner).querySelectorAll('kbd')].map((k) => k.textContent);
const alertOf = (owner: string) => field(owner).querySelector('[role="alert"]')?.textContent ?? null;
const clear = (owner: string) => {
  const buttons = [...field(owner).querySelectorAll('button')];
  act(() => buttons[buttons.length - 1].click());
};

describe('the settings key rows', () => {
  it('show each key with its reason, send a cleared key as null and keep the old keys on a refusal', async () => {
    const host = document.createElement('div');
    document.body.append(host);
    root = createRoot(host);
    act(() => root!.render(<Settings onClose={() => {}} />));
    await settle();

    expect(caps('bar')).toEqual(['Alt', 'Space']);
    expect(alertOf('bar')).toBeNull();
    expect(caps('pad')).toEqual(['Alt', 'Shift', 'Space']);
    expect(alertOf('pad')).toBe(HELD);

    clear('pad');
    await settle();
    expect(mock.calls.filter((c) => c.cmd === 'set_pad_hotkey').map((c) => c.args)).toEqual([{ keys: null }]);
    expect(caps('pad')).toEqual([]);
    expect(alertOf('pad')).toBeNull();

    clear('bar');
    await settle();
    expect(mock.calls.filter((c) => c.cmd === 'set_bar_hotkey').map((c) => c.args)).toEqual([{ keys: null }]);
    expect(caps('bar')).toEqual(['Alt', 'Space']);
    expect(alertOf('bar')).toBe(STORAGE);
    expect(document.querySelector('.settings-failure')).toBeNull();
  });
});
