// The state of the tab shelf page: the saved collections, the one shown or the new one being made
// (from pasted or dropped links, or from the tabs of a connected browser), and every command the page
// sends. Each command holds the page busy while it runs and shows its failure; a failed command leaves
// things as they were, except that a failed reconnect keeps the captured tabs as pasted links (so
// nothing is lost) and a partly failed open narrows the selection to what failed.
import { api, errorMessage } from '../shared/api';
import { t } from '../shared/text/i18n';
import { droppedLink, uriListLines, type DropData } from './link-drop';
import { Observable } from '../shared/observable';
import {
  parseShelfLinks,
  shelfMatches,
  type ParsedShelfLinks,
  type ShelfCapture,
  type ShelfEntry,
  type ShelfInput,
  type ShelfTab,
} from './records';
import type { BrowserKind } from '../shared/types';

export const SHELF_PAGE_SIZE = 50;

export type ShelfDialog = 'discard' | 'delete' | 'close';

export interface TabShelfHost {
  // After the next render: the import field, or the first tab's check box.
  focusForm(): void;
  newId?(): string;
}

export const shelfText = {
  approve: () =>
    t('브라우저의 연결 요청을 승인하세요. 최대 30초 동안 기다립니다.', 'Approve the connection in your browser. Waiting up to 30 seconds.'),
  loaded: (n: number) => t(`${n}개 탭을 가져왔습니다. 보관할 항목을 선택하세요.`, `Loaded ${n} tabs. Select the ones to keep.`),
  noTabs: () => t('보관할 웹 탭이 없습니다.', 'There are no web tabs to keep.'),
  disconnected: () => t('브라우저 연결을 끊었습니다.', 'Browser disconnected.'),
  savedKept: (closed: number, kept: number) =>
    t(
      `보관했습니다. ${closed}개 닫힘 확인 · ${kept}개는 브라우저에서 확인하세요.`,
      `Saved. ${closed} confirmed closed · check ${kept} remaining tabs in the browser.`,
    ),
  savedClosed: (closed: number) => t(`보관하고 ${closed}개 탭을 닫았습니다.`, `Saved and closed ${closed} tabs.`),
  saved: () => t('이 PC에 보관했습니다. 다시 열어도 보관본은 남습니다.', 'Saved on this PC. Reopening keeps the saved copy.'),
  updated: () => t('변경 사항을 저장했습니다.', 'Changes saved.'),
  deleted: () => t('보관본을 삭제했습니다. 열린 탭은 유지됩니다.', 'Saved copy deleted. Open tabs are unchanged.'),
  opened: (n: number) => t(`${n}개 링크를 열었습니다. 보관본은 그대로 남습니다.`, `Opened ${n} links. Your saved copy is unchanged.`),
  openFailed: (n: number) =>
    t(`${n}개를 열지 못했습니다. 남은 항목을 다시 여세요.`, `${n} could not be opened. Retry the remaining selection.`),
  copied: () => t('선택한 주소를 복사했습니다.', 'Selected links copied.'),
};

const blank = (text: string) => text.trim() === '';
const all = (count: number) => Array.from({ length: count }, (_, i) => i);

// One line per tab: the address, then " | " and the title when it has one.
export function tabsAsLines(tabs: readonly ShelfTab[]): string {
  return tabs.map((tab) => (tab.title === '' ? tab.url : `${tab.url} | ${tab.title}`)).join('\n');
}

export class TabShelf extends Observable {
  entries: ShelfEntry[] = [];
  loading = false;
  busy = false;
  trouble = '';
  notice = '';
  query = '';
  selected: ShelfEntry | null = null;
  name = '';
  note = '';
  raw = '';
  connection: ShelfCapture | null = null;
  capture: ShelfCapture | null = null;
  browser: BrowserKind = 'chrome';
  indices: number[] = [];
  requestId: string;
  confirm: ShelfDialog | null = null;
  openInConnected = false;
  private held: (() => void) | null = null;

  constructor(private readonly host: TabShelfHost) {
    super();
    this.requestId = this.freshId();
  }

  private freshId(): string {
    return this.host.newId?.() ?? crypto.randomUUID();
  }

  private change(apply: () => void): void {
    apply();
    this.publish();
  }

  // ---- What follows from the state ----

  get parsed(): ParsedShelfLinks {
    return parseShelfLinks(this.raw);
  }

  get tabs(): ShelfTab[] {
    return this.selected?.tabs ?? this.capture?.tabs ?? this.parsed.tabs;
  }

