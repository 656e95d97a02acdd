import { describe, expect, it } from 'vitest';
import { CONNECTION_CLOSED, createWebSocketTransport, type WebSocketLike } from './web-socket';

class FakeSocket implements WebSocketLike {
  readyState = 0;
  sent: Record<string, unknown>[] = [];
  onopen: ((ev: never) => void) | null = null;
  onmessage: ((ev: MessageEvent) => void) | null = null;
  onclose: ((ev: never) => void) | null = null;
  onerror: ((ev: never) => void) | null = null;
  constructor(readonly url: string) {}
  send(data: string) {
    this.sent.push(JSON.parse(data));
  }
  close() {
    this.drop();
  }
  open() {
    this.readyState = 1;
    this.onopen?.(undefined as never);
  }
  drop() {
    this.readyState = 3;
    this.onclose?.(undefined as never);
  }
  receive(frame: unknown) {
    this.onmessage?.({ data: typeof frame === 'string' ? frame : JSON.stringify(frame) } as MessageEvent);
  }
  reply(id: number, value: unknown) {
    this.receive({ id, ok: true, value });
  }
}

function setUp(search = '?label=bar&token=abc', focus?: { has: boolean }) {
  const sockets: FakeSocket[] = [];
  const front: (() => void)[] = [];
  const transport = createWebSocketTransport({
    location: { host: '127.0.0.1:4567', search },
    openSocket: (url) => {
      const socket = new FakeSocket(url);
      sockets.push(socket);
      return socket;
    },
    ...(focus && { hasFocus: () => focus.has, onFront: (listener: () => void) => front.push(listener) }),
  });
  return { transport, sockets, bringToFront: () => front.forEach((listener) => listener()) };
}

