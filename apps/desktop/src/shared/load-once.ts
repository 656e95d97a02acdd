// Code that a page reads only when it first needs it: `loadOnce(load)` gives a function that starts
// the load at its first call and hands every later call the same promise. A load that failed is
// forgotten, so the next call tries again.
export function loadOnce<T>(load: () => Promise<T>): () => Promise<T> {
  let loading: Promise<T> | null = null;
  return () =>
    (loading ??= load().catch((error: unknown) => {
      loading = null;
      throw error;
    }));
}