  get filtered(): ShelfEntry[] {
    return this.entries.filter((entry) => shelfMatches(entry, this.query));
  }

  get dirty(): boolean {
    if (this.selected) return this.name !== this.selected.name || this.note !== this.selected.note;
    return !blank(this.raw) || (this.capture?.tabs.length ?? 0) > 0 || !blank(this.name) || !blank(this.note);
  }

  get canSave(): boolean {
    if (this.busy || this.selected || this.indices.length === 0) return false;
    if (this.capture) return true;
    const parsed = this.parsed;
    return parsed.invalid.length === 0 && !parsed.overflow;
  }

  // ---- Reading ----

  async load(): Promise<void> {
    this.change(() => {
      this.loading = true;
      this.trouble = '';
    });
    try {
      const read: ShelfEntry[] = [];
      for (let offset = 0; ; offset += SHELF_PAGE_SIZE) {
        const page = await api.shelfList(offset);
        read.push(...page);
        if (page.length < SHELF_PAGE_SIZE) break;
      }
      this.entries = read;
    } catch (error) {
      this.trouble = errorMessage(error);
    } finally {
      this.change(() => (this.loading = false));
    }
  }

  // ---- Guarded steps ----

  // Runs a step that would drop unsaved work, after asking when there is any.
  navigate(step: () => void): void {
    if (this.busy) return;
    if (this.dirty) {
      this.change(() => {
        this.held = step;
        this.confirm = 'discard';
      });
      return;
    }
    step();
  }

  discardAndGo(): void {
    const step = this.held;
    this.change(() => {
      this.held = null;
      this.confirm = null;
    });
    step?.();
  }

  dismiss(): void {
    if (this.busy) return;
    this.change(() => {
      this.held = null;
      this.confirm = null;
    });
  }

  ask(dialog: ShelfDialog): void {
    if (this.busy) return;
    this.change(() => (this.confirm = dialog));
  }

  choose(entry: ShelfEntry | null): void {
    this.navigate(() => this.show(entry));
  }

  private show(entry: ShelfEntry | null): void {
    this.change(() => {
      this.selected = entry;
      this.name = entry?.name ?? '';
      this.note = entry?.note ?? '';
      this.raw = '';
      this.capture = null;
      this.requestId = this.freshId();
      this.indices = entry ? all(entry.tabs.length) : [];
      this.trouble = '';
      this.notice = '';
    });
    this.host.focusForm();
  }

  // ---- Editing ----

  setName(name: string): void {
    this.change(() => (this.name = name));
  }

  setNote(note: string): void {
    this.change(() => (this.note = note));
  }

  setQuery(query: string): void {
    this.change(() => (this.query = query));
  }

  setBrowser(browser: BrowserKind): void {
    this.change(() => (this.browser = browser));
  }

  setOpenInConnected(on: boolean): void {
    this.change(() => (this.openInConnected = on));
  }

  setRaw(raw: string): void {
    this.change(() => {
      this.raw = raw;
      this.indices = all(this.parsed.tabs.length);
    });
  }

  // A drop on the import field adds its links as one more line or block.
  drop(data: DropData): void {
    if (this.busy || this.selected || this.capture) return;
    const lines = uriListLines(data.getData('text/uri-list'));
    let block: string;
    if (lines.length > 1) block = lines.join('\n');
    else {
      const link = droppedLink(data);
      block = link ? (link.title ? `${link.url} | ${link.title}` : link.url) : data.getData('text/plain');
    }
    this.setRaw(this.raw === '' ? block : `${this.raw}\n${block}`);
  }

  toggle(index: number): void {
    this.change(() => {
      this.indices = this.indices.includes(index)
        ? this.indices.filter((i) => i !== index)
        : [...this.indices, index].sort((a, b) => a - b);
    });
  }

  toggleAll(): void {
    const count = this.tabs.length;
    this.change(() => (this.indices = this.indices.length === count ? [] : all(count)));
  }

  // ---- Commands ----

  private async run(clear: boolean, work: () => Promise<void>): Promise<void> {
    this.change(() => {
      this.busy = true;
      if (clear) this.trouble = '';
    });
    try {
      await work();
    } catch (error) {
      this.trouble = errorMessage(error);
    } finally {
      this.change(() => (this.busy = false));
    }
  }

