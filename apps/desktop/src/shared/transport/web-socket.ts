// The pages' side of the loopback shell's channel.
//
// Wire contract (kept in step with the shell's web transport, apps/desktop/native/shell):
// - A window is the page opened at http://127.0.0.1:PORT/index.html?label=LABEL&token=TOKEN. That
//   first answer sets the HttpOnly cookie `ostrel_token`, so every later request of the page, this
//   socket included, carries the token without the page ever reading it.
// - The page opens ws://127.0.0.1:PORT/ipc?label=LABEL (same origin); the label is the window of every
//   call made on that socket.
// - Page -> native, a command: {"id": N, "cmd": "NAME", "args": {...}}; N is a positive integer,
//   unique per socket; `args` is `{}` when the command takes none.
// - Native -> page, the one reply: {"id": N, "ok": true, "value": V} or {"id": N, "ok": false,
//   "error": E}, E being the rejection as the command gives it (a UiError object or a JSON string). A
//   UiError whose sentence was written from a text row adds "key": K, "args": {...} after E: the row's
//   key and the values of its slots, a value that is itself a row's sentence as {"key", "args"}.
// - Native -> page, an event: {"event": "NAME", "payload": P}, sent to the sockets of one window or
//   of all windows. A UiError payload whose sentence was written from a text row adds "key" and
//   "args" after P, as a rejection does.
// - Page -> native, exactly {"focused":true}: the person brought this page's window to the front (it
//   got the focus, or was clicked into), so the shell's desktop puts the window in front as well; sent
//   on each such moment, and when the socket opens on a page that has the focus or came to the front
//   before.
// - Subscribing is the shell's own command "plugin:event|listen" with {"event": NAME}; giving the last
//   handler of a name up sends "plugin:event|unlisten" with {"event": NAME}. Events that arrive are
//   handed to the handlers registered here, so a frame for a name with no handler is dropped.
// - The socket opens on the first call; calls made before it is open wait in order. When it closes,
//   every call in flight is rejected with a text, and the next call opens a new socket, which
//   subscribes again to every name that still has handlers.

import { registerDefaultTransport, type EventHandler, type Transport, type Unlisten } from './index';

const LISTEN = 'plugin:event|listen';
const UNLISTEN = 'plugin:event|unlisten';
export const CONNECTION_CLOSED = 'the connection to KESTOVAN closed';

interface Pending {
  resolve(value: unknown): void;
  reject(error: unknown): void;
}

type Frame = { id: number; cmd: string; args: Record<string, unknown> };

// The parts of the page's world the channel needs, passed in so tests can drive it.
export interface WebSocketHost {
  location: { host: string; search: string };
  openSocket(url: string): WebSocketLike;
  // Whether the page has the focus now, and a way to hear when the person brings it to the front;
  // without them the shell is never told.
  hasFocus?(): boolean;
  onFront?(listener: () => void): void;
}

export interface WebSocketLike {
  readonly readyState: number;
  onopen: ((ev: never) => void) | null;
  onmessage: ((ev: MessageEvent) => void) | null;
  onclose: ((ev: never) => void) | null;
  onerror: ((ev: never) => void) | null;
  send(data: string): void;
  close(): void;
}

const OPEN = 1;
const FOCUSED = '{"focused":true}';

export function labelFromSearch(search: string): string {
  return new URLSearchParams(search).get('label') ?? 'main';
}

