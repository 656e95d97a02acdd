import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../../test/mock-transport';
import { RunState } from './state';
import type { Unlisten } from '../transport';
import type { ModeTransition } from '../types';

const setLocale = useTestLocale();
let mock: MockTransport;
beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
});

const flush = () => new Promise((done) => setTimeout(done, 0));
const started = (skill_id: string | undefined, skill_name: string) => ({ index: 0, kind: 'capture', skill_id, skill_name, total: 1 });
const busyRefusal = { message: '다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요', repairable: false, code: 'busy' };
const changing: ModeTransition = { id: 'm', name: '공부 모드', phase: 'restoring', finished: false, error: null };

describe('RunState', () => {
  it('is busy from the first announced action to the finish of the same skill', async () => {
    const runs = new RunState();
    runs.start();
    await flush();
    expect(runs.busy).toBe(false);
    mock.emit('ostrel://action-started', started('a', '메모'));
    expect([runs.busy, runs.skillId, runs.title]).toStrictEqual([true, 'a', '메모']);
    // Another skill's finish is not this run's.
    mock.emit('ostrel://skill-finished', { skill_id: 'b' });
    expect(runs.busy).toBe(true);
    mock.emit('ostrel://skill-finished', { skill_id: 'a' });
    expect(runs.busy).toBe(false);
  });

  it('names the transition over the run, and refuses a press with the running name', async () => {
    const runs = new RunState();
    runs.start();
    await flush();
    mock.emit('ostrel://action-started', started('a', '메모'));
    mock.emit('mode-transition', changing);
    expect([runs.skillId, runs.title]).toStrictEqual(['m', '공부 모드']);
    expect(runs.rejectBusy()).toBe(true);
    expect(runs.blockedReason).toBe('공부 모드 실행 중입니다. 끝난 뒤 다시 시도하세요');
    setLocale('en');
    expect(runs.rejectBusy(busyRefusal)).toBe(true);
    expect(runs.blockedReason).toBe('공부 모드 is running. Try again when it finishes.');
    expect(runs.blockedAttempt).toBe(2);
    // The next announced action clears the refusal.
    mock.emit('ostrel://action-started', started('a', '메모'));
    expect(runs.blockedReason).toBeNull();
  });

  it('refuses only what must be refused, with the refusal’s own words when nothing is named', async () => {
    const runs = new RunState();
    expect(runs.rejectBusy()).toBe(false);
    expect(runs.rejectBusy({ message: '이 Skill을 찾을 수 없습니다', repairable: false })).toBe(false);
    expect(runs.rejectBusy(busyRefusal)).toBe(true);
    expect(runs.blockedReason).toBe('다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요');
    expect(runs.blockedAttempt).toBe(1);
  });

  it('keeps a transition read at the start only when no event came meanwhile', async () => {
    const read = deferred<ModeTransition | null>();
    mock.answer = () => read.promise;
    const runs = new RunState();
    runs.start();
    await flush();
    mock.emit('mode-transition', { ...changing, finished: true });
    read.resolve(changing);
    await flush();
    expect(runs.busy).toBe(false);

    const other = new RunState();
    mock.answer = () => changing;
    other.start();
    await flush();
    expect(other.busy).toBe(true);
  });

  it('counts users, clears everything when the last one stops, and ignores a stop given twice', async () => {
    const runs = new RunState();
    const first = runs.start();
    const second = runs.start();
    await flush();
    expect(mock.listenerCount('ostrel://action-started')).toBe(1);
    mock.emit('ostrel://action-started', started('a', '메모'));
    first();
    first();
    expect(runs.busy).toBe(true);
    second();
    expect(runs.busy).toBe(false);
    expect(mock.listenerCount('ostrel://action-started')).toBe(0);
  });

  it('removes a listener whose registration completes after the stop, and ignores an old generation', async () => {
    const registrations: { event: string; done: (stop: Unlisten) => void; handler: (p: unknown) => void }[] = [];
    mock.listen = (event, handler) =>
      new Promise((done) => registrations.push({ event, done, handler }));
    const runs = new RunState();
    const stop = runs.start();
    stop();
    let removed = 0;
    for (const registration of registrations) registration.done(() => (removed += 1));
    await flush();
    expect(removed).toBe(3);
    registrations.find((r) => r.event === 'ostrel://action-started')!.handler(started('a', '메모'));
    expect(runs.busy).toBe(false);
    expect(mock.calls.filter((c) => c.cmd === 'get_mode_transition')).toHaveLength(0);
  });
});
