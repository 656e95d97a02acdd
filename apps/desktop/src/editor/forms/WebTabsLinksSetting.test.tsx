import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { Action, TabSetSummary } from '../../shared/types';
import { useTestLocale } from '../../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../../test/mock-transport';
import { WebTabsLinksSetting } from './WebTabsLinksSetting';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
let changes: [Action, string | undefined][];
let icons: (string | null)[];

type Shown = Parameters<typeof WebTabsLinksSetting>[0]['action'];

async function render(action: Shown, appIcon: string | null = null): Promise<void> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  const draw = (next: Shown) =>
    root!.render(
      <WebTabsLinksSetting
        action={next}
        problem={null}
        appIcon={appIcon}
        onChange={(changed, name) => {
          changes.push([changed, name]);
          draw(changed as Shown);
        }}
        onAppIcon={(url) => icons.push(url)}
      />,
    );
  await act(async () => draw(action));
}

const calls = (cmd: string) => mock.calls.filter((call) => call.cmd === cmd);
const SETS: TabSetSummary[] = [
  { id: 't2', display_name: '주간 회의', tab_count: 3, updated_at: 2 },
  { id: 't1', display_name: '읽을거리', tab_count: 12, updated_at: 1 },
];

beforeEach(() => {
  setLocale('ko');
  changes = [];
  icons = [];
  mock = installMockTransport();
  mock.answer = (cmd) => (cmd === 'site_icon' ? 'data:image/png;base64,SITE' : cmd === 'list_tab_sets' ? SETS : null);
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

describe('WebTabsLinksSetting', () => {
  it('reports each keystroke, completes a bare host on leaving the field, then asks for the site icon', async () => {
    await render({ type: 'open_web', params: { url: '' } });
    const input = document.querySelector('input')!;
    expect(input.placeholder).toBe('https://');
    expect(input.getAttribute('spellcheck')).toBe('false');
    expect(calls('site_icon')).toHaveLength(0);
    await act(async () => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'example.com');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(changes).toStrictEqual([[{ type: 'open_web', params: { url: 'example.com' } }, undefined]]);
    await act(async () => input.dispatchEvent(new FocusEvent('focusout', { bubbles: true })));
    expect(changes.at(-1)).toStrictEqual([{ type: 'open_web', params: { url: 'https://example.com' } }, undefined]);
    expect(calls('site_icon').map((call) => call.args)).toStrictEqual([{ url: 'https://example.com' }]);
    expect(icons).toStrictEqual(['data:image/png;base64,SITE']);
  });

  it('asks once for the icon of a button saved without one, and drops an icon for an address no longer set', async () => {
    const icon = deferred<string | null>();
    mock.answer = () => icon.promise;
    await render({ type: 'open_web', params: { url: 'https://a.com' } });
    expect(calls('site_icon').map((call) => call.args)).toStrictEqual([{ url: 'https://a.com' }]);
    const input = document.querySelector('input')!;
    await act(async () => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'https://b.com');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await act(async () => icon.resolve('data:image/png;base64,OLD'));
    expect(icons).toStrictEqual([]);
  });

  it('lists the tab sets newest first, reads again on focus, and suggests a name for the pick', async () => {
    await render({ type: 'open_tab_set', params: { tab_set_id: 't1', display_name: '읽을거리' } });
    const radios = [...document.querySelectorAll<HTMLInputElement>('input[type="radio"]')];
    expect([...document.querySelectorAll('.tab-set-name')].map((n) => n.textContent)).toStrictEqual(['주간 회의', '읽을거리']);
    expect(radios.map((radio) => radio.checked)).toStrictEqual([false, true]);
    expect(document.querySelector('.tab-set-count')?.textContent).toBe('탭 3개');
    await act(async () => radios[0].click());
    expect(changes.at(-1)).toStrictEqual([
      { type: 'open_tab_set', params: { tab_set_id: 't2', display_name: '주간 회의' } },
      '주간 회의 열기',
    ]);

    const held = deferred<TabSetSummary[]>();
    mock.answer = (cmd) => (cmd === 'list_tab_sets' ? held.promise : null);
    await act(async () => void window.dispatchEvent(new Event('focus')));
    await act(async () => void window.dispatchEvent(new Event('focus')));
    expect(calls('list_tab_sets')).toHaveLength(2);
    held.reject({ message: '작업을 끝내지 못했습니다', repairable: false });
    await act(async () => {});
    expect(document.querySelector('.web-setting > [role="alert"]')?.textContent).toBe('작업을 끝내지 못했습니다');
    expect(document.querySelectorAll('input[type="radio"]')).toHaveLength(2);
  });

  it('says when there is no tab set yet', async () => {
    mock.answer = (cmd) => (cmd === 'list_tab_sets' ? [] : null);
    await render({ type: 'open_tab_set', params: { tab_set_id: '', display_name: '' } });
    expect(document.body.textContent).toContain('아직 저장한 탭 묶음이 없습니다.');
  });

  it('writes the copied tabs and the format into the action', async () => {
    await render({ type: 'browser_utility', params: { command: 'copy_links', scope: 'current_tab', format: 'title_url' } });
    const [scope, format] = [...document.querySelectorAll<HTMLSelectElement>('.web-setting > label select')];
    await act(async () => {
      format.value = 'markdown';
      format.dispatchEvent(new Event('change', { bubbles: true }));
    });
    await act(async () => {
      scope.value = 'current_window';
      scope.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(changes.map(([action]) => action)).toStrictEqual([
      { type: 'browser_utility', params: { command: 'copy_links', scope: 'current_tab', format: 'markdown' } },
      { type: 'browser_utility', params: { command: 'copy_links', scope: 'current_window', format: 'markdown' } },
    ]);
    expect(calls('browser_connection')).toHaveLength(1);
  });
});
