import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Reservation } from '../shared/api';
import { EVENT_RESERVATIONS_CHANGED } from '../shared/types';
import { useTestLocale } from '../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import { RESERVATION_POLL_MS, ReservationStatus, reservationStateName } from './ReservationStatus';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
let rows: Reservation[];

const ID = '5c4e0000-0000-4000-8000-000000000001';
// 2026-03-01 09:30 and 18:00 in the test's time zone.
const START = new Date(2026, 2, 1, 9, 30).getTime() / 1000;
const CLOSE = new Date(2026, 2, 1, 18, 0).getTime() / 1000;
const row = (operation: 'start' | 'close', state: string, message: string | null = null): Reservation => ({
  skill_id: ID,
  operation,
  due_at: operation === 'start' ? START : CLOSE,
  state,
  message,
});

async function render(): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root!.render(<ReservationStatus id={ID} />));
  return host;
}

const reads = () => mock.calls.filter((call) => call.cmd === 'get_reservations').length;
const buttons = (host: HTMLElement) => [...host.querySelectorAll('button')].map((b) => b.textContent);
const press = (host: HTMLElement, label: string) =>
  act(async () => [...host.querySelectorAll('button')].find((b) => b.textContent === label)!.click());
const tick = (ms: number) => act(async () => void vi.advanceTimersByTime(ms));

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('ko');
  mock = installMockTransport();
  rows = [row('start', 'pending'), row('close', 'pending')];
  mock.answer = (cmd) => (cmd === 'get_reservations' ? rows : null);
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
  vi.useRealTimers();
});

