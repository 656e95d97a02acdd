// A transport for tests: records every call, answers from a handler the test sets, and delivers
// events to the listeners in place.
import { setTransport, type EventHandler, type Transport } from '../shared/transport';
import { INPUT_TEXTS, NATIVE_TEXTS, OPERATION_TEXTS, PLATFORM_TEXTS } from '../shared/generated/texts';
import type { TextArgs } from '../shared/text/error-copy';

type Row = { ko: string; en: string };
const ROWS = { ...NATIVE_TEXTS, ...PLATFORM_TEXTS, ...OPERATION_TEXTS, ...INPUT_TEXTS } as Record<string, Row>;

// A UiError as the program sends it, written from its row: `uiError('validation.name_too_long',
// { limit: '80' })`. A value that is a row's sentence of its own is given as { key, args }.
export function uiError(key: string, args: TextArgs = {}, extra: { repairable?: boolean; code?: string } = {}) {
  const fill = (row: Row, given: TextArgs): string =>
    row.ko.replace(/\{([a-z_]+)\}/gu, (slot, name: string) => {
      const value = given[name];
      if (typeof value === 'string') return value;
      return value === undefined ? slot : fill(ROWS[value.key], value.args ?? {});
    });
  return { message: fill(ROWS[key], args), repairable: extra.repairable ?? false, ...(extra.code ? { code: extra.code } : {}), key, args };
}

export interface Call {
  cmd: string;
  args: Record<string, unknown> | undefined;
}

export interface MockTransport extends Transport {
  calls: Call[];
  answer: (cmd: string, args: Record<string, unknown> | undefined) => unknown;
  emit(event: string, payload: unknown): void;
  listenerCount(event: string): number;
}

export function installMockTransport(label = 'main'): MockTransport {
  const handlers = new Map<string, Set<EventHandler>>();
  const mock: MockTransport = {
    calls: [],
    answer: () => null,
    async invoke(cmd, args) {
      mock.calls.push({ cmd, args });
      return mock.answer(cmd, args);
    },
    async listen(event, handler) {
      let set = handlers.get(event);
      if (!set) handlers.set(event, (set = new Set()));
      set.add(handler);
      return () => set.delete(handler);
    },
    currentLabel: () => label,
    emit(event, payload) {
      for (const handler of [...(handlers.get(event) ?? [])]) handler(payload);
    },
    listenerCount: (event) => handlers.get(event)?.size ?? 0,
  };
  setTransport(mock);
  return mock;
}

// A promise the test settles by hand.
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
