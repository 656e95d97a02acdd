import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  createShortcutCapture,
  EVENT_SHORTCUT_CAPTURED,
  EVENT_SHORTCUT_CAPTURE_CANCELLED,
  EVENT_SHORTCUT_CAPTURE_RELEASED,
  type CaptureState,
} from './shortcut-capture';
import { useTestLocale } from '../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import { ShortcutField } from './ShortcutField';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
const made: { destroy(): void }[] = [];

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
});
afterEach(() => {
  for (const capture of made.splice(0)) capture.destroy();
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

const settle = () => act(async () => {});
const press = (init: KeyboardEventInit) => window.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, ...init }));
const release = (init: KeyboardEventInit) => window.dispatchEvent(new KeyboardEvent('keyup', { bubbles: true, ...init }));
const captureCalls = () =>
  mock.calls.filter((call) => call.cmd === 'set_shortcut_capture').map((call) => call.args as { capturing: boolean; session: string });

// A recording of a bare element, with everything it reports written down.
function recorder() {
  const host = document.createElement('div');
  document.body.append(host);
  const seen = { states: [] as CaptureState[], completed: [] as string[], captured: [] as string[], cancelled: 0, previews: [] as string[], errors: [] as string[] };
  const capture = createShortcutCapture({
    getRoot: () => host,
    onState: (state) => seen.states.push(state),
    onCapture: (chord) => seen.captured.push(chord),
    onComplete: (chord) => seen.completed.push(chord),
    onCancel: () => (seen.cancelled += 1),
    onPreview: (text) => seen.previews.push(text),
    onError: (text) => seen.errors.push(text),
  });
  made.push(capture);
  return { host, capture, seen };
}

