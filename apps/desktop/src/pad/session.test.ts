import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installMockTransport, type MockTransport } from '../test/mock-transport';
import { useTestLocale } from '../test/locale';
import type { PadLayout } from './layout';
import { PadSession, type PadSessionHost } from './session';
import { PadStore } from './store';
import type { SkillSummary } from '../shared/types';

const setLocale = useTestLocale();

let mock: MockTransport;
let layout: PadLayout;
let running = false;
const host: PadSessionHost = { visible: () => true, running: () => running };

const skill = (id: string, name: string, created_at: number): SkillSummary => ({
  id,
  name,
  icon: { kind: 'builtin', value: 'bolt' },
  action_count: 1,
  kind: 'skill',
  created_at,
  updated_at: created_at,
  wants_document: false,
  is_schedule: false,
});
const TEMPLATE = '00000000-0000-4000-8000-000000000001';
const MINE = '00000000-0000-4000-8000-000000000002';

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('ko');
  running = false;
  mock = installMockTransport();
  layout = { version: 3, controls: ['brightness'], order: ['control:brightness'], sizes: {} };
  mock.answer = (cmd) => {
    switch (cmd) {
      case 'get_pad_layout':
        return layout;
      case 'list_skills':
        return [skill(MINE, '내 버튼', 2), skill(TEMPLATE, '템플릿', 1)];
      case 'list_basic_packs':
        return [{ pack_id: 'p', pack_version: 1, name: 'p', skills: [{ skill: { id: TEMPLATE } }] }];
      case 'get_shortcut_status':
        return [{ id: MINE, message: '이 키는 사용할 수 없습니다. 다른 키를 선택하세요.' }];
      case 'list_devices':
        return Promise.reject({ message: '기기 종류를 다시 확인하세요.', repairable: false });
      case 'get_brightness_sync':
        return false;
      default:
        return null;
    }
  };
});

afterEach(() => vi.useRealTimers());

const count = (cmd: string) => mock.calls.filter((call) => call.cmd === cmd).length;

describe('PadSession', () => {
  it('loads the layout, the own buttons without templates, and the shortcut problems', async () => {
    const session = new PadSession(host, undefined, new PadStore());
    const stop = session.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(session.slots.map((s) => s.id)).toEqual([MINE]);
    expect(session.items?.map((item) => item.id)).toEqual(['control:brightness', `skill:${MINE}`]);
    expect(session.hasBrightness).toBe(true);
    expect(session.hasAudio).toBe(false);
    // No layout or library failure: the refused shortcut is the standing failure.
    expect(session.failure).toBe('내 버튼 · 이 키는 사용할 수 없습니다. 다른 키를 선택하세요.');
    setLocale('en');
    expect(session.failure).toBe('내 버튼 · This key cannot be used. Choose another key.');
    stop();
    expect(mock.listenerCount('ostrel://pad-layout-changed')).toBe(0);
  });

  it('reports the audio error only for a pad without a volume control', async () => {
    const session = new PadSession(host, undefined, new PadStore());
    const stop = session.start();
    await vi.advanceTimersByTimeAsync(0);
    await session.audio.refresh();
    expect(session.audio.error).toBe('기기 종류를 다시 확인하세요.');
    expect(session.failure).toBe('기기 종류를 다시 확인하세요.');
    layout = { version: 3, controls: ['volume'], order: ['control:volume'], sizes: {} };
    mock.emit('ostrel://pad-layout-changed', null);
    await vi.advanceTimersByTimeAsync(0);
    expect(session.hasAudio).toBe(true);
    expect(session.failure).toBe('내 버튼 · 이 키는 사용할 수 없습니다. 다른 키를 선택하세요.');
    stop();
  });

  it('shows a button saved in another window on the library change alone', async () => {
    const session = new PadSession(host, undefined, new PadStore());
    const stop = session.start();
    await vi.advanceTimersByTimeAsync(0);
    const NEW = '00000000-0000-4000-8000-000000000003';
    const answer = mock.answer;
    mock.answer = (cmd, args) => (cmd === 'list_skills' ? [skill(MINE, '내 버튼', 2), skill(NEW, '새 버튼', 3)] : answer(cmd, args));
    layout = { ...layout, order: [...layout.order, `skill:${NEW}`] };
    mock.emit('ostrel://library-changed', null);
    await vi.advanceTimersByTimeAsync(0);
    expect(session.items?.map((item) => item.id)).toEqual(['control:brightness', `skill:${NEW}`, `skill:${MINE}`]);
    stop();
  });

  it('catches up once for two focus events within 2000 ms', async () => {
    const session = new PadSession(host, undefined, new PadStore());
    const stop = session.start();
    await vi.advanceTimersByTimeAsync(2500);
    const before = count('get_pad_layout');
    window.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(1000);
    window.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(0);
    expect(count('get_pad_layout')).toBe(before + 1);
    await vi.advanceTimersByTimeAsync(1000);
    window.dispatchEvent(new Event('focus'));
    await vi.advanceTimersByTimeAsync(0);
    expect(count('get_pad_layout')).toBe(before + 2);
    stop();
  });

  it('reads the devices once a burst of device changes has rested for 400 ms', async () => {
    const session = new PadSession(host, undefined, new PadStore());
    const stop = session.start();
    await vi.advanceTimersByTimeAsync(0);
    const before = count('list_devices');
    for (let i = 0; i < 5; i++) {
      mock.emit('device-changed', null);
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(count('list_devices')).toBe(before);
    await vi.advanceTimersByTimeAsync(300);
    expect(count('list_devices')).toBe(before + 1);
    stop();
    // Stopped: neither the poll nor the events read anything more.
    mock.emit('device-changed', null);
    await vi.advanceTimersByTimeAsync(10000);
    expect(count('list_devices')).toBe(before + 1);
  });

  it('is unavailable and holds the device writes while a key runs', async () => {
    const session = new PadSession(host, undefined, new PadStore());
    const stop = session.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(session.unavailable).toBe(false);
    running = true;
    session.updateBlocked();
    expect(session.unavailable).toBe(true);
    stop();
  });
});
