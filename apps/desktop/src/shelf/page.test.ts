import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import type { ShelfCapture, ShelfEntry } from './records';
import { TabShelf, tabsAsLines } from './page';

const setLocale = useTestLocale();
let mock: MockTransport;
let shelf: TabShelf;
let focused: number;
let ids: number;

const entry = (id: string, tabs = 3, name = `보관 ${id}`): ShelfEntry => ({
  id,
  name,
  note: '',
  tabs: Array.from({ length: tabs }, (_, i) => ({ url: `https://e.com/${id}/${i}`, title: i === 0 ? '' : `탭 ${i}` })),
  source: 'chrome',
  created_at: 1_700_000_000_000,
  last_opened_at: null,
});
const capture: ShelfCapture = {
  token: 'tok',
  browser: 'chrome',
  tabs: [
    { url: 'https://a.com/', title: 'A' },
    { url: 'https://b.com/', title: '' },
  ],
};
const refusal = (message: string) => Promise.reject({ message, repairable: false });
const calls = (cmd: string) => mock.calls.filter((call) => call.cmd === cmd);

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
  mock.answer = () => null;
  focused = 0;
  ids = 0;
  shelf = new TabShelf({ focusForm: () => (focused += 1), newId: () => `req-${++ids}` });
});

describe('the tab shelf page', () => {
  it('reads every page of the list, and keeps the old list when a read fails', async () => {
    const pages = [Array.from({ length: 50 }, (_, i) => entry(`a${i}`)), Array.from({ length: 50 }, (_, i) => entry(`b${i}`)), [entry('c')]];
    mock.answer = (cmd, args) => (cmd === 'shelf_list' ? pages[(args!.offset as number) / 50] : null);
    await shelf.load();
    expect(calls('shelf_list').map((call) => call.args)).toStrictEqual([{ offset: 0 }, { offset: 50 }, { offset: 100 }]);
    expect(shelf.entries).toHaveLength(101);
    expect(shelf.loading).toBe(false);

    mock.answer = (_cmd, args) => (args!.offset === 0 ? pages[0] : refusal('저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요'));
    await shelf.load();
    expect(shelf.entries).toHaveLength(101);
    expect(shelf.trouble).toBe('저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요');
  });

  it('selects every pasted link, and can save only a whole paste', () => {
    shelf.setRaw('https://a.com\nhttps://b.com | B\nhttps://a.com');
    expect(shelf.indices).toStrictEqual([0, 1]);
    expect(shelf.parsed.duplicates).toBe(1);
    expect(shelf.dirty).toBe(true);
    expect(shelf.canSave).toBe(true);
    shelf.toggle(0);
    expect(shelf.indices).toStrictEqual([1]);
    shelf.toggle(0);
    expect(shelf.indices).toStrictEqual([0, 1]);
    shelf.toggleAll();
    expect(shelf.indices).toStrictEqual([]);
    expect(shelf.canSave).toBe(false);
    shelf.toggleAll();
    shelf.setRaw(`${shelf.raw}\nnot a link`);
    expect(shelf.canSave).toBe(false);
    shelf.setRaw(Array.from({ length: 201 }, (_, i) => `https://a.com/${i}`).join('\n'));
    expect(shelf.canSave).toBe(false);
    shelf.setRaw(Array.from({ length: 200 }, (_, i) => `https://a.com/${i}`).join('\n'));
    expect(shelf.canSave).toBe(true);
  });

  it('reuses the request id when a failed save is tried again, and makes a new one for the next collection', async () => {
    shelf.setRaw('https://a.com | A\nhttps://b.com');
    shelf.setName('읽을거리');
    mock.answer = () => refusal('작업을 끝내지 못했습니다');
    await shelf.save(false);
    expect(shelf.trouble).toBe('작업을 끝내지 못했습니다');
    expect(shelf.raw).toBe('https://a.com | A\nhttps://b.com');
    const saved = entry('s', 2, '읽을거리');
    mock.answer = () => ({ entry: saved, closed: 0, kept: 0 });
    await shelf.save(false);
    const sent = calls('shelf_save').map((call) => call.args);
    expect(sent.map((args) => args!.id)).toStrictEqual(['req-1', 'req-1']);
    expect(sent[1]).toStrictEqual({
      id: 'req-1',
      name: '읽을거리',
      note: '',
      input: { kind: 'links', tabs: [{ url: 'https://a.com', title: 'A' }, { url: 'https://b.com', title: '' }] },
      closeTabs: false,
    });
    expect(shelf.selected).toBe(saved);
    expect(shelf.entries).toStrictEqual([saved]);
    expect(shelf.indices).toStrictEqual([0, 1]);
    expect(shelf.trouble).toBe('');
    expect(shelf.notice).toBe('이 PC에 보관했습니다. 다시 열어도 보관본은 남습니다.');

    shelf.choose(null);
    expect(shelf.requestId).toBe('req-2');
    expect(focused).toBe(1);
  });

  it('saves captured tabs by their positions and says what closing the tabs did', async () => {
    mock.answer = (cmd) => (cmd === 'shelf_connect' ? capture : null);
    shelf.connect();
    await new Promise((done) => setTimeout(done, 0));
    expect(shelf.capture).toBe(capture);
    expect(shelf.connection).toBe(capture);
    expect(shelf.notice).toBe('2개 탭을 가져왔습니다. 보관할 항목을 선택하세요.');
    expect(shelf.dirty).toBe(true);
    shelf.toggle(1);

    mock.answer = () => ({ entry: entry('s', 1), closed: 0, kept: 1 });
    await shelf.save(true);
    expect(calls('shelf_save')[0].args!.input).toStrictEqual({ kind: 'capture', token: 'tok', indices: [0] });
    expect(shelf.notice).toBe('보관했습니다. 0개 닫힘 확인 · 1개는 브라우저에서 확인하세요.');
    // The connection stays open across the save.
    expect(shelf.connection).toBe(capture);
    expect(shelf.capture).toBeNull();

    shelf.choose(null);
    mock.answer = (cmd) => (cmd === 'shelf_connect' ? capture : null);
    shelf.connect();
    await new Promise((done) => setTimeout(done, 0));
    mock.answer = () => ({ entry: entry('t', 2), closed: 2, kept: 0 });
    await shelf.save(true);
    expect(shelf.notice).toBe('보관하고 2개 탭을 닫았습니다.');
  });

  it('asks before a reconnect drops shown tabs, and keeps them as pasted links when the reconnect fails', async () => {
    mock.answer = (cmd) => (cmd === 'shelf_connect' ? capture : null);
    shelf.connect();
    await new Promise((done) => setTimeout(done, 0));
    mock.answer = (cmd) => (cmd === 'shelf_connect' ? refusal('브라우저에 연결하지 못했습니다. 연결 허용 설정과 브라우저의 승인 창을 확인하세요') : null);
    shelf.connect();
    expect(shelf.confirm).toBe('discard');
    expect(calls('shelf_connect')).toHaveLength(1);
    shelf.discardAndGo();
    await new Promise((done) => setTimeout(done, 0));
    expect(calls('shelf_connect')).toHaveLength(2);
    expect(shelf.capture).toBeNull();
    expect(shelf.connection).toBeNull();
    expect(shelf.raw).toBe('https://a.com/ | A\nhttps://b.com/');
    expect(shelf.indices).toStrictEqual([0, 1]);
    expect(shelf.trouble).toBe('브라우저에 연결하지 못했습니다. 연결 허용 설정과 브라우저의 승인 창을 확인하세요');
    expect(shelf.notice).toBe('');
  });

  it('narrows the selection to the links that failed to open', async () => {
    const shown = entry('e', 5);
    shelf.choose(shown);
    expect(shelf.indices).toStrictEqual([0, 1, 2, 3, 4]);
    mock.answer = () => ({ opened: 3, failed: [4, 1] });
    await shelf.open();
    expect(calls('shelf_open')[0].args).toStrictEqual({ id: 'e', indices: [0, 1, 2, 3, 4], connectionToken: null });
    expect(shelf.indices).toStrictEqual([1, 4]);
    expect(shelf.trouble).toBe('2개를 열지 못했습니다. 남은 항목을 다시 여세요.');
    expect(shelf.notice).toBe('3개 링크를 열었습니다. 보관본은 그대로 남습니다.');

    // Tried again, the open clears the failure; the connected browser's token goes along when asked.
    shelf.connection = capture;
    shelf.setOpenInConnected(true);
    mock.answer = () => ({ opened: 2, failed: [] });
    await shelf.open();
    expect(calls('shelf_open')[1].args).toStrictEqual({ id: 'e', indices: [1, 4], connectionToken: 'tok' });
    expect(shelf.trouble).toBe('');
    expect(shelf.indices).toStrictEqual([1, 4]);
  });

  it('asks before leaving an edited entry, and keeps the edit when the question is dismissed', () => {
    const first = entry('a');
    shelf.choose(first);
    shelf.setName('새 이름');
    expect(shelf.dirty).toBe(true);
    shelf.choose(entry('b'));
    expect(shelf.confirm).toBe('discard');
    shelf.dismiss();
    expect(shelf.selected).toBe(first);
    expect(shelf.name).toBe('새 이름');
    shelf.choose(entry('b'));
    shelf.discardAndGo();
    expect(shelf.selected?.id).toBe('b');
    expect(shelf.name).toBe('보관 b');
  });

  it('saves changes of an entry, never with an empty name, and deletes it with a new request id', async () => {
    shelf.entries = [entry('a'), entry('b')];
    shelf.choose(shelf.entries[1]);
    shelf.setName('   ');
    await shelf.saveChanges();
    expect(calls('shelf_update')).toHaveLength(0);
    shelf.setName('고친 이름');
    mock.answer = () => ({ ...entry('b'), name: '고친 이름' });
    await shelf.saveChanges();
    expect(calls('shelf_update')[0].args).toStrictEqual({ id: 'b', name: '고친 이름', note: '' });
    expect(shelf.entries[1].name).toBe('고친 이름');
    expect(shelf.notice).toBe('변경 사항을 저장했습니다.');
    expect(shelf.dirty).toBe(false);

    const before = shelf.requestId;
    mock.answer = () => null;
    await shelf.remove();
    expect(shelf.entries.map((e) => e.id)).toStrictEqual(['a']);
    expect(shelf.selected).toBeNull();
    expect(shelf.requestId).not.toBe(before);
    expect(shelf.notice).toBe('보관본을 삭제했습니다. 열린 탭은 유지됩니다.');
  });

  it('takes drops only for a new collection of pasted links', () => {
    const data = (values: Record<string, string>) => ({ getData: (type: string) => values[type] ?? '' });
    shelf.drop(data({ 'text/uri-list': 'https://a.com\n#c\nhttps://b.com' }));
    expect(shelf.raw).toBe('https://a.com\nhttps://b.com');
    shelf.drop(data({ 'text/uri-list': 'https://c.com', 'text/html': '<a href="https://c.com">C &amp; D</a>' }));
    shelf.drop(data({ 'text/plain': 'some words' }));
    expect(shelf.raw).toBe('https://a.com\nhttps://b.com\nhttps://c.com | C & D\nsome words');
    expect(shelf.indices).toStrictEqual([0, 1, 2]);
    shelf.choose(entry('e'));
    shelf.discardAndGo();
    shelf.drop(data({ 'text/plain': 'https://d.com' }));
    expect(shelf.raw).toBe('');
  });

  it('leaves only after the browser connection is dropped, and stays when that fails', async () => {
    let left = 0;
    mock.answer = () => refusal('작업을 끝내지 못했습니다');
    shelf.leave(() => (left += 1));
    await new Promise((done) => setTimeout(done, 0));
    expect(left).toBe(0);
    expect(shelf.trouble).toBe('작업을 끝내지 못했습니다');
    expect(shelf.busy).toBe(false);
    mock.answer = () => null;
    shelf.leave(() => (left += 1));
    await new Promise((done) => setTimeout(done, 0));
    expect(left).toBe(1);
  });

  it('keeps an earlier failure in view through a copy, and does nothing while busy', async () => {
    shelf.choose(entry('e', 2));
    shelf.trouble = '작업을 끝내지 못했습니다';
    await shelf.copy();
    expect(calls('shelf_copy')[0].args).toStrictEqual({ id: 'e', indices: [0, 1] });
    expect(shelf.trouble).toBe('작업을 끝내지 못했습니다');
    expect(shelf.notice).toBe('선택한 주소를 복사했습니다.');

    const held = deferred<null>();
    mock.answer = () => held.promise;
    const copying = shelf.copy();
    expect(shelf.busy).toBe(true);
    await shelf.open();
    shelf.choose(null);
    expect(calls('shelf_open')).toHaveLength(0);
    expect(shelf.selected?.id).toBe('e');
    held.resolve(null);
    await copying;
    expect(shelf.busy).toBe(false);
  });

  it('writes captured tabs back as lines of the address and the title', () => {
    expect(tabsAsLines(capture.tabs)).toBe('https://a.com/ | A\nhttps://b.com/');
  });
});
