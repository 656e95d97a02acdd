// The pages against the program's own tables (./generated, written by the build from the native
// command and event tables): every command a page sends is one the program has, and every event a
// page waits for is one the program sends. A name spelled wrong anywhere in the pages fails here
// even where no type reaches it (a name built in a test, a listener on a constant of its own).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { describe, expect, it } from 'vitest';
import { api } from './api';
import { COMMAND_NAMES, COMMAND_TABLE, NATIVE_EVENTS } from './generated/contract';

// Vitest runs in the pages' folder.
const source = join(process.cwd(), 'src');

function pageSources(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return name === 'generated' || name === 'test' ? [] : pageSources(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

const files = pageSources(source).map((path) => ({ path: relative(source, path), text: readFileSync(path, 'utf8') }));

function found(pattern: RegExp): { name: string; where: string }[] {
  return files.flatMap(({ path, text }) => [...text.matchAll(pattern)].map((m) => ({ name: m[1], where: path })));
}

describe('the pages and the native command table', () => {
  const commands = new Set<string>(COMMAND_NAMES);

  it('send only commands the program has', () => {
    const sent = found(/\b(?:call|invoke)(?:<[^>()]*>)?\(\s*'([^']+)'/g).filter(({ name }) => !name.startsWith('plugin:'));
    expect(sent.length).toBeGreaterThan(0);
    expect(sent.filter(({ name }) => !commands.has(name))).toEqual([]);
  });

  it('name each wrapper after a command of the table', async () => {
    const snake = (name: string) => name.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);
    expect(Object.keys(api).map(snake).filter((name) => !commands.has(name))).toEqual([]);
    // The table's own listing: each command once, keys once each.
    expect(commands.size).toBe(COMMAND_NAMES.length);
    for (const name of COMMAND_NAMES) expect(new Set(COMMAND_TABLE[name].keys).size).toBe(COMMAND_TABLE[name].keys.length);
  });
});

describe('the pages and the native event table', () => {
  const events = new Set(Object.keys(NATIVE_EVENTS));

  it('wait only for events the program sends', () => {
    // An event is named by a quoted text (every "ostrel://" text, a listener's argument) or by a
    // constant, which must be one of the generated contract's, each naming an event of the table.
    const quoted = [...found(/'(ostrel:\/\/[a-z-]+)'/g), ...found(/\b(?:listen|subscribe|follow)\(\s*'([^']+)'/g)];
    expect(quoted.filter(({ name }) => !events.has(name))).toEqual([]);
    const generated = readFileSync(join(source, 'shared', 'generated', 'contract.ts'), 'utf8');
    const constants = new Map([...generated.matchAll(/^export const (EVENT_[A-Z_]+) = '([^']+)';$/gm)].map((m) => [m[1], m[2]]));
    expect([...constants.values()].filter((name) => !events.has(name))).toEqual([]);
    // A generated constant imported under a name of the page's own ("EVENT_A as EVENT_B").
    const aliases = [...files.flatMap(({ text }) => [...text.matchAll(/\b(EVENT_[A-Z_]+) as (EVENT_[A-Z_]+)\b/g)])];
    for (const [, name, alias] of aliases) if (constants.has(name)) constants.set(alias, constants.get(name)!);
    const used = found(/\b(EVENT_[A-Z_]+)\b/g);
    expect(used.length).toBeGreaterThan(0);
    expect(used.filter(({ name }) => !constants.has(name))).toEqual([]);
  });

  it('spell no event the program sends by hand, naming each by its generated constant', () => {
    // Any quoted text that is an event's name, outside the generated contract.
    const quoted = found(/'([a-z]+(?::\/\/)?[a-z-]+)'/g).filter(({ name }) => events.has(name));
    expect(quoted).toEqual([]);
    // The pages keep no event constant of their own.
    expect(found(/\bEVENT_[A-Z_]+\s*(?::[^=]+)?=\s*'([^']+)'/g)).toEqual([]);
  });
});

// Records the pages hold in a form of their own under a name the generated contract also declares:
// a pad layout, whose look the pages build member by member and the program reads as optional, and
// its placement part. Listed so that each is seen, and so that a new hand-written twin of a native
// record fails here.
const PAGE_FORMS = ['PadDecoration', 'PadLayout', 'PadLook', 'PadPlacement'];

describe('the pages and the native records', () => {
  const generated = readFileSync(join(source, 'shared', 'generated', 'contract.ts'), 'utf8');
  const declared = new Set([...generated.matchAll(/^export (?:interface|type) (\w+)/gm)].map((m) => m[1]));

  it('list as their own forms only records the program declares', () => {
    expect(PAGE_FORMS.filter((name) => !declared.has(name))).toEqual([]);
  });

  it('declare no record of their own under a name of the generated contract', () => {
    const twins = found(/^export (?:interface|type) (\w+)\b(?! = Sent<)/gm).filter(
      ({ name }) => declared.has(name) && !PAGE_FORMS.includes(name),
    );
    expect(declared.size).toBeGreaterThan(0);
    expect(twins).toEqual([]);
  });
});
