import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bindApp, prepareApp, whereabouts } from './bindings';
import { setFilePicker } from '../shared/run/run';
import { appIconStore, appStore } from '../shared/store';
import type { AppBindingRecord, AppChoice } from '../shared/types';
import { useTestLocale } from '../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import { AppPicker, ICON_LANES, MAX_RESULTS, readIcons } from './AppPicker';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
let bindings: AppBindingRecord[];

const path = (name: string, target: string): AppChoice => ({ display_name: name, target, kind: 'path' });
const store = (name: string, target: string): AppChoice => ({ display_name: name, target, kind: 'apps_folder' });
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
  bindings = [{ binding_id: 'b-note', display_name: '메모장', kind: 'path', target: 'C:\\Windows\\notepad.exe' }];
  mock.answer = (cmd, args) => {
    if (cmd === 'list_app_bindings') return bindings;
    if (cmd === 'save_app_binding') {
      bindings = [...bindings, args as unknown as AppBindingRecord];
      return null;
    }
    return null;
  };
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
  setFilePicker(null);
});

describe('bindings', () => {
  it('reuses the id of a binding with the exact target and kind, else makes a new one, writing nothing', async () => {
    expect(await prepareApp(path('Notepad', 'C:\\Windows\\notepad.exe'))).toEqual({ binding_id: 'b-note', display_name: 'Notepad' });
    expect((await prepareApp(path('Notepad', 'C:\\WINDOWS\\notepad.exe'))).binding_id).toMatch(UUID);
    expect((await prepareApp(store('Notepad', 'C:\\Windows\\notepad.exe'))).binding_id).toMatch(UUID);
    expect(mock.calls.some((call) => call.cmd === 'save_app_binding')).toBe(false);
  });

  it('bindApp writes the binding with the current name, and a second pick gets the same id', async () => {
    const calc = store('계산기', 'Microsoft.WindowsCalculator_8wekyb3d8bbwe!App');
    const first = await bindApp(calc);
    expect(mock.calls.find((call) => call.cmd === 'save_app_binding')?.args).toEqual({
      binding_id: first.binding_id,
      display_name: '계산기',
      target: calc.target,
      kind: 'apps_folder',
    });
    expect((await prepareApp(calc)).binding_id).toBe(first.binding_id);
  });

  it('tells same-named programs apart by their folder or the front of their identifier', () => {
    expect(whereabouts(path('Tool', 'D:\\Tools\\tool.exe'))).toBe('Tools');
    expect(whereabouts(path('Tool', 'D:/Apps//Tools/tool.exe'))).toBe('Tools');
    expect(whereabouts(path('Tool', 'tool.exe'))).toBe('tool.exe');
    expect(whereabouts(store('Photos', 'Microsoft.Windows.Photos_8wekyb3d8bbwe!App'))).toBe('Microsoft.Windows.Photos');
  });
});

describe('readIcons', () => {
  it('keeps four reads in flight in list order and skips icons already read', async () => {
    const rows = Array.from({ length: 10 }, (_, i) => path(`앱 ${i}`, `C:\\a\\${i}.exe`));
    const waiting = new Map<string, ReturnType<typeof deferred<string | null>>>();
    const asked: string[] = [];
    const icons = {
      peek: (app: AppChoice) => (app.target.endsWith('\\0.exe') ? null : undefined),
      get: (app: AppChoice) => {
        asked.push(app.target);
        const read = deferred<string | null>();
        waiting.set(app.target, read);
        return read.promise;
      },
    };
    readIcons(rows, icons);
    expect(asked).toEqual(['C:\\a\\1.exe', 'C:\\a\\2.exe', 'C:\\a\\3.exe', 'C:\\a\\4.exe']);
    expect(ICON_LANES).toBe(4);
    waiting.get('C:\\a\\2.exe')!.resolve(null);
    await Promise.resolve();
    await Promise.resolve();
    expect(asked.at(-1)).toBe('C:\\a\\5.exe');
    expect(asked).toHaveLength(5);
  });
});

