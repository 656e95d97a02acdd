// The home page of the main window: a workbench with the function list on the left, the pad's own
// board in the middle, and the window bar above. On the home nothing runs: pressing a key selects it
// for editing, dragging moves it, and every change is one save of the layout through the pad store.
import { forwardRef, useCallback, useEffect, useImperativeHandle, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type KeyboardEvent, type MouseEvent as ReactMouseEvent } from 'react';
import { api } from '../lib/api';
import { galleryCategories, type GalleryCategory, type GalleryEntry } from '../lib/gallery';
import { HomeEdit, homeStage, stageColumns, type HomeStage, type PreviewTarget } from '../lib/home-edit';
import { focusBoardEntry, focusBoardItem, focusSettingField, remindBusyKey } from '../lib/board-focus';
import { t, useLocale } from '../lib/i18n';
import { skillIconPaths } from '../lib/icons';
import { useModel } from '../lib/observable';
import { entryId, entryName, NEW_KEY, PadArrange, PLACEHOLDER, placementSize, type PadEntry } from '../lib/pad-arrange';
import { PadDrag } from '../lib/pad-drag';
import {
  addPadKey,
  controlIcon,
  openPadSlots,
  packPadItems,
  PAD_GRID_COLUMNS,
  barItems,
  placePadKey,
  quickbarChoices,
  quickbarId,
  requiredPadRows,
  resizePadKey,
  seatPadItems,
  stepPadCell,
  type PadCell,
  type PadItem,
} from '../lib/pad-layout';
import { PadSession } from '../lib/pad-session';
import { padStore } from '../lib/pad-store';
import { FirstRunGuide, GUIDE_DONE } from '../lib/home-guide';
import type { DeviceInfo } from '../lib/flow';
import { DEVICES_PREFIX, PadMenuState } from '../lib/pad-menu';
import { QuickbarEdit } from '../lib/quickbar-edit';
import { QuickbarPreferences } from '../lib/quickbar-options';
import { moveWithin } from '../lib/reorder';
import { PadRun } from '../lib/run';
import { runState } from '../lib/run-state';
import { appearanceStore, modeStore, skillStore, useStore } from '../lib/store';
import { IconButton } from './ds/IconButton';
import { ButtonEditor, type ButtonEditorHandle } from './ButtonEditor';
import { ControlEditor, type ControlEditorHandle } from './ControlEditor';
import { ControlGallery } from './ControlGallery';
import { FunctionLibrary, type FunctionLibraryHandle } from './FunctionLibrary';
import { DragDropDemo } from './DragDropDemo';
import { PadMenus, type PadMenu } from './PadMenus';
import { BoardCell, itemName, type CellResize } from './HomeBoardCells';
import { Icon } from './Icon';
import { Library } from './Library';
import { Modal } from './Modal';
import { cellStyle, PadGrid } from './PadGrid';
import { QuickbarLibrary, type QuickbarLibraryHandle } from './QuickbarLibrary';
import { QuickbarOptions } from './QuickbarOptions';
import { focusShelf } from './SetupEntries';
import { SurfaceVisibility } from './SurfaceVisibility';
import { QuickbarPreview } from './QuickbarPreview';
import { UpdateNotice } from './UpdateNotice';

export interface HomeHandle {
  openHome(): void;
  openQuickbar(): void;
  beginEditing(): void;
  openGallery(category: string | null): void;
  openEditor(id: string): void;
  // Whether a navigation may go ahead now. A page with a question to ask first keeps the action and
  // runs it itself later (or drops it), answering false.
  prepareNavigation(action: () => void): boolean;
  requestWindowClose(): void;
  focusSettings(): void;
  focusShelf(): void;
}

export interface HomeProps {
  onSettings: () => void;
  onShelf: () => void;
}

// What the board makes of a function from the list or the gallery.
const padEntry = (entry: GalleryEntry): PadEntry =>
  entry.control ? { kind: 'control', control: entry.control, name: entry.name } : { kind: 'template', template: entry.template! };

const galleryCategory = (value: string | null): GalleryCategory | null =>
  value !== null && (galleryCategories as readonly string[]).includes(value) ? (value as GalleryCategory) : null;

// Environment setups are switched off in this version, so the setup introduction never shows.
const ENVIRONMENT_SETUPS = false;