  // The captured tabs, left as pasted links, all selected.
  private captureToLinks(): void {
    if (!this.capture) return;
    this.raw = tabsAsLines(this.capture.tabs);
    this.capture = null;
    this.indices = all(this.parsed.tabs.length);
  }

  connect(): void {
    this.navigate(() => void this.bringTabs());
  }

  private async bringTabs(): Promise<void> {
    this.change(() => {
      this.notice = shelfText.approve();
      this.connection = null;
    });
    let brought = false;
    await this.run(true, async () => {
      try {
        const capture = await api.shelfConnect(this.browser);
        this.connection = capture;
        this.capture = capture;
        this.selected = null;
        this.name = '';
        this.note = '';
        this.raw = '';
        this.requestId = this.freshId();
        this.indices = all(capture.tabs.length);
        this.notice = capture.tabs.length > 0 ? shelfText.loaded(capture.tabs.length) : shelfText.noTabs();
        brought = true;
      } catch (error) {
        this.captureToLinks();
        this.connection = null;
        this.notice = '';
        throw error;
      }
    });
    if (brought) this.host.focusForm();
  }

  async disconnect(): Promise<void> {
    if (this.busy) return;
    await this.run(false, async () => {
      await api.shelfDisconnect();
      this.captureToLinks();
      this.connection = null;
      this.notice = shelfText.disconnected();
    });
  }

  // Every way off the page: the browser connection is dropped first; when that fails the page stays.
  leave(next: () => void): void {
    this.navigate(() => {
      let left = false;
      void this.run(false, async () => {
        await api.shelfDisconnect();
        this.connection = null;
        left = true;
      }).then(() => {
        if (left) next();
      });
    });
  }

  async save(closeTabs: boolean): Promise<void> {
    if (!this.canSave) return;
    this.change(() => (this.confirm = null));
    await this.run(true, async () => {
      const pasted = this.parsed.tabs;
      const input: ShelfInput = this.capture
        ? { kind: 'capture', token: this.capture.token, indices: [...this.indices] }
        : { kind: 'links', tabs: this.indices.map((i) => pasted[i]) };
      // A failed save keeps its id, so trying again cannot keep the collection twice.
      const { entry, closed, kept } = await api.shelfSave(this.requestId, this.name, this.note, input, closeTabs);
      this.entries = [entry, ...this.entries.filter((other) => other.id !== entry.id)];
      this.selected = entry;
      this.name = entry.name;
      this.note = entry.note;
      this.raw = '';
      this.capture = null;
      this.indices = all(entry.tabs.length);
      this.query = '';
      this.notice = !closeTabs ? shelfText.saved() : kept > 0 ? shelfText.savedKept(closed, kept) : shelfText.savedClosed(closed);
    });
  }

  async saveChanges(): Promise<void> {
    const entry = this.selected;
    if (!entry || this.busy || !this.dirty || blank(this.name)) return;
    await this.run(true, async () => {
      const updated = await api.shelfUpdate(entry.id, this.name, this.note);
      this.entries = this.entries.map((other) => (other.id === updated.id ? updated : other));
      this.selected = updated;
      this.name = updated.name;
      this.note = updated.note;
      this.notice = shelfText.updated();
    });
  }

  async remove(): Promise<void> {
    const entry = this.selected;
    if (!entry || this.busy) return;
    this.change(() => (this.confirm = null));
    await this.run(true, async () => {
      await api.shelfDelete(entry.id);
      this.entries = this.entries.filter((other) => other.id !== entry.id);
      this.selected = null;
      this.name = '';
      this.note = '';
      this.raw = '';
      this.indices = [];
      this.requestId = this.freshId();
      this.notice = shelfText.deleted();
    });
  }

  async open(): Promise<void> {
    const entry = this.selected;
    if (!entry || this.busy || this.indices.length === 0) return;
    await this.run(true, async () => {
      const token = this.openInConnected && this.connection ? this.connection.token : null;
      const { opened, failed } = await api.shelfOpen(entry.id, [...this.indices], token);
      this.notice = shelfText.opened(opened);
      if (failed.length > 0) {
        this.indices = [...failed].sort((a, b) => a - b);
        this.trouble = shelfText.openFailed(failed.length);
      }
    });
  }

  async copy(): Promise<void> {
    const entry = this.selected;
    if (!entry || this.busy || this.indices.length === 0) return;
    await this.run(false, async () => {
      await api.shelfCopy(entry.id, [...this.indices]);
      this.notice = shelfText.copied();
    });
  }
}
