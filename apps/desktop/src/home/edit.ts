// How the home window lays out its workbench: the function list on the left when there is room for
// it, the canvas in the middle, and the side panel as a column when the window is wide, else as a
// sheet over the canvas.
import { t } from '../shared/text/i18n';
import { Observable } from '../shared/observable';
import type { PadEntry, PendingPlacement } from './arrange';
import {
  controlRef,
  padExtent,
  PAD_GRID_COLUMNS,
  type PadControlKind,
  type PadDecoration,
  type PadItem,
  type PadLook,
} from '../pad/layout';
import type { Skill, SkillSummary } from '../shared/types';

export type PreviewTarget = 'pad' | 'quickbar';

export const SIDE_COLUMN = 320;
export const QUICKBAR_CANVAS = 272;
export const CANVAS_MARGIN = 48;
export const QUICKBAR_WIDE = 960;

export interface HomeStage {
  canvas: number;
  // The side panel is a column, not a sheet over the canvas.
  wide: boolean;
  // The function list has its own column.
  library: boolean;
}

// `aside`: whether the side column is shown.
export function homeStage(width: number, target: PreviewTarget, aside: boolean): HomeStage {
  const frame = target === 'pad' ? padExtent(PAD_GRID_COLUMNS) : QUICKBAR_CANVAS;
  const canvas = frame + CANVAS_MARGIN;
  const wide = target === 'quickbar' ? width >= QUICKBAR_WIDE : width >= canvas + SIDE_COLUMN;
  const library = width >= canvas + (aside ? SIDE_COLUMN : 0) + SIDE_COLUMN;
  return { canvas, wide, library };
}

// The grid columns of the stage, in CSS.
export function stageColumns(stage: HomeStage, aside: boolean): string {
  return [stage.library ? `${SIDE_COLUMN}px` : null, 'minmax(0, 1fr)', stage.wide && aside ? `${SIDE_COLUMN}px` : null]
    .filter(Boolean)
    .join(' ');
}

// ---- The side panel: one editor at a time, and one request held until it has closed ----

// The button editor's target: an existing button, or a new draft of a template.
export interface EditorTarget {
  id: string | null;
  kind: 'skill' | 'mode';
  template?: PadEntry;
}

// What waits for the open editor to close. A newer request replaces an older one.
export type PendingRequest =
  | { kind: 'item'; id: string }
  | { kind: 'gallery'; category: string | null }
  | { kind: 'placement'; placement: PendingPlacement }
  | { kind: 'navigation'; then: () => void };

// A made item the closing editor reports: a new button's id, or a control that was put down.
export interface Made {
  buttonId?: string;
  buttonName?: string;
}

export interface HomeEditHost {
  items(): readonly PadItem[];
  buttons(): readonly SkillSummary[];
  saving(): boolean;
  deleting(): boolean;
  // The function list has its own column.
  libraryColumn(): boolean;
  // A button editor can be shown in the panel.
  buttonEditor(): boolean;
  focusSearch(): void;
  // Asks the open button or control editor to close; it asks about unsaved changes itself.
  askEditorClose(): void;
  closeMenu(): void;
  cancelDrag(): void;
  dismissDelete(): void;
  // Settles the place held for a key put down from the list: taken by the item, or given back.
  settle(id: string | null): void;
  place(placement: PendingPlacement): void;
  announce(text: string): void;
  focusItem(id: string, reveal: boolean): void;
  focusEntry(): void;
  // Reads the buttons and the layout again.
  refresh(): Promise<void>;
  closeWindow(): void;
  // Runs after the next render.
  afterRender(then: () => void): void;
}

export class HomeEdit extends Observable {
  galleryOpen = false;
  initialCategory: string | null = null;
  selectedId: string | null = null;
  editor: EditorTarget | null = null;
  control: PadControlKind | null = null;
  controlId: string | null = null;
  newControl = false;
  buttonDraft: Partial<Skill> | null = null;
  controlDraft: PadDecoration | null = null;
  closeRequest = 0;
  pending: PendingRequest | null = null;

  constructor(private readonly host: HomeEditHost) {
    super();
  }

  get editing(): boolean {
    return this.editor !== null || this.control !== null;
  }

  get hasEditor(): boolean {
    return this.editing || this.host.deleting() || this.host.saving();
  }

  // The item outlined on the board.
  get current(): string | null {
    if (this.editor?.id) return `skill:${this.editor.id}`;
    if (this.control && this.controlId && !this.newControl) return this.controlId;
    return null;
  }

  get panelOpen(): boolean {
    return this.galleryOpen || this.editing;
  }

  private keep(request: PendingRequest): void {
    this.pending = request;
    this.publish();
    this.host.askEditorClose();
  }

  // Whether the page may be left now. With an editor open the continuation waits until it has closed
  // (or is dropped when the person keeps editing).
  prepareNavigation(then?: () => void): boolean {
    if (then && this.editing && !this.host.deleting() && !this.host.saving()) {
      this.keep({ kind: 'navigation', then });
      return false;
    }
    if (this.hasEditor) return false;
    if (this.galleryOpen) {
      this.galleryOpen = false;
      this.publish();
    }
    this.host.closeMenu();
    return true;
  }

  openHome(): void {
    if (this.hasEditor) return;
    this.galleryOpen = false;
    this.host.closeMenu();
    this.host.cancelDrag();
    this.publish();
  }

