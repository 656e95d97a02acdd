import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { DEFAULT_BUTTON_APPEARANCE } from '../../shared/button-appearance';
import { newGallerySkill } from '../../shared/draft';
import { appIconStore, appStore } from '../../shared/store';
import { templateById } from '../../shared/templates';
import type { Action, AppChoice } from '../../shared/types';
import { useTestLocale } from '../../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../../test/mock-transport';
import { AppScheduleSetting, scheduleFieldSeconds, scheduleFieldText, scheduleName } from './AppScheduleSetting';
import { SkillSetup } from '../SkillSetup';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
let changes: [Action, string | undefined, AppChoice | undefined][];
let icons: (string | null)[];

const NOTEPAD: AppChoice = { display_name: '메모장', target: 'C:\\Windows\\notepad.exe', kind: 'path' };
const schedule = (start: number | null = null, close: number | null = null, binding = ''): Action => ({
  type: 'program_schedule',
  params: { app: { binding_id: binding, display_name: binding ? '메모장' : '' }, start_at: start, close_at: close },
});
const local = (y: number, m: number, d: number, h: number, min: number) => new Date(y, m - 1, d, h, min).getTime() / 1000;

async function render(action: Action, props: { icon?: boolean } = {}): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  const draw = (next: Action) =>
    root!.render(
      <AppScheduleSetting
        action={next as Extract<Action, { type: 'open_app' | 'program_schedule' }>}
        appIcon={null}
        problem={null}
        onChange={(changed, name, choice) => {
          changes.push([changed, name, choice]);
          draw(changed);
        }}
        onAppIcon={props.icon ? (url) => icons.push(url) : undefined}
      />,
    );
  await act(async () => draw(action));
  return host;
}

const field = (label: string) =>
  [...document.querySelectorAll('label')].find((l) => l.textContent?.startsWith(label))!.querySelector('input')!;
