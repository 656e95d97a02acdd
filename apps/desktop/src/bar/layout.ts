// The quick-access bar's options, as the program writes them, and the bar's order.
export type { QuickbarOptions } from '../shared/generated/contract';

// The bar's id list with `id` standing at the insertion gap `gap` (clamped to the list), never twice:
// the ids before the gap without it, then it, then the ids from the gap on without it.
export function insertQuickbar(ids: readonly string[], id: string, gap: number): string[] {
  const at = Math.max(0, Math.min(Number.isFinite(gap) ? Math.trunc(gap) : ids.length, ids.length));
  return [...ids.slice(0, at).filter((x) => x !== id), id, ...ids.slice(at).filter((x) => x !== id)];
}
