// Recording a shortcut by pressing it. The page reads the chord from its own window's keyboard events;
// a chord the program has already registered globally never reaches the page, so for those the
// program reports the press and the release itself (the three capture events) while the page has
// told it a recording is under way. Either source counts.
//
// A recording goes idle -> preparing (the program has not yet accepted the session) -> recording
// (waiting for a chord) -> releasing (a chord is held; it becomes the value when its key is let go)
// -> idle. A chord pressed while preparing is kept and handled once the program answers.
import { api, errorMessage } from '../shared/api';
import { t } from '../shared/text/i18n';
import { listen, type Unlisten } from '../shared/transport';

import {
  EVENT_SHORTCUT_CAPTURED,
  EVENT_SHORTCUT_CAPTURE_RELEASED,
  EVENT_SHORTCUT_CAPTURE_CANCELLED,
} from '../shared/generated/contract';
export { EVENT_SHORTCUT_CAPTURED, EVENT_SHORTCUT_CAPTURE_RELEASED, EVENT_SHORTCUT_CAPTURE_CANCELLED };

export type CaptureState = 'idle' | 'preparing' | 'recording' | 'releasing';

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

// The modifiers an event says are held, in chord order.
export function heldModifiers(event: Pick<KeyboardEvent, 'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey'>): string[] {
  const held: string[] = [];
  if (event.ctrlKey) held.push('Ctrl');
  if (event.altKey) held.push('Alt');
  if (event.shiftKey) held.push('Shift');
  if (event.metaKey) held.push('Win');
  return held;
}

const isComposing = (event: KeyboardEvent) =>
  event.isComposing || event.keyCode === COMPOSING_KEY_CODE || COMPOSING_VALUES.has(event.key);

export const captureText = {
  startFailed: () => t('단축키 입력을 시작하지 못했습니다. 다시 지정하세요.', 'Could not start recording. Try again.'),
  stopFailed: () =>
    t(
      '단축키 입력을 마치지 못했습니다. 다른 창으로 이동한 뒤 다시 지정하세요.',
      'Could not finish recording. Switch to another window, then record again.',
    ),
  unusableKey: () =>
    t('이 키는 단축키로 지정할 수 없습니다. 다른 키를 누르세요.', 'This key cannot be used as a shortcut. Press another key.'),
};

export interface ShortcutCaptureOptions {
  onState?: (state: CaptureState) => void;
  // A chord is held.
  onCapture?: (chord: string) => void;
  // The held chord was let go: it is the value.
  onComplete: (chord: string) => void;
  onCancel?: () => void;
  // The modifiers held so far, or the empty text.
  onPreview?: (text: string) => void;
  // A message, or the empty text to clear it.
  onError?: (message: string) => void;
  // The element the recording belongs to.
  getRoot: () => HTMLElement | null;
}

export interface ShortcutCapture {
  start(): void;
  cancel(): void;
  destroy(): void;
  readonly state: CaptureState;
}

// The program's capture requests go out one after another, so a stop never overtakes the start it
// ends; a failed request does not hold up the next.
let requests: Promise<unknown> = Promise.resolve();
function request(capturing: boolean, session: string): Promise<null> {
  const sent = requests.then(() => api.setShortcutCapture(capturing, session));
  requests = sent.catch(() => {});
  return sent;
}

// The one recording of this page that is not idle.
let current: { cancel(): void } | null = null;

interface Chord {
  chord: string;
  // The physical key of a chord read from the page; none for one the program reported.
  code: string | null;
  released: boolean;
}

