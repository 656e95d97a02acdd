import { beforeEach, describe, expect, it } from 'vitest';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import type { PadLayout, QuickbarLayout } from './layout';
import { PadStore, placementKey } from './store';

let mock: MockTransport;
beforeEach(() => {
  mock = installMockTransport();
});

const layout = (controls: string[], extra: Partial<PadLayout> = {}): PadLayout => ({
  version: 3,
  controls,
  order: controls.map((ref) => `control:${ref}`),
  sizes: {},
  ...extra,
});

const calls = (cmd: string) => mock.calls.filter((call) => call.cmd === cmd).length;

function serve(answers: { layout: PadLayout; quickbar?: QuickbarLayout | null }) {
  mock.answer = (cmd) => {
    if (cmd === 'get_pad_layout') return answers.layout;
    if (cmd === 'get_quickbar_layout') return answers.quickbar ?? null;
    return null;
  };
}

describe('placementKey', () => {
  it('ignores the look and the order of the size and position keys, and nothing else', () => {
    const base = layout(['volume', 'mute'], {
      sizes: { 'control:volume': '4x1', 'control:mute': '1x1' },
      positions: { 'control:volume': { column: 0, row: 0 }, 'control:mute': { column: 0, row: 1 } },
    });
    const reordered: PadLayout = {
      ...base,
      sizes: { 'control:mute': '1x1', 'control:volume': '4x1' },
      positions: { 'control:mute': { column: 0, row: 1 }, 'control:volume': { column: 0, row: 0 } },
      look: { frame: { name: 'x' }, controls: {} },
    };
    expect(placementKey(reordered)).toBe(placementKey(base));
    expect(placementKey({ ...base, columns: 4 })).not.toBe(placementKey(base));
    expect(placementKey({ ...base, positions: undefined })).not.toBe(placementKey(base));
    expect(placementKey({ ...base, order: [...base.order].reverse() })).not.toBe(placementKey(base));
  });
});

describe('PadStore', () => {
  it('reads once after a save when asked to read during it', async () => {
    const store = new PadStore();
    serve({ layout: layout(['volume']) });
    await store.load();
    const answer = deferred<PadLayout>();
    mock.answer = (cmd) => (cmd === 'save_pad_layout' ? answer.promise : cmd === 'get_pad_layout' ? layout(['mute']) : null);
    mock.calls = [];
    const saving = store.save(layout(['volume', 'mute']));
    await store.load();
    await store.load();
    expect(calls('get_pad_layout')).toBe(0);
    expect(store.saving).toBe(true);
    answer.resolve(layout(['volume', 'mute']));
    expect(await saving).toBe(true);
    expect(calls('get_pad_layout')).toBe(1);
    expect(store.saving).toBe(false);
    // The read after the save is what the store now holds.
    expect(store.layout?.controls).toEqual(['mute']);
  });

  it('answers a conflict with false, reads again while saving stays set, and shows the message', async () => {
    const store = new PadStore();
    serve({ layout: layout(['volume']) });
    await store.load();
    const read = deferred<PadLayout>();
    mock.answer = (cmd) => {
      if (cmd === 'save_pad_layout')
        return Promise.reject({ message: '패드 배치가 바뀌었습니다', repairable: true, code: 'pad_layout_conflict' });
      if (cmd === 'get_pad_layout') return read.promise;
      return null;
    };
    let done = false;
    const saving = store.save(layout([])).then((saved) => {
      done = true;
      return saved;
    });
    await Promise.resolve();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(done).toBe(false);
    expect(store.saving).toBe(true);
    expect(calls('get_pad_layout')).toBe(2);
    read.resolve(layout(['brightness']));
    expect(await saving).toBe(false);
    expect(store.saving).toBe(false);
    expect(store.layout?.controls).toEqual(['brightness']);
    expect(store.error).toBe('패드 배치가 바뀌었습니다');
    expect(store.externalRevision).toBe(1);
  });

  it('refuses a second save while one runs, and a save before any layout is known', async () => {
    const store = new PadStore();
    expect(await store.save(layout(['volume']))).toBe(false);
    expect(calls('save_pad_layout')).toBe(0);
    serve({ layout: layout([]) });
    await store.load();
    const answer = deferred<PadLayout>();
    mock.answer = (cmd) => (cmd === 'save_pad_layout' ? answer.promise : null);
    const first = store.save(layout(['volume']));
    expect(await store.save(layout(['mute']))).toBe(false);
    expect(await store.saveQuickbar({ ids: [] })).toBe(false);
    answer.resolve(layout(['volume']));
    expect(await first).toBe(true);
    expect(calls('save_pad_layout')).toBe(1);
  });

  it('drops the controls a save took off the pad from the bar selection, output as volume', async () => {
    const store = new PadStore();
    serve({ layout: layout(['output', 'mute']), quickbar: { ids: ['control:volume', 'control:mute', 'abc'] } });
    await store.load();
    mock.answer = (cmd, args) => (cmd === 'save_pad_layout' ? { ...(args?.layout as PadLayout) } : null);
    expect(await store.save(layout(['mute']))).toBe(true);
    expect(store.quickbar).toEqual({ ids: ['control:mute', 'abc'] });
    // Only the placement goes out, for the layout and the expected layout alike.
    const sent = mock.calls.find((call) => call.cmd === 'save_pad_layout')?.args;
    expect(Object.keys(sent ?? {})).toEqual(['layout', 'expectedPlacement']);
    expect(sent?.expectedPlacement).toMatchObject({ controls: ['output', 'mute'] });
  });

  it('keeps the answer of the later of two reads that answer in the opposite order', async () => {
    const store = new PadStore();
    const first = deferred<PadLayout>();
    const second = deferred<PadLayout>();
    const pending = [first, second];
    mock.answer = (cmd) => (cmd === 'get_pad_layout' ? pending.shift()!.promise : null);
    const a = store.load();
    const b = store.load();
    second.resolve(layout(['mute']));
    await b;
    first.resolve(layout(['volume']));
    await a;
    expect(store.layout?.controls).toEqual(['mute']);
  });

  it('counts another window change, but not an answer that only reorders the size keys', async () => {
    const store = new PadStore();
    const stored = layout(['volume', 'mute'], { sizes: { 'control:volume': '4x1', 'control:mute': '2x1' } });
    serve({ layout: stored });
    await store.load();
    const held = store.layout;
    serve({ layout: { ...stored, sizes: { 'control:mute': '2x1', 'control:volume': '4x1' } } });
    await store.load();
    expect(store.externalRevision).toBe(0);
    serve({ layout: layout(['volume']) });
    await store.load();
    expect(store.externalRevision).toBe(1);
    expect(store.layout).not.toBe(held);
  });

  it('keeps what it holds when a read fails and shows the message', async () => {
    const store = new PadStore();
    serve({ layout: layout(['volume']) });
    await store.load();
    const held = store.layout;
    mock.answer = () => Promise.reject({ message: '저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요', repairable: false });
    await store.load();
    expect(store.layout).toBe(held);
    expect(store.error).toBe('저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요');
    // An unchanged answer replaces nothing and clears the error.
    serve({ layout: layout(['volume']) });
    await store.load();
    expect(store.layout).toBe(held);
    expect(store.error).toBe('');
  });
});
