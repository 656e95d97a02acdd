import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installMockTransport, uiError, type MockTransport } from '../test/mock-transport';
import { api, errorMessage, isBusyError, isUiError, isUnknownCommand } from './api';
import { localeStore } from './text/i18n';
import type { PadLayout } from '../pad/layout';

let mock: MockTransport;
beforeEach(() => {
  mock = installMockTransport();
});

const layout = (tag: string): PadLayout => ({
  version: 3,
  controls: ['volume'],
  order: [`control:volume`, `skill:${tag}`],
  sizes: { 'control:volume': '4x1' },
  columns: 4,
  positions: { 'control:volume': { column: 0, row: 0 } },
  look: { frame: { name: tag }, controls: {} },
});

async function sent(call: () => Promise<unknown>) {
  mock.calls = [];
  await call();
  expect(mock.calls).toHaveLength(1);
  return mock.calls[0];
}

describe('wrappers', () => {
  it('are 133, each sending the command named by its own name in snake case', async () => {
    const names = Object.keys(api);
    expect(names).toHaveLength(133);
    expect(new Set(names).size).toBe(133);
    // The three wrappers that read fields of their argument get one; the others take anything.
    const needs: Record<string, unknown[]> = {
      savePadLayout: [layout('a'), layout('b')],
      appIcon: [{ kind: 'path', target: 'x' }],
      saveAppBinding: [{ binding_id: 'b', display_name: 'd', target: 't', kind: 'path' }],
    };
    for (const name of names) {
      const wrapper = api[name as keyof typeof api] as (...args: unknown[]) => Promise<unknown>;
      const call = await sent(() => wrapper(...(needs[name] ?? [])));
      expect(call.cmd, name).toBe(name.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`));
    }
    expect(names).not.toContain('renameSkill');
    expect(names).not.toContain('getUiLocale');
  });

  it('send exactly the argument objects of the commands that depart from the plain rule', async () => {
    const cases: [string, () => Promise<unknown>, Record<string, unknown> | undefined][] = [
      ['runSkill with an id alone', () => api.runSkill('s1'), { id: 's1', document: null, targets: {} }],
      ['runSkill with a document', () => api.runSkill('s1', 'C:\\a.pdf'), { id: 's1', document: 'C:\\a.pdf', targets: {} }],
      [
        'trySkill',
        () => api.trySkill({ id: 'k' } as never),
        { skill: { id: 'k' }, document: null, targets: {}, pendingApp: null },
      ],
      ['dropBar without a middle point', () => api.dropBar('bar', 560, 72), { label: 'bar', width: 560, height: 72 }],
      [
        'dropBar with a middle point',
        () => api.dropBar('panel', 640, 520, { x: 10, y: 20 }),
        { label: 'panel', width: 640, height: 520, middleX: 10, middleY: 20 },
      ],
      ['stopActiveMode()', () => api.stopActiveMode(), { expectedId: null }],
      ['stopActiveMode(id)', () => api.stopActiveMode('m'), { expectedId: 'm' }],
      ['listDevices()', () => api.listDevices(), { kind: null }],
      ['listDevices(kind)', () => api.listDevices('brightness'), { kind: 'brightness' }],
      ['browserConnection()', () => api.browserConnection(), { browser: null }],
      ['snapshotBrowserTabs()', () => api.snapshotBrowserTabs(), { browser: null }],
      ['focusBar()', () => api.focusBar(), { label: 'bar', active: true }],
      ['focusBar(popup, false)', () => api.focusBar('popup', false), { label: 'popup', active: false }],
      ['shelfList()', () => api.shelfList(), { offset: 0 }],
      ['openDashboardCreate()', () => api.openDashboardCreate(), { openOnly: false }],
      ['restoreSettings(name)', () => api.restoreSettings('focus'), { name: 'focus', forget: false }],
      [
        'savePadControlAppearance without add',
        () => api.savePadControlAppearance('volume', { name: 'v' }),
        { control: 'volume', appearance: { name: 'v' }, add: false },
      ],
      [
        'saveSkillSetup without a pending app',
        () => api.saveSkillSetup({ id: 'k' } as never, null as never, null),
        { skill: { id: 'k' }, appearance: null, shortcut: null, pendingApp: null },
      ],
      [
        'appIcon flattens the app beside large',
        () => api.appIcon({ kind: 'apps_folder', target: 'Calc' }),
        { kind: 'apps_folder', target: 'Calc', large: false },
      ],
      [
        'saveAppBinding sends the record under snake_case keys',
        () => api.saveAppBinding({ binding_id: 'b1', display_name: '메모장', kind: 'path', target: 'C:\\n.exe' }),
        { binding_id: 'b1', display_name: '메모장', target: 'C:\\n.exe', kind: 'path' },
      ],
      ['moveBar sends only the label', () => api.moveBar('bar'), { label: 'bar' }],
      ['setTheme(null) follows the system', () => api.setTheme(null), { theme: null }],
      ['setPadHotkey(null) clears the key', () => api.setPadHotkey(null), { keys: null }],
      ['setQuickbarLayout(null)', () => api.setQuickbarLayout(null), { layout: null }],
      ['stashLink with nulls', () => api.stashLink('https://a', null, null), { url: 'https://a', title: null, into: null }],
      [
        'shelfOpen with no connection token',
        () => api.shelfOpen('e', [0, 2], null),
        { id: 'e', indices: [0, 2], connectionToken: null },
      ],
      ['openSite', () => api.openSite('updates'), { page: 'updates' }],
      ['dismissPadOnboarding', () => api.dismissPadOnboarding('bar_tip'), { part: 'bar_tip' }],
      ['duplicateTemplate keeps its snake_case key', () => api.duplicateTemplate('device.mute'), { template_id: 'device.mute' }],
      ['a command without arguments passes no object', () => api.takeMainIntent(), undefined],
    ];
    for (const [what, call, args] of cases) {
      expect((await sent(call)).args, what).toStrictEqual(args);
    }
  });

  it('savePadLayout sends the six placement fields of both layouts and never the look', async () => {
    const { args } = await sent(() => api.savePadLayout(layout('new'), layout('old')));
    const placement = (tag: string) => {
      const { look: _look, ...rest } = layout(tag);
      return rest;
    };
    expect(args).toStrictEqual({ layout: placement('new'), expectedPlacement: placement('old') });
  });

  it('resolve with the reply and reject with the failure exactly as sent', async () => {
    mock.answer = () => ({ version: '1.3.2', library_path: 'x' });
    await expect(api.about()).resolves.toStrictEqual({ version: '1.3.2', library_path: 'x' });
    const failure = { message: '찾을 수 없는 Skill입니다', repairable: false };
    mock.answer = () => Promise.reject(failure);
    await expect(api.getSkill('x')).rejects.toBe(failure);
  });
});

describe('failures', () => {
  it('isUiError and isBusyError look only at message and code', () => {
    const cases: [unknown, boolean, boolean][] = [
      [{ message: 'x' }, true, false],
      [{ message: 'x', repairable: true, code: 'busy' }, true, true],
      [{ message: 'x', repairable: false, code: 'pad_layout_conflict' }, true, false],
      [{ message: 'x', code: null }, true, false],
      [{ message: 5 }, false, false],
      ['Command x not found', false, false],
      [null, false, false],
      [undefined, false, false],
      [{ code: 'busy' }, false, false],
    ];
    for (const [value, ui, busy] of cases) {
      expect(isUiError(value), JSON.stringify(value)).toBe(ui);
      expect(isBusyError(value), JSON.stringify(value)).toBe(busy);
    }
  });

  it('isUnknownCommand knows only the dispatcher\'s text for that very command', () => {
    expect(isUnknownCommand('Command get_bar_hotkey not found', 'get_bar_hotkey')).toBe(true);
    expect(isUnknownCommand('Command get_pad_hotkey not found', 'get_bar_hotkey')).toBe(false);
    expect(isUnknownCommand({ message: 'Command get_bar_hotkey not found' }, 'get_bar_hotkey')).toBe(false);
    expect(isUnknownCommand('command get_bar_hotkey not found', 'get_bar_hotkey')).toBe(false);
    expect(isUnknownCommand(undefined, 'get_bar_hotkey')).toBe(false);
  });

  it('errorMessage shows a UiError message and the fixed sentence for anything else', async () => {
    const console = vi.spyOn(globalThis.console, 'error').mockImplementation(() => {});
    mock.answer = (_cmd, args) => args?.locale;
    expect(errorMessage({ message: '모르는 문장입니다', repairable: false })).toBe('모르는 문장입니다');
    expect(errorMessage('Command get_skil not found')).toBe('작업을 끝내지 못했습니다');
    expect(console).toHaveBeenCalledWith('ostrel: unexpected error', 'Command get_skil not found');

    await localeStore.set('en');
    expect(errorMessage('Command get_skil not found')).toBe('Could not finish the operation.');
    expect(errorMessage({ message: '모르는 문장입니다', repairable: false })).toBe('모르는 문장입니다');
    // A UiError comes with the key of its sentence's row; by that key it reads in English.
    expect(errorMessage(uiError('codecs.task_failed'))).toBe('Could not finish the operation.');
    expect(errorMessage({ message: '작업을 끝내지 못했습니다', repairable: false })).toBe('작업을 끝내지 못했습니다');
    await localeStore.set('ko');
  });
});
