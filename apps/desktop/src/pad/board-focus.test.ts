import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { focusBoardEntry, focusBoardItem, focusSettingField, remindBusyKey, SETTING_TRIES, settingField } from './board-focus';

const page = (html: string) => {
  document.body.innerHTML = `<div id="page">${html}</div>`;
  return document.getElementById('page')!;
};
const focused = () => (document.activeElement as HTMLElement | null)?.dataset.mark ?? null;

const ADD = '<div class="pad-slot"><button class="pad-add" data-mark="add"></button></div>';
const KEY = '<div data-pad-item="skill:a"><button class="pad-key" data-skill="a" data-mark="key"></button><button class="remove" data-mark="key-badge"></button></div>';
const CONTROL = '<div data-pad-item="control:mute"><button class="pad-key" data-mark="control"></button></div>';
const SEARCH = '<aside class="home-library"><button data-mark="group"></button><input type="search" data-mark="search"></aside>';
const SETTINGS = '<div class="home-bar-end"><button data-mark="settings"></button></div>';

describe('the entry point when nothing on the board is chosen', () => {
  it.each([
    ['the add cell of an empty board first', [SEARCH, ADD, SETTINGS], 'add'],
    ['a key before the add cells of a board that holds one', [SEARCH, ADD, KEY, CONTROL, SETTINGS], 'key'],
    ['a disabled add cell is passed over', [ADD.replace('<button', '<button disabled'), CONTROL, KEY], 'key'],
    ['the first key before any control', [CONTROL, KEY, SEARCH], 'key'],
    ['a control when there is no key', [SETTINGS, SEARCH, CONTROL], 'control'],
    ['the list search, not its group buttons', [SETTINGS, SEARCH], 'search'],
    ['the settings button last', [SETTINGS], 'settings'],
  ])('%s', (_, parts, expected) => {
    expect(focusBoardEntry(page(parts.join('')))).toBe(true);
    expect(focused()).toBe(expected);
  });

  it('answers false when there is nothing to focus', () => {
    expect(focusBoardEntry(page('<p></p>'))).toBe(false);
  });
});

describe('focusing a board item', () => {
  const SLIDER_CELL =
    '<div data-pad-item="control:volume"><div role="slider" tabindex="0" aria-disabled="true" data-mark="held"></div>' +
    '<button disabled data-mark="off"></button><button class="remove" data-mark="badge"></button>' +
    '<div role="slider" tabindex="0" data-mark="slider"></div></div>';

  it('reads a bare id as a button id and takes its key, never the delete badge', () => {
    focusBoardItem(page(KEY), 'a', false);
    expect(focused()).toBe('key');
  });

  it("takes a control's first enabled part", () => {
    focusBoardItem(page(SLIDER_CELL), 'control:volume', false);
    expect(focused()).toBe('slider');
  });

  it('takes the cell when nothing in it can, then the add cell, then the page', () => {
    const root = page('<div data-pad-item="control:open" data-mark="cell"></div>' + ADD);
    focusBoardItem(root, 'control:open', false);
    expect(focused()).toBe('cell');
    focusBoardItem(root, 'control:gone', false);
    expect(focused()).toBe('add');
    const bare = page(KEY);
    focusBoardItem(bare, 'skill:gone', false);
    expect(document.activeElement).toBe(bare);
  });

  it('scrolls the cell into view by its nearest edge only when asked', () => {
    const root = page(KEY);
    const cell = root.querySelector<HTMLElement>('[data-pad-item]')!;
    const scroll = vi.fn();
    cell.scrollIntoView = scroll;
    focusBoardItem(root, 'skill:a', false);
    expect(scroll).not.toHaveBeenCalled();
    focusBoardItem(root, 'skill:a', true);
    expect(scroll).toHaveBeenCalledWith({ block: 'nearest', inline: 'nearest' });
  });
});