describe('recording a shortcut', () => {
  it('holds a chord pressed in the page and takes it when its key is let go', async () => {
    const { capture, seen } = recorder();
    capture.start();
    await settle();
    expect(captureCalls()).toMatchObject([{ capturing: true }]);
    expect(capture.state).toBe('recording');
    press({ key: 'Control', code: 'ControlLeft', ctrlKey: true });
    press({ key: 'Shift', code: 'ShiftLeft', ctrlKey: true, shiftKey: true });
    expect(seen.previews.at(-1)).toBe('Ctrl+Shift');
    press({ key: 'K', code: 'KeyK', ctrlKey: true, shiftKey: true });
    expect(capture.state).toBe('releasing');
    expect(seen.captured).toStrictEqual(['Ctrl+Shift+K']);
    // Letting go of a modifier first changes nothing; the key itself completes it.
    release({ key: 'Shift', code: 'ShiftLeft', ctrlKey: true });
    expect(seen.completed).toStrictEqual([]);
    release({ key: 'K', code: 'KeyK', ctrlKey: true });
    expect(seen.completed).toStrictEqual(['Ctrl+Shift+K']);
    expect(seen.cancelled).toBe(0);
    expect(seen.states).toStrictEqual(['preparing', 'recording', 'releasing', 'idle']);
    await settle();
    const [start, stop] = captureCalls();
    expect(stop).toStrictEqual({ capturing: false, session: start.session });
    expect(start.session).toMatch(/^[0-9a-f-]{36}$/u);
  });

  it('keeps a chord pressed and let go while the program was still being asked, and completes on its answer', async () => {
    const asked = deferred<null>();
    mock.answer = (cmd) => (cmd === 'set_shortcut_capture' ? asked.promise : null);
    const { capture, seen } = recorder();
    capture.start();
    expect(capture.state).toBe('preparing');
    press({ key: '!', code: 'Digit1', shiftKey: true });
    expect(seen.previews.at(-1)).toBe('Shift+1');
    release({ key: '!', code: 'Digit1', shiftKey: true });
    expect(seen.completed).toStrictEqual([]);
    await settle();
    asked.resolve(null);
    await settle();
    expect(seen.completed).toStrictEqual(['Shift+1']);
  });

  it('takes a chord the program reported for its own session only, completing on its release', async () => {
    const { capture, seen } = recorder();
    capture.start();
    await settle();
    const session = captureCalls()[0].session;
    mock.emit(EVENT_SHORTCUT_CAPTURED, { session: 'someone-else', keys: 'Alt+Q' });
    expect(capture.state).toBe('recording');
    mock.emit(EVENT_SHORTCUT_CAPTURED, { session, keys: 'Ctrl+Alt+Numpad1' });
    expect(seen.captured).toStrictEqual(['Ctrl+Alt+Numpad1']);
    mock.emit(EVENT_SHORTCUT_CAPTURE_RELEASED, { session, keys: 'Ctrl+Alt+Numpad2' });
    expect(seen.completed).toStrictEqual([]);
    // Without a key code, the page's own release of the key counts by its name.
    release({ key: '1', code: 'Numpad1', ctrlKey: true, altKey: true });
    expect(seen.completed).toStrictEqual(['Ctrl+Alt+Numpad1']);
  });

  it('ends on Escape, on the window losing the focus and on the program cancelling it, each sending the stop', async () => {
    const ways: [string, (session: string) => void][] = [
      ['Escape', () => press({ key: 'Escape', code: 'Escape' })],
      ['focus loss', () => window.dispatchEvent(new Event('blur'))],
      ['the program', (session) => mock.emit(EVENT_SHORTCUT_CAPTURE_CANCELLED, { window: 'main', session })],
    ];
    for (const [, end] of ways) {
      mock.calls = [];
      const { capture, seen } = recorder();
      capture.start();
      await settle();
      end(captureCalls()[0].session);
      expect(capture.state).toBe('idle');
      expect(seen.cancelled).toBe(1);
      await settle();
      expect(captureCalls().map((call) => call.capturing)).toStrictEqual([true, false]);
      capture.destroy();
    }
  });

  it('ignores composition input and repeats, and refuses a key without a name', async () => {
    const { capture, seen } = recorder();
    capture.start();
    await settle();
    press({ key: 'Process', code: 'KeyK' });
    press({ key: 'k', code: 'KeyK', isComposing: true });
    press({ key: 'k', code: 'KeyK', repeat: true });
    expect(capture.state).toBe('recording');
    press({ key: '\\', code: 'IntlBackslash' });
    expect(seen.errors.at(-1)).toBe('이 키는 단축키로 지정할 수 없습니다. 다른 키를 누르세요.');
    expect(capture.state).toBe('recording');
  });

  it('keeps the keys it takes from every other listener', async () => {
    const other = vi.fn();
    window.addEventListener('keydown', other);
    const { capture } = recorder();
    capture.start();
    await settle();
    press({ key: 's', code: 'KeyS', ctrlKey: true });
    expect(other).not.toHaveBeenCalled();
    window.removeEventListener('keydown', other);
  });

  it('cancels once a dialog opens over it', async () => {
    const { capture, seen } = recorder();
    capture.start();
    await settle();
    const dialog = document.createElement('dialog');
    document.body.append(dialog);
    dialog.setAttribute('open', '');
    press({ key: 'a', code: 'KeyA' });
    expect(capture.state).toBe('idle');
    expect(seen.cancelled).toBe(1);
  });

  it('says a start the program refused, and what ended it when stopping failed', async () => {
    mock.answer = (cmd, args) => {
      if (cmd === 'set_shortcut_capture' && args?.capturing) throw { message: '설정 화면을 선택한 뒤 단축키를 지정하세요', repairable: false };
      return null;
    };
    const first = recorder();
    first.capture.start();
    await settle();
    expect(first.capture.state).toBe('idle');
    expect(first.seen.errors.at(-1)).toBe(
      '단축키 입력을 시작하지 못했습니다. 다시 지정하세요. 설정 화면을 선택한 뒤 단축키를 지정하세요',
    );
    mock.answer = (cmd, args) => {
      if (cmd === 'set_shortcut_capture' && !args?.capturing) throw { message: '작업을 끝내지 못했습니다', repairable: false };
      return null;
    };
    const second = recorder();
    second.capture.start();
    await settle();
    second.capture.cancel();
    await settle();
    expect(second.seen.errors.at(-1)).toBe(
      '단축키 입력을 마치지 못했습니다. 다른 창으로 이동한 뒤 다시 지정하세요. 작업을 끝내지 못했습니다',
    );
  });

  it('lets one recording of a page run at a time', async () => {
    const one = recorder();
    const two = recorder();
    one.capture.start();
    await settle();
    two.capture.start();
    expect(one.capture.state).toBe('idle');
    expect(one.seen.cancelled).toBe(1);
    expect(two.capture.state).toBe('preparing');
  });
});