  openGallery(category: string | null = null): void {
    if (this.host.libraryColumn()) {
      this.host.closeMenu();
      this.host.focusSearch();
      return;
    }
    if (this.editing) return this.keep({ kind: 'gallery', category });
    if (this.host.deleting() || this.host.saving()) return;
    this.host.closeMenu();
    this.initialCategory = category;
    this.selectedId = null;
    this.galleryOpen = true;
    this.publish();
  }

  openEditor(id: string): void {
    const key = this.host.items().find((item) => item.skill?.id === id);
    if (key) return this.select(key);
    if (this.hasEditor || !this.host.buttonEditor()) return;
    this.host.closeMenu();
    this.galleryOpen = false;
    const listed = this.host.buttons().find((button) => button.id === id);
    this.editor = { id, kind: listed?.kind === 'mode' ? 'mode' : 'skill' };
    this.publish();
  }

  select(item: PadItem): void {
    if (this.host.saving() || item.id === this.current) return;
    this.host.closeMenu();
    if (this.editing) return this.keep({ kind: 'item', id: item.id });
    if (this.host.deleting()) return;
    this.galleryOpen = false;
    this.selectedId = item.id;
    if (item.control) {
      this.control = item.control;
      this.controlId = item.id;
      this.newControl = false;
    } else if (item.skill && this.host.buttonEditor()) {
      this.editor = { id: item.skill.id, kind: item.skill.kind === 'mode' ? 'mode' : 'skill' };
    }
    this.publish();
  }

  keepEditing(): void {
    if (this.pending === null) return;
    this.pending = null;
    this.publish();
  }

  defer(placement: PendingPlacement): void {
    this.keep({ kind: 'placement', placement });
  }

  draft(template: PadEntry): void {
    if (!this.host.buttonEditor()) return;
    this.galleryOpen = false;
    this.selectedId = null;
    this.editor = { id: null, kind: 'skill', template };
    this.publish();
  }

  removed(item: PadItem): void {
    if (this.selectedId === item.id) this.selectedId = null;
    const open = (item.skill && this.editor?.id === item.skill.id) || (item.control && this.controlId === item.id);
    if (open) {
      this.clearEditor();
      this.pending = null;
    }
    this.publish();
  }

  async created(id: string): Promise<void> {
    if (this.editor) this.editor = { ...this.editor, id };
    this.publish();
    await this.host.refresh();
    this.host.settle(`skill:${id}`);
    this.selectedId = `skill:${id}`;
    this.publish();
  }

  private clearEditor(): void {
    this.editor = null;
    this.control = null;
    this.controlId = null;
    this.newControl = false;
    this.buttonDraft = null;
    this.controlDraft = null;
  }

  async closeEditor(made: Made = {}): Promise<void> {
    const controlMade =
      this.newControl && this.controlId !== null && this.host.items().some((item) => item.id === this.controlId)
        ? this.controlId
        : null;
    this.clearEditor();
    this.publish();
    await this.host.refresh();
    const buttonItem = made.buttonId ? `skill:${made.buttonId}` : null;
    this.host.settle(buttonItem ?? controlMade);
    if (controlMade) this.selectedId = controlMade;
    if (buttonItem) {
      this.galleryOpen = false;
      this.selectedId = buttonItem;
      if (made.buttonName) this.host.announce(t(`${made.buttonName} 추가했습니다.`, `Added ${made.buttonName}.`));
    }
    this.publish();
    const pending = this.pending;
    this.pending = null;
    this.host.afterRender(() => {
      if (pending) return void this.carryOut(pending);
      const selected = this.selectedId;
      if (selected && this.host.items().some((item) => item.id === selected)) {
        this.host.focusItem(selected, Boolean(buttonItem || controlMade));
      } else {
        this.selectedId = null;
        this.publish();
        this.host.focusEntry();
      }
    });
  }

  private async carryOut(pending: PendingRequest): Promise<void> {
    switch (pending.kind) {
      case 'item': {
        const item = this.host.items().find((candidate) => candidate.id === pending.id);
        if (item) this.select(item);
        return;
      }
      case 'navigation':
        if (this.prepareNavigation()) pending.then();
        return;
      case 'placement':
        return this.host.place(pending.placement);
      case 'gallery':
        return this.openGallery(pending.category);
    }
  }

  async closeEditorWindow(made: Made = {}): Promise<void> {
    await this.closeEditor(made);
    this.requestWindowClose();
  }

  requestWindowClose(): void {
    if (this.editing) {
      this.closeRequest += 1;
      this.publish();
      return;
    }
    if (this.host.saving()) return;
    this.galleryOpen = false;
    this.host.dismissDelete();
    this.host.cancelDrag();
    this.publish();
    this.host.closeWindow();
  }

  closeGallery(): void {
    if (this.host.saving()) return;
    this.galleryOpen = false;
    this.publish();
    this.host.afterRender(() => this.host.focusEntry());
  }

  previewControl(look: PadDecoration | null): void {
    this.controlDraft = look;
    this.publish();
  }

  // The look a control shows: the unsaved one while its editor holds it.
  controlLook(id: string, saved: PadLook | null | undefined): PadDecoration | undefined {
    if (this.controlDraft && this.controlId === id) return this.controlDraft;
    return saved?.controls[controlRef(id)];
  }
}