describe('AppPicker', () => {
  async function open(apps: AppChoice[], current: string | null = null) {
    // The window's stores outlive a picker; each case starts from a window that has read nothing.
    Object.assign(appStore, { current: { apps: [], loading: false, loaded: false, error: null } });
    Object.assign(appIconStore, { current: { ready: new Map() } });
    const answer = mock.answer;
    mock.answer = (cmd, args) => (cmd === 'list_apps' ? apps : cmd === 'app_icon' ? null : answer(cmd, args));
    const picks: [unknown, AppChoice][] = [];
    const onCancel = vi.fn();
    const host = document.createElement('div');
    document.body.append(host);
    root = createRoot(host);
    act(() => root!.render(<AppPicker current={current} onPick={(ref, choice) => picks.push([ref, choice])} onCancel={onCancel} />));
    for (let i = 0; i < 8; i += 1) await act(async () => {});
    return { host, picks, onCancel };
  }
  const rowNames = (host: HTMLElement) => [...host.querySelectorAll('.app-picker-row')].map((row) => row.textContent);

  it('shows 40 rows at most, ranks a search, offers to clear a search that matches nothing, and marks the current one', async () => {
    const apps = Array.from({ length: 45 }, (_, i) => path(`프로그램 ${String(i).padStart(2, '0')}`, `C:\\p\\${i}.exe`));
    apps.push(path('좋은 아침', 'C:\\m\\morning.exe'), path('아침', 'C:\\m\\a.exe'));
    const { host } = await open(apps, '프로그램 01');
    expect(rowNames(host)).toHaveLength(MAX_RESULTS);
    expect(rowNames(host)[0]).toBe('프로그램 00');
    expect(host.querySelector('[data-current]')?.textContent).toBe('프로그램 01');
    const input = host.querySelector<HTMLInputElement>('input[type="search"]')!;
    const type = (text: string) =>
      act(() => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
    type('아침');
    expect(rowNames(host)).toEqual(['아침', '좋은 아침']);
    type('없는 이름');
    expect(host.querySelector('.app-picker-state')?.textContent).toContain('일치하는 프로그램이 없습니다.');
    await act(async () => host.querySelector<HTMLButtonElement>('.app-picker-link')!.click());
    expect(rowNames(host)).toHaveLength(MAX_RESULTS);
    // Forty rows and their icon reads under a loaded machine take longer than the default allows.
  }, 20000);

  it('a click answers the prepared reference; same names get a second line; a cancelled browse keeps it open quietly', async () => {
    const { host, picks, onCancel } = await open([
      store('Photos', 'Microsoft.Windows.Photos_8wekyb3d8bbwe!App'),
      store('Photos', 'Contoso.Photos_1234!App'),
      path('메모장', 'C:\\Windows\\notepad.exe'),
    ]);
    expect([...host.querySelectorAll('.app-picker-where')].map((line) => line.textContent)).toEqual([
      'Microsoft.Windows.Photos',
      'Contoso.Photos',
    ]);
    await act(async () => (host.querySelectorAll<HTMLButtonElement>('.app-picker-row')[2]).click());
    for (let i = 0; i < 4; i += 1) await act(async () => {});
    expect(picks).toEqual([[{ binding_id: 'b-note', display_name: '메모장' }, path('메모장', 'C:\\Windows\\notepad.exe')]]);

    const picker = vi.fn(async () => null);
    setFilePicker(picker);
    await act(async () => host.querySelector<HTMLButtonElement>('.app-picker-actions button')!.click());
    expect(picker).toHaveBeenCalledWith({ title: '실행할 프로그램 선택', filters: [{ name: '프로그램', extensions: ['exe'] }] });
    expect(host.querySelector('.app-picker-failure')).toBeNull();
    expect(mock.calls.some((call) => call.cmd === 'inspect_app_file')).toBe(false);
    expect(onCancel).not.toHaveBeenCalled();
  });

  it('a refused program file shows its message above the list and the picker stays open', async () => {
    const { host, picks } = await open([]);
    const answer = mock.answer;
    mock.answer = (cmd, args) =>
      cmd === 'inspect_app_file' ? Promise.reject({ message: '프로그램 파일(.exe)을 선택하세요.', repairable: false }) : answer(cmd, args);
    setFilePicker(async () => 'C:\\notes.txt');
    await act(async () => host.querySelector<HTMLButtonElement>('.app-picker-actions button')!.click());
    for (let i = 0; i < 4; i += 1) await act(async () => {});
    expect(mock.calls.find((call) => call.cmd === 'inspect_app_file')?.args).toEqual({ path: 'C:\\notes.txt' });
    expect(host.querySelector('.app-picker-failure')?.textContent).toBe('프로그램 파일(.exe)을 선택하세요.');
    expect(picks).toEqual([]);
  });
});
