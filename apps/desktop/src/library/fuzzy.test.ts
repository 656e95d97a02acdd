// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { fuzzyFilter, fuzzyScore } from './fuzzy';
import { insertQuickbar } from '../bar/layout';

describe('fuzzyScore', () => {
  it.each<[string, string, number | null]>([
    ['아침', '아침', 25],
    ['좋은 아침', '아침', 15],
    ['Notepad', 'ntp', 16],
    ['Notepad', 'pn', null],
    ['Notepad', '  ', 0],
    ['NOTEPAD', ' note ', 10 + 4 + 8 + 3 + 8 + 2 + 8 + 1],
  ])('%s for %s scores %s', (haystack, needle, score) => {
    expect(fuzzyScore(haystack, needle)).toBe(score);
  });

  it('takes a long name down by a point for every twelve code points', () => {
    expect(fuzzyScore('a'.repeat(24), 'a')).toBe(10 + 4 - 2);
  });
});

describe('fuzzyFilter', () => {
  const names = ['좋은 아침', 'Calculator', '아침', 'Notepad', '아침 루틴'];
  it('ranks by score, keeps equal scores in order, and drops what does not match', () => {
    expect(fuzzyFilter(names, '아침', (name) => name)).toEqual(['아침', '아침 루틴', '좋은 아침']);
    expect(fuzzyFilter(names, 'zz', (name) => name)).toEqual([]);
    expect(fuzzyFilter(names, ' ', (name) => name)).toEqual(names);
  });
});

describe('insertQuickbar', () => {
  it.each<[string[], string, number, string[]]>([
    [['a', 'b', 'c'], 'c', 0, ['c', 'a', 'b']],
    [['a', 'b', 'c'], 'a', 3, ['b', 'c', 'a']],
    [['a', 'b', 'c'], 'a', -4, ['a', 'b', 'c']],
    [['a', 'b', 'c'], 'b', 99, ['a', 'c', 'b']],
    [['a', 'b', 'c'], 'd', 1, ['a', 'd', 'b', 'c']],
    [['a', 'b', 'c'], 'b', 1, ['a', 'b', 'c']],
    [['a', 'b', 'c'], 'b', 2, ['a', 'b', 'c']],
    [[], 'a', 0, ['a']],
  ])('%j with %s at gap %i gives %j', (ids, id, gap, expected) => {
    expect(insertQuickbar(ids, id, gap)).toEqual(expected);
  });
});
