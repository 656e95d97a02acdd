// @vitest-environment node
// No module of the pages reaches itself through its imports: a cycle makes the order modules start
// in depend on which one is loaded first, and leaves a reader no place to begin.
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { importCycles, importedSpecifiers, importGraph } from './test/import-graph';

describe('import cycles', () => {
  it('reads static, type-only, re-exporting and dynamic imports, and only relative ones', () => {
    const text = [
      "import { a } from './a';",
      "import type { B } from '../b';",
      'import {\n  c,\n  d,\n} from "./c";',
      "export { e } from './e';",
      "export type { F } from './f';",
      "import './side-effect.css';",
      "const g = () => import('./g');",
      "import { h } from 'react';",
    ].join('\n');
    expect(importedSpecifiers(text)).toEqual(['./a', '../b', './c', './e', './f', './side-effect.css', './g']);
  });

  it('finds each group of modules that import one another, and a module that imports itself', () => {
    const cases: [string, Record<string, string[]>, string[][]][] = [
      ['a chain', { a: ['b'], b: ['c'], c: [] }, []],
      ['two modules', { a: ['b'], b: ['a'] }, [['a', 'b']]],
      ['a loop of three beside a tail', { a: ['b'], b: ['c'], c: ['a', 'd'], d: [] }, [['a', 'b', 'c']]],
      ['itself', { a: ['a'] }, [['a']]],
      ['two separate loops', { a: ['b'], b: ['a'], c: ['d'], d: ['c'] }, [['a', 'b'], ['c', 'd']]],
    ];
    for (const [name, graph, cycles] of cases) expect(importCycles(new Map(Object.entries(graph))), name).toEqual(cycles);
  });

  it('finds none among the pages', () => {
    const graph = importGraph(fileURLToPath(new URL('.', import.meta.url)));
    expect(graph.size).toBeGreaterThan(100);
    expect(importCycles(graph)).toEqual([]);
  });
});
