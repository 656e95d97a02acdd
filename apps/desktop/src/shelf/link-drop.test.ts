import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import { bundleOf, bundleSkill, carriesLink, droppedLink, refuseLinkDrag, stashLink, uriListLines } from './link-drop';
import type { StashedLink } from '../shared/types';

const setLocale = useTestLocale();
let mock: MockTransport;
beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
});

const drop = (data: Record<string, string>) => ({ getData: (type: string) => data[type] ?? '' });

describe('carriesLink', () => {
  it.each([
    [['text/uri-list'], true],
    [['text/plain'], true],
    [['Files', 'text/plain'], true],
    [['text/html'], false],
    [['Files'], false],
    [[], false],
    [['text/uri-list-x', 'TEXT/PLAIN'], false],
  ])('%j carries a link: %s', (types, expected) => {
    expect(carriesLink(types)).toBe(expected);
  });
});

describe('refuseLinkDrag', () => {
  it('takes and refuses a link drag, and leaves any other drag alone', () => {
    const drag = (types: string[]) => {
      const event = { prevented: false, preventDefault() { event.prevented = true; }, dataTransfer: { types, dropEffect: 'copy' as DataTransfer['dropEffect'] } };
      refuseLinkDrag(event);
      return [event.prevented, event.dataTransfer.dropEffect];
    };
    expect(drag(['text/uri-list', 'text/plain'])).toStrictEqual([true, 'none']);
    expect(drag(['Files'])).toStrictEqual([false, 'copy']);
    expect(() => refuseLinkDrag({ preventDefault: () => {}, dataTransfer: null })).not.toThrow();
  });
});

describe('droppedLink', () => {
  it.each([
    ['a uri-list address', { 'text/uri-list': 'https://example.com/a' }, { url: 'https://example.com/a', title: null }],
    [
      'the first address after a comment line and a blank line, CR LF',
      { 'text/uri-list': '# from a bookmark\r\n\r\n  http://example.com/b  \r\nhttps://example.com/c' },
      { url: 'http://example.com/b', title: null },
    ],
    ['plain text when the uri-list is all comments', { 'text/uri-list': '#x', 'text/plain': ' https://example.com ' }, { url: 'https://example.com', title: null }],
    ['a scheme in any case', { 'text/plain': 'HTTPS://Example.com' }, { url: 'HTTPS://Example.com', title: null }],
    ['no link for another scheme', { 'text/plain': 'ftp://example.com' }, null],
    ['no link for an address with a space', { 'text/plain': 'https://example.com/a b' }, null],
    ['no link for text around an address', { 'text/plain': 'see https://example.com' }, null],
    ['no link for a bare scheme', { 'text/plain': 'https://' }, null],
    ['no link for an empty drop', {}, null],
    [
      'the title of the first anchor, tags removed and entities read',
      {
        'text/uri-list': 'https://example.com/',
        'text/html': '<p>x</p><A class="l"\nhref="https://example.com/">Tom &amp; <b>Jerry</b>&nbsp;&lt;3&gt; &quot;q&quot; &#39;s\n  </A><a>second</a>',
      },
      { url: 'https://example.com/', title: 'Tom & Jerry <3> "q" \'s' },
    ],
    ['entities read once', { 'text/plain': 'https://e.com', 'text/html': '<a>&amp;lt;</a>' }, { url: 'https://e.com', title: '&lt;' }],
    ['no title when the anchor reads as the address', { 'text/plain': 'https://e.com/x', 'text/html': '<a href="#"> https://e.com/x </a>' }, { url: 'https://e.com/x', title: null }],
    ['no title from an empty anchor', { 'text/plain': 'https://e.com', 'text/html': '<a href="https://e.com"><img src="i.png"></a>' }, { url: 'https://e.com', title: null }],
    ['no title from an element that only starts with a', { 'text/plain': 'https://e.com', 'text/html': '<abbr>x</abbr>' }, { url: 'https://e.com', title: null }],
  ])('%s', (_name, data, expected) => {
    expect(droppedLink(drop(data))).toStrictEqual(expected);
  });

  it('reads uri-list lines without comments or blanks', () => {
    expect(uriListLines('a\r\n#b\n\n  c  \n')).toStrictEqual(['a', 'c']);
  });
});

describe('link bundles', () => {
  it('finds the tab set a button opens', () => {
    expect(bundleOf({ id: 'b', action: { type: 'open_tab_set', params: { tab_set_id: 't1', display_name: '읽을거리' } } })).toBe('t1');
    expect(bundleOf({ id: 'b', action: { type: 'open_web', params: { url: 'https://e.com' } } })).toBeNull();
    expect(bundleOf({ id: 'b' })).toBeNull();
    expect(bundleOf(undefined)).toBeNull();
  });

  it('makes a bundle button from the tab set template', () => {
    const skill = bundleSkill('t1', '읽을거리');
    expect(skill).toStrictEqual({
      schema_version: 7,
      id: skill.id,
      kind: 'skill',
      name: '읽을거리',
      icon: { kind: 'builtin', value: 'tabs' },
      actions: [{ type: 'open_tab_set', params: { tab_set_id: 't1', display_name: '읽을거리' } }],
      off_actions: [],
    });
  });

  it('keeps a link in a bundle, or in a new one with a button of its own', async () => {
    const reply: StashedLink = { id: 't9', display_name: '새 묶음', count: 1, added: true };
    mock.answer = (cmd) => (cmd === 'stash_link' ? { ...reply, added: false, count: 4 } : null);
    expect(await stashLink({ url: 'https://e.com', title: null }, 't9')).toStrictEqual({
      name: '새 묶음',
      count: 4,
      added: false,
      created: null,
    });
    expect(mock.calls).toStrictEqual([{ cmd: 'stash_link', args: { url: 'https://e.com', title: null, into: 't9' } }]);

    mock.calls.length = 0;
    mock.answer = (cmd) => (cmd === 'stash_link' ? reply : null);
    const made = await stashLink({ url: 'https://e.com', title: 'E' }, null);
    expect(mock.calls.map((call) => call.cmd)).toStrictEqual(['stash_link', 'save_skill_setup']);
    const saved = mock.calls[1].args!;
    expect(made).toStrictEqual({ name: '새 묶음', count: 1, added: true, created: (saved.skill as { id: string }).id });
    expect(saved.shortcut).toBeNull();
    expect(saved.pendingApp).toBeNull();
    expect((saved.skill as { actions: unknown }).actions).toStrictEqual([
      { type: 'open_tab_set', params: { tab_set_id: 't9', display_name: '새 묶음' } },
    ]);
  });

  it('rejects when the button of a new bundle cannot be saved', async () => {
    const failed = deferred<null>();
    mock.answer = (cmd) => (cmd === 'stash_link' ? { id: 't9', display_name: 'x', count: 1, added: true } : failed.promise);
    const stash = stashLink({ url: 'https://e.com', title: null }, null);
    failed.reject({ message: '작업을 끝내지 못했습니다', repairable: false });
    await expect(stash).rejects.toStrictEqual({ message: '작업을 끝내지 못했습니다', repairable: false });
  });
});
