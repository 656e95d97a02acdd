// A key field: shows a chord as key caps, records a new one from the keyboard, and clears it. A chord
// is written as the modifiers held, in the order Ctrl, Alt, Shift, Win, then one key name, joined by
// "+". Recording listens on the window before every other handler and keeps the keys it takes from
// them, so Escape here cancels the recording and nothing else.
import { useCallback, useEffect, useId, useRef, useState } from 'react';
import { skillFlow } from '../lib/copy';
import { t, useLocale } from '../lib/i18n';

const NAMED_KEYS = new Set([
  'Backquote', 'Backslash', 'BracketLeft', 'BracketRight', 'Comma', 'Equal', 'Minus', 'Period', 'Quote',
  'Semicolon', 'Slash', 'Backspace', 'CapsLock', 'Enter', 'Space', 'Tab', 'Delete', 'End', 'Home',
  'Insert', 'PageDown', 'PageUp', 'PrintScreen', 'ScrollLock', 'Pause', 'ArrowDown', 'ArrowLeft',
  'ArrowRight', 'ArrowUp', 'NumLock', 'NumpadAdd', 'NumpadDecimal', 'NumpadDivide', 'NumpadEnter',
  'NumpadEqual', 'NumpadMultiply', 'NumpadSubtract', 'AudioVolumeDown', 'AudioVolumeUp',
  'AudioVolumeMute', 'MediaPlay', 'MediaPause', 'MediaPlayPause', 'MediaStop', 'MediaTrackNext',
  'MediaTrackPrevious',
]);
const MODIFIER_VALUES = new Set(['Control', 'Alt', 'Shift', 'Meta', 'OS']);
const COMPOSING_VALUES = new Set(['Process', 'Dead', 'Unidentified']);
const COMPOSING_KEY_CODE = 229;

// The name a key goes by in a chord, from the physical key where the event has one; none for a key
// that cannot be a shortcut key.
export function shortcutKey(event: Pick<KeyboardEvent, 'code' | 'key'>): string | null {
  const { code, key } = event;
  if (MODIFIER_VALUES.has(key)) return null;
  if (!code) {
    if (key === ' ') return 'Space';
    return /^[A-Za-z0-9]$/u.test(key) ? key.toUpperCase() : null;
  }
  if (/^Key[A-Z]$/u.test(code)) return code.slice(3);
  if (/^Digit[0-9]$/u.test(code)) return code.slice(5);
  if (/^Numpad[0-9]$/u.test(code) || /^F([1-9]|1[0-9]|2[0-4])$/u.test(code)) return code;
  return NAMED_KEYS.has(code) ? code : null;
}

function modifiersOf(event: KeyboardEvent): string[] {
  const held: string[] = [];
  if (event.ctrlKey) held.push('Ctrl');
  if (event.altKey) held.push('Alt');
  if (event.shiftKey) held.push('Shift');
  if (event.metaKey) held.push('Win');
  return held;
}

export interface ShortcutFieldProps {
  shortcut: string;
  // The owner whose own chord is no conflict ("bar", "pad", or a skill id).
  exceptId: string;
  labelled?: boolean;
  failureTarget?: 'shortcut' | null;
  failure?: string;
  onRecordingChange?: (recording: boolean) => void;
  // The recorded chord, or the empty text when the person clears the key.
  onShortcut: (shortcut: string) => void;
}

