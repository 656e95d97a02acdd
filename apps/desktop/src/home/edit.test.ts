import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useTestLocale } from '../test/locale';
import { HomeEdit, type HomeEditHost } from './edit';
import type { PadItem } from '../pad/layout';
import { QuickbarEdit, quickbarGap, quickbarMenuSpot, type QuickbarDragEvent } from '../bar/edit';
import type { SkillSummary } from '../shared/types';

useTestLocale();

const button = (id: string, name: string): SkillSummary => ({
  id,
  name,
  icon: { kind: 'builtin', value: 'bolt' },
  action_count: 1,
  kind: 'skill',
  created_at: 1,
  updated_at: 1,
  wants_document: false,
  is_schedule: false,
});

const volume: PadItem = { id: 'control:volume', size: '2x1', control: 'volume' };
const mute: PadItem = { id: 'control:mute', size: '1x1', control: 'mute' };
const key: PadItem = { id: 'skill:a', size: '1x1', skill: button('a', '메모') };

let items: PadItem[];
let deleting: boolean;
let saving: boolean;
let libraryColumn: boolean;
let renders: (() => void)[];
let host: HomeEditHost & Record<string, ReturnType<typeof vi.fn>>;

beforeEach(() => {
  items = [volume, mute, key];
  deleting = false;
  saving = false;
  libraryColumn = false;
  renders = [];
  host = {
    items: () => items,
    buttons: () => items.flatMap((item) => (item.skill ? [item.skill] : [])),
    saving: () => saving,
    deleting: () => deleting,
    libraryColumn: () => libraryColumn,
    buttonEditor: () => true,
    focusSearch: vi.fn(),
    askEditorClose: vi.fn(),
    closeMenu: vi.fn(),
    cancelDrag: vi.fn(),
    dismissDelete: vi.fn(),
    settle: vi.fn(),
    place: vi.fn(),
    announce: vi.fn(),
    focusItem: vi.fn(),
    focusEntry: vi.fn(),
    refresh: vi.fn(async () => {}),
    closeWindow: vi.fn(),
    afterRender: (then: () => void) => renders.push(then),
  } as unknown as HomeEditHost & Record<string, ReturnType<typeof vi.fn>>;
});

const flushRenders = () => {
  for (const then of renders.splice(0)) then();
};

describe('HomeEdit', () => {
  it('opens the control editor on a control and the button editor on a key, outlining the open one', () => {
    const edit = new HomeEdit(host);
    edit.select(volume);
    expect([edit.control, edit.controlId, edit.newControl, edit.current]).toEqual(['volume', 'control:volume', false, 'control:volume']);
    expect(edit.hasEditor).toBe(true);
    const other = new HomeEdit(host);
    other.select(key);
    expect(other.editor).toEqual({ id: 'a', kind: 'skill' });
    expect(other.current).toBe('skill:a');
  });

  it('holds a press made while an editor is open until it closes; keeping on editing drops it', async () => {
    const edit = new HomeEdit(host);
    edit.select(volume);
    edit.select(key);
    expect(host.askEditorClose).toHaveBeenCalledTimes(1);
    expect(edit.pending).toEqual({ kind: 'item', id: 'skill:a' });
    expect(edit.control).toBe('volume');
    edit.keepEditing();
    expect(edit.pending).toBeNull();

    edit.select(mute);
    edit.select(key);
    expect(edit.pending).toEqual({ kind: 'item', id: 'skill:a' });
    await edit.closeEditor();
    expect(edit.control).toBeNull();
    flushRenders();
    expect(edit.editor).toEqual({ id: 'a', kind: 'skill' });
    expect(edit.pending).toBeNull();
  });

  it('with the list in its own column the gallery is the list: only its search is focused', () => {
    libraryColumn = true;
    const edit = new HomeEdit(host);
    edit.openGallery('열기');
    expect(edit.galleryOpen).toBe(false);
    expect(host.focusSearch).toHaveBeenCalledTimes(1);
    libraryColumn = false;
    edit.openGallery('열기');
    expect([edit.galleryOpen, edit.initialCategory]).toEqual([true, '열기']);
    deleting = true;
    const blocked = new HomeEdit(host);
    blocked.openGallery(null);
    expect(blocked.galleryOpen).toBe(false);
  });

  it('keeps a navigation for after the editor, and lets the page go at once without one', () => {
    const edit = new HomeEdit(host);
    edit.openGallery(null);
    expect(edit.prepareNavigation(() => {})).toBe(true);
    expect(edit.galleryOpen).toBe(false);
    const then = vi.fn();
    edit.select(volume);
    expect(edit.prepareNavigation(then)).toBe(false);
    expect(edit.pending?.kind).toBe('navigation');
    saving = true;
    expect(edit.prepareNavigation()).toBe(false);
  });

  it('a window close request reaches the open editor first, otherwise closes the window', () => {
    const edit = new HomeEdit(host);
    edit.select(volume);
    edit.requestWindowClose();
    expect(edit.closeRequest).toBe(1);
    expect(host.closeWindow).not.toHaveBeenCalled();
    const idle = new HomeEdit(host);
    idle.requestWindowClose();
    expect(host.dismissDelete).toHaveBeenCalled();
    expect(host.closeWindow).toHaveBeenCalledTimes(1);
  });

  it('a deleted item closes its editor and drops what waited and its unsaved look', () => {
    const edit = new HomeEdit(host);
    edit.select(volume);
    edit.previewControl({ name: '소리' });
    edit.select(key);
    expect(edit.controlLook('control:volume', null)).toEqual({ name: '소리' });
    edit.removed(volume);
    expect([edit.control, edit.pending, edit.controlDraft, edit.selectedId]).toEqual([null, null, null, null]);
  });

  it('a made button is settled on its cell, selected and announced, then focused', async () => {
    const edit = new HomeEdit(host);
    edit.draft({ kind: 'control', control: 'open', name: '열기 추가' });
    items = [...items, { id: 'skill:b', size: '1x1', skill: button('b', '새 버튼') }];
    await edit.closeEditor({ buttonId: 'b', buttonName: '새 버튼' });
    expect(host.settle).toHaveBeenCalledWith('skill:b');
    expect(host.announce).toHaveBeenCalledWith('새 버튼 추가했습니다.');
    flushRenders();
    expect(host.focusItem).toHaveBeenCalledWith('skill:b', true);

    const nothing = new HomeEdit(host);
    nothing.select(mute);
    items = items.filter((item) => item !== mute);
    await nothing.closeEditor();
    expect(host.settle).toHaveBeenLastCalledWith(null);
    flushRenders();
    expect(nothing.selectedId).toBeNull();
    expect(host.focusEntry).toHaveBeenCalled();
  });
});