describe('the loopback transport', () => {
  it('knows its label from the address, "main" without one', () => {
    expect(setUp().transport.currentLabel()).toBe('bar');
    expect(setUp('').transport.currentLabel()).toBe('main');
  });

  it('opens the socket on the first call and sends the calls made before it opened, in order', async () => {
    const { transport, sockets } = setUp();
    expect(sockets).toHaveLength(0);
    const first = transport.invoke('get_skill', { id: 'x' });
    const second = transport.invoke('about');
    expect(sockets).toHaveLength(1);
    expect(sockets[0].url).toBe('ws://127.0.0.1:4567/ipc?label=bar');
    expect(sockets[0].sent).toHaveLength(0);
    sockets[0].open();
    expect(sockets[0].sent).toStrictEqual([
      { id: 1, cmd: 'get_skill', args: { id: 'x' } },
      { id: 2, cmd: 'about', args: {} },
    ]);
    // Replies settle their own calls, in whatever order they come.
    sockets[0].reply(2, { version: '1.3.2' });
    sockets[0].receive({ id: 1, ok: false, error: { message: '찾을 수 없는 Skill입니다', repairable: false } });
    await expect(second).resolves.toStrictEqual({ version: '1.3.2' });
    await expect(first).rejects.toStrictEqual({ message: '찾을 수 없는 Skill입니다', repairable: false });
  });

  it('tells the shell when the page comes to the front: on opening focused, then each time, ahead of later calls', () => {
    const focus = { has: true };
    const { transport, sockets, bringToFront } = setUp('?label=main', focus);
    bringToFront(); // no socket yet: none is opened for it
    expect(sockets).toHaveLength(0);
    void transport.invoke('about');
    sockets[0].open();
    expect(sockets[0].sent).toStrictEqual([{ focused: true }, { id: 1, cmd: 'about', args: {} }]);
    bringToFront();
    void transport.invoke('update_shortcut_capture');
    expect(sockets[0].sent.slice(2)).toStrictEqual([{ focused: true }, { id: 2, cmd: 'update_shortcut_capture', args: {} }]);

    // A page opened behind another window says nothing until it comes to the front; a moment in front
    // while its socket is still opening is told once it opens.
    const behind = setUp('?label=bar', { has: false });
    void behind.transport.invoke('about');
    behind.sockets[0].open();
    expect(behind.sockets[0].sent).toStrictEqual([{ id: 1, cmd: 'about', args: {} }]);
    const clicked = setUp('?label=popup', { has: false });
    void clicked.transport.invoke('about');
    clicked.bringToFront();
    clicked.sockets[0].open();
    expect(clicked.sockets[0].sent).toStrictEqual([{ focused: true }, { id: 1, cmd: 'about', args: {} }]);
  });

  it('holds the key and slot values a rejection carries on its UiError, and nothing on a text', async () => {
    const { transport, sockets } = setUp();
    const calls = [1, 2, 3, 4].map(() => transport.invoke('save_skill'));
    sockets[0].open();
    const error = { message: '이름은 80자까지 쓸 수 있습니다', repairable: false };
    sockets[0].receive({ id: 1, ok: false, error, key: 'validation.name_too_long', args: { limit: '80' } });
    sockets[0].receive({ id: 2, ok: false, error, key: 'codecs.busy' });
    sockets[0].receive({ id: 3, ok: false, error: 'Command x not found', key: 'codecs.busy', args: {} });
    sockets[0].receive({ id: 4, ok: false, error });
    await expect(calls[0]).rejects.toStrictEqual({ ...error, key: 'validation.name_too_long', args: { limit: '80' } });
    await expect(calls[1]).rejects.toStrictEqual({ ...error, key: 'codecs.busy', args: {} });
    await expect(calls[2]).rejects.toBe('Command x not found');
    await expect(calls[3]).rejects.toStrictEqual(error);
  });

  it('drops frames it cannot read and answers each call once', async () => {
    const { transport, sockets } = setUp();
    const call = transport.invoke('about');
    sockets[0].open();
    for (const junk of ['not json', 'null', '[1]', { id: 'one', ok: true }, { id: 99, ok: true, value: 1 }])
      sockets[0].receive(junk);
    sockets[0].reply(1, null);
    sockets[0].reply(1, 'late');
    await expect(call).resolves.toBeNull();
  });

  it('rejects the calls in flight when the socket closes, and opens a new one for the next call', async () => {
    const { transport, sockets } = setUp();
    const waiting = transport.invoke('startup');
    const open = transport.invoke('about');
    sockets[0].drop();
    await expect(waiting).rejects.toBe(CONNECTION_CLOSED);
    await expect(open).rejects.toBe(CONNECTION_CLOSED);
    const next = transport.invoke('about');
    expect(sockets).toHaveLength(2);
    sockets[1].open();
    expect(sockets[1].sent).toStrictEqual([{ id: 1, cmd: 'about', args: {} }]);
    sockets[1].reply(1, 'ok');
    await expect(next).resolves.toBe('ok');
  });

  it('subscribes once per event name, hands events to every handler, and subscribes again after a reconnect', async () => {
    const { transport, sockets } = setUp();
    const seen: unknown[] = [];
    const listening = transport.listen('ostrel://ui-locale-changed', (p) => seen.push(['a', p]));
    sockets[0].open();
    expect(sockets[0].sent).toStrictEqual([
      { id: 1, cmd: 'plugin:event|listen', args: { event: 'ostrel://ui-locale-changed' } },
    ]);
    sockets[0].reply(1, 7);
    const stopA = await listening;
    const stopB = await transport.listen('ostrel://ui-locale-changed', (p) => seen.push(['b', p]));
    expect(sockets[0].sent).toHaveLength(1);

    sockets[0].receive({ event: 'ostrel://ui-locale-changed', payload: 'en' });
    sockets[0].receive({ event: 'ostrel://other', payload: 1 });
    expect(seen).toStrictEqual([
      ['a', 'en'],
      ['b', 'en'],
    ]);

    stopA();
    stopA();
    sockets[0].receive({ event: 'ostrel://ui-locale-changed', payload: 'ko' });
    expect(seen.at(-1)).toStrictEqual(['b', 'ko']);

    sockets[0].drop();
    void transport.invoke('about').catch(() => {});
    sockets[1].open();
    expect(sockets[1].sent.map((f) => f.cmd)).toStrictEqual(['plugin:event|listen', 'about']);

    stopB();
    expect(sockets[1].sent.at(-1)).toMatchObject({
      cmd: 'plugin:event|unlisten',
      args: { event: 'ostrel://ui-locale-changed' },
    });
  });

  it('holds the key and slot values an event carries beside its UiError payload on the payload', async () => {
    const { transport, sockets } = setUp();
    const seen: unknown[] = [];
    const listening = transport.listen('ostrel://start-error', (p) => seen.push(p));
    sockets[0].open();
    sockets[0].reply(1, null);
    await listening;
    const error = { message: "'메모' 앱을 이 PC에서 찾지 못했습니다", repairable: false };
    const args = { display_name: '메모' };
    sockets[0].receive({ event: 'ostrel://start-error', payload: error, key: 'platform.app_not_found', args });
    sockets[0].receive({ event: 'ostrel://start-error', payload: error, key: 'codecs.busy' });
    sockets[0].receive({ event: 'ostrel://start-error', payload: error });
    sockets[0].receive({ event: 'ostrel://start-error', payload: 'text', key: 'codecs.busy', args: {} });
    expect(seen).toStrictEqual([
      { ...error, key: 'platform.app_not_found', args },
      { ...error, key: 'codecs.busy', args: {} },
      error,
      'text',
    ]);
  });

  it('a refused subscription rejects and leaves no handler behind', async () => {
    const { transport, sockets } = setUp();
    const seen: unknown[] = [];
    const listening = transport.listen('ostrel://x', (p) => seen.push(p));
    sockets[0].open();
    sockets[0].receive({ id: 1, ok: false, error: 'permission denied' });
    await expect(listening).rejects.toBe('permission denied');
    sockets[0].receive({ event: 'ostrel://x', payload: 1 });
    expect(seen).toHaveLength(0);
  });
});
