import { act, createRef } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installMockTransport, type MockTransport } from '../test/mock-transport';
import { useTestLocale } from '../test/locale';
import { PadAudio } from '../pad/devices/audio';
import { PadBrightness } from '../pad/devices/brightness';
import type { PadItem } from '../pad/layout';
import type { Edge, SkillSummary } from '../shared/types';
import { QuickbarStrip, type QuickbarStripHandle, type QuickbarStripProps } from './QuickbarStrip';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
const setLocale = useTestLocale();

const skill = (id: string, name: string): SkillSummary => ({
  id,
  name,
  icon: { kind: 'builtin', value: 'note' },
  action_count: 1,
  kind: 'skill',
  created_at: 1,
  updated_at: 1,
  wants_document: false,
  is_schedule: false,
});
const NOTES = skill('00000000-0000-4000-8000-000000000001', '메모');
const ITEMS: PadItem[] = [
  { id: `skill:${NOTES.id}`, size: '1x1', skill: NOTES },
  { id: 'control:volume', size: '4x1', control: 'volume' },
  { id: 'control:mute', size: '1x1', control: 'mute' },
];

let root: Root | null = null;
let mock: MockTransport;
let audio: PadAudio;
let brightness: PadBrightness;
let ran: SkillSummary[];

async function mount(props: Partial<QuickbarStripProps> & { edge?: Edge } = {}) {
  const ref = createRef<QuickbarStripHandle>();
  const all: QuickbarStripProps = {
    items: ITEMS,
    edge: 'top',
    busy: false,
    name: (s) => s.name,
    status: () => 'idle',
    on: () => false,
    appearance: () => null,
    audio,
    brightness,
    onRun: (s) => ran.push(s),
    onHome: () => {},
    onSettings: () => {},
    onGeometry: () => {},
    ...props,
  };
  await act(async () => root!.render(<QuickbarStrip ref={ref} {...all} />));
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
  return ref;
}

const key = (id: string) => document.querySelector<HTMLElement>(`[data-bar-key="${id}"]`)!;
const press = (target: Element, keyName: string) =>
  act(() => void target.dispatchEvent(new KeyboardEvent('keydown', { key: keyName, bubbles: true, cancelable: true })));
const focused = () => (document.activeElement as HTMLElement | null)?.dataset.barKey;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'requestAnimationFrame'] });
  setLocale('ko');
  mock = installMockTransport('bar');
  mock.answer = (cmd, args) => {
    if (cmd === 'list_devices')
      return args?.kind === 'output' ? [{ id: 'spk', name: 'Speakers (Realtek)', kind: 'output', supported: true }] : [];
    if (cmd === 'read_device') {
      const setting = (args as { setting: { kind: string } }).setting;
      if (setting.kind === 'volume') return { kind: 'percent', value: 40 };
      if (setting.kind === 'output_mute') return { kind: 'toggle', value: false };
      return { kind: 'output_roles', value: ['spk', 'spk', 'spk'] };
    }
    if (cmd === 'adjust_device') return (args as { command: { value: unknown } }).command.value;
    return null;
  };
  audio = new PadAudio();
  brightness = new PadBrightness();
  ran = [];
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
  vi.useRealTimers();
});

