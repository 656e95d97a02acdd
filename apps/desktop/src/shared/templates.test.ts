import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../test/locale';
import { template } from '../test/templates';
import { builtInNames, skillTemplates, templateFor, windowPlacementAction, windowPlacementFor } from './templates';
import { availableSkillTemplates } from './template-setup';
import type { Action } from './types';

const setLocale = useTestLocale();
beforeEach(() => setLocale('ko'));


describe('the template library', () => {
  it('holds 35 templates with unique ids, and offers 26 of them in library order', () => {
    expect(skillTemplates).toHaveLength(35);
    expect(new Set(skillTemplates.map((t) => t.id)).size).toBe(35);
    expect(availableSkillTemplates.map((t) => t.id)).toStrictEqual([
      'program-schedule',
      'notepad',
      'calculator',
      'task_manager',
      'toggle_theme',
      'sleep',
      'color_picker',
      'lock_screen',
      'shutdown-timer',
      'show-desktop',
      'open-file',
      'open-folder',
      'open-app',
      'open-web',
      'capture',
      'window-placement',
      'clipboard-history',
      'snippet',
      'volume',
      'sound-mute',
      'output-device',
      'microphone-mute',
      'output-toggle',
      'input-toggle',
      'brightness',
      'keep-awake',
    ]);
  });

  it('recognises its own fresh action for every template', () => {
    for (const entry of skillTemplates) expect(templateFor(entry.action())?.id, entry.id).toBe(entry.id);
  });

  it.each<[string, Action, string | undefined, string | undefined]>([
    ['close duplicates, not offered', { type: 'browser_utility', params: { command: 'close_duplicates' } }, 'close-duplicate-tabs', undefined],
    ['an older chord placement', { type: 'send_hotkey', params: { chord: { modifiers: ['shift', 'win'], key: 'right' } } }, 'window-placement', undefined],
    ['a cancelled shutdown', { type: 'windows_utility', params: { command: 'cancel_shutdown' } }, 'shutdown-timer', '종료 예약 취소'],
    ['a shutdown timer', { type: 'windows_utility', params: { command: 'shutdown_timer', minutes: 30 } }, 'shutdown-timer', '종료 예약'],
    ['keep awake released', { type: 'study_mode', params: { operation: 'stop' } }, 'keep-awake', '화면 켜 두기 해제'],
    ['a wallpaper', { type: 'windows_utility', params: { command: 'wallpaper', path: 'C:\\a.png' } }, 'wallpaper', undefined],
    ['a copied phrase', { type: 'copy_text', params: { text: '안녕하세요' } }, 'snippet', undefined],
    ['a phrase from the run input', { type: 'type_text', params: { source: { mode: 'input' } } }, undefined, undefined],
    ['a window capture', { type: 'capture', params: { area: 'active_window', output: { to: 'clipboard' } } }, undefined, undefined],
    ['a full screen capture', { type: 'capture', params: { area: 'full_screen', output: { to: 'clipboard' } } }, 'capture', undefined],
    ['Win+d in lower case', { type: 'send_hotkey', params: { chord: { modifiers: ['win'], key: 'd' } } }, 'show-desktop', undefined],
    ['Win+Ctrl+D', { type: 'send_hotkey', params: { chord: { modifiers: ['win', 'ctrl'], key: 'D' } } }, undefined, undefined],
    ['a notification', { type: 'notify', params: { title: 'a', message: 'b' } }, undefined, undefined],
  ])('templateFor: %s', (_case, action, id, look) => {
    const found = templateFor(action);
    expect(found?.id).toBe(id);
    if (look !== undefined) expect(found?.lookFor?.(action).name).toBe(look);
  });

  it('answers no template for no action, and the pictures that go with each kind of key', () => {
    expect(templateFor(null)).toBeUndefined();
    const off: Action = { type: 'windows_utility', params: { command: 'cancel_shutdown' } };
    expect(template('shutdown-timer').lookFor?.(off).iconName).toBe('power-off');
    expect(template('keep-awake').lookFor?.(template('keep-awake').action()).iconName).toBe('coffee');
    setLocale('en');
    expect(template('shutdown-timer').lookFor?.(off).name).toBe('Cancel shutdown');
  });

  it('builds the three opening descriptions from the name and its particle, in each language', () => {
    expect(template('notepad').description).toBe('메모장을 엽니다.');
    expect(template('calculator').description).toBe('계산기를 엽니다.');
    expect(template('task_manager').description).toBe('작업 관리자를 엽니다.');
    setLocale('en');
    expect(template('task_manager').description).toBe('Open Task Manager.');
    expect(template('notepad').name).toBe('Notepad');
  });

  it('gives its usage and trial notes in the interface language, and none where it has none', () => {
    expect(template('show-desktop').usageNote).toBe('다시 실행하면 창이 돌아옵니다.');
    expect(template('shutdown-timer').testNote).toBe('실행하면 실제로 종료가 예약됩니다.');
    expect(template('notepad').usageNote).toBeUndefined();
    setLocale('en');
    expect(template('show-desktop').usageNote).toBe('Run it again to bring the windows back.');
    expect(template('shutdown-timer').testNote).toBe('Running this schedules a real shutdown.');
    expect(template('shutdown-timer').description).toBe('Shut down the PC after a set time.');
    expect(template('notepad').testNote).toBeUndefined();
  });

  it('builds search words from both languages', () => {
    expect(template('notepad').keywords).toStrictEqual(['메모장', '메모장', 'Notepad', 'notepad', 'notes', 'text', 'editor']);
  });

  it('names the built-in names of each template, with the older English name of open-app', () => {
    expect(builtInNames.get('notepad')).toStrictEqual(['메모장', 'Notepad']);
    expect(builtInNames.get('open-app')).toStrictEqual(['프로그램 열기', 'Open app', 'Open program']);
  });
});

describe('window placements', () => {
  it('goes between a choice and its action both ways', () => {
    const preset = windowPlacementAction('top_right');
    expect(preset).toStrictEqual({ type: 'windows_utility', params: { command: 'current_window', preset: 'top_right' } });
    expect(windowPlacementFor(preset)?.id).toBe('top_right');
    const monitor = windowPlacementAction('monitor');
    expect(monitor).toStrictEqual({ type: 'send_hotkey', params: { chord: { modifiers: ['win', 'shift'], key: 'Right' } } });
    expect(windowPlacementFor(monitor)?.id).toBe('monitor');
    expect(windowPlacementAction('nowhere')).toBeNull();
    expect(windowPlacementFor({ type: 'send_hotkey', params: { chord: { modifiers: ['win'], key: 'Down' } } })).toBeNull();
  });
});
