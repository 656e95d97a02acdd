// @vitest-environment node
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import subsetFont from 'subset-font';
import { afterAll, describe, expect, it } from 'vitest';
import { cachedUiFont, makeUiFont, readNames, renameFont, UI_FAMILY, uiCharacters } from './ui-font';

const require = createRequire(import.meta.url);
const { convert } = require('fontverter') as { convert(font: Buffer, to: string): Promise<Buffer> };
const SOURCE = {
  font: readFileSync(require.resolve('@sun-typeface/suit/fonts/variable/woff2/SUIT-Variable.woff2')),
  family: 'SUIT Variable',
  reserved: 'SUIT',
};

const scratch = mkdtempSync(join(tmpdir(), 'ostrel-ui-font-'));
afterAll(() => rmSync(scratch, { recursive: true, force: true }));

// The sum of the whole font in 32-bit words, which head.checkSumAdjustment makes 0xB1B0AFBA, and
// whether each table's own checksum in the directory is right.
function checksums(font: Buffer): { whole: number; tablesHold: boolean } {
  const sum = (data: Buffer) => {
    let total = 0;
    for (let at = 0; at + 4 <= data.length; at += 4) total = (total + data.readUInt32BE(at)) >>> 0;
    const rest = data.length % 4;
    if (rest) total = (total + Buffer.concat([data.subarray(data.length - rest), Buffer.alloc(4 - rest)]).readUInt32BE(0)) >>> 0;
    return total;
  };
  let tablesHold = true;
  for (let i = 0; i < font.readUInt16BE(4); i++) {
    const at = 12 + 16 * i;
    const data = Buffer.from(font.subarray(font.readUInt32BE(at + 8), font.readUInt32BE(at + 8) + font.readUInt32BE(at + 12)));
    if (font.toString('latin1', at, at + 4) === 'head') data.writeUInt32BE(0, 8);
    if (sum(data) !== font.readUInt32BE(at + 4)) tablesHold = false;
  }
  return { whole: sum(font), tablesHold };
}

const name = (font: Buffer, id: number) => readNames(font).find((record) => record.id === id)?.text;

describe('the interface font', () => {
  it('is the subset renamed: no name of the font itself keeps the reserved one, and the credits stay', async () => {
    const font = await convert(await makeUiFont(SOURCE, 'Ab가'), 'truetype');
    const original = await convert(SOURCE.font, 'truetype');
    expect(name(font, 1)).toMatch(/^Kestovan UI\b/u);
    expect(name(font, 16)).toBe(UI_FAMILY);
    expect(name(font, 6)).toMatch(/^KestovanUI-/u);
    for (const record of readNames(font).filter((r) => ![0, 7, 13, 14].includes(r.id))) {
      expect(record.text, `name ${record.id}`).not.toContain('SUIT');
    }
    for (const id of [0, 13, 14]) expect(name(font, id), `name ${id}`).toBe(name(original, id));
    expect(checksums(font)).toEqual({ whole: 0xb1b0afba, tablesHold: true });
  });

  it('refuses a font whose names would still hold the reserved name, and bytes that are no font', async () => {
    const subset = await subsetFont(SOURCE.font, 'A', { targetFormat: 'truetype' });
    expect(() => renameFont(subset, 'Other Family', UI_FAMILY, 'SUIT')).toThrow(/still holds "SUIT"/u);
    expect(() => renameFont(Buffer.alloc(8), 'SUIT Variable', UI_FAMILY, 'SUIT')).toThrow(/not a font/u);
    const cut = Buffer.from(subset.subarray(0, 200));
    expect(() => renameFont(cut, 'SUIT Variable', UI_FAMILY, 'SUIT')).toThrow(/not a font/u);
  });

  it('has the letters of the sources, not of their tests, with ASCII and the Korean words of dates', () => {
    const root = join(scratch, 'sources');
    const files: Record<string, string> = {
      'pages/a.tsx': "t('가나', 'an ‘apple’')",
      'pages/a.test.tsx': "'다'",
      'pages/test/helper.ts': "'라'",
      'native/texts.hpp': 'u8"마"',
      'native/texts_test.cpp': 'u8"바"',
      'native/notes.md': '사',
    };
    for (const [path, text] of Object.entries(files)) {
      mkdirSync(dirname(join(root, path)), { recursive: true });
      writeFileSync(join(root, path), text);
    }
    const characters = uiCharacters([join(root, 'pages'), join(root, 'native')]);
    for (const ch of ['A', '~', ' ', '가', '나', '마', '‘', '’', '오', '후', '월']) expect(characters).toContain(ch);
    for (const ch of ['다', '라', '바', '사']) expect(characters).not.toContain(ch);
    const codes = [...characters].map((ch) => ch.codePointAt(0)!);
    expect(codes).toEqual([...new Set(codes)].sort((a, b) => a - b));
  });

  it('is made once for the same sources and anew when a letter is added', async () => {
    const cache = join(scratch, 'cache');
    const first = await cachedUiFont(SOURCE, 'Ab', cache);
    const made = readFileSync(first);
    expect(await cachedUiFont(SOURCE, 'Ab', cache)).toBe(first);
    const other = await cachedUiFont(SOURCE, 'Abc', cache);
    expect(other).not.toBe(first);
    expect(readFileSync(first)).toEqual(made);
  });
});
