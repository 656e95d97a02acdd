import { beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import { FloatingSurface } from './floating';
import { EVENT_SPOT_RESET } from './types';

let mock: MockTransport;
const calls = (cmd: string) => mock.calls.filter((call) => call.cmd === cmd).map((call) => call.args);
const settle = () => new Promise((done) => setTimeout(done, 0));

function element(left: number, top: number, width: number, height: number): HTMLElement {
  const node = document.createElement('div');
  node.getBoundingClientRect = () => ({ left, top, width, height, right: left + width, bottom: top + height, x: left, y: top, toJSON() {} }) as DOMRect;
  return node;
}

function pointer(type: string, target: EventTarget, button = 0): PointerEvent {
  return { type, button, pointerId: 1, target, currentTarget: null, preventDefault() {} } as unknown as PointerEvent;
}

beforeEach(() => {
  mock = installMockTransport('bar');
});

describe('a floating surface', () => {
  it('is sized once and reports boxes grown by the margin', () => {
    const surface = new FloatingSurface('bar', () => null, () => {});
    surface.sizeWindowOnce(1200, 900);
    surface.sizeWindowOnce(800, 600);
    expect(calls('resize_bar')).toEqual([{ label: 'bar', width: 1200, height: 900 }]);
    surface.report({ left: 100, top: 8, width: 300, height: 48 }, { left: 350, top: 60, width: 249, height: 100 }, null);
    surface.reportNothing();
    expect(calls('set_hit_rect')).toEqual([
      { label: 'bar', x: 94, y: 2, width: 511, height: 164 },
      { label: 'bar', x: 0, y: 0, width: 0, height: 0 },
    ]);
  });

  it('places a size on the held edge, its free axis centred on the target', () => {
    const surface = new FloatingSurface('panel', () => null, () => {});
    const target = { left: 0, top: 0, width: 1000, height: 800 };
    const size = { width: 200, height: 100 };
    const at = (edge: typeof surface.edge) => ((surface.edge = edge), surface.boxAt(size, target));
    expect(at('top')).toEqual({ left: 400, top: 0, ...size });
    expect(at('bottom')).toEqual({ left: 400, top: 700, ...size });
    expect(at('left')).toEqual({ left: 0, top: 350, ...size });
    expect(at('right')).toEqual({ left: 800, top: 350, ...size });
    expect(at('none')).toEqual({ left: 400, top: 350, ...size });
  });

  it('follows a spot reset with the new edge', async () => {
    const changed = vi.fn();
    let edge = 'top';
    mock.answer = (cmd) => (cmd === 'get_edge' ? edge : null);
    const surface = new FloatingSurface('bar', () => null, changed);
    const stop = surface.attach();
    await settle();
    expect(surface.edge).toBe('top');
    edge = 'left';
    mock.emit(EVENT_SPOT_RESET, null);
    await settle();
    expect([surface.edge, surface.relocating, changed.mock.calls.length]).toEqual(['left', true, 1]);
    stop();
    expect(mock.listenerCount(EVENT_SPOT_RESET)).toBe(0);
  });

  it('drops after the grab answered; the same edge only reports again, another re-docks', async () => {
    const changed = vi.fn();
    const grab = deferred<null>();
    let dropped = 'top';
    mock.answer = (cmd) => (cmd === 'grab_bar' ? grab.promise : cmd === 'drop_bar' ? dropped : null);
    const island = element(100, 8, 300, 48);
    const surface = new FloatingSurface('bar', () => island, changed);
    surface.startDrag(pointer('pointerdown', island));
    expect(surface.dragging).toBe(true);
    surface.endDrag(pointer('pointerup', island));
    await settle();
    expect(calls('drop_bar')).toEqual([]);
    grab.resolve(null);
    await settle();
    expect(calls('drop_bar')).toEqual([{ label: 'bar', width: 300, height: 48, middleX: 250, middleY: 32 }]);
    expect(calls('set_hit_rect')).toEqual([{ label: 'bar', x: 94, y: 2, width: 312, height: 60 }]);
    expect(changed).not.toHaveBeenCalled();

    dropped = 'right';
    surface.startDrag(pointer('pointerdown', island));
    surface.endDrag(pointer('pointerup', island));
    await settle();
    expect([surface.edge, surface.relocating, changed.mock.calls.length]).toEqual(['right', true, 1]);
  });

  it('starts no drag from a button or with another button', () => {
    const surface = new FloatingSurface('bar', () => null, () => {});
    const key = document.createElement('button');
    surface.startDrag(pointer('pointerdown', key));
    surface.startDrag(pointer('pointerdown', document.createElement('div'), 2));
    expect(surface.dragging).toBe(false);
    expect(calls('grab_bar')).toEqual([]);
  });
});
