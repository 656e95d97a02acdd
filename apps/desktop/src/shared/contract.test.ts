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

// Events the pages wait for that the program does not send (yet): a mode's transition, the pill's
// request to confirm a mode switch, the pad's edit request. Listed so that each is seen, and so that
// the list shrinks as soon as the program sends one.
const NOT_SENT = ['mode-transition', 'ostrel://confirm-mode-switch', 'ostrel://edit-pad'];

describe('the pages and the native event table', () => {
  const events = new Set(Object.keys(NATIVE_EVENTS));

  it('list as not sent only events the program really does not send', () => {
    expect(NOT_SENT.filter((name) => events.has(name))).toEqual([]);
  });

  it('wait only for events the program sends', () => {
    // An event name is a text constant or listener argument: every "ostrel://" text, and the constants
    // the pages name events by.
    const named = [
      ...found(/'(ostrel:\/\/[a-z-]+)'/g),
      ...found(/\bEVENT_[A-Z_]+\s*(?::[^=]+)?=\s*'([^']+)'/g),
      ...found(/\b(?:listen|subscribe)\(\s*'([^']+)'/g),
    ];
    expect(named.length).toBeGreaterThan(0);
    expect(named.filter(({ name }) => !events.has(name) && !NOT_SENT.includes(name))).toEqual([]);
  });

  it('spell no event the program sends by hand, naming each by its generated constant', () => {
    // Any quoted text that is an event's name, outside the generated contract.
    const quoted = found(/'([a-z]+(?::\/\/)?[a-z-]+)'/g).filter(({ name }) => events.has(name));
    expect(quoted).toEqual([]);
    // The constants the pages keep of their own are the events the program does not send.
    const own = found(/\bEVENT_[A-Z_]+\s*(?::[^=]+)?=\s*'([^']+)'/g).map(({ name }) => name);
    expect(own.sort()).toEqual([...NOT_SENT].sort());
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
