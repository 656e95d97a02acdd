// The work of arranging the pad (./arrange holds its state): putting a function from the list onto
// the board, moving, resizing and deleting keys, each worked out with the grid arithmetic of the pad
// layout and saved once, as a seated layout, through the window's pad store. Loaded with the first
// change of the board.
import { api, errorMessage } from '../shared/api';
import { DEFAULT_BUTTON_APPEARANCE } from '../shared/button-appearance';
import { chooseOnePath } from '../shared/file-dialog';
import { newGallerySkill, withSchemaVersion } from '../shared/draft';
import { t } from '../shared/text/i18n';
import {
  addPadKey,
  compactLayout,
  controlRef,
  newControlRef,
  padCells,
  padFits,
  padItems,
  padSizeOptions,
  placePadKey,
  resizePadKey,
  seatedLayout,
  stepPadCell,
  type PadCell,
  type PadItem,
  type PadLayout,
  type PadPosition,
  type PadStep,
  type PadTileSize,
} from '../pad/layout';
import type { SkillTemplate } from '../shared/templates';
import { settingProblem } from '../shared/template-setup';
import type { Skill } from '../shared/types';
import { NEW_KEY, placementSize, type ArrangeState, type PadEntry } from './arrange-state';

export const arrangeText = {
  full: () =>
    t(
      '패드가 가득 찼습니다. 버튼을 빼거나 크기를 줄인 뒤 다시 추가하세요.',
      'The pad is full. Remove a button or make one smaller, then add it again.',
    ),
  fullMove: () => t('패드가 가득 차서 이 자리로 옮길 수 없습니다.', 'The pad is full, so the button cannot move there.'),
  fullSize: () => t('패드가 가득 차서 이 크기로 바꿀 수 없습니다.', 'The pad is full, so the button cannot grow.'),
  added: (name: string) => t(`${name} 추가했습니다.`, `Added ${name}.`),
  moved: () => t('위치를 바꿨습니다.', 'Moved.'),
  deleted: () => t('삭제했습니다.', 'Deleted.'),
  resized: (size: PadTileSize) => t(`크기를 ${size.replace('x', '×')}로 바꿨습니다.`, `Resized to ${size}.`),
};

export class ArrangeWork {
  private readonly host: ArrangeState['host'];

  constructor(
    private readonly state: ArrangeState,
    private readonly publish: () => void,
  ) {
    this.host = state.host;
  }

  private get layout(): PadLayout | null {
    return this.host.store.layout;
  }

  private refuse(text: string): void {
    this.host.closeMenu();
    this.state.refusal = text;
    this.host.trouble(text);
    this.publish();
  }

  private clearRefusal(): void {
    if (!this.state.refusal) return;
    this.state.refusal = '';
    this.publish();
  }

  private save(layout: PadLayout, expected?: PadLayout): Promise<boolean> {
    return this.host.store.save(layout, expected ?? this.layout);
  }

  async placeNew(entry: PadEntry, cell: PadPosition | null): Promise<void> {
    const layout = this.layout;
    const items = this.host.items();
    if (this.state.busy || !layout || !items || this.state.deleting) return;
    const key: PadCell = { id: NEW_KEY, size: placementSize(entry) };
    const cells = addPadKey(items, key, cell);
    const next: PadCell[] = [...items, key].map((item) => ({ id: item.id, size: item.size, position: cells[item.id] }));
    if (!padFits(next, items)) return this.refuse(arrangeText.full());

    const way =
      entry.kind === 'control'
        ? 'now'
        : entry.template.setting === 'path'
          ? 'pick'
          : settingProblem(entry.template, entry.template.action()) === null
            ? 'now'
            : 'draft';
    if (way === 'draft') {
      if (this.host.editing()) return this.host.defer(entry, cell);
      if (this.host.hasEditor()) return;
    }
    this.host.closeMenu();
    this.clearRefusal();
    this.host.trouble('');

    if (entry.kind === 'control') {
      const ref = newControlRef(entry.control, layout.controls);
      const id = `control:${ref}`;
      const { [NEW_KEY]: at, ...rest } = cells;
      const grown: PadLayout = { ...layout, controls: [...layout.controls, ref], sizes: { ...layout.sizes, [id]: key.size } };
      if (!(await this.save(seatedLayout(grown, { ...rest, [id]: at })))) return;
      this.host.landed();
      this.host.saved();
      this.host.announce(arrangeText.added(entry.name));
      this.host.focus(id, true);
      return;
    }
    if (way === 'now') return this.createAndPlace(entry.template.action(), entry.template, cell);
    if (way === 'pick') return this.pickAndPlace(entry.template, entry, cell);
    this.state.pendingPlacement = { entry, cell, size: key.size };
    this.publish();
    this.host.draft(entry);
  }

