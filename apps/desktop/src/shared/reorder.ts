// Moving one entry of a list. The target index is read against the list without the moved entry, so
// moving right lands after the entry it was dropped on and moving left lands before it.
export function moveWithin<T>(list: readonly T[], from: number, to: number): T[] {
  if (!Number.isInteger(from) || from < 0 || from >= list.length) return [...list];
  const next = list.filter((_, i) => i !== from);
  const at = Math.max(0, Math.min(Number.isFinite(to) ? Math.trunc(to) : next.length, next.length));
  next.splice(at, 0, list[from]);
  return next;
}
