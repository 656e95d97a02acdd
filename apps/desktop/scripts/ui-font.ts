// The interface's own letters as a font of their own. The user-interface font covers all of Hangul,
// some 600 KB to download and decode before any text of a window can show; the program's own words
// use about 600 characters of it. The page build makes a subset of the font with just those
// characters, which the stylesheet names first ("Kestovan UI"), and keeps the whole font behind it for
// everything else a person types or names, which the page engine then loads for those letters alone.
//
// The font's licence reserves its name, so a subset, being a modified version, carries a name of its
// own: every family and face name of the font's naming table is renamed, and the copyright, the
// licence and the credits are kept as they are.
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, renameSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);

export const UI_FAMILY = 'Kestovan UI';

// Name records that name the font itself, with those from 256 on (the names of its axes and named
// instances); the rest (copyright, trademark, maker, designer, their addresses, the licence and its
// address) say who made it and stay.
const RENAMED_IDS = new Set([1, 3, 4, 6, 16, 17, 18, 20, 21, 22, 25]);
const renamed = (id: number) => id >= 256 || RENAMED_IDS.has(id);
// What the subset keeps of the naming table: hb-subset keeps only 0-6 unless told.
const KEPT_IDS = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 22, 25];

// Words the page engine writes itself in the Korean interface (dates and times by Intl), which no
// source file of ours spells out. Listed rather than asked of the build machine's Intl, whose
// locale data may be cut down.
const INTL_WORDS = '오전 오후 년 월 일 시 분 초 요일 일월화수목금토';

const SOURCE_FILE = /\.(tsx?|[ch]pp)$/u;
const TEST_FILE = /(\.test\.tsx?|_test\.cpp|_tests?\.cpp)$/u;
const SKIPPED_FOLDER = new Set(['node_modules', 'test', 'tests', 'testdata', 'dist', 'build']);

function sourceFiles(folder: string): string[] {
  const found: string[] = [];
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) {
      if (!SKIPPED_FOLDER.has(name)) found.push(...sourceFiles(path));
    } else if (SOURCE_FILE.test(name) && !TEST_FILE.test(name)) {
      found.push(path);
    }
  }
  return found;
}

// Every character the program can show from its own sources: printable ASCII, every other character
// written in a source file under `folders` (the pages' words, and the native side's, whose messages
// the pages show), and the Korean words of dates. Tests are left out. Sorted by code point, so the
// same sources give the same subset.
export function uiCharacters(folders: string[]): string {
  const chars = new Set<number>();
  for (let c = 0x20; c < 0x7f; c++) chars.add(c);
  const add = (text: string) => {
    for (const ch of text) {
      const code = ch.codePointAt(0)!;
      if (code > 0x7e && code !== 0xfeff && !(code >= 0xd800 && code <= 0xdfff)) chars.add(code);
    }
  };
  for (const folder of folders) for (const file of sourceFiles(folder)) add(readFileSync(file, 'utf8'));
  add(INTL_WORDS);
  return String.fromCodePoint(...[...chars].sort((a, b) => a - b));
}

// --- The font file ---------------------------------------------------------------------------------

interface Table {
  tag: string;
  data: Buffer;
}

function readTables(font: Buffer): { version: number; tables: Table[] } {
  if (font.length < 12) throw new Error('not a font: too short for its header');
  const count = font.readUInt16BE(4);
  if (font.length < 12 + 16 * count) throw new Error('not a font: its table directory is cut off');
  const tables: Table[] = [];
  for (let i = 0; i < count; i++) {
    const at = 12 + 16 * i;
    const offset = font.readUInt32BE(at + 8);
    const length = font.readUInt32BE(at + 12);
    if (offset + length > font.length) throw new Error(`not a font: table ${font.toString('latin1', at, at + 4)} is cut off`);
    tables.push({ tag: font.toString('latin1', at, at + 4), data: font.subarray(offset, offset + length) });
  }
  return { version: font.readUInt32BE(0), tables };
}

function checksum(data: Buffer): number {
  let sum = 0;
  const padded = data.length % 4 === 0 ? data : Buffer.concat([data, Buffer.alloc(4 - (data.length % 4))]);
  for (let at = 0; at < padded.length; at += 4) sum = (sum + padded.readUInt32BE(at)) >>> 0;
  return sum;
}

// An sfnt file from its tables: sorted by tag, each on a four-byte boundary, with their checksums and
// the font's own (head.checkSumAdjustment) made anew.
function writeTables(version: number, tables: Table[]): Buffer {
  const sorted = [...tables].sort((a, b) => (a.tag < b.tag ? -1 : a.tag > b.tag ? 1 : 0));
  const count = sorted.length;
  const power = 2 ** Math.floor(Math.log2(count));
  const header = Buffer.alloc(12 + 16 * count);
  header.writeUInt32BE(version, 0);
  header.writeUInt16BE(count, 4);
  header.writeUInt16BE(power * 16, 6);
  header.writeUInt16BE(Math.log2(power), 8);
  header.writeUInt16BE(count * 16 - power * 16, 10);
  const bodies: Buffer[] = [];
  let offset = header.length;
  let headAt = -1;
  sorted.forEach((table, i) => {
    let data = Buffer.from(table.data);
    if (table.tag === 'head') {
      if (data.length < 12) throw new Error('not a font: its head table is cut off');
      data.writeUInt32BE(0, 8);
      headAt = offset;
    }
    const at = 12 + 16 * i;
    header.write(table.tag, at, 'latin1');
    header.writeUInt32BE(checksum(data), at + 4);
    header.writeUInt32BE(offset, at + 8);
    header.writeUInt32BE(data.length, at + 12);
    if (data.length % 4 !== 0) data = Buffer.concat([data, Buffer.alloc(4 - (data.length % 4))]);
    bodies.push(data);
    offset += data.length;
  });
  const font = Buffer.concat([header, ...bodies]);
  if (headAt >= 0) font.writeUInt32BE((0xb1b0afba - checksum(font)) >>> 0, headAt + 8);
  return font;
}