  private async createAndPlace(action: Skill['actions'][number], template: SkillTemplate, cell: PadPosition | null, name = template.name): Promise<void> {
    this.state.adding = true;
    this.publish();
    let id: string | null = null;
    try {
      const skill = withSchemaVersion({ ...newGallerySkill(template), name, actions: [action] });
      await api.saveSkillSetup(skill, { ...DEFAULT_BUTTON_APPEARANCE }, null, null);
      id = skill.id;
      this.host.saved();
      await this.host.refreshButtons();
    } catch (error) {
      this.host.trouble(errorMessage(error));
    } finally {
      this.state.adding = false;
      this.publish();
    }
    if (id === null) return;
    if (await this.placeAt(`skill:${id}`, cell, null)) {
      this.host.landed();
      this.host.announce(arrangeText.added(name));
    }
    this.host.focus(`skill:${id}`, true);
  }

  // Opening a file or a folder: the person chooses it in the system's open dialog first, and the
  // button is named after what was chosen. A cancelled dialog puts nothing down.
  private async pickAndPlace(template: SkillTemplate, entry: PadEntry, cell: PadPosition | null): Promise<void> {
    const folder = template.id === 'open-folder';
    const earlier = this.state.pendingPlacement;
    if (!earlier) {
      this.state.pendingPlacement = { entry, cell, size: '1x1' };
      this.publish();
    }
    let path: string | null = null;
    try {
      path = await chooseOnePath({
        title: folder ? t('열 폴더 선택', 'Choose a folder to open') : t('열 파일 선택', 'Choose a file to open'),
        directory: folder,
      });
    } catch (error) {
      this.host.trouble(errorMessage(error));
    } finally {
      this.state.pendingPlacement = earlier;
      this.publish();
    }
    if (path === null) return;
    const segment = lastPathSegment(path);
    const action: Skill['actions'][number] = { type: 'open_file_or_folder', params: { target: { path, kind: folder ? 'folder' : 'file' } } };
    return this.createAndPlace(action, template, cell, t(`${segment} 열기`, `Open ${segment}`));
  }

  // The editor of a key put down from the list has closed or written the key: the held place is
  // taken by the key's item, or given back when nothing was made.
  async settle(id: string | null): Promise<void> {
    const held = this.state.pendingPlacement;
    if (!held) return;
    this.state.pendingPlacement = null;
    this.publish();
    if (id !== null) await this.placeAt(id, held.cell, held.size);
  }

  // Seats a key that was just saved on the cell held for it, or on the first free cell.
  async placeAt(id: string, cell: PadPosition | null, size: PadTileSize | null): Promise<boolean> {
    const layout = this.layout;
    if (!layout) return false;
    const sized: PadLayout = size ? { ...layout, sizes: { ...layout.sizes, [id]: size } } : layout;
    const items = padItems(sized, this.host.slots());
    const key = items.find((item) => item.id === id) ?? { id, size: size ?? '1x1' };
    const others = items.filter((item) => item.id !== id);
    const cells = addPadKey(others, key, cell);
    return this.save(seatedLayout(sized, cells), layout);
  }

