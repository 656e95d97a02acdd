import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installMockTransport, type MockTransport } from '../../test/mock-transport';
import { useTestLocale } from '../../test/locale';
import type { DeviceInfo, DeviceSetting, DeviceValue, SetDevice } from '../../shared/flow';
import { changedOutput, noDeviceValue, PadAudio } from './audio';
import { BRIGHTNESS_UNREAD, brightnessPartialText, PadBrightness, type BrightnessResult } from './brightness';
import { PadControlDevices } from './control-devices';
import type { PadItem } from '../layout';

const setLocale = useTestLocale();

// A small machine: outputs with volume and mute, the default output, monitors with levels.
interface Machine {
  outputs: DeviceInfo[];
  monitors: DeviceInfo[];
  defaultOutput: string;
  volume: Record<string, number>;
  muted: Record<string, boolean>;
  level: Record<string, number>;
  failing: Set<string>;
  busy: number;
  sync: boolean;
  shared: string | null;
}

let mock: MockTransport;
let machine: Machine;

const output = (id: string, supported?: boolean): DeviceInfo => ({ id, name: `Out ${id}`, kind: 'output', supported });
const monitor = (id: string, supported?: boolean): DeviceInfo => ({
  id,
  name: `Monitor ${id}`,
  kind: 'brightness',
  supported,
});
const writes = (cmd: string) => mock.calls.filter((call) => call.cmd === cmd);

function read(setting: DeviceSetting): DeviceValue {
  switch (setting.kind) {
    case 'output_device':
      return { kind: 'output_roles', value: [machine.defaultOutput, machine.defaultOutput, machine.defaultOutput] };
    case 'volume':
      return { kind: 'percent', value: machine.volume[setting.device_id] };
    case 'output_mute':
      return { kind: 'toggle', value: machine.muted[setting.device_id] };
    case 'brightness':
      return { kind: 'percent', value: machine.level[setting.device_id] };
    default:
      throw new Error('unexpected read');
  }
}

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('ko');
  mock = installMockTransport();
  machine = {
    outputs: [output('b'), output('a')],
    monitors: [monitor('m1'), monitor('m2')],
    defaultOutput: 'a',
    volume: { a: 30, b: 50 },
    muted: { a: false, b: true },
    level: { m1: 40, m2: 70 },
    failing: new Set(),
    busy: 0,
    sync: false,
    shared: null,
  };
  mock.answer = (cmd, args) => {
    switch (cmd) {
      case 'list_devices':
        return args?.kind === 'output' ? machine.outputs : machine.monitors;
      case 'read_device':
        return read(args?.setting as DeviceSetting);
      case 'adjust_device': {
        if (machine.busy > 0) {
          machine.busy -= 1;
          return Promise.reject({ message: '다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요', repairable: true, code: 'busy' });
        }
        const { setting, value } = args?.command as SetDevice;
        if (setting.kind === 'volume' && value.kind === 'percent') machine.volume[setting.device_id] = value.value;
        if (setting.kind === 'output_mute' && value.kind === 'toggle') machine.muted[setting.device_id] = value.value;
        if (setting.kind === 'output_device' && value.kind === 'output_roles') machine.defaultOutput = value.value[1];
        return setting.kind === 'output_device' ? value : read(setting);
      }
      case 'adjust_brightness': {
        if (machine.busy > 0) {
          machine.busy -= 1;
          return Promise.reject({ message: 'busy', repairable: true, code: 'busy' });
        }
        const { deviceId, value, sync } = args as { deviceId: string; value: number; sync: boolean };
        const targets = sync ? machine.monitors.map((m) => m.id) : [deviceId];
        return targets.map((id): BrightnessResult => {
          const name = machine.monitors.find((m) => m.id === id)!.name;
          if (machine.failing.has(id)) return { id, name, value: null, error: '설정하지 못했습니다' };
          machine.level[id] = value;
          return { id, name, value, error: null };
        });
      }
      case 'get_brightness_sync':
        return machine.sync;
      case 'get_brightness_monitor':
        return machine.shared;
      default:
        return null;
    }
  };
});

afterEach(() => {
  vi.useRealTimers();
});

const settle = () => vi.advanceTimersByTimeAsync(0);