const focusIn = (selector: string) => document.querySelector<HTMLElement>(selector)?.focus();

// Where a new button's setting is drawn in the side panel.
const PANEL_SETTING = '.home-panel .setting-form, .home-panel .device-setting';

export const Home = forwardRef<HomeHandle, HomeProps>(function Home({ onSettings, onShelf }, ref) {
  useLocale();
  const settingsButton = useRef<HTMLDivElement>(null);
  const boardRoot = useRef<HTMLDivElement>(null);
  const pageRef = useRef<HTMLDivElement>(null);
  const [target, setTarget] = useState<PreviewTarget>('pad');
  const [width, setWidth] = useState(1120);
  const [quickEditing, setQuickEditing] = useState(false);
  const [optionsOpen, setOptionsOpen] = useState(false);
  const [trouble, setTrouble] = useState('');
  const [pending, setPending] = useState<{ kind: 'brightness' | 'volume'; device: DeviceInfo } | null>(null);
  const controlEditor = useRef<ControlEditorHandle>(null);
  const buttonEditor = useRef<ButtonEditorHandle>(null);
  const quickLibrary = useRef<QuickbarLibraryHandle>(null);
  const stageRef = useRef<HomeStage | null>(null);
  const [announcement, setAnnouncement] = useState('');
  const functions = useRef<FunctionLibraryHandle>(null);
  // The function list's folded groups, kept for the life of the page.
  const folded = useMemo(() => new Set<GalleryCategory>(), []);
  const landed = useRef(false);

  const session = useMemo(
    () => new PadSession({ visible: () => !document.hidden, running: () => runState.busy || modeStore.busy }),
    [],
  );
  const focusItem = useCallback((id: string, reveal: boolean) => {
    requestAnimationFrame(() => pageRef.current && focusBoardItem(pageRef.current, id, reveal));
  }, []);
  const focusEntry = useCallback(() => void (pageRef.current && focusBoardEntry(pageRef.current)), []);
  // The home's runner never runs anything; it explains a refused press and points at the busy key.
  const run = useMemo(
    () =>
      new PadRun({
        paused: true,
        get unavailable() {
          return session.unavailable;
        },
        name: (skill) => skill.name,
        edit: (id) => edit.openEditor(id),
        closeMenu: () => menus.close(false),
        asked: () => {},
        remind: (id) => remindBusyKey(boardRoot.current, id),
        reload: () => session.reload(),
      }),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [session],
  );
  const arrange: PadArrange = useMemo(
    () =>
      new PadArrange({
        store: padStore,
        items: () => session.items,
        slots: () => session.slots,
        editing: () => edit.editing,
        hasEditor: () => edit.hasEditor,
        defer: (entry, cell) => edit.defer({ entry, cell, size: placementSize(entry) }),
        draft: (entry) => edit.draft(entry),
        saved: () => guide.advance(GUIDE_DONE),
        landed: () => {
          landed.current = true;
        },
        removed: (item) => edit.removed(item),
        // A resize preview: drags end, menus close and the board is pinned until it ends.
        hold: () => {
          drag.cancel();
          menus.close(false);
          drag.holdBoard();
        },
        release: () => drag.releaseBoard(),
        closeMenu: () => menus.close(false),
        trouble: setTrouble,
        announce: setAnnouncement,
        focus: focusItem,
        focusEntry,
        refreshButtons: () => session.buttons.refresh(),
      }),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [session],
  );
  const edit: HomeEdit = useMemo(
    () =>
      new HomeEdit({
        items: () => session.items ?? [],
        buttons: () => session.slots,
        saving: () => padStore.saving || arrange.busy,
        deleting: () => arrange.deleting !== null,
        libraryColumn: () => stageRef.current?.library ?? false,
        buttonEditor: () => true,
        focusSearch: () => functions.current?.focusSearch(),
        askEditorClose: () => void (controlEditor.current ?? buttonEditor.current)?.requestClose(),
        closeMenu: () => menus.close(false),
        cancelDrag: () => drag.cancel(),
        dismissDelete: () => arrange.dismiss(),
        settle: (id) => void arrange.settle(id),
        place: (placement) => void arrange.placeNew(placement.entry, placement.cell),
        announce: setAnnouncement,
        focusItem,
        focusEntry,
        refresh: () => session.reload().catch(() => {}),
        closeWindow: () => void api.closeMainWindow(),
        afterRender: (then) => requestAnimationFrame(() => then()),
      }),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [session, arrange],
  );
  const menus = useMemo(
    () =>
      new PadMenuState({
        root: () => boardRoot.current,
        anchor: (id) => boardRoot.current?.querySelector(`[data-pad-item="${CSS.escape(id)}"]`) ?? null,
        prefer: 'below',
        bounds: () => ({ left: 0, top: 0, width: window.innerWidth, height: window.innerHeight }),
        restore: (id) => focusItem(id, false),
      }),
    [focusItem],
  );
  const guide = useMemo(() => new FirstRunGuide(ENVIRONMENT_SETUPS, () => setTarget('pad')), []);
  const preferences = useMemo(() => new QuickbarPreferences(), []);
  const quickEdit = useMemo(
    () =>
      new QuickbarEdit({
        ids: () => currentBar.current,
        busy: () => padStore.saving || !padStore.layout,
        save: (ids) => padStore.saveQuickbar({ ids }),
      }),
    [],
  );
  const currentBar = useRef<string[]>([]);
  const drag = useMemo(
    () =>
      new PadDrag({
        root: () => boardRoot.current,
        enabled: () => !padStore.saving && !arrange.busy,
        items: () => session.items ?? [],
        frame: () => ({ columns: PAD_GRID_COLUMNS, rows: rowsRef.current }),
        sizeOf: placementSize,
        place: (entry, cell) => arrange.placeNew(entry, cell),
        move: (id, cell) => arrange.move(id, cell),
      }),
    [arrange, session],
  );
  const rowsRef = useRef(1);
  useModel(session);
  useModel(arrange);
  useModel(drag);
  useModel(padStore);
  useModel(edit);
  useModel(preferences);
  useModel(menus);
  useModel(guide);
  useModel(run);
  useStore(modeStore);
  useSyncExternalStore(runState.subscribe, runState.snapshot);
  useEffect(() => runState.start(), []);
  useEffect(() => () => run.dispose(), [run]);
  // Whether a run, a press or a mode change holds the devices: the runner explains a refused press.
  const running = runState.busy || modeStore.busy;
  useEffect(() => session.updateBlocked(), [session, running]);
  useLayoutEffect(() => menus.afterRender());
  useEffect(() => guide.start(), [guide]);
  // Window-level keys and presses: Escape first ends a drag still held, else closes what is open,
  // innermost first; a press outside the open menu closes it. (The page-wide context menu rule is the
  // app shell's.)
  useEffect(() => {
    const keydown = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      if (drag.pressed) {
        event.preventDefault();
        drag.abandon();
        return;
      }
      if (event.defaultPrevented) return;
      if (document.querySelector('dialog[open]') || pageRef.current?.closest('[inert]')) return;
      if (menus.open !== null) {
        event.preventDefault();
        menus.close();
      } else if (edit.galleryOpen) {
        event.preventDefault();
        edit.closeGallery();
      } else if (edit.control) {
        event.preventDefault();
        void controlEditor.current?.requestClose();
      }
    };
    const pointerdown = (event: PointerEvent) => {
      if (menus.outside(event.target)) menus.close(false);
    };
    window.addEventListener('keydown', keydown);
    window.addEventListener('pointerdown', pointerdown, true);
    return () => {
      window.removeEventListener('keydown', keydown);
      window.removeEventListener('pointerdown', pointerdown, true);
    };
  }, [menus, edit, drag]);

  useEffect(() => session.start(), [session]);
  // Whether any dialog is open in the page, watched for as long as the page lives.
  const [dialogOpen, setDialogOpen] = useState(false);
  useEffect(() => {
    const check = () => setDialogOpen(document.querySelector('dialog[open]') !== null);
    const watch = new MutationObserver(check);
    watch.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['open'] });
    check();
    return () => watch.disconnect();
  }, []);
  // A new button made from a function: its own setting field gets the keyboard once it is drawn.
  const draftEditor = edit.editor && edit.editor.id === null && edit.editor.template ? edit.editor : null;
  useEffect(() => {
    if (!draftEditor) return;
    return focusSettingField(() => pageRef.current?.querySelector(PANEL_SETTING) ?? null);
  }, [draftEditor]);
  // The saved keys' looks, as the board draws them.
  const appearances = useStore(appearanceStore);
  const skills = useStore(skillStore);
  useEffect(() => {
    const stop = appearanceStore.follow();
    void appearanceStore.load();
    return stop;
  }, []);
  useEffect(() => preferences.attach(), [preferences]);
  useEffect(() => () => quickEdit.cancel(), [quickEdit]);
  useEffect(() => () => drag.cancel(), [drag]);
  // Another window's change of the layout drops a drag or a size preview that no longer fits.
  const external = padStore.externalRevision;
  useEffect(() => {
    drag.cancel();
    if (arrange.sizePreview) arrange.previewSize(arrange.sizePreview.id, null);
  }, [external, drag, arrange]);

  useEffect(() => {
    const page = pageRef.current;
    if (!page) return;
    const observer = new ResizeObserver(() => setWidth(page.clientWidth || window.innerWidth));
    observer.observe(page);
    return () => observer.disconnect();
  }, []);

  useImperativeHandle(
    ref,
    () => ({
      openHome: () => edit.openHome(),
      openQuickbar() {
        setTarget('quickbar');
        setQuickEditing(false);
      },
      beginEditing: () => edit.openHome(),
      openGallery: (category: string | null) => edit.openGallery(category),
      openEditor: (id: string) => edit.openEditor(id),
      prepareNavigation: (action: () => void) => edit.prepareNavigation(action),
      requestWindowClose: () => edit.requestWindowClose(),
      focusSettings() {
        settingsButton.current?.querySelector('button')?.focus();
      },
      focusShelf() {
        setTarget('pad');
        requestAnimationFrame(focusShelf);
      },
    }),
    [edit],
  );

  // ---- What the board draws now ----
  const saved = session.items ?? [];
  const savedLook = padStore.layout?.look;
  const look =
    edit.controlDraft && edit.controlId && savedLook
      ? { ...savedLook, controls: { ...savedLook.controls, [edit.controlId.slice('control:'.length)]: edit.controlDraft } }
      : savedLook;
  let shown: PadCell[] = saved;
  const preview = arrange.sizePreview;
  if (preview) {
    const resized = saved.map((item) => (item.id === preview.id ? { ...item, size: preview.size } : item));
    shown = seatPadItems(resized, resizePadKey(saved, preview.id, preview.size));
  }
  const dropCell = drag.dropCell;
  // The place held for a key whose editor is still open.
  const held = arrange.pendingPlacement;
  if (drag.dragging === NEW_KEY && dropCell && drag.dragEntry) {
    const holder: PadCell = { id: PLACEHOLDER, size: placementSize(drag.dragEntry) };
    const cells = addPadKey(shown, holder, dropCell);
    shown = seatPadItems([...shown, holder], cells);
  } else if (drag.dragging && dropCell) {
    const key = shown.find((item) => item.id === drag.dragging);
    if (key) shown = seatPadItems(shown, placePadKey(shown, key, dropCell));
  } else if (held) {
    const holder: PadCell = { id: PLACEHOLDER, size: held.size };
    shown = seatPadItems([...shown, holder], addPadKey(shown, holder, held.cell));
  }
  const packed = packPadItems(shown).sort((a, b) => a.row - b.row || a.column - b.column);
  const slots = openPadSlots(packed);
  const rows = Math.max(requiredPadRows(shown), ...slots.map((slot) => slot.row + 1), 1);
  rowsRef.current = rows;
  const byId = new Map(saved.map((item) => [item.id, item]));

  // The quick-access bar's keys and what can go on it.
  const layout = padStore.layout;
  const barKeys = layout ? barItems(layout, session.slots, PAD_GRID_COLUMNS, padStore.quickbar) : [];
  const choices = layout ? quickbarChoices(layout, session.slots) : [];
  currentBar.current = barKeys.map(quickbarId);
  const saveBar = (ids: string[]) => void padStore.saveQuickbar({ ids });

  // What the side column shows, and the stage around it; the stage holds still while a drag runs.
  const panelOpen = edit.panelOpen;
  const dragging = drag.dragging !== null || quickEdit.dragging !== null;
  const wide = dragging && stageRef.current ? stageRef.current.wide : homeStage(width, target, false).wide;
  const optionsShown = target === 'quickbar' && (!quickEditing || !panelOpen) && (wide || optionsOpen);
  const aside = optionsShown || (panelOpen && (target === 'pad' || quickEditing));
  const stage = dragging && stageRef.current ? stageRef.current : homeStage(width, target, aside);
  stageRef.current = stage;
  const panelHidden = target === 'quickbar' && !quickEditing;
  const busy = padStore.saving || arrange.busy;
  const menuItem = menus.open ? (saved.find((item) => item.id === menus.open) ?? null) : null;
  const devicesMenu: PadMenu | null =
    menus.open === `${DEVICES_PREFIX}brightness`
      ? { kind: 'devices', display: true, devices: session.brightness.devices, currentId: session.brightness.currentId || null, linked: session.brightness.synced }
      : menus.open === `${DEVICES_PREFIX}volume`
        ? { kind: 'devices', display: false, devices: session.audio.outputs, currentId: session.audio.currentId || null }
        : null;
  const chooseDevice = async (kind: 'brightness' | 'volume', device: DeviceInfo) => {
    menus.close();
    setPending({ kind, device });
    try {
      if (kind === 'brightness') await session.brightness.selectMonitor(device.id);
      else await session.audio.selectOutput(device.id);
    } finally {
      setPending(null);
    }
  };
  // The item menu's run entry: never runs on the home, and is held while anything is being authored.
  const runDisabled =
    session.unavailable || edit.galleryOpen || edit.editing || arrange.deleting !== null || dialogOpen || run.pickingInput;
  const menuSteps = (item: PadItem) => ({
    earlier: stepPadCell(saved, item.id, 'earlier') !== null,
    later: stepPadCell(saved, item.id, 'later') !== null,
  });
  // The runner's refusal shows only while what refused it still holds.
  const blocked = session.unavailable ? run.blocked : null;
  const notice = trouble || session.failure || blocked || '';
  const loading = !padStore.layout && !padStore.error;
  const marked = edit.editor?.template ? entryId(edit.editor.template) : arrange.pendingPlacement ? entryId(arrange.pendingPlacement.entry) : null;

  // A choice in the gallery: the home places it, and the gallery stays open (busy, then with the
  // failure) until it is on the pad.
  const choose = async (entry: GalleryEntry) => {
    landed.current = false;
    await arrange.placeNew(padEntry(entry), null);
    if (landed.current) edit.closeGallery();
  };

  const press = (item: PadItem) => {
    if (drag.suppressClick) {
      drag.suppressClick = false;
      return;
    }
    edit.select(item);
  };
  const toggleMenu = (item: PadItem, point: { left: number; top: number } | null) => {
    menus.toggle(item.id, point);
  };
  // A resize saves through the same store call as a size chosen from the item's menu.
  const resize: CellResize = {
    revision: external,
    onPreview: (item, size) => arrange.previewSize(item.id, size),
    onCommit: (item, size) => void arrange.saveSize(item.id, size),
    onMenu: (item) => toggleMenu(item, null),
  };
  const onContextMenu = (event: ReactMouseEvent) => {
    const cell = (event.target as Element).closest<HTMLElement>('[data-pad-item]');
    const item = cell && saved.find((candidate) => candidate.id === cell.dataset.padItem);
    if (!item) return;
    event.preventDefault();
    // A menu asked for from the keyboard comes at 0,0 and hangs under the key instead.
    const fromKeyboard = event.clientX === 0 && event.clientY === 0;
    toggleMenu(item, fromKeyboard ? null : { left: event.clientX, top: event.clientY });
  };
  const onKeyDown = (event: KeyboardEvent, item: PadItem) => {
    if (event.currentTarget !== event.target) return;
    if (event.key === 'ContextMenu' || (event.shiftKey && event.key === 'F10')) {
      event.preventDefault();
      toggleMenu(item, null);
    } else if (event.key === 'Escape' && drag.pressed) {
      drag.abandon();
      event.preventDefault();
    } else if ((event.key === 'Delete' || event.key === 'Backspace') && !arrange.deleting) {
      event.preventDefault();
      setTrouble('');
      arrange.ask(item);
    } else if (event.altKey && event.shiftKey && event.key.startsWith('Arrow')) {
      event.preventDefault();
      arrange.moveByKey(item, event.key);
    }
  };

  // The notice under the board (or under the bar's preview): a failure, a refusal, or loading.
  const noticeBlock = (notice || loading) && (
    <div className="home-notice" role={notice ? 'alert' : 'status'}>
      <span>{notice || t('불러오는 중…', 'Loading…')}</span>
      {notice && run.fixSkill && (
        <button type="button" onClick={() => run.fixSkill && edit.openEditor(run.fixSkill.id)}>
          {t('고치기', 'Fix')}
        </button>
      )}
      {notice && !run.fixSkill && !arrange.refusal && (
        <button type="button" onClick={() => { setTrouble(''); void session.reload().catch(() => {}); }}>
          {t('다시 시도', 'Try again')}
        </button>
      )}
      {notice && (
        <button type="button" onClick={() => { setTrouble(''); run.dismiss(); }}>
          {t('닫기', 'Close')}
        </button>
      )}
    </div>
  );

  return (
    <div className="ds-page home-page" data-page="home" ref={pageRef}>
      <header className="home-bar">
        <h1 className="sr-only">{t('홈', 'Home')}</h1>
        <div className="home-tabs" role="tablist" aria-label={t('편집할 화면', 'Surface to edit')}>
          {(['pad', 'quickbar'] as const).map((value) => (
            <button
              key={value}
              type="button"
              role="tab"
              aria-selected={target === value}
              tabIndex={target === value ? 0 : -1}
              onClick={() => setTarget(value)}
              onKeyDown={(event) => {
                if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
                const next = target === 'pad' ? 'quickbar' : 'pad';
                setTarget(next);
                requestAnimationFrame(() => focusIn('.home-tabs [aria-selected="true"]'));
              }}
            >
              {value === 'pad' ? t('패드', 'Pad') : t('빠른 실행바', 'Quick access bar')}
            </button>
          ))}
        </div>
        <SurfaceVisibility surface={target} onTrouble={setTrouble} />
        <div className="home-bar-end" ref={settingsButton}>
          <IconButton icon="settings" label={t('설정', 'Settings')} onclick={onSettings} />
        </div>
      </header>
      <UpdateNotice />
      <div className="home-stage" style={{ gridTemplateColumns: stageColumns(stage, aside && stage.wide) }}>
        {stage.library &&
          (target === 'pad' ? (
            <FunctionLibrary
              ref={functions}
              busy={busy || !padStore.layout}
              folded={folded}
              marked={marked}
              onPick={(entry) => void arrange.placeNew(padEntry(entry), null)}
              onDrag={(entry, event, tile) => drag.beginExternal(padEntry(entry), event, tile)}
              onShelf={onShelf}
            />
          ) : (
            <QuickbarLibrary
              ref={quickLibrary}
              items={choices}
              selected={barKeys}
              look={look}
              busy={busy || !padStore.layout}
              edit={quickEdit}
              onToggle={(id, add) => saveBar(add ? [...currentBar.current, id] : currentBar.current.filter((x) => x !== id))}
            />
          ))}
        <section className="home-canvas" aria-label={target === 'pad' ? t('패드 편집', 'Pad editing') : t('빠른 실행바 편집', 'Edit quick access bar')}>
          {target === 'pad' ? (
            // Scrolling the board away from an open menu closes it, leaving the keyboard where it is.
            <div className="home-tiles" onScroll={() => menus.open !== null && menus.close(false)}>
              {!stage.library && (
                <div className="home-canvas-head">
                  <button type="button" className="cn-button" data-variant="outline" onClick={() => edit.openGallery(null)}>
                    {t('기능 목록', 'Function list')}
                  </button>
                </div>
              )}
              <div className="home-board-row" ref={boardRoot} onContextMenu={onContextMenu}>
                <PadGrid
                  rows={rows}
                  label={t('패드', 'Pad')}
                  surface="home"
                  hold={drag.boardHold}
                  vacant={slots}
                  addDisabled={busy}
                  onAdd={() => edit.openGallery(null)}
                  onScroll={() => menus.open !== null && menus.close(false)}
                >
                  {packed.map((cell) => {
                    const item = byId.get(cell.id);
                    if (!item) {
                      const entry = drag.dragEntry ?? held?.entry ?? null;
                      const holding = !drag.dragEntry && held !== null;
                      const icon = entry?.kind === 'control' ? controlIcon(entry.control) : (entry?.template.iconName ?? 'bolt');
                      return (
                        <div
                          key={cell.id}
                          className="pad-cell placeholder"
                          data-held={holding || undefined}
                          style={cellStyle(cell, cell.size)}
                          role={holding ? 'img' : undefined}
                          aria-label={holding && entry ? (edit.buttonDraft?.name || entryName(entry)) : undefined}
                          aria-hidden={holding ? undefined : true}
                        >
                          <Icon path={skillIconPaths(icon)} size={24} />
                        </div>
                      );
                    }
                    return (
                      <BoardCell
                        key={cell.id}
                        item={{ ...item, size: cell.size, column: cell.column, row: cell.row }}
                        look={look}
                        appearance={item.skill ? appearances.items[item.skill.id] : undefined}
                        current={(edit.current ?? edit.selectedId) === item.id}
                        moving={drag.dragging === item.id && !drag.settling}
                        badges={!drag.dragging && !preview}
                        busy={busy}
                        blocked={session.unavailable}
                        working={item.skill ? run.working(item.skill) : false}
                        onBlocked={() => run.explainBlocked()}
                        audio={session.devices.audioFor(item.id)}
                        brightness={session.devices.brightnessFor(item.id)}
                        onPress={press}
                        onPointerDown={(event, pressed) => drag.begin(event, pressed)}
                        onKeyDown={onKeyDown}
                        onDevices={(kind, row) => menus.toggleDevices(kind, row)}
                        pending={pending && (pending.kind === 'brightness') === (item.control === 'brightness') ? pending.device : null}
                        onDelete={(pressedItem) => {
                          setTrouble('');
                          arrange.ask(pressedItem);
                        }}
                        resize={resize}
                      />
                    );
                  })}
                </PadGrid>
                <PadMenus
                  box={(node) => {
                    menus.box = node;
                  }}
                  menu={menuItem ? { kind: 'item', item: menuItem, name: itemName(menuItem, look), verb: menuItem.skill ? run.verb(menuItem.skill, skills.details.get(menuItem.skill.id)?.action) : null, ...menuSteps(menuItem) } : devicesMenu}
                onDevice={(kind, device) => void chooseDevice(kind, device)}
                  position={menus.position}
                  busy={busy}
                  runDisabled={runDisabled}
                  onClose={() => menus.close()}
                  onRun={() => {}}
                  onEditItem={() => {
                    menus.close(false);
                    if (menuItem) edit.select(menuItem);
                  }}
                  onSize={(size) => menuItem && void arrange.saveSize(menuItem.id, size)}
                  onStep={(step) => menuItem && arrange.step(menuItem, step)}
                  onDelete={() => {
                    menus.close(false);
                    if (!menuItem) return;
                    setTrouble('');
                    arrange.ask(menuItem);
                  }}
                />
              </div>
              {guide.showing && !edit.editing && (
                <DragDropDemo onClose={() => guide.advance(GUIDE_DONE)} onSave={() => guide.advance(GUIDE_DONE)} />
              )}
              {noticeBlock}
              <div className="home-library-below">
                <Library />
              </div>
            </div>
          ) : (
            <div className="home-tiles">
              <QuickbarPreview
                items={barKeys}
                look={look}
                size={preferences.value.size}
                busy={busy || !padStore.layout}
                edit={quickEdit}
                onSelect={(item) => {
                  setQuickEditing(true);
                  setOptionsOpen(false);
                  edit.select(item);
                }}
                onOptions={() => {
                  setQuickEditing(false);
                  setOptionsOpen((open) => !open);
                }}
                onMove={(item, offset) => {
                  const ids = currentBar.current;
                  const from = ids.indexOf(quickbarId(item));
                  if (from >= 0 && from + offset >= 0 && from + offset < ids.length) saveBar(moveWithin(ids, from, from + offset));
                }}
              />
              {noticeBlock}
            </div>
          )}
        </section>
        {(aside || panelOpen) && (
          <aside
            className="home-aside"
            hidden={!aside}
            data-sheet={!stage.wide || undefined}
            role={stage.wide ? undefined : 'dialog'}
            aria-modal={stage.wide ? undefined : false}
            aria-label={optionsShown ? t('빠른 실행바 설정', 'Quick access bar settings') : t('편집 패널', 'Edit panel')}
          >
            {optionsShown && (
              <>
                <QuickbarOptions preferences={preferences} />
                {!stage.wide && (
                  <button type="button" className="cn-button" data-variant="outline" onClick={() => setOptionsOpen(false)}>
                    {t('닫기', 'Close')}
                  </button>
                )}
              </>
            )}
            {panelOpen && (
              <div className="home-panel" hidden={panelHidden || optionsShown} inert={panelHidden || optionsShown || undefined}>
                {edit.galleryOpen && (
                  <ControlGallery
                    category={galleryCategory(edit.initialCategory)}
                    busy={busy}
                    failure={trouble}
                    onChoose={(entry) => void choose(entry)}
                    onClose={() => edit.closeGallery()}
                  />
                )}
                {edit.editor && (
                  <ButtonEditor
                    key="button-editor"
                    ref={buttonEditor}
                    skillId={edit.editor.id}
                    kind={edit.editor.kind}
                    initialTemplate={edit.editor.template?.kind === 'template' ? edit.editor.template.template.id : null}
                    embedded
                    panel
                    closeRequest={edit.closeRequest}
                    onClose={(made) => void edit.closeEditor(made ? { buttonId: made.id, buttonName: made.name } : {})}
                    onWindowClose={() => void edit.closeEditorWindow()}
                    onKeepEditing={() => edit.keepEditing()}
                    onCreated={(made) => void edit.created(made.id)}
                    onSaved={() => {
                      guide.advance(GUIDE_DONE);
                      void session.reload().catch(() => {});
                    }}
                  />
                )}
                {edit.control && (
                  <ControlEditor
                    key={edit.controlId ?? edit.control}
                    ref={controlEditor}
                    control={edit.control}
                    controlId={edit.controlId}
                    isNew={edit.newControl}
                    closeRequest={edit.closeRequest}
                    audio={edit.controlId ? session.devices.audioFor(edit.controlId) : session.audio}
                    brightness={edit.controlId ? session.devices.brightnessFor(edit.controlId) : session.brightness}
                    onClose={() => void edit.closeEditor()}
                    onWindowClose={() => void edit.closeEditorWindow()}
                    onDelete={() => {
                      const item = saved.find((candidate) => candidate.id === edit.controlId);
                      if (!item) return;
                      setTrouble('');
                      arrange.ask(item);
                    }}
                    onPreview={(draftLook) => edit.previewControl(draftLook)}
                    onSaved={() => {}}
                  />
                )}
              </div>
            )}
          </aside>
        )}
      </div>
      <div className="sr-only" aria-live="polite">
        {announcement}
      </div>
      {arrange.deleting && (
        <Modal
          title={t(`${itemName(arrange.deleting, look)} 삭제하시겠습니까?`, `Delete ${itemName(arrange.deleting, look)}?`)}
          onClose={() => arrange.dismiss()}
          busy={arrange.removing}
        >
          <p>
            {arrange.deleting.skill?.is_schedule
              ? t('이 버튼과 연결된 예약도 취소됩니다.', 'Schedules linked to this button will also be canceled.')
              : t('이 항목과 연결된 단축키도 삭제됩니다.', 'Shortcuts linked to this item will also be removed.')}
          </p>
          {(trouble || padStore.error) && <p className="home-dialog-failure" role="alert">{trouble || padStore.error}</p>}
          <div className="home-dialog-actions">
            <button type="button" className="cn-button" data-variant="outline" disabled={arrange.removing} onClick={() => arrange.dismiss()}>
              {t('취소', 'Cancel')}
            </button>
            <button type="button" className="cn-button" data-variant="destructive" disabled={arrange.removing} onClick={() => void arrange.remove()}>
              {arrange.removing ? t('삭제 중…', 'Deleting…') : t('삭제', 'Delete')}
            </button>
          </div>
        </Modal>
      )}
    </div>
  );
});