  // The answer "삭제" to the delete question.
  async remove(): Promise<void> {
    const item = this.state.deleting;
    const layout = this.layout;
    const items = this.host.items();
    if (!item || this.state.busy || !layout || !items) return;
    const index = items.findIndex((candidate) => candidate.id === item.id);
    this.state.removing = true;
    this.publish();
    try {
      if (item.control) {
        const ref = controlRef(item.id);
        const controls = layout.controls.filter(
          (entry) => entry !== ref && !(item.id === 'control:volume' && entry === 'output'),
        );
        const without: PadLayout = { ...layout, controls, order: layout.order.filter((id) => id !== item.id) };
        const saved = await this.save(compactLayout(without, padItems(without, this.host.slots())));
        if (!saved) return;
      } else if (item.skill) {
        await api.deleteSkill(item.skill.id);
        await this.host.refreshButtons();
      }
      this.state.deleting = null;
      this.host.announce(arrangeText.deleted());
      this.host.removed(item);
      const left = (this.host.items() ?? []).filter((candidate) => candidate.id !== item.id);
      if (left.length === 0) this.host.focusEntry();
      else this.host.focus(left[Math.min(Math.max(index, 0), left.length - 1)].id, false);
    } catch (error) {
      this.host.trouble(errorMessage(error));
    } finally {
      this.state.removing = false;
      this.publish();
    }
  }

  async move(id: string, cell: PadPosition): Promise<void> {
    const layout = this.layout;
    const items = this.host.items();
    const key = items?.find((item) => item.id === id);
    if (this.state.busy || !layout || !items || !key) return;
    this.host.closeMenu();
    const cells = placePadKey(items, key, cell);
    const now = padCells(items);
    if (items.every((item) => samePosition(cells[item.id], now[item.id]))) {
      this.host.focus(id, false);
      return;
    }
    const next = items.map((item) => ({ ...item, position: cells[item.id] }));
    if (!padFits(next, items)) return this.refuse(arrangeText.fullMove());
    this.clearRefusal();
    if (await this.save(seatedLayout(layout, cells))) this.host.announce(arrangeText.moved());
    this.host.focus(id, false);
  }

  async saveSize(id: string, size: PadTileSize): Promise<void> {
    const layout = this.layout;
    const items = this.host.items();
    if (!layout || !items || this.state.busy || !padSizeOptions(id).includes(size)) return this.state.previewSize(id, null);
    const cells = resizePadKey(items, id, size);
    const next = items.map((item) => ({ ...item, size: item.id === id ? size : item.size, position: cells[item.id] }));
    if (!padFits(next, items)) {
      this.refuse(arrangeText.fullSize());
      return this.state.previewSize(id, null);
    }
    const expected = layout;
    this.host.closeMenu();
    const resized: PadLayout = { ...layout, sizes: { ...layout.sizes, [id]: size } };
    if (await this.save(seatedLayout(resized, cells), expected)) this.host.announce(arrangeText.resized(size));
    this.state.previewSize(id, null);
    this.host.focus(id, false);
  }

  step(item: PadItem, step: PadStep): void {
    const items = this.host.items();
    if (!items) return;
    const cell = stepPadCell(items, item.id, step);
    if (cell) void this.move(item.id, cell);
  }

  moveByKey(item: PadItem, key: string): void {
    const step = ARROW_STEPS[key];
    if (step) this.step(item, step);
  }
}

const ARROW_STEPS: Record<string, PadStep | undefined> = {
  ArrowLeft: 'earlier',
  ArrowRight: 'later',
  ArrowUp: 'up',
  ArrowDown: 'down',
};

// The last part of a path ("C:\Users\me\Documents" gives "Documents"; "C:\" gives "C:").
export function lastPathSegment(path: string): string {
  const parts = path.split(/[\\/]+/u).filter((part) => part !== '');
  return parts.at(-1) ?? path;
}

function samePosition(a: PadPosition | undefined, b: PadPosition | undefined): boolean {
  return a?.column === b?.column && a?.row === b?.row;
}