describe('PadAudio', () => {
  it('reads the outputs sorted by id with the default output current', async () => {
    const audio = new PadAudio();
    await audio.refresh();
    expect(audio.outputs.map((o) => o.id)).toEqual(['a', 'b']);
    expect([audio.currentId, audio.volume, audio.muted, audio.error]).toEqual(['a', 30, false, '']);
  });

  it('writes a drag from 30 to 60 within the batch wait once, and never shows an older value', async () => {
    const audio = new PadAudio();
    await audio.refresh();
    const shown: (number | null)[] = [];
    audio.subscribe(() => shown.push(audio.volume));
    for (let value = 31; value <= 60; value++) {
      audio.setVolume(value);
      await vi.advanceTimersByTimeAsync(1);
    }
    await vi.advanceTimersByTimeAsync(60);
    expect(writes('adjust_device').map((call) => (call.args?.command as SetDevice).value)).toEqual([
      { kind: 'percent', value: 60 },
    ]);
    expect(audio.volume).toBe(60);
    const after = shown.slice(shown.indexOf(60));
    expect(after.every((value) => value === 60)).toBe(true);
    expect(audio.busy).toBe(false);
  });

  it('keeps a value refused as busy and writes it again 120 ms after the drain', async () => {
    const audio = new PadAudio();
    await audio.refresh();
    machine.busy = 1;
    audio.setVolume(45);
    await vi.advanceTimersByTimeAsync(60);
    expect(writes('adjust_device')).toHaveLength(1);
    expect(audio.queued).toBe(true);
    expect(audio.error).toBe('');
    await vi.advanceTimersByTimeAsync(119);
    expect(writes('adjust_device')).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(writes('adjust_device')).toHaveLength(2);
    expect(machine.volume.a).toBe(45);
    expect(audio.queued).toBe(false);
  });

  it('holds a move while blocked and writes it once the block is lifted', async () => {
    const audio = new PadAudio();
    await audio.refresh();
    audio.setBlocked(true);
    audio.setVolume(70);
    await vi.advanceTimersByTimeAsync(500);
    expect(writes('adjust_device')).toHaveLength(0);
    expect(audio.volume).toBe(70);
    audio.setBlocked(false);
    await settle();
    expect(machine.volume.a).toBe(70);
  });

  it('answers changedOutput and writes nothing when the default output changed under a queued move', async () => {
    const audio = new PadAudio();
    await audio.refresh();
    audio.setVolume(80);
    machine.defaultOutput = 'b';
    await vi.advanceTimersByTimeAsync(60);
    expect(writes('adjust_device')).toHaveLength(0);
    expect(audio.error).toBe(changedOutput());
    expect(audio.error).toBe('출력 장치가 바뀌었습니다. 다시 조절하세요.');
  });

  it('offers the other of two outputs as next, none with one, and never switches a bound control', async () => {
    const audio = new PadAudio();
    await audio.refresh();
    expect(audio.next?.id).toBe('b');
    expect(await audio.selectOutput('b')).toBe(true);
    await settle();
    expect(audio.currentId).toBe('b');
    expect(audio.next?.id).toBe('a');
    expect((writes('adjust_device')[0].args?.command as SetDevice).value).toEqual({
      kind: 'output_roles',
      value: ['b', 'b', 'b'],
    });
    machine.outputs = [output('a')];
    machine.defaultOutput = 'a';
    await audio.refresh();
    expect(audio.next).toBeNull();
    const bound = new PadAudio('a');
    await bound.refresh();
    expect(await bound.selectOutput('a')).toBe(false);
  });

  it('reads a control bound to an unlisted output as an error, never the default output', async () => {
    const audio = new PadAudio('gone');
    await audio.refresh();
    expect([audio.currentId, audio.volume]).toEqual(['', null]);
    expect(audio.error).toBe(noDeviceValue());
  });

  it('publishes an empty list and no error without any output', async () => {
    machine.outputs = [];
    const audio = new PadAudio();
    await audio.refresh();
    expect([audio.outputs, audio.currentId, audio.volume, audio.error]).toEqual([[], '', null, '']);
  });

  it('toggles mute on the current output', async () => {
    const audio = new PadAudio();
    await audio.refresh();
    await audio.toggleMute();
    await settle();
    expect(machine.muted.a).toBe(true);
    expect(audio.muted).toBe(true);
  });
});

