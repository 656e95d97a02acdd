// A key field: shows a chord as key caps, records a new one by pressing it (never by typing it), and
// clears it. A recorded chord is checked against the program's other shortcuts before it is handed
// on; a chord someone else already uses is refused under the field.
import '../styles/editor.css';
import '../styles/settings.css';
import { useEffect, useId, useRef, useState } from 'react';
import { api, errorMessage } from '../shared/api';
import { skillFlow } from '../shared/text/copy-editor';
import { t, useLocale } from '../shared/text/i18n';
import { createShortcutCapture, type CaptureState, type ShortcutCapture } from './shortcut-capture';

export { shortcutKey } from './shortcut-capture';

// Chords other programs commonly use; a button on one of them may take the press first.
const COMMON_CHORD = /^Ctrl\+[ACVXZYSF]$/iu;

export interface ShortcutFieldProps {
  // What the shortcut starts: "기능" for a function, "모드" for a mode.
  kind?: '기능' | '모드';
  shortcut: string;
  // The owner whose own chord is no conflict ("bar", "pad", or a skill id).
  exceptId: string;
  labelled?: boolean;
  failureTarget?: string | null;
  failure?: string;
  onFieldFocus?: () => void;
  // True while recording or checking.
  onRecordingChange?: (recording: boolean) => void;
  // The recorded chord, or the empty text when the person clears the key.
  onShortcut: (shortcut: string) => void;
}

type FieldState = CaptureState | 'checking';

