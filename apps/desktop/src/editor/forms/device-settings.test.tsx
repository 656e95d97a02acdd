import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DeviceInfo, SetDevice } from '../../shared/flow';
import type { Action, ToggleAudioDevice } from '../../shared/types';
import { useTestLocale } from '../../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../../test/mock-transport';
import { AudioToggleSetting } from './AudioToggleSetting';
import { friendlyDeviceName } from './mode-state';
import { automaticChoice, DeviceSetting } from './DeviceSetting';
import { KeepAwakeShutdownSetting, type KeepAwakeShutdownAction } from './KeepAwakeShutdownSetting';
import { WindowPlacementSetting } from './WindowPlacementSetting';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
let devices: DeviceInfo[];

const device = (id: string, name: string, kind: DeviceInfo['kind'], supported = true): DeviceInfo => ({ id, name, kind, supported });

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
  devices = [];
  mock.answer = (cmd, args) => {
    if (cmd === 'list_devices') return args?.kind ? devices.filter((entry) => entry.kind === args.kind) : devices;
    if (cmd === 'read_device') return { kind: 'output_roles', value: ['', 'out-2', 'out-2'] };
    if (cmd === 'monitor_count') return 1;
    return null;
  };
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

async function show(node: ReactNode): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root!.render(node));
  for (let i = 0; i < 6; i += 1) await act(async () => {});
  return host;
}
const radios = (host: HTMLElement) => [...host.querySelectorAll<HTMLInputElement>('input[type="radio"]')];
const microphone = (device_id = ''): SetDevice => ({
  setting: { kind: 'microphone_mute', device_id },
  value: { kind: 'toggle', value: true },
});

