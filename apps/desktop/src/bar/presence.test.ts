import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installMockTransport, uiError, type MockTransport } from '../test/mock-transport';
import { useTestLocale } from '../test/locale';
import { BarPresence, MODE_DONE_MS, REVEAL_GRACE_MS, type BarPresenceHost } from './presence';
import type { ExecutionSummary, SkillSummary } from '../shared/types';

const setLocale = useTestLocale();

const skill = (id: string, name: string, kind: 'skill' | 'mode' = 'skill'): SkillSummary => ({
  id,
  name,
  icon: { kind: 'builtin', value: 'bolt' },
  action_count: 1,
  kind,
  created_at: 1,
  updated_at: 1,
  wants_document: false,
  is_schedule: false,
});
const NOTES = skill('00000000-0000-4000-8000-000000000001', '메모');
const FOCUS = skill('00000000-0000-4000-8000-000000000002', '집중', 'mode');
const REST = skill('00000000-0000-4000-8000-000000000003', '휴식', 'mode');

let mock: MockTransport;
let clock = 0;
let closed = 0;
let asked: SkillSummary[] = [];
let state = { dragging: false, runningKey: false, modeChanging: false, pinned: true, mode: null as { id: string; name: string } | null };

function presence(): BarPresence {
  const host: BarPresenceHost = {
    closePopup: () => (closed += 1),
    dragging: () => state.dragging,
    runningKey: () => state.runningKey,
    modeChanging: () => state.modeChanging,
    skill: (id) => [NOTES, FOCUS, REST].find((s) => s.id === id) ?? null,
    name: (s) => s.name,
    currentMode: () => state.mode,
    ask: (s) => asked.push(s),
    pinned: () => state.pinned,
  };
  return new BarPresence(host, () => clock);
}

const count = (cmd: string) => mock.calls.filter((call) => call.cmd === cmd).length;
const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('ko');
  mock = installMockTransport('bar');
  clock = 10_000;
  closed = 0;
  asked = [];
  state = { dragging: false, runningKey: false, modeChanging: false, pinned: true, mode: null };
});
afterEach(() => vi.useRealTimers());

describe('a press outside the bar', () => {
  it('is ignored within 300 ms of a summon or a reveal, and hides an unpinned bar after', async () => {
    const bar = presence();
    state.pinned = false;
    for (const bringOut of [() => bar.summoned(), () => bar.reveal()]) {
      mock.calls.length = 0;
      bringOut();
      clock += REVEAL_GRACE_MS - 1;
      bar.surfaceDismissed();
      await settle();
      expect(count('hide_bar')).toBe(0);
      clock += 1;
      bar.surfaceDismissed();
      await settle();
      expect(count('hide_bar')).toBe(1);
    }
  });

  it('only closes the popup of a pinned bar, and the bar stays', async () => {
    const bar = presence();
    clock += 5000;
    bar.surfaceDismissed();
    await settle();
    expect(closed).toBe(1);
    expect(count('hide_bar')).toBe(0);
  });

  it('is ignored during a drag and while the bar runs one of its keys', async () => {
    const bar = presence();
    state.pinned = false;
    clock += 5000;
    state.dragging = true;
    bar.surfaceDismissed();
    expect(closed).toBe(0);
    state.dragging = false;
    state.runningKey = true;
    bar.surfaceDismissed();
    await settle();
    expect(count('hide_bar')).toBe(0);
  });

  it('a dismissal overtaken by a reveal keeps the newer report', async () => {
    const bar = presence();
    bar.startError({ message: '앱을 찾지 못했습니다', repairable: false });
    let release!: () => void;
    mock.answer = (cmd) => (cmd === 'hide_bar' ? new Promise((done) => (release = () => done(null))) : null);
    const dismissed = bar.dismiss();
    await settle();
    bar.startError({ message: '다른 실패', repairable: false });
    release();
    await dismissed;
    expect(bar.activity).toMatchObject({ kind: 'done', failed: '다른 실패' });
    const again = bar.dismiss();
    release();
    await again;
    expect(bar.activity).toEqual({ kind: 'idle' });
  });
});