interface CaptureEvent {
  session?: unknown;
  keys?: unknown;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null;
const lastPart = (chord: string) => chord.slice(chord.lastIndexOf('+') + 1);

export function createShortcutCapture(options: ShortcutCaptureOptions): ShortcutCapture {
  let state: CaptureState = 'idle';
  let session: string | null = null;
  // Whether the program was asked to record this session (and not yet told to stop).
  let requested = false;
  let dialog: HTMLDialogElement | null = null;
  let queued: Chord | null = null;
  let held: Chord | null = null;
  let destroyed = false;
  let listening: Promise<void> | null = null;
  const unlistens: Unlisten[] = [];
  let generation = 0;

  const setState = (next: CaptureState) => {
    if (state === next) return;
    state = next;
    options.onState?.(next);
  };
  const preview = (text: string) => options.onPreview?.(text);

  // The recording still belongs to a page the person can see: its root is in the document, its own
  // dialog (if any) is open, and no other open dialog lies over it.
  const contextActive = (): boolean => {
    const root = options.getRoot();
    if (!root || !root.isConnected) return false;
    if (dialog && !dialog.open) return false;
    // Dialogs open in the order they stand in the document, so one that follows the recording's own
    // dialog (or any open one, when the recording is on the page itself) lies over it.
    const above = (other: HTMLDialogElement) =>
      !other.contains(root) &&
      (dialog === null || Boolean(dialog.compareDocumentPosition(other) & Node.DOCUMENT_POSITION_FOLLOWING));
    return ![...document.querySelectorAll<HTMLDialogElement>('dialog[open]')].some(above);
  };

  const hold = (chord: Chord) => {
    held = chord;
    preview('');
    setState('releasing');
    options.onCapture?.(chord.chord);
  };

  const complete = () => {
    const chord = held?.chord;
    stop(false);
    if (chord) options.onComplete(chord);
  };

  const stop = (notify: boolean) => {
    if (state === 'idle') return;
    const ended = session;
    const asked = requested;
    const mine = generation;
    setState('idle');
    detachKeys();
    queued = null;
    held = null;
    requested = false;
    if (current === self) current = null;
    preview('');
    if (asked && ended) {
      request(false, ended).catch((error: unknown) => {
        if (destroyed || generation !== mine) return;
        options.onError?.(`${captureText.stopFailed()} ${errorMessage(error)}`);
      });
    }
    if (notify) options.onCancel?.();
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (state === 'idle') return;
    if (!contextActive()) return stop(true);
    event.preventDefault();
    event.stopImmediatePropagation();
    if (isComposing(event)) return;
    if (event.key === 'Escape') return stop(true);
    if (event.repeat || (state !== 'preparing' && state !== 'recording')) return;
    const modifiers = heldModifiers(event);
    if (MODIFIER_VALUES.has(event.key)) return preview(modifiers.join('+'));
    const key = shortcutKey(event);
    if (!key) return options.onError?.(captureText.unusableKey());
    options.onError?.('');
    const chord: Chord = { chord: [...modifiers, key].join('+'), code: event.code || null, released: false };
    if (state === 'preparing') {
      if (!queued) queued = chord;
      preview(chord.chord);
      return;
    }
    hold(chord);
  };

  const onKeyUp = (event: KeyboardEvent) => {
    if (state === 'idle') return;
    if (!contextActive()) return stop(true);
    event.stopImmediatePropagation();
    if (state === 'preparing') {
      if (queued && queued.code !== null && event.code === queued.code) queued.released = true;
    } else if (state === 'recording') {
      if (MODIFIER_VALUES.has(event.key)) preview(heldModifiers(event).join('+'));
    } else if (state === 'releasing' && held) {
      const same = held.code !== null ? event.code === held.code : shortcutKey(event) === lastPart(held.chord);
      if (same) complete();
    }
  };

  const onBlur = () => stop(true);
  const onFocusIn = () => {
    if (state !== 'idle' && !contextActive()) stop(true);
  };

  const attachKeys = () => {
    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('keyup', onKeyUp, true);
    window.addEventListener('blur', onBlur);
    window.addEventListener('focusin', onFocusIn, true);
  };
  const detachKeys = () => {
    window.removeEventListener('keydown', onKeyDown, true);
    window.removeEventListener('keyup', onKeyUp, true);
    window.removeEventListener('blur', onBlur);
    window.removeEventListener('focusin', onFocusIn, true);
  };

  // Events count only for this page's own session while its request is out.
  const ours = (payload: unknown): payload is CaptureEvent =>
    isRecord(payload) && state !== 'idle' && requested && payload.session === session;

  const onCaptured = (payload: unknown) => {
    if (!ours(payload) || typeof payload.keys !== 'string' || !contextActive()) return;
    const chord: Chord = { chord: payload.keys, code: null, released: false };
    if (state === 'preparing') {
      if (!queued) queued = chord;
    } else if (state === 'recording') {
      hold(chord);
    }
  };
  const onReleased = (payload: unknown) => {
    if (!ours(payload) || typeof payload.keys !== 'string' || !contextActive()) return;
    if (state === 'preparing') {
      if (queued) queued.released = true;
    } else if (state === 'releasing' && held && payload.keys === held.chord) {
      complete();
    }
  };
  const onCancelled = (payload: unknown) => {
    if (isRecord(payload) && state !== 'idle' && payload.session === session) stop(true);
  };

  const listenOnce = (): Promise<void> => {
    listening ??= Promise.all([
      listen(EVENT_SHORTCUT_CAPTURED, onCaptured),
      listen(EVENT_SHORTCUT_CAPTURE_RELEASED, onReleased),
      listen(EVENT_SHORTCUT_CAPTURE_CANCELLED, onCancelled),
    ]).then((stops) => {
      if (destroyed) for (const unlisten of stops) unlisten();
      else unlistens.push(...stops);
    });
    return listening;
  };

  const self = {
    get state() {
      return state;
    },
    start() {
      if (state !== 'idle' || destroyed) return;
      current?.cancel();
      current = self;
      generation += 1;
      const mine = generation;
      session = crypto.randomUUID();
      const root = options.getRoot();
      dialog = root?.closest('dialog') ?? null;
      options.onError?.('');
      setState('preparing');
      attachKeys();
      const asked = session;
      void listenOnce()
        .then(() => {
          if (generation !== mine || state !== 'preparing') return null;
          requested = true;
          return request(true, asked);
        })
        .then(
          () => {
            if (generation !== mine || state !== 'preparing') return;
            setState('recording');
            const first = queued;
            queued = null;
            if (!first) return;
            hold(first);
            if (first.released) complete();
          },
          (error: unknown) => {
            if (generation !== mine || state === 'idle') return;
            stop(true);
            options.onError?.(`${captureText.startFailed()} ${errorMessage(error)}`);
          },
        );
    },
    cancel() {
      stop(true);
    },
    destroy() {
      stop(false);
      destroyed = true;
      for (const unlisten of unlistens.splice(0)) unlisten();
    },
  };
  return self;
}
