// The tab shelf's records, as the program writes them, and the reading of pasted links.
import type { ShelfEntry, ShelfTab } from '../shared/generated/contract';

export type { ShelfCapture, ShelfEntry, ShelfInput, ShelfTab } from '../shared/generated/contract';

// Limits the program keeps too.
export const MAX_SAVED_TABS = 200;
export const MAX_TAB_TITLE_CHARS = 300;
const MAX_ADDRESS_UNITS = 2048;

export interface ParsedShelfLinks {
  tabs: ShelfTab[];
  // Line numbers, counted from 1 with blank lines included.
  invalid: number[];
  duplicates: number;
  overflow: boolean;
}

// "[title](address)", the whole line.
const MARKDOWN_LINE = /^\[([^\]]*)\]\((https?:\/\/\S+)\)$/u;
// An address taken as short as possible, then white space, a bar and a title. A bar with no white
// space before it belongs to the address.
const EXPORTED_LINE = /^(https?:\/\/\S+?)\s+\|\s*(.*)$/u;
const ADDRESS_LINE = /^https?:\/\/\S+$/u;
const CONTROL_CHARACTERS = /[\u0000-\u001f\u007f]/gu;
const WHITE_OR_CONTROL = /[\s\u0000-\u001f\u007f]/u;

function shelfTitle(text: string): string {
  return text.replace(CONTROL_CHARACTERS, '').slice(0, MAX_TAB_TITLE_CHARS);
}

function validAddress(address: string): boolean {
  if (address.length > MAX_ADDRESS_UNITS || WHITE_OR_CONTROL.test(address)) return false;
  try {
    const url = new URL(address);
    return (url.protocol === 'http:' || url.protocol === 'https:') && url.host !== '';
  } catch {
    return false;
  }
}

function splitLine(line: string): { url: string; title: string } | null {
  const markdown = MARKDOWN_LINE.exec(line);
  if (markdown) return { url: markdown[2], title: markdown[1] };
  const exported = EXPORTED_LINE.exec(line);
  if (exported) return { url: exported[1], title: exported[2] };
  return ADDRESS_LINE.test(line) ? { url: line, title: '' } : null;
}

// Reads pasted links: one per line, as a Markdown link, as "address | title" (the form link lists are
// exported in), or as an address alone.
export function parseShelfLinks(text: string): ParsedShelfLinks {
  const tabs: ShelfTab[] = [];
  const invalid: number[] = [];
  const seen = new Set<string>();
  let duplicates = 0;
  text.split(/\r?\n/u).forEach((raw, index) => {
    const line = raw.trim();
    if (line === '') return;
    const found = splitLine(line);
    if (!found || !validAddress(found.url)) {
      invalid.push(index + 1);
      return;
    }
    if (seen.has(found.url)) {
      duplicates += 1;
      return;
    }
    seen.add(found.url);
    tabs.push({ url: found.url, title: shelfTitle(found.title) });
  });
  return { tabs, invalid, duplicates, overflow: tabs.length > MAX_SAVED_TABS };
}

// Whether an entry answers a search: the query, trimmed and lower-cased, inside its name, its note,
// or any tab's title or address. An empty query matches every entry.
export function shelfMatches(entry: ShelfEntry, query: string): boolean {
  const wanted = query.trim().toLocaleLowerCase();
  if (wanted === '') return true;
  const inside = (text: string) => text.toLocaleLowerCase().includes(wanted);
  return inside(entry.name) || inside(entry.note) || entry.tabs.some((tab) => inside(tab.title) || inside(tab.url));
}