const enter = (input: HTMLInputElement, text: string) =>
  act(async () => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
const pickNotepad = async () => {
  await act(async () => [...document.querySelectorAll('button')].find((b) => b.textContent?.startsWith('프로그램 선택'))!.click());
  await act(async () => {});
  await act(async () => document.querySelector<HTMLButtonElement>('.app-picker-row')!.click());
};

beforeEach(() => {
  setLocale('ko');
  changes = [];
  icons = [];
  mock = installMockTransport();
  Object.assign(appStore, { current: { apps: [], loading: false, loaded: false, error: null } });
  Object.assign(appIconStore, { current: { ready: new Map() } });
  mock.answer = (cmd) => {
    if (cmd === 'list_apps') return [NOTEPAD];
    if (cmd === 'list_app_bindings') return [{ binding_id: 'b-note', display_name: '메모장', kind: 'path', target: NOTEPAD.target }];
    return null;
  };
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

describe('the schedule time fields', () => {
  it.each([
    [null, ''],
    [0, ''],
    [local(2026, 3, 1, 9, 30), '2026-03-01T09:30'],
    [local(2026, 12, 31, 23, 59) + 59, '2026-12-31T23:59'],
  ])('show %s as %j', (seconds, text) => {
    expect(scheduleFieldText(seconds)).toBe(text);
  });

  it.each([
    ['', null],
    ['2026-03-01T09:30', local(2026, 3, 1, 9, 30)],
    ['2026-03-01T09:30:59', local(2026, 3, 1, 9, 30) + 59],
    ['2026-03-01T09:30:59.900', local(2026, 3, 1, 9, 30) + 59],
    ['not a time', null],
  ])('read %j as %s', (text, seconds) => {
    expect(scheduleFieldSeconds(text)).toBe(seconds);
  });

  it('names a schedule after its program', () => {
    expect(scheduleName(' 메모장 ')).toBe('메모장 예약');
    setLocale('en');
    expect(scheduleName('Notepad')).toBe('Schedule Notepad');
    expect(scheduleName('  ')).toBe('');
  });
});

describe('AppScheduleSetting', () => {
  it('sets and clears the times, and says the close note only with a close time', async () => {
    await render(schedule());
    expect(document.querySelector('.setting-heading')?.textContent).toBe('실행할 프로그램');
    expect(field('실행 시각').value).toBe('');
    expect(document.body.textContent).not.toContain('닫을 때 앱이 저장할지 물으면 직접 선택하세요.');
    await enter(field('실행 시각'), '2026-03-01T09:30');
    await enter(field('닫을 시각'), '2026-03-01T18:00');
    expect(changes.map(([action]) => action)).toStrictEqual([
      schedule(local(2026, 3, 1, 9, 30)),
      schedule(local(2026, 3, 1, 9, 30), local(2026, 3, 1, 18, 0)),
    ]);
    expect(field('닫을 시각').value).toBe('2026-03-01T18:00');
    expect(document.body.textContent).toContain('닫을 때 앱이 저장할지 물으면 직접 선택하세요.');
    await enter(field('실행 시각'), '');
    expect(changes.at(-1)![0]).toStrictEqual(schedule(null, local(2026, 3, 1, 18, 0)));
  });

  it('puts the picked program into a schedule with a schedule name and the choice to bind', async () => {
    await render(schedule(local(2026, 3, 1, 9, 30)));
    await pickNotepad();
    expect(changes).toStrictEqual([[schedule(local(2026, 3, 1, 9, 30), null, 'b-note'), '메모장 예약', NOTEPAD]]);
    expect(document.querySelector('.app-schedule-name')?.textContent).toBe('메모장');
    expect(document.querySelector('.app-picker-row')).toBeNull();
    // The picture of a schedule is its own; no program icon is handed on.
    expect(icons).toStrictEqual([]);
  });

  it('makes an open-app action, and hands on the large icon only while the action still opens that program', async () => {
    const icon = deferred<string | null>();
    const answer = mock.answer;
    mock.answer = (cmd, args) => (cmd === 'app_icon' && args?.large ? icon.promise : answer(cmd, args));
    await render({ type: 'open_app', params: { app: { binding_id: '', display_name: '' } } }, { icon: true });
    expect(document.body.textContent).not.toContain('실행 시각');
    await pickNotepad();
    expect(changes[0]).toStrictEqual([{ type: 'open_app', params: { app: { binding_id: 'b-note', display_name: '메모장' } } }, '메모장 열기', NOTEPAD]);
    await act(async () => icon.resolve('data:image/png;base64,AAAA'));
    expect(icons).toStrictEqual(['data:image/png;base64,AAAA']);
  });
});

describe('on the setup screen', () => {
  it('asks a schedule for its program and times, and shows its reservations where a shortcut would be', async () => {
    const template = templateById('program-schedule')!;
    const skill = { ...newGallerySkill(template), actions: [schedule(local(2026, 3, 1, 9, 30), null, 'b-note')] };
    mock.answer = (cmd) =>
      cmd === 'get_reservations'
        ? [{ skill_id: skill.id, operation: 'start', due_at: local(2026, 3, 1, 9, 30), state: 'pending', message: null }]
        : null;
    const host = document.createElement('div');
    document.body.append(host);
    root = createRoot(host);
    await act(async () =>
      root!.render(
        <SkillSetup
          template={template}
          skill={skill}
          appearance={{ ...DEFAULT_BUTTON_APPEARANCE }}
          shortcut=""
          fullCaptureOutput={{ to: 'clipboard' }}
          legacy={false}
          problem={null}
          failureTarget={null}
          failure=""
          onName={() => {}}
          onAction={() => {}}
          onAppIcon={() => {}}
          onShortcut={() => {}}
        />,
      ),
    );
    expect(field('실행 시각').value).toBe('2026-03-01T09:30');
    expect(document.querySelector('.app-schedule-name')?.textContent).toBe('메모장');
    expect(mock.calls.find((call) => call.cmd === 'get_reservations')?.args).toStrictEqual({ id: skill.id });
    expect(document.querySelector('.reservation-status')?.getAttribute('aria-label')).toBe('예약 상태');
    expect(document.querySelector('.setup-shortcut')).toBeNull();
  });
});
