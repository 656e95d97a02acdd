// A transport for tests: records every call, answers from a handler the test sets, and delivers
// events to the listeners in place.
import { setTransport, type EventHandler, type Transport } from '../shared/transport';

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
