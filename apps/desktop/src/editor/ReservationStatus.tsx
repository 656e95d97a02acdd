// The reservations of one program-schedule button, as the editor shows them in place of a shortcut:
// each planned open and close with its time and how it went, and a way to call off what is still to
// come. The list is read again every five seconds and whenever the program says the reservations
// changed, so a row the watcher marked missed or cancelled shows up without an event of its own.
import '../styles/reservations.css';
import { useCallback, useEffect, useRef, useState } from 'react';
import { api, errorMessage, type Reservation } from '../shared/api';
import { recordText } from '../shared/text/native-text';
import { shortDateTime } from '../shared/text/date-format';
import { t, useLocale } from '../shared/text/i18n';
import { listen } from '../shared/transport';
import { EVENT_RESERVATIONS_CHANGED } from '../shared/types';

export const RESERVATION_POLL_MS = 5000;

export interface ReservationStatusProps {
  // The schedule button's id.
  id: string;
}

const STATE_NAMES: Record<string, () => string> = {
  pending: () => t('예정', 'Scheduled'),
  claimed: () => t('실행 중', 'Running'),
  completed: () => t('완료', 'Done'),
  missed: () => t('놓친 예약', 'Missed'),
  cancelled: () => t('취소됨', 'Canceled'),
  needs_attention: () => t('확인 필요', 'Needs attention'),
};

// A state this page does not know reads as one to look at.
export function reservationStateName(state: string): string {
  return (Object.hasOwn(STATE_NAMES, state) ? STATE_NAMES[state] : STATE_NAMES.needs_attention)();
}

export function reservationOperationName(operation: string): string {
  return operation === 'start' ? t('실행', 'Run') : t('닫기', 'Close');
}

export function reservationTime(dueAt: number): string {
  return shortDateTime(new Date(dueAt * 1000));
}

export function ReservationStatus({ id }: ReservationStatusProps) {
  useLocale();
  const [list, setList] = useState<Reservation[]>([]);
  const [failure, setFailure] = useState('');
  const [confirming, setConfirming] = useState(false);
  const [busy, setBusy] = useState(false);
  const alive = useRef(true);
  const busyNow = useRef(false);
  // Reads are numbered so that an older answer arriving after a newer one changes nothing.
  const asked = useRef(0);

  const load = useCallback(async () => {
    const request = ++asked.current;
    try {
      const next = await api.getReservations(id);
      if (!alive.current || request !== asked.current) return;
      setList(Array.isArray(next) ? next : []);
      setFailure('');
    } catch (error) {
      if (!alive.current || request !== asked.current) return;
      setFailure(errorMessage(error));
    }
  }, [id]);

  useEffect(() => {
    alive.current = true;
    void load();
    const timer = setInterval(() => {
      if (!busyNow.current) void load();
    }, RESERVATION_POLL_MS);
    let stop: (() => void) | null = null;
    void listen(EVENT_RESERVATIONS_CHANGED, () => void load()).then((unlisten) => {
      if (alive.current) stop = unlisten;
      else unlisten();
    });
    return () => {
      alive.current = false;
      clearInterval(timer);
      stop?.();
    };
  }, [load]);

  const cancel = async () => {
    if (busyNow.current) return;
    busyNow.current = true;
    setBusy(true);
    try {
      await api.cancelReservations(id);
      if (!alive.current) return;
      setConfirming(false);
      await load();
    } catch (error) {
      if (alive.current) setFailure(errorMessage(error));
    } finally {
      busyNow.current = false;
      if (alive.current) setBusy(false);
    }
  };

  const alert = failure !== '' && (
    <p className="reservation-failure" role="alert">
      {failure}
    </p>
  );
  if (list.length === 0) return alert || null;

  const pending = list.some((row) => row.state === 'pending');
  return (
    <section className="reservation-status" aria-label={t('예약 상태', 'Schedule status')}>
      <h3 className="reservation-heading">{t('예약 상태', 'Schedule status')}</h3>
      <ul className="reservation-list">
        {list.map((row) => (
          <li key={row.operation} className="reservation-row" data-state={row.state}>
            <div className="reservation-line">
              <span className="reservation-operation">{reservationOperationName(row.operation)}</span>
              <span className="reservation-time">{reservationTime(row.due_at)}</span>
              <span className="reservation-state">{reservationStateName(row.state)}</span>
            </div>
            {row.message && <p className="reservation-message">{recordText(row.message)}</p>}
          </li>
        ))}
      </ul>
      {alert}
      {pending &&
        (confirming ? (
          <div className="reservation-confirm" role="group" aria-label={t('예약 취소 확인', 'Confirm canceling')}>
            <p>{t('예정된 실행과 닫기가 모두 취소됩니다.', 'Every scheduled run and close will be canceled.')}</p>
            <div className="reservation-actions">
              <button
                type="button"
                className="cn-button"
                data-variant="outline"
                disabled={busy}
                onClick={() => setConfirming(false)}
              >
                {t('유지', 'Keep')}
              </button>
              <button
                type="button"
                className="cn-button"
                data-variant="destructive"
                disabled={busy}
                onClick={() => void cancel()}
              >
                {t('예약 취소', 'Cancel schedule')}
              </button>
            </div>
          </div>
        ) : (
          <button
            type="button"
            className="cn-button reservation-cancel"
            data-variant="outline"
            disabled={busy}
            onClick={() => setConfirming(true)}
          >
            {t('예약 취소…', 'Cancel schedule…')}
          </button>
        ))}
    </section>
  );
}