describe("a new button's setting field", () => {
  it.each([
    ['a text area after a drop-down', '<select data-mark="select"></select><textarea data-mark="text"></textarea>', 'text'],
    ['an input before anything else', '<button data-mark="choose"></button><input data-mark="input">', 'input'],
    ['hidden and disabled fields passed over', '<input type="hidden"><input disabled><button data-mark="choose"></button>', 'choose'],
    ['the drop-down when it comes before the choose button', '<select data-mark="select"></select><button data-mark="choose"></button>', 'select'],
  ])('is %s', (_, html, expected) => {
    expect(settingField(page(html))?.dataset.mark).toBe(expected);
  });
  it('is nothing in an empty setting', () => {
    expect(settingField(page('<p></p>'))).toBeNull();
  });

  describe('tries', () => {
    let renders: (() => void)[];
    let lookups: number;
    let setting: HTMLElement | null;
    const later = {
      afterRender: (then: () => void) => void renders.push(then),
      wait: (then: () => void, ms: number) => void setTimeout(then, ms),
    };
    const render = () => renders.splice(0).forEach((then) => then());
    const find = () => {
      lookups += 1;
      return setting;
    };
    // One try: a render, then 50 ms.
    const oneTry = () => {
      render();
      vi.advanceTimersByTime(50);
    };

    beforeEach(() => {
      vi.useFakeTimers();
      renders = [];
      lookups = 0;
      setting = null;
      document.body.innerHTML = '';
    });
    afterEach(() => {
      vi.useRealTimers();
    });

    it('wait for a render and then 50 ms each', () => {
      setting = page('<textarea data-mark="text"></textarea>');
      focusSettingField(find, later);
      vi.advanceTimersByTime(1000);
      expect(lookups).toBe(0);
      render();
      vi.advanceTimersByTime(49);
      expect(lookups).toBe(0);
      vi.advanceTimersByTime(1);
      expect(lookups).toBe(1);
      expect(focused()).toBe('text');
      oneTry();
      expect(lookups).toBe(1);
    });

    it('find a setting drawn a few renders late', () => {
      focusSettingField(find, later);
      for (let i = 0; i < 6; i += 1) oneTry();
      expect(lookups).toBe(6);
      setting = page('<select data-mark="select"></select>');
      oneTry();
      expect(focused()).toBe('select');
      for (let i = 0; i < 5; i += 1) oneTry();
      expect(lookups).toBe(7);
    });

    it(`give up after ${SETTING_TRIES}`, () => {
      focusSettingField(find, later);
      for (let i = 0; i < SETTING_TRIES - 1; i += 1) oneTry();
      setting = page('<p></p>');
      oneTry();
      expect(lookups).toBe(SETTING_TRIES);
      setting = page('<input data-mark="late">');
      for (let i = 0; i < 5; i += 1) oneTry();
      expect(lookups).toBe(SETTING_TRIES);
      expect(focused()).toBeNull();
    });

    it('stop when the editor goes', () => {
      const stop = focusSettingField(find, later);
      oneTry();
      stop();
      setting = page('<input data-mark="input">');
      for (let i = 0; i < 3; i += 1) oneTry();
      expect(lookups).toBe(1);
      expect(focused()).toBeNull();
    });
  });
});

describe('the busy key reminder', () => {
  let frames: (() => void)[];
  const nextFrame = (then: () => void) => void frames.push(then);
  beforeEach(() => {
    frames = [];
  });

  it('restarts the animation on the key of that id', () => {
    const root = page('<button data-skill="a"></button><button data-skill="b" data-remind="true"></button>');
    const key = root.querySelector('[data-skill="b"]')!;
    remindBusyKey(root, 'b', nextFrame);
    expect(key.hasAttribute('data-remind')).toBe(false);
    frames.splice(0).forEach((then) => then());
    expect(key.getAttribute('data-remind')).toBe('true');
    expect(root.querySelector('[data-skill="a"]')!.hasAttribute('data-remind')).toBe(false);
  });

  it('takes the key marked busy without an id, and does nothing without a key', () => {
    const root = page('<button data-skill="a" aria-busy="false"></button><button data-skill="b" aria-busy="true"></button>');
    remindBusyKey(root, null, nextFrame);
    frames.splice(0).forEach((then) => then());
    expect(root.querySelector('[data-skill="b"]')!.getAttribute('data-remind')).toBe('true');
    remindBusyKey(root, 'gone', nextFrame);
    remindBusyKey(null, 'a', nextFrame);
    expect(frames).toHaveLength(0);
  });
});