describe('ReservationStatus', () => {
  it('reads the list on mount, every five seconds and on each change the program announces', async () => {
    const host = await render();
    expect(mock.calls[0]).toStrictEqual({ cmd: 'get_reservations', args: { id: ID } });
    expect(host.querySelector('section')?.getAttribute('aria-label')).toBe('예약 상태');
    expect([...host.querySelectorAll('.reservation-operation')].map((n) => n.textContent)).toStrictEqual(['실행', '닫기']);
    expect([...host.querySelectorAll('.reservation-state')].map((n) => n.textContent)).toStrictEqual(['예정', '예정']);
    const time = host.querySelector('.reservation-time')!.textContent!;
    expect(time).toContain('3월');
    expect(time).toContain('09');
    expect(time).toContain('30');

    await tick(RESERVATION_POLL_MS - 1);
    expect(reads()).toBe(1);
    rows = [row('start', 'completed'), row('close', 'needs_attention', '닫기 결과를 확인하세요. 작업을 끝내지 못했습니다')];
    await tick(1);
    expect(reads()).toBe(2);
    expect([...host.querySelectorAll('.reservation-state')].map((n) => n.textContent)).toStrictEqual(['완료', '확인 필요']);
    // Nothing is pending any more, so there is nothing to cancel.
    expect(buttons(host)).toStrictEqual([]);

    await act(async () => mock.emit(EVENT_RESERVATIONS_CHANGED, null));
    expect(reads()).toBe(3);

    // The message comes through the pages' message table, in English as its twin.
    await act(async () => setLocale('en'));
    expect(host.querySelector('.reservation-message')?.textContent).toBe(
      'Check whether it closed. Could not finish the operation.',
    );
    expect(host.querySelector('.reservation-time')?.textContent).toContain('Mar');
    expect(host.querySelector('.reservation-operation')?.textContent).toBe('Run');
  });

  it('asks before cancelling, keeps on "유지", and cancels every pending row on "예약 취소"', async () => {
    const host = await render();
    expect(buttons(host)).toStrictEqual(['예약 취소…']);
    await press(host, '예약 취소…');
    expect(host.querySelector('[role="group"]')?.getAttribute('aria-label')).toBe('예약 취소 확인');
    expect(host.textContent).toContain('예정된 실행과 닫기가 모두 취소됩니다.');
    expect(buttons(host)).toStrictEqual(['유지', '예약 취소']);
    await press(host, '유지');
    expect(host.querySelector('[role="group"]')).toBeNull();
    expect(mock.calls.some((call) => call.cmd === 'cancel_reservations')).toBe(false);

    const cancel = deferred<null>();
    mock.answer = (cmd) => (cmd === 'cancel_reservations' ? cancel.promise : rows);
    await press(host, '예약 취소…');
    await press(host, '예약 취소');
    expect(mock.calls.at(-1)).toStrictEqual({ cmd: 'cancel_reservations', args: { id: ID } });
    expect([...host.querySelectorAll('button')].every((b) => b.disabled)).toBe(true);
    // No poll while the cancel is under way.
    const before = reads();
    await tick(RESERVATION_POLL_MS * 2);
    expect(reads()).toBe(before);

    rows = [row('start', 'cancelled'), row('close', 'cancelled')];
    await act(async () => cancel.resolve(null));
    expect(reads()).toBe(before + 1);
    expect(host.querySelector('[role="group"]')).toBeNull();
    expect([...host.querySelectorAll('.reservation-state')].map((n) => n.textContent)).toStrictEqual(['취소됨', '취소됨']);
    expect(buttons(host)).toStrictEqual([]);
  });

  it('shows a failed cancel and keeps the question open; a failed read keeps the list', async () => {
    const host = await render();
    mock.answer = (cmd) =>
      cmd === 'cancel_reservations'
        ? Promise.reject({ message: '다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요', repairable: false, code: 'busy' })
        : rows;
    await press(host, '예약 취소…');
    await press(host, '예약 취소');
    expect(host.querySelector('[role="alert"]')?.textContent).toBe('다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요');
    expect(buttons(host)).toStrictEqual(['유지', '예약 취소']);
    expect([...host.querySelectorAll('button')].some((b) => b.disabled)).toBe(false);

    mock.answer = () => Promise.reject({ message: '저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요', repairable: true });
    await tick(RESERVATION_POLL_MS);
    expect(host.querySelector('[role="alert"]')?.textContent).toBe('저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요');
    expect(host.querySelectorAll('.reservation-row')).toHaveLength(2);
    // The next good read clears the alert.
    mock.answer = () => rows;
    await tick(RESERVATION_POLL_MS);
    expect(host.querySelector('[role="alert"]')).toBeNull();
  });

  it('shows nothing for an empty list, and only the alert when the first read fails', async () => {
    rows = [];
    let host = await render();
    expect(host.innerHTML).toBe('');
    act(() => root?.unmount());
    mock.answer = () => Promise.reject({ message: '작업을 끝내지 못했습니다', repairable: false });
    host = await render();
    expect(host.children).toHaveLength(1);
    expect(host.querySelector('[role="alert"]')?.textContent).toBe('작업을 끝내지 못했습니다');
  });

  it('drops answers that come after it is gone and stops its timer and listener', async () => {
    const late = deferred<Reservation[]>();
    mock.answer = () => late.promise;
    const host = await render();
    expect(mock.listenerCount(EVENT_RESERVATIONS_CHANGED)).toBe(1);
    act(() => root?.unmount());
    root = null;
    expect(mock.listenerCount(EVENT_RESERVATIONS_CHANGED)).toBe(0);
    const errors = vi.spyOn(console, 'error');
    await act(async () => late.resolve([row('start', 'pending')]));
    expect(host.innerHTML).toBe('');
    await tick(RESERVATION_POLL_MS * 3);
    expect(reads()).toBe(1);
    expect(errors).not.toHaveBeenCalled();
  });

  it('keeps the newer of two overlapping reads', async () => {
    const first = deferred<Reservation[]>();
    mock.answer = () => first.promise;
    const host = await render();
    mock.answer = () => [row('start', 'missed')];
    await act(async () => mock.emit(EVENT_RESERVATIONS_CHANGED, null));
    await act(async () => first.resolve([row('start', 'pending')]));
    expect([...host.querySelectorAll('.reservation-state')].map((n) => n.textContent)).toStrictEqual(['놓친 예약']);
  });

  it.each([
    ['pending', '예정', 'Scheduled'],
    ['claimed', '실행 중', 'Running'],
    ['completed', '완료', 'Done'],
    ['missed', '놓친 예약', 'Missed'],
    ['cancelled', '취소됨', 'Canceled'],
    ['needs_attention', '확인 필요', 'Needs attention'],
    ['something_new', '확인 필요', 'Needs attention'],
    ['constructor', '확인 필요', 'Needs attention'],
  ])('names the state %s', (state, korean, english) => {
    expect(reservationStateName(state)).toBe(korean);
    setLocale('en');
    expect(reservationStateName(state)).toBe(english);
  });
});
