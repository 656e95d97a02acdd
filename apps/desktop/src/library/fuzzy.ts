// The program picker's search, run in the page on the list it already holds: a greedy subsequence
// match over code points, scored for runs, word starts and early positions, less a small toll for
// long names.

const WORD_BREAKS = new Set([' ', '-', '_', '·']);

// Higher is better; null when the needle is not a subsequence of the haystack.
export function fuzzyScore(haystack: string, needle: string): number | null {
  const query = [...needle.trim().toLowerCase()];
  if (query.length === 0) return 0;
  const target = [...haystack.toLowerCase()];
  let score = 0;
  let from = 0;
  let previous = -2;
  for (const point of query) {
    const at = target.indexOf(point, from);
    if (at < 0) return null;
    if (at === previous + 1) score += 8;
    if (at === 0) score += 10;
    else if (WORD_BREAKS.has(target[at - 1])) score += 6;
    score += Math.max(0, 4 - at);
    previous = at;
    from = at + 1;
  }
  return score - Math.floor(target.length / 12);
}

// The items that match, best first; equal scores keep their order. A blank needle keeps them all.
export function fuzzyFilter<T>(items: readonly T[], needle: string, key: (item: T) => string): T[] {
  if (needle.trim() === '') return [...items];
  return items
    .map((item, index) => ({ item, index, score: fuzzyScore(key(item), needle) }))
    .filter((entry): entry is { item: T; index: number; score: number } => entry.score !== null)
    .sort((a, b) => b.score - a.score || a.index - b.index)
    .map((entry) => entry.item);
}
