import { describe, expect, it } from 'vitest';
import { MAX_SAVED_TABS, parseShelfLinks, shelfMatches, type ShelfEntry } from './records';

describe('parseShelfLinks', () => {
  it.each([
    ['a Markdown link', '[제목](https://example.com/a)', [{ url: 'https://example.com/a', title: '제목' }], []],
    ['an address, white space, a bar and a title', 'https://e.com/a | Title | more', [{ url: 'https://e.com/a', title: 'Title | more' }], []],
    ['an address alone', '  https://e.com/a  ', [{ url: 'https://e.com/a', title: '' }], []],
    ['an address, white space and a bar with nothing after it', 'https://e.com/a |', [{ url: 'https://e.com/a', title: '' }], []],
    ['an address with a bar in its path and no white space before it', 'https://e.com/a|b', [{ url: 'https://e.com/a|b', title: '' }], []],
    ['a bar in the host', 'https://e.com|b', [], [1]],
    ['the scheme in capitals', 'HTTPS://e.com/a', [], [1]],
    ['a Markdown link with the scheme in capitals', '[x](HTTPS://e.com)', [], [1]],
    ['a title without a bar', 'https://e.com/a Title', [], [1]],
    ['another scheme', 'ftp://e.com/a', [], [1]],
    ['no host', 'https://:80/a', [], [1]],
    ['words', 'just words', [], [1]],
    ['a Markdown title holding "]"', '[a]b](https://e.com)', [], [1]],
  ])('%s', (_name, text, tabs, invalid) => {
    expect(parseShelfLinks(text)).toStrictEqual({ tabs, invalid, duplicates: 0, overflow: false });
  });

  it('numbers lines from 1 with blank lines included, on CR LF and LF', () => {
    const parsed = parseShelfLinks('\r\nhttps://a.com\r\nbad\n\n  \nhttp://b.com | B\nalso bad');
    expect(parsed.tabs.map((tab) => tab.url)).toStrictEqual(['https://a.com', 'http://b.com']);
    expect(parsed.invalid).toStrictEqual([3, 7]);
  });

  it('keeps a repeated address once and counts the repeats', () => {
    const parsed = parseShelfLinks('https://a.com | first\nhttps://a.com | second\n[third](https://a.com)\nhttps://a.com/');
    expect(parsed.tabs).toStrictEqual([
      { url: 'https://a.com', title: 'first' },
      { url: 'https://a.com/', title: '' },
    ]);
    expect(parsed.duplicates).toBe(2);
  });

  it('cuts a title to 300 code units after removing control characters', () => {
    const title = `a\u0001b\u007f${'가'.repeat(400)}`;
    const [tab] = parseShelfLinks(`https://a.com | ${title}`).tabs;
    expect(tab.title).toBe(`ab${'가'.repeat(298)}`);
    expect(tab.title).toHaveLength(300);
    expect(parseShelfLinks('https://a.com | a\tb').tabs[0].title).toBe('ab');
  });

  it('refuses an address longer than 2048 code units', () => {
    const base = 'https://a.com/';
    expect(parseShelfLinks(base + 'x'.repeat(2048 - base.length)).tabs).toHaveLength(1);
    expect(parseShelfLinks(base + 'x'.repeat(2049 - base.length)).invalid).toStrictEqual([1]);
  });

  it('marks more than 200 links as overflow', () => {
    const lines = (n: number) => Array.from({ length: n }, (_, i) => `https://a.com/${i}`).join('\n');
    expect(parseShelfLinks(lines(MAX_SAVED_TABS)).overflow).toBe(false);
    const over = parseShelfLinks(lines(MAX_SAVED_TABS + 1));
    expect(over.overflow).toBe(true);
    expect(over.tabs).toHaveLength(201);
  });
});

describe('shelfMatches', () => {
  const entry: ShelfEntry = {
    id: 'e',
    name: '주말 읽을거리',
    note: 'Chapter 3 까지',
    tabs: [
      { url: 'https://Example.com/Recipes', title: 'Pasta NIGHT' },
      { url: 'https://news.site/', title: '' },
    ],
    source: 'chrome',
    created_at: 0,
    last_opened_at: null,
  };
  it.each([
    ['', true],
    ['   ', true],
    ['읽을', true],
    ['chapter', true],
    ['pasta night', true],
    ['example.com/recipes', true],
    ['  NEWS.SITE ', true],
    ['없는 말', false],
    ['chrome', false],
  ])('a search for %j matches: %s', (query, expected) => {
    expect(shelfMatches(entry, query)).toBe(expected);
  });
});
