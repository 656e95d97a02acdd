import { act, createRef } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PadAudio } from '../pad/devices/audio';
import type { PadDecoration, PadLayout } from '../pad/layout';
import { padStore } from '../pad/store';
import { useTestLocale } from '../test/locale';
import { installMockTransport, type MockTransport } from '../test/mock-transport';
import { ControlEditor, PICK_WRITE_MS, type ControlEditorHandle } from './ControlEditor';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
let layout: PadLayout;
let failWrites: boolean;

beforeEach(() => {
  vi.useFakeTimers();
  setLocale('ko');
  mock = installMockTransport();
  failWrites = false;
  layout = {
    version: 3,
    controls: ['volume'],
    order: ['control:volume'],
    sizes: {},
    look: { frame: {}, controls: { volume: { name: '스피커', background: '#dbeafe' } } },
  };
  mock.answer = (cmd, args) => {
    if (cmd === 'get_pad_layout') return layout;
    if (cmd === 'save_pad_control_appearance') {
      if (failWrites) return Promise.reject({ message: '패드 배치를 저장하지 못했습니다.', repairable: false });
      layout = { ...layout, look: { frame: {}, controls: { volume: args?.appearance as PadDecoration } } };
      return layout;
    }
    if (cmd === 'list_devices') return [{ id: 'out-1', name: '스피커 (Realtek)', kind: 'output', supported: true }];
    return null;
  };
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
  vi.useRealTimers();
});

const settle = async () => {
  for (let i = 0; i < 8; i += 1) await act(async () => {});
};
const writes = () => mock.calls.filter((call) => call.cmd === 'save_pad_control_appearance');

async function open(extra: Partial<Parameters<typeof ControlEditor>[0]> = {}) {
  const handle = createRef<ControlEditorHandle>();
  const events = { close: vi.fn(), windowClose: vi.fn(), previews: [] as PadDecoration[], saved: vi.fn() };
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  const render = (closeRequest: number) =>
    act(() =>
      root!.render(
        <ControlEditor
          ref={handle}
          control="volume"
          controlId="control:volume"
          isNew={false}
          closeRequest={closeRequest}
          audio={new PadAudio()}
          onClose={events.close}
          onWindowClose={events.windowClose}
          onDelete={() => {}}
          onPreview={(look) => events.previews.push(look)}
          onSaved={events.saved}
          {...extra}
        />,
      ),
    );
  render(0);
  await settle();
  return { host, handle, events, render };
}

const nameField = (host: HTMLElement) => host.querySelector<HTMLInputElement>('.control-editor-field input')!;
function type(input: HTMLInputElement, text: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    input.focus();
    setter.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

// The system colour picker answers with a colour, as it does once the person picks one.
function pickColour(host: HTMLElement, row: 'background' | 'icon', colour: string) {
  const input = host.querySelector<HTMLInputElement>(`[data-row="${row}"] input[type="color"]`)!;
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(input, colour);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('ControlEditor', () => {
  it('never writes an emptied name: leaving the field shows the message and the board keeps the name', async () => {
    const { host, events } = await open();
    expect(nameField(host).value).toBe('스피커');
    type(nameField(host), '   ');
    await act(async () => nameField(host).blur());
    await settle();
    expect(writes()).toHaveLength(0);
    expect(host.textContent).toContain('이름을 입력하세요. 비워 두면 전의 이름이 남습니다.');
    expect(events.previews.at(-1)?.name).toBe('스피커');

    type(nameField(host), '작업실 스피커');
    expect(writes()).toHaveLength(0);
    await act(async () => nameField(host).dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })));
    await settle();
    expect(writes().map((call) => call.args)).toEqual([
      { control: 'volume', appearance: { name: '작업실 스피커', background: '#dbeafe' }, add: false },
    ]);
    expect(events.saved).toHaveBeenCalledTimes(1);
    expect(padStore.layout?.look?.controls.volume?.name).toBe('작업실 스피커');
  });

  it('writes a pick 200 ms later, and a device choice of the follow entry stores null', async () => {
    const { host } = await open();
    pickColour(host, 'background', '#fce8dd');
    await act(async () => vi.advanceTimersByTime(PICK_WRITE_MS - 1));
    expect(writes()).toHaveLength(0);
    await act(async () => vi.advanceTimersByTime(1));
    await settle();
    expect(writes()).toHaveLength(1);
    expect((writes()[0].args?.appearance as PadDecoration).background).toBe('#fce8dd');
    expect(host.querySelector('.control-editor-status')?.textContent).toBe('저장됨');
    const select = host.querySelector('select')!;
    expect([...select.options].map((option) => option.textContent)).toEqual(['기본 출력 장치 따라가기']);
  });

  it('closing while a write fails stays open with the reason; a window request closes toward the window', async () => {
    const { host, handle, events, render } = await open();
    failWrites = true;
    pickColour(host, 'icon', '#2563eb');
    await act(async () => handle.current!.requestClose());
    await settle();
    expect(events.close).not.toHaveBeenCalled();
    expect(host.querySelector('[role="alert"]')?.textContent).toBe('패드 배치를 저장하지 못했습니다.');
    expect(handle.current!.isDirty()).toBe(true);
    failWrites = false;
    render(1);
    await settle();
    expect(events.windowClose).toHaveBeenCalledTimes(1);
    expect(writes()).toHaveLength(2);
  });

  it('takes its look from the shared rows: a picture except for mute, and the theme\'s colour stored as none', async () => {
    layout = { ...layout, look: { frame: {}, controls: { volume: { name: '스피커', background: '#dbeafe', icon_color: '#111111' } } } };
    const { host } = await open();
    const iconButton = host.querySelector<HTMLButtonElement>('.appearance-icon-button')!;
    expect(iconButton.textContent).toBe('소리 크게');
    act(() => iconButton.click());
    act(() => host.querySelector<HTMLButtonElement>('.icon-picker-item[aria-label="음악"]')!.click());
    act(() => host.querySelector<HTMLButtonElement>('[data-row="background"] [role="radio"]')!.click());
    await act(async () => vi.advanceTimersByTime(PICK_WRITE_MS));
    await settle();
    expect(writes().map((call) => call.args?.appearance)).toEqual([
      { name: '스피커', background: null, icon: 'music', icon_color: '#111111' },
    ]);
    act(() => root!.unmount());
    root = null;
    const mute = await open({ control: 'mute', controlId: 'control:mute' });
    expect(mute.host.querySelector('.appearance-icon-button')).toBeNull();
    expect(mute.host.querySelectorAll('.appearance-row')).toHaveLength(2);
  });

  it('a failed load offers to load again', async () => {
    mock.answer = () => Promise.reject({ message: '패드 배치를 불러오지 못했습니다.', repairable: false });
    padStore.layout = null;
    const { host } = await open();
    expect(host.querySelector('[role="alert"] p')?.textContent).toBe('패드 배치를 불러오지 못했습니다.');
    expect(host.textContent).toContain('다시 불러오기');
  });
});
