// The home page's state and long-lived models, made once for the page's life: the pad session, the
// runner that only explains, arranging, editing, the item menus, the first-run guide, the bar's
// preferences and its editing, and dragging. Their callbacks reach one another through the page's
// refs and the models made beside them.
import { useCallback, useMemo, useRef, useState } from 'react';
import type { ButtonEditorHandle } from '../editor/ButtonEditor';
import type { ControlEditorHandle } from '../editor/ControlEditor';
import type { FunctionLibraryHandle } from '../library/FunctionLibrary';
import type { QuickbarLibraryHandle } from '../bar/QuickbarLibrary';
import { api } from '../shared/api';
import { focusBoardEntry, focusBoardItem, remindBusyKey } from '../pad/board-focus';
import type { DeviceInfo } from '../shared/flow';
import type { GalleryCategory } from '../library/gallery';
import { HomeEdit, type HomeStage, type PreviewTarget } from './edit';
import { FirstRunGuide, GUIDE_DONE } from './guide';
import { useModel } from '../shared/observable';
import { PadArrange, placementSize } from './arrange';
import { PadDrag } from './drag';
import { PAD_GRID_COLUMNS } from '../pad/layout';
import { PadMenuState } from '../pad/menu';
import { PadSession } from '../pad/session';
import { padStore } from '../pad/store';
import { QuickbarEdit } from '../bar/edit';
import { QuickbarPreferences } from '../bar/options';
import { PadRun } from '../shared/run/run';
import { runState } from '../shared/run/state';
import { buttonDisplayName } from '../shared/text/display-name';
import { modeStore, skillStore, useStore } from '../shared/store';

// Environment setups are switched off in this version, so the setup introduction never shows.
const ENVIRONMENT_SETUPS = false;

export type HomeModels = ReturnType<typeof useHomeModels>;

export function useHomeModels() {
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
        name: (skill) => buttonDisplayName(skill.name, skillStore.state.details.get(skill.id)?.action, skill.id),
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
  useModel(runState);
  return {
    settingsButton,
    boardRoot,
    pageRef,
    target,
    setTarget,
    width,
    setWidth,
    quickEditing,
    setQuickEditing,
    optionsOpen,
    setOptionsOpen,
    trouble,
    setTrouble,
    pending,
    setPending,
    controlEditor,
    buttonEditor,
    quickLibrary,
    stageRef,
    announcement,
    setAnnouncement,
    functions,
    folded,
    landed,
    session,
    focusItem,
    focusEntry,
    run,
    arrange,
    edit,
    menus,
    guide,
    preferences,
    quickEdit,
    currentBar,
    drag,
    rowsRef,
  };
}