describe('PadBrightness', () => {
  it('writes the partial-failure text only after the last value of a synced drag', async () => {
    machine.sync = true;
    machine.failing.add('m2');
    const brightness = new PadBrightness();
    await brightness.refresh();
    expect(brightness.synced).toBe(true);
    const errors: string[] = [];
    brightness.subscribe(() => errors.push(brightness.error));
    brightness.setLevel(50);
    await vi.advanceTimersByTimeAsync(80);
    expect(brightness.error).toBe('1/2개 조절됨 · Monitor m2 확인 필요');
    // Mid-drag a newer value goes out again and nothing is reported.
    errors.length = 0;
    brightness.setLevel(55);
    await vi.advanceTimersByTimeAsync(80);
    expect(errors.filter((text) => text !== '' && text !== brightness.error)).toEqual([]);
    setLocale('en');
    expect(brightnessPartialText([
      { id: 'm1', name: 'One', value: 1, error: null },
      { id: 'm2', name: 'Two', value: null, error: 'x' },
    ])).toBe('1/2 adjusted · check Two');
  });

  it('keeps a mid-drag write silent when a newer value waits', async () => {
    machine.sync = true;
    machine.failing.add('m2');
    const brightness = new PadBrightness();
    await brightness.refresh();
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const plain = mock.answer;
    mock.answer = (cmd, args) => (cmd === 'adjust_brightness' ? gate.then(() => plain(cmd, args)) : plain(cmd, args));
    brightness.setLevel(60);
    await vi.advanceTimersByTimeAsync(80);
    brightness.setLevel(65);
    release();
    await settle();
    expect(writes('adjust_brightness').map((call) => call.args?.value)).toEqual([60, 65]);
    expect(brightness.error).toBe('1/2개 조절됨 · Monitor m2 확인 필요');
    expect(brightness.level).toBe(65);
  });

  it('makes an unsupported monitor current only when no other qualifies, and reads no level for it', async () => {
    machine.monitors = [monitor('m1', false), monitor('m2')];
    const brightness = new PadBrightness();
    await brightness.refresh();
    expect(brightness.currentId).toBe('m2');
    expect(brightness.next).toBeNull();
    machine.monitors = [monitor('m1', false)];
    const only = new PadBrightness();
    await only.refresh();
    expect([only.currentId, only.level]).toEqual(['m1', null]);
    expect(mock.calls.some((call) => call.cmd === 'read_device' && (call.args?.setting as DeviceSetting & { device_id?: string }).device_id === 'm1')).toBe(false);
  });

  it('follows a monitor chosen in another window unless bound to one', async () => {
    const brightness = new PadBrightness();
    const bound = new PadBrightness('m1');
    const stops = [brightness.startSync(), bound.startSync()];
    await settle();
    await brightness.refresh();
    await bound.refresh();
    mock.emit('ostrel://brightness-monitor', 'm2');
    await settle();
    expect(brightness.currentId).toBe('m2');
    expect(brightness.level).toBe(70);
    expect(bound.currentId).toBe('m1');
    stops.forEach((stop) => stop());
  });

  it('shows its own text when a level read answers something else', async () => {
    const plain = mock.answer;
    mock.answer = (cmd, args) => (cmd === 'read_device' ? { kind: 'toggle', value: true } : plain(cmd, args));
    const brightness = new PadBrightness();
    await brightness.refresh();
    expect(brightness.error).toBe(BRIGHTNESS_UNREAD);
    expect(brightness.currentId).toBe('m1');
  });
});

describe('PadControlDevices', () => {
  it('gives a control tied to a device its own state and the rest the defaults', async () => {
    const audio = new PadAudio();
    const brightness = new PadBrightness();
    const devices = new PadControlDevices(audio, brightness);
    const items: PadItem[] = [
      { id: 'control:volume', size: '4x1', control: 'volume' },
      { id: 'control:brightness', size: '4x1', control: 'brightness' },
    ];
    devices.update(items, { frame: {}, controls: { volume: { device_id: 'b' } } });
    await settle();
    const bound = devices.audioFor('control:volume');
    expect(bound).not.toBe(audio);
    expect([bound.currentId, bound.volume]).toEqual(['b', 50]);
    expect(devices.brightnessFor('control:brightness')).toBe(brightness);
    devices.update(items, { frame: {}, controls: {} });
    expect(devices.audioFor('control:volume')).toBe(audio);
  });
});