describe('DeviceSetting', () => {
  it('names a device without the bracketed group that ends it, nested brackets included', () => {
    const cases: [string, string][] = [
      ['Realtek (R) Speakers (High Definition Audio)', 'Realtek (R) Speakers'],
      ['Headset (USB) Left', 'Headset (USB) Left'],
      ['  Speakers (Dock (USB-C))  ', 'Speakers'],
      ['Display [HDMI]', 'Display'],
      ['(Unnamed)', '(Unnamed)'],
      ['Odd (name]', 'Odd (name]'],
      ['Speakers', 'Speakers'],
    ];
    for (const [name, shown] of cases) expect(friendlyDeviceName(name), name).toBe(shown);
  });

  it('chooses the only device by itself, except for the default output', () => {
    const one = [device('mic-1', '마이크 (USB)', 'microphone'), device('mon-1', '모니터', 'brightness', false)];
    expect(automaticChoice(microphone(), one)?.setting).toEqual({ kind: 'microphone_mute', device_id: 'mic-1' });
    expect(automaticChoice(microphone('mic-9'), one)).toBeNull();
    expect(automaticChoice({ setting: { kind: 'brightness', device_id: '' }, value: { kind: 'percent', value: 50 } }, one)).toBeNull();
    expect(
      automaticChoice({ setting: { kind: 'output_device' }, value: { kind: 'output_roles', value: ['', '', ''] } }, [
        device('out-1', '스피커', 'output'),
      ]),
    ).toBeNull();
  });

  it('fills in a lone microphone without a list, and leaves the id empty with two until one is picked', async () => {
    devices = [device('mic-1', '헤드셋 마이크 (USB)', 'microphone')];
    const changes: SetDevice[] = [];
    const host = await show(<DeviceSetting action={microphone()} problem="마이크를 고르세요" onChange={(next) => changes.push(next)} />);
    expect(changes).toEqual([{ ...microphone('mic-1') }]);
    expect(radios(host)).toHaveLength(0);
    expect(host.textContent).not.toContain('마이크를 고르세요');

    act(() => root?.unmount());
    devices = [device('mic-1', '헤드셋 마이크 (USB)', 'microphone'), device('mic-2', '웹캠 마이크', 'microphone')];
    changes.length = 0;
    const two = await show(<DeviceSetting action={microphone()} problem="마이크를 고르세요" onChange={(next) => changes.push(next)} />);
    expect(changes).toEqual([]);
    expect(radios(two)).toHaveLength(2);
    expect(two.textContent).toContain('바꿀 마이크');
    expect(two.textContent).toContain('마이크를 고르세요');
    await act(async () => radios(two)[1].click());
    expect(changes.at(-1)).toEqual(microphone('mic-2'));
  });

  it('an output pick fills all three roles and suggests a name with the particle the short name takes', async () => {
    devices = [
      device('out-1', '스피커 (Realtek Audio)', 'output'),
      device('out-2', '헤드셋 (USB)', 'output'),
      device('out-3', '모니터 스피커 골', 'output'),
      device('out-4', 'HDMI (NVIDIA)', 'output'),
      device('out-5', 'Realtek (R) Speakers (High Definition Audio)', 'output'),
      device('out-6', 'Headset (USB) Left', 'output'),
    ];
    const changes: [SetDevice, string | undefined][] = [];
    const action: SetDevice = { setting: { kind: 'output_device' }, value: { kind: 'output_roles', value: ['', '', ''] } };
    const host = await show(<DeviceSetting action={action} problem={null} onChange={(next, name) => changes.push([next, name])} />);
    expect(host.querySelector('.device-setting-note')?.closest('label')?.textContent).toContain('헤드셋');
    for (const radio of radios(host)) await act(async () => radio.click());
    // Only a bracketed group that ends the name goes, and only the last one.
    expect([...host.querySelectorAll('.ds-radio-row > span:first-of-type')].map((span) => span.textContent)).toEqual([
      '스피커',
      '헤드셋',
      '모니터 스피커 골',
      'HDMI',
      'Realtek (R) Speakers',
      'Headset (USB) Left',
    ]);
    expect(changes.map(([, name]) => name)).toEqual([
      '스피커로 전환',
      '헤드셋으로 전환',
      '모니터 스피커 골로 전환',
      'HDMI(으)로 전환',
      'Realtek (R) Speakers(으)로 전환',
      'Headset (USB) Left(으)로 전환',
    ]);
    expect(changes[1][0].value).toEqual({ kind: 'output_roles', value: ['out-2', 'out-2', 'out-2'] });
    setLocale('en');
    await act(async () => radios(host)[0].click());
    expect(changes.at(-1)?.[1]).toBe('Switch to Speakers');
  });

  it('the level form shows 50 for a value that is no percent, and lists only monitors that can be adjusted', async () => {
    devices = [device('mon-1', '모니터 1', 'brightness'), device('mon-2', '모니터 2', 'brightness', false)];
    const action: SetDevice = { setting: { kind: 'brightness', device_id: '' }, value: { kind: 'toggle', value: true } };
    const changes: SetDevice[] = [];
    const host = await show(<DeviceSetting action={action} problem="모니터를 고르세요" onChange={(next) => changes.push(next)} />);
    expect(host.textContent).toContain('50%');
    expect(changes[0].setting).toEqual({ kind: 'brightness', device_id: 'mon-1' });
    expect(host.textContent).toContain('모니터를 고르세요');
  });

  it('a failed device list shows its message and the form stays usable', async () => {
    mock.answer = (cmd) => (cmd === 'list_devices' ? Promise.reject({ message: '기기 목록을 읽지 못했습니다', repairable: false }) : null);
    const host = await show(<DeviceSetting action={microphone()} problem={null} onChange={() => {}} />);
    expect(host.querySelector('[role="alert"]')?.textContent).toBe('기기 목록을 읽지 못했습니다');
    expect(host.querySelectorAll('[aria-pressed]')).toHaveLength(2);
  });
});

describe('AudioToggleSetting', () => {
  it('keeps an unplugged saved device as a disabled entry and disables the other slot device', async () => {
    devices = [device('out-1', '스피커 (Realtek)', 'output'), device('out-2', '헤드셋', 'output'), device('mic-1', '마이크', 'microphone')];
    const command: ToggleAudioDevice = { direction: 'output', a: 'out-1', b: 'gone' };
    const host = await show(<AudioToggleSetting command={command} problem={null} onChange={() => {}} />);
    const [a, b] = [...host.querySelectorAll('select')];
    expect(b.value).toBe('gone');
    const saved = [...b.options].find((option) => option.value === 'gone')!;
    expect([saved.textContent, saved.disabled]).toEqual(['저장된 장치 · 연결 확인 필요', true]);
    expect([...b.options].find((option) => option.value === 'out-1')?.disabled).toBe(true);
    expect([...a.options].map((option) => option.textContent)).toEqual(['장치를 선택하세요', '스피커 (Realtek)', '헤드셋']);
  });

  it('drops the answer of a read that a change of direction overtook', async () => {
    const slow = deferred<DeviceInfo[]>();
    mock.answer = (cmd, args) =>
      cmd !== 'list_devices' ? null : args?.kind === 'output' ? slow.promise : [device('mic-1', '마이크 1', 'microphone')];
    const host = await show(<AudioToggleSetting command={{ direction: 'output', a: '', b: '' }} problem={null} onChange={() => {}} />);
    act(() => root!.render(<AudioToggleSetting command={{ direction: 'input', a: '', b: '' }} problem={null} onChange={() => {}} />));
    for (let i = 0; i < 4; i += 1) await act(async () => {});
    slow.resolve([device('out-1', '스피커', 'output'), device('out-2', '헤드셋', 'output')]);
    for (let i = 0; i < 4; i += 1) await act(async () => {});
    expect([...host.querySelector('select')!.options].map((option) => option.textContent)).toEqual(['장치를 선택하세요', '마이크 1']);
    expect(host.textContent).toContain('연결된 장치가 두 개 이상 필요합니다.');
    expect(host.textContent).toContain('마이크 A');
  });
});