describe('QuickbarStrip', () => {
  it('is a toolbar of the keys, a divider, then home and settings; keys are (size - 8) across', async () => {
    await mount({ size: 48 });
    const strip = document.querySelector<HTMLElement>('[role="toolbar"]')!;
    expect(strip.getAttribute('aria-label')).toBe('빠른 실행바');
    expect([...strip.children].map((n) => n.getAttribute('aria-label') ?? n.getAttribute('role'))).toEqual([
      '메모',
      '음량 40%',
      '음소거',
      'separator',
      '홈',
      '설정',
    ]);
    expect(strip.style.getPropertyValue('--bar-key')).toBe('40px');
    expect(key('settings').querySelector('svg')?.getAttribute('width')).toBe('22');
    await act(async () => root!.render(<></>));
    await mount({ items: [] });
    expect(document.querySelector('.bar-divider')).toBeNull();
  });

  it('the arrows along the strip move the keyboard and stop at the ends; Home and End go to the ends', async () => {
    await mount({ edge: 'right' });
    const strip = document.querySelector<HTMLElement>('[role="toolbar"]')!;
    expect(strip.getAttribute('aria-orientation')).toBe('vertical');
    act(() => key(`skill:${NOTES.id}`).focus());
    press(strip, 'ArrowRight');
    expect(focused()).toBe(`skill:${NOTES.id}`);
    press(strip, 'ArrowUp');
    expect(focused()).toBe(`skill:${NOTES.id}`);
    press(strip, 'ArrowDown');
    expect(focused()).toBe('control:volume');
    press(strip, 'End');
    expect(focused()).toBe('settings');
    press(strip, 'ArrowDown');
    expect(focused()).toBe('settings');
    press(strip, 'Home');
    expect(focused()).toBe(`skill:${NOTES.id}`);
    expect([...strip.querySelectorAll<HTMLElement>('[data-bar-key]')].filter((n) => n.tabIndex === 0)).toHaveLength(1);
  });

  it('a skill key runs unless busy; the mute key toggles the sound', async () => {
    await mount();
    act(() => key(`skill:${NOTES.id}`).click());
    expect(ran).toEqual([NOTES]);
    await act(async () => key('control:mute').click());
    await act(async () => {
      await vi.advanceTimersByTimeAsync(200);
    });
    const mute = mock.calls.find((c) => c.cmd === 'adjust_device');
    expect(mute?.args).toMatchObject({ command: { setting: { kind: 'output_mute', device_id: 'spk' }, value: { kind: 'toggle', value: true } } });
    await mount({ busy: true });
    act(() => key(`skill:${NOTES.id}`).click());
    act(() => key('control:volume').click());
    expect(ran).toEqual([NOTES]);
    expect(document.querySelector('.bar-popup')).toBeNull();
  });

  it('the volume key opens its popup and closes it again; Escape closes it and gives the keyboard back', async () => {
    const strip = await mount();
    act(() => key('control:volume').click());
    const popup = document.querySelector<HTMLElement>('.bar-popup')!;
    expect(popup.getAttribute('role')).toBe('dialog');
    expect(popup.style.width).toBe('249px');
    expect(key('control:volume').getAttribute('aria-expanded')).toBe('true');
    act(() => key('control:volume').click());
    expect(document.querySelector('.bar-popup')).toBeNull();

    act(() => key('control:volume').click());
    press(document.querySelector('.bar-popup [role="slider"]') ?? document.querySelector('.bar-popup')!, 'Escape');
    expect(document.querySelector('.bar-popup')).toBeNull();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(20);
    });
    expect(focused()).toBe('control:volume');

    // Escape on the strip closes an open popup too, and goes no further.
    act(() => key('control:volume').click());
    act(() => key('control:volume').focus());
    const escape = new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true });
    act(() => void key('control:volume').dispatchEvent(escape));
    expect(escape.defaultPrevented).toBe(true);
    expect(document.querySelector('.bar-popup')).toBeNull();

    // A press outside the popup and its key closes it; closePopup does too, without moving the keyboard.
    act(() => key('control:volume').click());
    act(() => void document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true })));
    expect(document.querySelector('.bar-popup')).toBeNull();
    act(() => key('control:volume').click());
    act(() => key('home').focus());
    act(() => strip.current!.closePopup());
    expect(document.querySelector('.bar-popup')).toBeNull();
    expect(focused()).toBe('home');
  });

  it('the wheel over the volume key moves the level by the wheel rule, and not while busy', async () => {
    await mount();
    const wheel = (deltaY: number) =>
      act(() => void key('control:volume').dispatchEvent(new WheelEvent('wheel', { deltaY, deltaMode: 1, bubbles: true, cancelable: true })));
    wheel(-3);
    expect(audio.volume).toBe(42);
    await mount({ busy: true });
    wheel(-3);
    expect(audio.volume).toBe(42);
  });

  it('the device state is read at mount only for the controls it holds', async () => {
    await mount({ items: [ITEMS[0]] });
    expect(mock.calls.filter((c) => c.cmd === 'list_devices')).toEqual([]);
    await mount();
    expect(mock.calls.filter((c) => c.cmd === 'list_devices').map((c) => c.args)).toEqual([{ kind: 'output' }]);
  });
});