describe('the shortcut field', () => {
  function field(props: Partial<Parameters<typeof ShortcutField>[0]> = {}) {
    const onShortcut = vi.fn();
    const onRecordingChange = vi.fn();
    const host = document.createElement('div');
    document.body.append(host);
    root = createRoot(host);
    act(() =>
      root!.render(<ShortcutField shortcut="" exceptId="skill-1" onShortcut={onShortcut} onRecordingChange={onRecordingChange} {...props} />),
    );
    const button = () => host.querySelector<HTMLButtonElement>('.shortcut-field-row button')!;
    return { host, onShortcut, onRecordingChange, button };
  }

  it('checks a recorded chord against the other shortcuts before handing it on', async () => {
    mock.answer = (cmd) => (cmd === 'shortcut_owner' ? null : null);
    const { host, onShortcut, onRecordingChange, button } = field();
    expect(button().textContent).toBe('키 지정');
    act(() => button().click());
    expect(host.textContent).toContain('잠시만요…');
    await settle();
    expect(host.textContent).toContain('사용할 키를 누르세요.');
    expect(host.textContent).toContain('쓸 키를 함께 누르세요. Esc로 취소합니다.');
    act(() => press({ key: 'Alt', code: 'AltLeft', altKey: true }));
    expect(host.textContent).toContain('Alt + 다음 키');
    act(() => press({ key: 'q', code: 'KeyQ', altKey: true }));
    expect([...host.querySelectorAll('kbd')].map((kbd) => kbd.textContent)).toStrictEqual(['Alt', 'Q']);
    expect(host.textContent).toContain('키를 놓으면 지정됩니다. Esc로 취소합니다.');
    act(() => release({ key: 'q', code: 'KeyQ', altKey: true }));
    await settle();
    expect(mock.calls.find((call) => call.cmd === 'shortcut_owner')?.args).toStrictEqual({ keys: 'Alt+Q', except: 'skill-1' });
    expect(onShortcut).toHaveBeenCalledWith('Alt+Q');
    expect(onRecordingChange.mock.calls).toStrictEqual([[true], [false]]);
  });

  it('refuses a chord another button owns, saying whose it is', async () => {
    mock.answer = (cmd) => (cmd === 'shortcut_owner' ? '메모장 열기' : null);
    const { host, onShortcut, button } = field();
    act(() => button().click());
    await settle();
    act(() => press({ key: 'k', code: 'KeyK', ctrlKey: true }));
    act(() => release({ key: 'k', code: 'KeyK', ctrlKey: true }));
    await settle();
    expect(host.querySelector('[role="alert"]')?.textContent).toBe('Ctrl+K: 이미 ‘메모장 열기’에서 사용 중입니다. 다른 키를 누르세요.');
    expect(onShortcut).not.toHaveBeenCalled();
  });

  it('drops an owner answer once Escape stopped the check, and swallows the save key meanwhile', async () => {
    const owner = deferred<string | null>();
    mock.answer = (cmd) => (cmd === 'shortcut_owner' ? owner.promise : null);
    const { host, onShortcut, button } = field();
    act(() => button().click());
    await settle();
    act(() => press({ key: 'k', code: 'KeyK', ctrlKey: true }));
    act(() => release({ key: 'k', code: 'KeyK', ctrlKey: true }));
    expect(host.textContent).toContain('단축키 확인 중…');
    const save = vi.fn();
    window.addEventListener('keydown', save);
    act(() => press({ key: 's', code: 'KeyS', ctrlKey: true }));
    expect(save).not.toHaveBeenCalled();
    window.removeEventListener('keydown', save);
    act(() => press({ key: 'Escape', code: 'Escape' }));
    owner.resolve(null);
    await settle();
    expect(onShortcut).not.toHaveBeenCalled();
    expect(button().textContent).toBe('키 지정');
  });

  it('stops recording on a press outside the field', async () => {
    const { host, button } = field();
    act(() => button().click());
    await settle();
    expect(host.querySelector('.shortcut-field')?.getAttribute('data-recording')).toBe('true');
    act(() => document.body.dispatchEvent(new Event('pointerdown', { bubbles: true })));
    expect(host.querySelector('.shortcut-field')?.getAttribute('data-recording')).toBeNull();
  });

  it('clears a set chord, and warns of one other programs commonly use', () => {
    const { host, onShortcut } = field({ shortcut: 'Ctrl+C' });
    expect(host.textContent).toContain('Ctrl+C는 다른 앱에서도 자주 쓰는 키입니다.');
    const clear = [...host.querySelectorAll('button')].find((b) => b.textContent === '지우기')!;
    act(() => clear.click());
    expect(onShortcut).toHaveBeenCalledWith('');
  });
});