export function ShortcutField({
  kind = '기능',
  shortcut,
  exceptId,
  labelled = true,
  failureTarget = null,
  failure = '',
  onFieldFocus,
  onRecordingChange,
  onShortcut,
}: ShortcutFieldProps) {
  useLocale();
  const [state, setState] = useState<FieldState>('idle');
  const [preview, setPreview] = useState('');
  const [held, setHeld] = useState('');
  const [refusal, setRefusal] = useState('');
  const root = useRef<HTMLDivElement>(null);
  const hintId = useId();
  const latest = useRef({ onRecordingChange, onShortcut, exceptId });
  latest.current = { onRecordingChange, onShortcut, exceptId };
  // Moved by every new recording and by leaving, so a late owner answer is dropped.
  const check = useRef(0);
  const capture = useRef<ShortcutCapture | null>(null);

  const busy = state !== 'idle';
  const reported = useRef(false);
  useEffect(() => {
    if (reported.current === busy) return;
    reported.current = busy;
    latest.current.onRecordingChange?.(busy);
  }, [busy]);

  useEffect(() => {
    const made = createShortcutCapture({
      getRoot: () => root.current,
      onState: (next) => {
        setState(next);
        if (next !== 'releasing') setHeld('');
      },
      onCapture: setHeld,
      onPreview: setPreview,
      onError: setRefusal,
      onComplete: (chord) => {
        const mine = ++check.current;
        setState('checking');
        setRefusal('');
        api.shortcutOwner(chord, latest.current.exceptId).then(
          (owner) => {
            if (check.current !== mine) return;
            setState('idle');
            if (owner) setRefusal(`${chord}: ${skillFlow.shortcutTaken(owner)}`);
            else latest.current.onShortcut(chord);
          },
          (error: unknown) => {
            if (check.current !== mine) return;
            setState('idle');
            setRefusal(errorMessage(error));
          },
        );
      },
    });
    capture.current = made;
    return () => {
      check.current += 1;
      made.destroy();
      capture.current = null;
      if (reported.current) latest.current.onRecordingChange?.(false);
    };
  }, []);

  const stop = () => {
    if (state === 'checking') {
      check.current += 1;
      setState('idle');
    } else {
      capture.current?.cancel();
    }
  };
  const stopRef = useRef(stop);
  stopRef.current = stop;

  // While the owner is asked: Escape stops the check, and the editor's save key waits for it.
  useEffect(() => {
    if (state !== 'checking') return;
    const key = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.preventDefault();
        event.stopImmediatePropagation();
        stopRef.current();
      } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 's') {
        event.preventDefault();
        event.stopImmediatePropagation();
      }
    };
    window.addEventListener('keydown', key, true);
    return () => window.removeEventListener('keydown', key, true);
  }, [state]);

  // A press or the focus going outside the field stops a recording or a check.
  useEffect(() => {
    if (!busy) return;
    const outside = (event: Event) => {
      if (event.target instanceof Node && root.current?.contains(event.target)) return;
      stopRef.current();
    };
    window.addEventListener('pointerdown', outside, true);
    window.addEventListener('focusin', outside, true);
    return () => {
      window.removeEventListener('pointerdown', outside, true);
      window.removeEventListener('focusin', outside, true);
    };
  }, [busy]);

  const start = () => {
    check.current += 1;
    setRefusal('');
    setPreview('');
    capture.current?.start();
  };

  const parts = shortcut === '' ? [] : shortcut.split('+');
  const failureShown = refusal || (failureTarget === 'shortcut' ? failure : '');
  const warning =
    !busy && !failureShown && COMMON_CHORD.test(shortcut)
      ? t(
          `${shortcut}는 다른 앱에서도 자주 쓰는 키입니다. KESTOVAN 실행 중에는 이 버튼이 먼저 실행될 수 있습니다.`,
          `${shortcut} is commonly used in other apps. While KESTOVAN is running, this control may take priority.`,
        )
      : '';
  let hint = '';
  if (state === 'preparing') hint = skillFlow.shortcutPreparing;
  else if (state === 'checking') hint = t('단축키 확인 중…', 'Checking shortcut…');
  else if (state === 'recording') hint = preview ? `${preview} + ${t('다음 키', 'Next key')}` : skillFlow.shortcutListening;
  const note =
    failureShown || state === 'preparing' || state === 'checking'
      ? ''
      : state === 'releasing'
        ? t('키를 놓으면 지정됩니다. Esc로 취소합니다.', 'Release to confirm. Esc cancels.')
        : state === 'recording'
          ? skillFlow.shortcutCancelHint
          : '';
  const caps = (chord: string) => chord.split('+').map((part, i) => <kbd key={`${i}-${part}`}>{part}</kbd>);

  return (
    <div
      className="shortcut-field"
      ref={root}
      data-owner={exceptId}
      data-kind={kind}
      data-state={state}
      data-recording={busy || undefined}
      onFocus={() => onFieldFocus?.()}
    >
      {labelled && (
        <span className="shortcut-field-label">
          {skillFlow.shortcutLabel} <span className="shortcut-field-optional">{skillFlow.optional}</span>
        </span>
      )}
      <div className="shortcut-field-row">
        <span className="shortcut-field-keys" aria-live="polite">
          {state === 'releasing' && held ? (
            caps(held)
          ) : hint ? (
            <span className="shortcut-field-hint">{hint}</span>
          ) : parts.length > 0 ? (
            caps(shortcut)
          ) : (
            <span className="shortcut-field-none">{skillFlow.shortcutNone}</span>
          )}
        </span>
        <button
          type="button"
          className="ui-button"
          data-size="small"
          aria-describedby={note ? hintId : undefined}
          onClick={busy ? stop : start}
        >
          {busy ? skillFlow.shortcutCancel : parts.length > 0 ? skillFlow.shortcutChange : skillFlow.shortcutAdd}
        </button>
        {!busy && parts.length > 0 && (
          <button type="button" className="ui-button" data-size="small" data-variant="ghost" onClick={() => onShortcut('')}>
            {skillFlow.shortcutClear}
          </button>
        )}
      </div>
      {note && (
        <p className="shortcut-field-note" id={hintId}>
          {note}
        </p>
      )}
      {failureShown && (
        <p className="shortcut-field-failure" role="alert">
          {failureShown}
        </p>
      )}
      {warning && <p className="shortcut-field-note" data-kind="warning">{warning}</p>}
    </div>
  );
}