export interface NameRecord {
  platform: number;
  encoding: number;
  language: number;
  id: number;
  text: string;
}

// Windows and Unicode names are UTF-16BE; Macintosh names (platform 1) are one byte a character.
const wide = (platform: number) => platform === 0 || platform === 3;

function decodeName(platform: number, bytes: Buffer): string {
  return wide(platform) ? Buffer.from(bytes).swap16().toString('utf16le') : bytes.toString('latin1');
}

function encodeName(platform: number, text: string): Buffer {
  return wide(platform) ? Buffer.from(text, 'utf16le').swap16() : Buffer.from(text, 'latin1');
}

export function readNames(font: Buffer): NameRecord[] {
  const table = readTables(font).tables.find((t) => t.tag === 'name')?.data;
  if (!table) return [];
  if (table.readUInt16BE(0) !== 0) throw new Error('the font names itself in a naming table of format 1, which is not read here');
  const count = table.readUInt16BE(2);
  const strings = table.readUInt16BE(4);
  return Array.from({ length: count }, (_, i) => {
    const at = 6 + 12 * i;
    const [platform, encoding, language, id, length, offset] = [0, 2, 4, 6, 8, 10].map((k) => table.readUInt16BE(at + k));
    const start = strings + offset;
    if (start + length > table.length) throw new Error(`the font's name ${id} is cut off`);
    return { platform, encoding, language, id, text: decodeName(platform, table.subarray(start, start + length)) };
  });
}

function nameTable(records: NameRecord[]): Buffer {
  const sorted = [...records].sort((a, b) => a.platform - b.platform || a.encoding - b.encoding || a.language - b.language || a.id - b.id);
  const head = Buffer.alloc(6 + 12 * sorted.length);
  head.writeUInt16BE(0, 0);
  head.writeUInt16BE(sorted.length, 2);
  head.writeUInt16BE(head.length, 4);
  const strings: Buffer[] = [];
  let offset = 0;
  sorted.forEach((record, i) => {
    const bytes = encodeName(record.platform, record.text);
    const at = 6 + 12 * i;
    [record.platform, record.encoding, record.language, record.id, bytes.length, offset].forEach((value, k) =>
      head.writeUInt16BE(value, at + 2 * k),
    );
    strings.push(bytes);
    offset += bytes.length;
  });
  return Buffer.concat([head, ...strings]);
}

// The font with `from` renamed to `to` in every name of the font itself: "SUIT Variable" becomes
// "Kestovan UI", and its spaceless PostScript form "SUITVariable" becomes "KestovanUI". A name that
// still holds `reserved` afterwards is an error, so a font named otherwise than expected never ships
// under the reserved name.
export function renameFont(font: Buffer, from: string, to: string, reserved: string): Buffer {
  const { version, tables } = readTables(font);
  const spaceless = (s: string) => s.replaceAll(' ', '');
  const records = readNames(font).map((record) => {
    if (!renamed(record.id)) return record;
    const text = record.text.replaceAll(from, to).replaceAll(spaceless(from), spaceless(to));
    if (text.includes(reserved)) throw new Error(`the font's name ${record.id} ("${text}") still holds "${reserved}"`);
    return { ...record, text };
  });
  return writeTables(version, tables.map((table) => (table.tag === 'name' ? { tag: 'name', data: nameTable(records) } : table)));
}

// --- Making it -------------------------------------------------------------------------------------

export interface UiFontSource {
  // The whole font, as the font package ships it (WOFF2).
  font: Buffer;
  // Its family as its naming table spells it, and the name its licence reserves.
  family: string;
  reserved: string;
}

// The subset of `source` with `characters`, renamed, as WOFF2.
export async function makeUiFont(source: UiFontSource, characters: string): Promise<Buffer> {
  const { default: subsetFont } = await import('subset-font');
  const { convert } = require('fontverter') as { convert(font: Buffer, to: string): Promise<Buffer> };
  const subset = await subsetFont(source.font, characters, { targetFormat: 'truetype', preserveNameIds: KEPT_IDS });
  return convert(renameFont(subset, source.family, UI_FAMILY, source.reserved), 'woff2');
}

// The subset kept under `cacheFolder`, named by what it is made of (the font, the characters and this
// file), so a build with the same sources reuses it and a change makes it anew. Gives its path.
export async function cachedUiFont(source: UiFontSource, characters: string, cacheFolder: string): Promise<string> {
  const key = createHash('sha256')
    .update(source.font)
    .update(characters)
    .update(readFileSync(new URL(import.meta.url)))
    .digest('hex')
    .slice(0, 16);
  const path = join(cacheFolder, key, 'Kestovan-UI.woff2');
  if (!statSync(path, { throwIfNoEntry: false })?.isFile()) {
    const font = await makeUiFont(source, characters);
    mkdirSync(dirname(path), { recursive: true });
    // Written beside and moved in place, so a build running at the same time never reads half a font.
    const written = `${path}.${process.pid}`;
    writeFileSync(written, font);
    renameSync(written, path);
  }
  return path;
}
