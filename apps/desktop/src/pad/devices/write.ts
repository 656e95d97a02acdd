// The one serial writer of a page's device changes. The native side admits one adjustment at a time
// and refuses a second as busy, so every control and every device of the page waits in this one line:
// an operation starts once every operation handed in before it has settled, whatever its outcome.

// How long a page waits after the last `device-changed` of a burst before reading the devices again,
// so a slider dragged in another window is read once it rests, not on every step.
export const DEVICE_SETTLE_MS = 400;

let tail: Promise<unknown> = Promise.resolve();

export function writePadDevice<T>(operation: () => Promise<T>): Promise<T> {
  const run = tail.then(operation, operation);
  tail = run.then(
    () => undefined,
    () => undefined,
  );
  return run;
}