describe('KeepAwakeShutdownSetting', () => {
  it('a saved 45 minutes shows no preset; a preset replaces the minutes and keeps the screen on', async () => {
    const changes: KeepAwakeShutdownAction[] = [];
    const action: KeepAwakeShutdownAction = { type: 'study_mode', params: { operation: 'start', minutes: 45, keep_screen_on: false } };
    const host = await show(<KeepAwakeShutdownSetting action={action} onChange={(next) => changes.push(next)} />);
    const times = host.querySelector('[aria-label="깨어 있을 시간"]')!;
    expect(times.querySelector('[aria-pressed="true"]')).toBeNull();
    await act(async () => [...times.querySelectorAll('button')].find((button) => button.textContent === '2시간')!.click());
    expect(changes).toEqual([{ type: 'study_mode', params: { operation: 'start', minutes: 120, keep_screen_on: true } }]);
    await act(async () => [...host.querySelectorAll('button')].find((button) => button.textContent === '해제')!.click());
    expect(changes.at(-1)).toEqual({ type: 'study_mode', params: { operation: 'stop' } });
  });

  it('the shutdown timer offers four hours and a cancel choice with its own note', async () => {
    const changes: KeepAwakeShutdownAction[] = [];
    const action: KeepAwakeShutdownAction = { type: 'windows_utility', params: { command: 'cancel_shutdown' } };
    const host = await show(<KeepAwakeShutdownSetting action={action} onChange={(next) => changes.push(next)} />);
    expect(host.textContent).toContain('누르면 예약된 종료를 취소합니다.');
    await act(async () => [...host.querySelectorAll('button')].find((button) => button.textContent === '종료 예약')!.click());
    expect(changes).toEqual([{ type: 'windows_utility', params: { command: 'shutdown_timer', minutes: 60 } }]);
    act(() => root!.render(<KeepAwakeShutdownSetting action={changes[0]} onChange={(next) => changes.push(next)} />));
    expect([...host.querySelectorAll('[aria-label="종료까지 남은 시간"] button')].map((button) => button.textContent)).toEqual([
      '30분',
      '1시간',
      '2시간',
      '4시간',
    ]);
  });
});

describe('WindowPlacementSetting', () => {
  it('with one monitor the other-monitor chord cannot be chosen, and a saved one still shows as selected', async () => {
    const changes: Action[] = [];
    const saved: Action = { type: 'send_hotkey', params: { chord: { modifiers: ['shift', 'win'], key: 'right' } } };
    const host = await show(<WindowPlacementSetting action={saved as never} onChange={(next) => changes.push(next)} />);
    const select = host.querySelector('select')!;
    expect(select.value).toBe('monitor');
    expect([...select.options].find((option) => option.value === 'monitor')?.disabled).toBe(true);
    expect(host.textContent).toContain('현재는 다른 모니터로 이동할 수 없습니다.');
    act(() => {
      select.value = 'left';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(changes).toEqual([{ type: 'send_hotkey', params: { chord: { modifiers: ['win'], key: 'Left' } } }]);
  });

  it('a current-window action offers the seven presets; a failed count says so', async () => {
    mock.answer = (cmd) => (cmd === 'monitor_count' ? Promise.reject('no') : null);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const action: Action = { type: 'windows_utility', params: { command: 'current_window', preset: 'top_right' } };
    const host = await show(<WindowPlacementSetting action={action as never} onChange={() => {}} />);
    const select = host.querySelector('select')!;
    expect(select.options).toHaveLength(7);
    expect(select.value).toBe('top_right');
    expect(host.textContent).toContain('모니터 수를 확인하지 못했습니다.');
  });
});