export function ShortcutField({
  shortcut,
  exceptId,
  labelled = true,
  failureTarget = null,
  failure = '',
  onRecordingChange,
  onShortcut,
}: ShortcutFieldProps) {
  useLocale();
  const [recording, setRecording] = useState(false);
  const [preview, setPreview] = useState('');
  const [refusal, setRefusal] = useState('');
  const root = useRef<HTMLDivElement>(null);
  const hintId = useId();
  const report = useRef(onRecordingChange);
  report.current = onRecordingChange;
  const hand = useRef(onShortcut);
  hand.current = onShortcut;
  const active = useRef(false);

  const stop = useCallback(() => {
    active.current = false;
    setRecording(false);
    setPreview('');
    report.current?.(false);
  }, []);

  const start = () => {
    active.current = true;
    setRefusal('');
    setPreview('');
    setRecording(true);
    report.current?.(true);
  };

  useEffect(() => {
    if (!recording) return;
    const take = (event: KeyboardEvent) => {
      if (event.isComposing || event.keyCode === COMPOSING_KEY_CODE || COMPOSING_VALUES.has(event.key)) return;
      event.preventDefault();
      event.stopPropagation();
      if (event.key === 'Escape' && modifiersOf(event).length === 0) return stop();
      if (event.repeat) return;
      const held = modifiersOf(event);
      if (MODIFIER_VALUES.has(event.key)) return setPreview(held.join('+'));
      const key = shortcutKey(event);
      if (!key) {
        setRefusal(t('이 키는 단축키로 지정할 수 없습니다. 다른 키를 누르세요.', 'This key cannot be used as a shortcut. Press another key.'));
        return;
      }
      stop();
      hand.current([...held, key].join('+'));
    };
    const release = (event: KeyboardEvent) => {
      event.stopPropagation();
      if (MODIFIER_VALUES.has(event.key)) setPreview(modifiersOf(event).join('+'));
    };
    // A press or the focus going outside the field, or the window losing the focus, stops it.
    const outside = (event: Event) => {
      if (event.target instanceof Node && root.current?.contains(event.target)) return;
      stop();
    };
    window.addEventListener('keydown', take, true);
    window.addEventListener('keyup', release, true);
    window.addEventListener('pointerdown', outside, true);
    window.addEventListener('focusin', outside, true);
    window.addEventListener('blur', stop);
    return () => {
      window.removeEventListener('keydown', take, true);
      window.removeEventListener('keyup', release, true);
      window.removeEventListener('pointerdown', outside, true);
      window.removeEventListener('focusin', outside, true);
      window.removeEventListener('blur', stop);
    };
  }, [recording, stop]);

  // Leaving the page while recording still ends the recording for whoever listens.
  useEffect(
    () => () => {
      if (active.current) report.current?.(false);
    },
    [],
  );

  const parts = shortcut === '' ? [] : shortcut.split('+');
  const shownFailure = refusal || (failureTarget === 'shortcut' ? failure : '');
  return (
    <div className="shortcut-field" ref={root} data-owner={exceptId} data-recording={recording || undefined}>
      {labelled && (
        <span className="shortcut-field-label">
          {skillFlow.shortcutLabel} <span className="shortcut-field-optional">{skillFlow.optional}</span>
        </span>
      )}
      <div className="shortcut-field-row">
        <span className="shortcut-field-keys" aria-live="polite">
          {recording ? (
            <span className="shortcut-field-hint">
              {preview ? `${preview} + …` : skillFlow.shortcutListening}
            </span>
          ) : parts.length > 0 ? (
            parts.map((part, i) => <kbd key={`${i}-${part}`}>{part}</kbd>)
          ) : (
            <span className="shortcut-field-none">{skillFlow.shortcutNone}</span>
          )}
        </span>
        <button
          type="button"
          className="ui-button"
          data-size="small"
          aria-describedby={recording ? hintId : undefined}
          onClick={recording ? stop : start}
        >
          {recording ? skillFlow.shortcutCancel : parts.length > 0 ? skillFlow.shortcutChange : skillFlow.shortcutAdd}
        </button>
        {!recording && parts.length > 0 && (
          <button type="button" className="ui-button" data-size="small" data-variant="ghost" onClick={() => onShortcut('')}>
            {skillFlow.shortcutClear}
          </button>
        )}
      </div>
      {recording && !shownFailure && (
        <p className="shortcut-field-note" id={hintId}>
          {skillFlow.shortcutCancelHint}
        </p>
      )}
      {shownFailure && (
        <p className="shortcut-field-failure" role="alert">
          {shownFailure}
        </p>
      )}
    </div>
  );
}
