// The pad window's state and long-lived models, made once for the window's life with callbacks that
// read the latest state through refs: whether the pad shows or is closing, where the drawer slides
// out, the keyboard requests sent one at a time, hiding, and handing over to the home window.
import { useEffect, useMemo, useReducer, useRef, useState } from 'react';
import { api, errorMessage, type SurfaceLabel } from '../shared/api';
import { remindBusyKey } from './board-focus';
import { buttonDisplayName } from '../shared/text/display-name';
import type { DeviceInfo } from '../shared/flow';
import { FloatingSurface } from '../shared/floating';
import { useLocale } from '../shared/text/i18n';
import { motionDuration } from '../shared/ui/motion';
import { useModel } from '../shared/observable';
import { PadMenuState } from './menu';
import { PadSession } from './session';
import { padStore } from './store';
import { PadRun } from '../shared/run/run';
import { runState } from '../shared/run/state';
import { appearanceStore, modeStore, skillStore, useStore } from '../shared/store';
import { startThemeStore } from '../shared/theme';
import { currentLabel } from '../shared/transport';
import type { SkillSummary } from '../shared/types';
import { DRAWER_MARGIN, DRAWER_SLIDE_MS, returnKeyboard, workAreaInWindow, type DrawerEdge } from './geometry';

export type PadWindow = ReturnType<typeof usePadWindow>;

export function usePadWindow() {
  // A switch of language rewords the notice and the keys' labels at once.
  useLocale();
  useEffect(startThemeStore, []);
  const label = currentLabel() as SurfaceLabel;
  const drawer = label === 'popup';

  const [visible, setVisible] = useState(!drawer);
  const [closing, setClosing] = useState(false);
  const [edge, setEdge] = useState<DrawerEdge>('right');
  const [anchor, setAnchor] = useState<number | null>(null);
  const [corner, setCorner] = useState(false);
  const [offset, setOffset] = useState(DRAWER_MARGIN);
  const [pending, setPending] = useState<DeviceInfo | null>(null);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [fontsReady, setFontsReady] = useState(false);
  const [, redraw] = useReducer((n: number) => n + 1, 0);

  const padRef = useRef<HTMLDivElement>(null);
  const slideRef = useRef<HTMLDivElement>(null);
  const menuBox = useRef<HTMLDivElement>(null);
  const noticeRef = useRef<HTMLDivElement>(null);
  const focusFirstKey = useRef(false);
  // The last hit box told to the native side.
  const lastReport = useRef('');
  const live = useRef({ disposed: false, closeGeneration: 0, focusGeneration: 0, visible: !drawer, closing: false, dialog: false });
  const focusQueue = useRef<Promise<unknown>>(Promise.resolve());
  live.current.visible = visible;
  live.current.closing = closing;

  // Long-lived models of this window, made once.
  const models = useMemo(() => {
    const session = new PadSession({
      visible: () => live.current.visible,
      running: () => runState.busy || run.busy !== null || modeStore.busy,
    });
    const menus: PadMenuState = new PadMenuState({
      root: () => padRef.current,
      anchor: (id) => padRef.current?.querySelector(`[data-pad-item="${CSS.escape(id)}"]`) ?? null,
      prefer: 'above',
      bounds: () => workAreaInWindow(),
      opened: () => redraw(),
      restore: (id) => returnKeyboard(padRef.current, id),
    });
    const run: PadRun = new PadRun({
      get paused() {
        return authoring();
      },
      get unavailable() {
        return session.unavailable;
      },
      name: (skill) => displayName(skill),
      edit: (id) => void handOver(() => api.openSkillEditor(id)),
      closeMenu: () => menus.close(false),
      asked: () => redraw(),
      remind: (id) => remind(id),
      reload: () => session.reload(),
    });
    const surface = new FloatingSurface(label, () => padRef.current, () => relocated());
    return { session, menus, run, surface };
    // The page's one set of models; the callbacks read the latest state through refs.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  const { session, menus, run, surface } = models;
  useModel(session);
  useModel(menus);
  useModel(run);
  useModel(padStore);
  const skills = useStore(skillStore);
  const modes = useStore(modeStore);
  const appearances = useStore(appearanceStore);

  const authoring = () => live.current.dialog || run.pickingInput;
  live.current.dialog = dialogOpen;

  const displayName = (skill: SkillSummary) =>
    buttonDisplayName(skill.name, skills.details.get(skill.id)?.action, skill.id);

  const fail = (error: unknown) => {
    run.trouble = errorMessage(error);
    redraw();
  };

  // ---- Keyboard requests, one at a time ----
  const requestKeyboard = (active: boolean) => {
    const generation = ++live.current.focusGeneration;
    focusQueue.current = focusQueue.current.then(async () => {
      const now = live.current;
      if (now.disposed || generation !== now.focusGeneration || (active && now.closing)) return;
      try {
        await api.focusBar(label, active);
      } catch (error) {
        if (generation === live.current.focusGeneration) fail(error);
      }
    });
  };

  // ---- Hiding ----
  const hide = async () => {
    const generation = ++live.current.closeGeneration;
    const stale = () => live.current.disposed || generation !== live.current.closeGeneration;
    setClosing(true);
    live.current.closing = true;
    live.current.focusGeneration += 1;
    try {
      await focusQueue.current;
      if (stale()) return;
      await api.focusBar(label, false);
      if (stale()) return;
      if (drawer) {
        await new Promise((done) => setTimeout(done, motionDuration(DRAWER_SLIDE_MS)));
        if (stale()) return;
      }
      setVisible(false);
      live.current.visible = false;
      if (drawer) await api.closePad();
      else await api.setPanel(false);
    } catch (error) {
      if (stale()) return;
      setClosing(false);
      fail(error);
    }
  };

  const requestClose = () => {
    if (padStore.saving) return;
    void hide();
  };

  const handOver = async (command: () => Promise<unknown>) => {
    menus.close(false);
    run.clear();
    try {
      await command();
      if (drawer) void hide();
    } catch (error) {
      fail(error);
    }
  };

  const remind = (id: string | null) => remindBusyKey(padRef.current, id);

  const relocated = () => {
    surface.relocating = false;
    menus.close(false);
    surface.reportNothing();
    lastReport.current = '';
    surface.dock();
    redraw();
  };

  const dismiss = () => {
    if (authoring()) return;
    menus.close(false);
    if (!drawer) return;
    if (run.busy !== null || session.audio.busy || session.brightness.busy || run.switching) return;
    setVisible(false);
    live.current.visible = false;
    void hide();
  };

  const chooseDevice = async (kind: 'brightness' | 'volume', device: DeviceInfo) => {
    menus.close();
    setPending(device);
    try {
      if (kind === 'brightness') await session.brightness.selectMonitor(device.id);
      else await session.audio.selectOutput(device.id);
    } finally {
      setPending(null);
    }
  };

  return {
    label,
    drawer,
    visible,
    setVisible,
    closing,
    setClosing,
    edge,
    setEdge,
    anchor,
    setAnchor,
    corner,
    setCorner,
    offset,
    setOffset,
    pending,
    dialogOpen,
    setDialogOpen,
    fontsReady,
    setFontsReady,
    redraw,
    padRef,
    slideRef,
    menuBox,
    noticeRef,
    live,
    focusQueue,
    focusFirstKey,
    lastReport,
    session,
    menus,
    run,
    surface,
    skills,
    modes,
    appearances,
    authoring,
    displayName,
    fail,
    requestKeyboard,
    hide,
    requestClose,
    handOver,
    dismiss,
    chooseDevice,
  };
}