// A drag event with a data transfer that records what was written to it.
function dragEvent(withData = true): QuickbarDragEvent & { prevented: boolean; data: Map<string, string> } {
  const data = new Map<string, string>();
  const event = {
    prevented: false,
    data,
    dataTransfer: withData
      ? ({ setData: (type: string, value: string) => data.set(type, value), effectAllowed: 'all', dropEffect: 'none' } as unknown as DataTransfer)
      : null,
    preventDefault() {
      event.prevented = true;
    },
  };
  return event;
}

describe('QuickbarEdit', () => {
  let ids: string[];
  let busy: boolean;
  let saved: string[][];
  const make = () =>
    new QuickbarEdit({
      ids: () => ids,
      busy: () => busy,
      save: async (next) => {
        saved.push(next);
        return true;
      },
    });
  beforeEach(() => {
    ids = ['a', 'b', 'c'];
    busy = false;
    saved = [];
  });

  it('saves one insertion per drop, and nothing for a drop at the key own place', async () => {
    const edit = make();
    const start = dragEvent();
    edit.begin(start, 'c');
    expect(start.data.get('application/x-kestovan-quickbar')).toBe('c');
    edit.over(dragEvent(), 0);
    expect(edit.gap).toBe(0);
    expect(await edit.drop(dragEvent())).toBe(true);
    expect(saved).toEqual([['c', 'a', 'b']]);
    expect([edit.dragging, edit.gap]).toEqual([null, null]);

    edit.begin(dragEvent(), 'b');
    edit.over(dragEvent(), 2);
    expect(await edit.drop(dragEvent())).toBe(false);
    expect(saved).toHaveLength(1);
  });

  it('a list changed by another window during the drag wins: the drop saves nothing', async () => {
    const edit = make();
    edit.begin(dragEvent(), 'a');
    edit.over(dragEvent(), 3);
    ids = ['a', 'b'];
    expect(await edit.drop(dragEvent())).toBe(false);
    expect(saved).toEqual([]);
  });

  it('an entry already on the bar dropped from the library moves instead of doubling', async () => {
    const edit = make();
    edit.begin(dragEvent(), 'a');
    edit.over(dragEvent(), 2);
    await edit.drop(dragEvent());
    expect(saved).toEqual([['b', 'a', 'c']]);
  });

  it('refuses to start while busy or without data, ignores moves while busy and a drop without a gap', async () => {
    busy = true;
    const edit = make();
    const refused = dragEvent();
    edit.begin(refused, 'a');
    expect([refused.prevented, edit.dragging]).toEqual([true, null]);
    busy = false;
    const bare = dragEvent(false);
    edit.begin(bare, 'a');
    expect([bare.prevented, edit.dragging]).toEqual([true, null]);
    edit.begin(dragEvent(), 'a');
    busy = true;
    edit.over(dragEvent(), 1);
    expect(edit.gap).toBeNull();
    busy = false;
    expect(await edit.drop(dragEvent())).toBe(false);
    expect(edit.dragging).toBe('a');
  });

  it('reads the gap from the keys middles and keeps the key menu in the window', () => {
    expect(quickbarGap([20, 60, 100], 10)).toBe(0);
    expect(quickbarGap([20, 60, 100], 60)).toBe(2);
    expect(quickbarGap([20, 60, 100], 140)).toBe(3);
    expect(quickbarGap([], 5)).toBe(0);
    expect(quickbarMenuSpot({ left: 2, bottom: 30 }, { width: 800, height: 600 })).toEqual({ left: 8, top: 34 });
    expect(quickbarMenuSpot({ left: 700, bottom: 590 }, { width: 800, height: 600 })).toEqual({ left: 608, top: 504 });
  });
});