describe('the running readout', () => {
  it('starts from the first action, counts the finished ones and ends with the skill', () => {
    const bar = presence();
    bar.actionStarted({ index: 0, kind: 'open_web', skill_name: '출근', total: 3 });
    expect(bar.activity).toEqual({ kind: 'running', name: '출근', at: 0, total: 3, action: '웹사이트 열기', mode: false });
    bar.actionFinished();
    bar.actionStarted({ index: 1, kind: 'open_app', skill_name: 'ignored', total: 9 });
    expect(bar.activity).toMatchObject({ name: '출근', at: 1, total: 3, action: '앱 열기' });
    bar.actionFinished();
    expect(bar.activity).toMatchObject({ at: 2 });
    bar.skillFinished();
    expect(bar.activity).toEqual({ kind: 'idle' });
  });

  it('ignores actions while a mode changes, and shows the mode turning on and off', () => {
    const bar = presence();
    state.modeChanging = true;
    bar.modeTransition({ id: FOCUS.id, name: '집중', phase: 'applying', finished: false, error: null });
    bar.actionStarted({ index: 0, kind: 'open_web', skill_name: '집중', total: 2 });
    expect(bar.activity).toMatchObject({ kind: 'running', name: '집중', action: '켜는 중', mode: true });
    bar.modeTransition({ id: FOCUS.id, name: '집중', phase: 'restoring', finished: false, error: null });
    expect(bar.activity).toMatchObject({ action: '끄는 중' });
  });

  it('a finished mode shows done for a second; a failed one stays and brings the bar out', async () => {
    const bar = presence();
    bar.modeTransition({ id: FOCUS.id, name: '집중', phase: 'applying', finished: true, error: null });
    expect(bar.activity).toMatchObject({ kind: 'done', failed: null });
    await vi.advanceTimersByTimeAsync(MODE_DONE_MS);
    expect(bar.activity).toEqual({ kind: 'idle' });
    expect(count('show_bar')).toBe(0);
    bar.modeTransition({ id: FOCUS.id, name: '집중', phase: 'restoring', finished: true, error: '모드를 끄지 못했습니다' });
    await vi.advanceTimersByTimeAsync(MODE_DONE_MS * 2);
    expect(bar.activity).toMatchObject({ kind: 'done', name: '집중', failed: '모드를 끄지 못했습니다', phase: 'restoring' });
    expect(count('show_bar')).toBe(1);
  });

  it('English words for the readout in the English interface', () => {
    setLocale('en');
    const bar = presence();
    bar.modeTransition({ id: FOCUS.id, name: 'Focus', phase: 'applying', finished: false, error: null });
    expect(bar.activity).toMatchObject({ action: 'Turning on' });
    bar.startError({ message: 'x', repairable: false });
    expect(bar.activity).toMatchObject({ name: 'Run with shortcut' });
  });
});

describe('reports', () => {
  const summary = (state: 'succeeded' | 'failed', reason: string | null = null): ExecutionSummary => ({
    skill_id: NOTES.id,
    skill_name: NOTES.name,
    total: 1,
    succeeded: state === 'succeeded' ? 1 : 0,
    failed: state === 'failed' ? 1 : 0,
    skipped: 0,
    partial: 0,
    cancelled: false,
    results: [{ index: 0, status: { state, reason } }] as ExecutionSummary['results'],
  });

  it('a shortcut run that fell short is reported with its first reason and a retry', () => {
    const bar = presence();
    bar.shortcutRunFailed(summary('failed', '웹 주소를 열지 못했습니다'));
    expect(bar.activity).toEqual({ kind: 'done', name: '메모', failed: '웹 주소를 열지 못했습니다', retry: NOTES });
    expect(count('show_bar')).toBe(1);
    bar.shortcutRunFailed(summary('succeeded'));
    expect(count('show_bar')).toBe(1);
  });

  it('a start refused as busy is silent; any other refusal is reported under the shortcut', () => {
    const bar = presence();
    bar.startError({ message: '다른 작업이 실행 중입니다', repairable: false, code: 'busy' });
    expect(bar.activity).toEqual({ kind: 'idle' });
    bar.startError({ message: '앱을 찾지 못했습니다', repairable: false });
    expect(bar.activity).toMatchObject({ kind: 'done', name: '단축키로 실행', failed: '앱을 찾지 못했습니다' });
  });

  it('says a refused start in English by the key its event carries', () => {
    setLocale('en');
    const bar = presence();
    bar.startError(uiError('platform.app_not_found', { display_name: '메모' }));
    expect(bar.activity).toMatchObject({
      kind: 'done',
      name: 'Run with shortcut',
      failed: 'The app ‘메모’ could not be found on this PC.',
    });
  });

  it('asks before another mode replaces the one on, and not when nothing would be replaced', () => {
    const bar = presence();
    bar.confirmModeSwitch(REST.id);
    expect(asked).toEqual([]);
    state.mode = { id: FOCUS.id, name: '집중' };
    bar.confirmModeSwitch(FOCUS.id);
    bar.confirmModeSwitch('00000000-0000-4000-8000-00000000000f');
    expect(asked).toEqual([]);
    state.modeChanging = true;
    bar.confirmModeSwitch(REST.id);
    expect(asked).toEqual([]);
    state.modeChanging = false;
    bar.confirmModeSwitch(REST.id);
    expect(asked).toEqual([REST]);
    expect(count('show_bar')).toBe(1);
  });

  it('a collapse closes the popup and forgets the report', () => {
    const bar = presence();
    let dropped = 0;
    bar.onDismissed = () => (dropped += 1);
    bar.startError({ message: '앱을 찾지 못했습니다', repairable: false });
    bar.collapsed();
    expect(bar.activity).toEqual({ kind: 'idle' });
    expect([closed, dropped]).toEqual([1, 1]);
  });
});