export function createWebSocketTransport(host: WebSocketHost): Transport {
  const label = labelFromSearch(host.location.search);
  const handlers = new Map<string, Set<EventHandler>>();
  let socket: WebSocketLike | null = null;
  let opened = false;
  let nextId = 1;
  let waiting: Frame[] = [];
  const inFlight = new Map<number, Pending>();

  function connect(): WebSocketLike {
    if (socket) return socket;
    const url = `ws://${host.location.host}/ipc?label=${encodeURIComponent(label)}`;
    const ws = host.openSocket(url);
    socket = ws;
    nextId = 1;
    ws.onopen = () => {
      if (frontWhileClosed || host.hasFocus?.()) ws.send(FOCUSED);
      frontWhileClosed = false;
      const queued = waiting;
      waiting = [];
      for (const frame of queued) ws.send(JSON.stringify(frame));
    };
    ws.onmessage = (ev) => receive(ev.data);
    ws.onerror = () => {};
    ws.onclose = () => {
      if (socket !== ws) return;
      socket = null;
      const lost = [...inFlight.values()];
      inFlight.clear();
      waiting = [];
      for (const call of lost) call.reject(CONNECTION_CLOSED);
    };
    // A socket after the first subscribes again to the names that still have handlers, ahead of
    // whatever call opened it.
    if (opened) for (const event of handlers.keys()) void send(LISTEN, { event }).catch(() => {});
    opened = true;
    return ws;
  }

  // A moment in front before the socket is open is told once it opens.
  let frontWhileClosed = false;
  host.onFront?.(() => {
    if (socket && socket.readyState === OPEN) socket.send(FOCUSED);
    else frontWhileClosed = true;
  });

  function receive(data: unknown): void {
    if (typeof data !== 'string') return;
    let message: unknown;
    try {
      message = JSON.parse(data);
    } catch {
      return;
    }
    if (typeof message !== 'object' || message === null) return;
    const frame = message as Record<string, unknown>;
    if (typeof frame.event === 'string') {
      const set = handlers.get(frame.event);
      if (!set) return;
      const payload = keyed(frame.payload ?? null, frame);
      for (const handler of [...set]) handler(payload);
      return;
    }
    if (typeof frame.id !== 'number') return;
    const call = inFlight.get(frame.id);
    if (!call) return;
    inFlight.delete(frame.id);
    if (frame.ok === true) call.resolve(frame.value ?? null);
    else call.reject(rejection(frame));
  }

  // A UiError whose sentence was written from a text row comes with the row's key and the values of
  // its slots beside it, in a rejection and in an event alike; the page holds them on the error.
  function keyed(error: unknown, frame: Record<string, unknown>): unknown {
    if (typeof frame.key !== 'string' || typeof error !== 'object' || error === null) return error;
    const args = typeof frame.args === 'object' && frame.args !== null ? frame.args : {};
    return { ...error, key: frame.key, args };
  }

  function rejection(frame: Record<string, unknown>): unknown {
    return keyed(frame.error ?? null, frame);
  }

  function send(cmd: string, args: Record<string, unknown> = {}): Promise<unknown> {
    const ws = connect();
    const id = nextId++;
    const frame: Frame = { id, cmd, args };
    return new Promise((resolve, reject) => {
      inFlight.set(id, { resolve, reject });
      if (ws.readyState === OPEN) ws.send(JSON.stringify(frame));
      else waiting.push(frame);
    });
  }

  async function listen(event: string, handler: EventHandler): Promise<Unlisten> {
    let set = handlers.get(event);
    const first = !set;
    if (!set) {
      set = new Set();
      handlers.set(event, set);
    }
    // A handler is a distinct registration even when the same function is given twice.
    const entry: EventHandler = (payload) => handler(payload);
    set.add(entry);
    if (first) {
      try {
        await send(LISTEN, { event });
      } catch (error) {
        set.delete(entry);
        if (set.size === 0) handlers.delete(event);
        throw error;
      }
    }
    let done = false;
    return () => {
      if (done) return;
      done = true;
      const current = handlers.get(event);
      if (!current) return;
      current.delete(entry);
      if (current.size === 0) {
        handlers.delete(event);
        void send(UNLISTEN, { event }).catch(() => {});
      }
    };
  }

  return { invoke: send, listen, currentLabel: () => label };
}

registerDefaultTransport(() =>
  createWebSocketTransport({
    location: window.location,
    openSocket: (url) => new WebSocket(url),
    hasFocus: () => document.hasFocus(),
    onFront: (listener) => {
      window.addEventListener('focus', listener);
      window.addEventListener('pointerdown', listener, { capture: true, passive: true });
    },
  }),
);
