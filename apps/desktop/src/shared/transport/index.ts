// The one seam between the pages and the program that hosts them. Everything the pages say to native
// code goes through `invoke` (a named command with an argument object, one reply) and `listen` (events
// the program sends), and the window is known by `currentLabel`. On this machine the host is the
// loopback shell, spoken to over a WebSocket (./web-socket); a Windows webview would install its own
// transport here with `setTransport` and no page would change.

export type EventHandler = (payload: unknown) => void;
export type Unlisten = () => void;

export interface Transport {
  // Settles once: with the command's value, or rejects with the failure exactly as native code gave it
  // (a UiError object or a text).
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  // Resolves once the subscription is in place; the returned function removes it.
  listen(event: string, handler: EventHandler): Promise<Unlisten>;
  currentLabel(): string;
}

let installed: Transport | null = null;
let makeDefault: (() => Transport) | null = null;

// The host's transport. The WebSocket one is registered by the entry (./web-socket registers itself
// on import) so that a test that installs a mock never opens a socket.
export function transport(): Transport {
  if (!installed) {
    if (!makeDefault) throw new Error('no transport to the program is installed');
    installed = makeDefault();
  }
  return installed;
}

export function setTransport(next: Transport | null): void {
  installed = next;
}

export function registerDefaultTransport(factory: () => Transport): void {
  makeDefault = factory;
}

export const invoke = (cmd: string, args?: Record<string, unknown>): Promise<unknown> =>
  transport().invoke(cmd, args);

export const listen = (event: string, handler: EventHandler): Promise<Unlisten> =>
  transport().listen(event, handler);

export const currentLabel = (): string => transport().currentLabel();
