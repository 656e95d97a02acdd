// The root of the pad windows: `panel`, the pad kept on the desktop, and `popup`, the drawer that
// slides out of a screen edge. The page runs what is on the pad and nothing else; making and
// arranging keys happen on the home, to which it hands over.
//
// The window is transparent and sized once; only the pad paints, and after every render the page
// tells the native side which box takes the mouse, so everything else lets it through.
import { useEffect, useLayoutEffect, useMemo, useReducer, useRef, useState, type CSSProperties, type MouseEvent as ReactMouseEvent, type PointerEvent as ReactPointerEvent } from 'react';
import { PadControl } from './components/PadControl';
import { PadGrid } from './components/PadGrid';
import { PadKey } from './components/PadKey';
import { PadMenus, type PadMenu } from './components/PadMenus';
import { PadNotice } from './components/PadNotice';
import { PadTooltip } from './components/PadTooltip';
import { api, errorMessage, type SurfaceLabel } from './lib/api';
import { buttonDisplayName, controlDisplayName } from './lib/display-name';
import type { DeviceInfo } from './lib/flow';
import { FloatingSurface } from './lib/floating';
import { remindBusyKey } from './lib/board-focus';
import { t, useLocale } from './lib/i18n';
import { unionBox, type Box } from './lib/menu-position';
import { flip, motionDuration } from './lib/motion';
import { useModel } from './lib/observable';
import { autoPadFrame, emptyPadSlots, packPadItems, padSpan, type PadItem } from './lib/pad-layout';
import { DEVICES_PREFIX, FRAME_MENU, PadMenuState } from './lib/pad-menu';
import { PadSession } from './lib/pad-session';
import { padStore } from './lib/pad-store';
import { PadRun } from './lib/run';
import { runState } from './lib/run-state';
import { appearanceStore, deckStore, modeStore, skillStore, useStore } from './lib/store';
import { startThemeStore } from './lib/theme';
import { currentLabel, listen, type Unlisten } from './lib/transport';
import {
  EVENT_PANEL_VISIBILITY,
  EVENT_POPUP_OPENED,
  EVENT_SURFACE_CLOSE_REQUESTED,
  EVENT_SURFACE_DISMISS,
  type SkillSummary,
} from './lib/types';

export const WINDOW_WIDTH = 640;
export const WINDOW_HEIGHT = 10000;
export const DRAWER_SLIDE_MS = 160;
const DRAWER_MARGIN = 12;

type DrawerEdge = 'top' | 'bottom' | 'left' | 'right';

// Presses on these are clicks, never the start of a drag.
const CONTROL = 'button, input, select, textarea, a, [role="slider"], .control, .more';

function boxOf(element: Element | null): Box | null {
  if (!element) return null;
  const rect = element.getBoundingClientRect();
  return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
}

// The box an element comes to rest at: its drawn box less the slide under way.
function restingBox(element: Element | null, slider: Element | null): Box | null {
  const box = boxOf(element);
  if (!box || !slider) return box;
  const transform = getComputedStyle(slider).transform;
  if (!transform || transform === 'none') return box;
  const matrix = new DOMMatrixReadOnly(transform);
  return { ...box, left: box.left - matrix.m41, top: box.top - matrix.m42 };
}

// The drawer's distance from the window's start along its edge.
export function drawerOffset(room: number, extent: number, anchor: number | null): number {
  const middle = anchor ?? room / 2;
  return Math.round(Math.max(DRAWER_MARGIN, Math.min(room - extent - DRAWER_MARGIN, middle - extent / 2)));
}

function isDrawerEdge(value: unknown): value is DrawerEdge {
  return value === 'top' || value === 'bottom' || value === 'left' || value === 'right';
}

export function Pad() {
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
      bounds: () => menuRoom(),
      opened: () => redraw(),
      restore: (id) => returnKeyboard(id),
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

  const returnKeyboard = (id: string) => {
    const itemId = id.startsWith('control:') || id.startsWith('skill:') ? id : `skill:${id}`;
    const pad = padRef.current;
    if (!pad) return;
    const cell = pad.querySelector<HTMLElement>(`[data-pad-item="${CSS.escape(itemId)}"]`);
    const target =
      (itemId.startsWith('skill:') && pad.querySelector<HTMLElement>(`[data-skill="${CSS.escape(itemId.slice(6))}"]`)) ||
      cell?.querySelector<HTMLElement>('[role="slider"]:not([aria-disabled="true"]), input:not(:disabled), button:not(:disabled)') ||
      cell ||
      pad;
    target.focus({ preventScroll: true });
  };

  // The part of the window on its screen's work area, in window coordinates.
  const menuRoom = (): Box | null => {
    const s = window.screen as Screen & { availLeft?: number; availTop?: number };
    const workLeft = s.availLeft ?? 0;
    const workTop = s.availTop ?? 0;
    const left = Math.max(0, workLeft - window.screenX);
    const top = Math.max(0, workTop - window.screenY);
    const right = Math.min(window.innerWidth, workLeft + s.availWidth - window.screenX);
    const bottom = Math.min(window.innerHeight, workTop + s.availHeight - window.screenY);
    if (right <= left || bottom <= top) return { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    return { left, top, width: right - left, height: bottom - top };
  };

  const relocated = () => {
    surface.relocating = false;
    menus.close(false);
    surface.reportNothing();
    lastReport.current = '';
    surface.dock();
    redraw();
  };

  // ---- Start ----
  useEffect(() => {
    const alive = live.current;
    alive.disposed = false;
    const stops: Unlisten[] = [];
    const keep = (stop: Unlisten) => (alive.disposed ? stop() : stops.push(stop));
    const follow = (event: string, handler: (payload: unknown) => void) =>
      listen(event, handler).then(keep, (error) => console.error('ostrel: unable to follow', event, error));

    stops.push(session.start());
    stops.push(runState.start());
    for (const start of [
      () => skillStore.follow(),
      () => modeStore.follow(),
      () => appearanceStore.follow(),
    ])
      stops.push(start());
    void skillStore.load();
    void deckStore.load();
    void appearanceStore.load();

    const watchDialogs = new MutationObserver(() => setDialogOpen(document.querySelector('dialog[open]') !== null));
    watchDialogs.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['open'] });
    setDialogOpen(document.querySelector('dialog[open]') !== null);
    void document.fonts.ready.then(() => {
      if (!alive.disposed) setFontsReady(true);
    });

    let visibilitySeen = false;
    if (drawer) {
      void follow(EVENT_POPUP_OPENED, (payload) => {
        const opened = (payload ?? {}) as { edge?: unknown; anchor?: unknown; corner?: unknown };
        setEdge(isDrawerEdge(opened.edge) ? opened.edge : 'right');
        setAnchor(typeof opened.anchor === 'number' && Number.isFinite(opened.anchor) ? opened.anchor : null);
        setCorner(opened.corner === true);
        setClosing(false);
        alive.closing = false;
        alive.closeGeneration += 1;
        setVisible(true);
        alive.visible = true;
        session.refreshDevices();
        session.catchUp();
        requestKeyboard(authoring());
        focusFirstKey.current = true;
      });
    } else {
      void follow(EVENT_PANEL_VISIBILITY, (payload) => {
        if (typeof payload !== 'boolean') return;
        visibilitySeen = true;
        setVisible(payload);
        alive.visible = payload;
        session.refreshDevices();
        if (payload) session.catchUp();
        setClosing(!payload);
        alive.closing = !payload;
        alive.closeGeneration += 1;
        requestKeyboard(payload && authoring());
      });
      // The shell hides a window's document with the window, so the document says whether it shows.
      if (!visibilitySeen) {
        const shown = document.visibilityState !== 'hidden';
        setVisible(shown);
        alive.visible = shown;
      }
      session.refreshDevices();
    }

    stops.push(surface.attach());
    void follow(EVENT_SURFACE_CLOSE_REQUESTED, () => requestClose());
    void follow(EVENT_SURFACE_DISMISS, () => dismiss());
    surface.sizeWindowOnce(WINDOW_WIDTH, WINDOW_HEIGHT);

    return () => {
      alive.disposed = true;
      alive.focusGeneration += 1;
      watchDialogs.disconnect();
      void focusQueue.current.then(() => api.focusBar(label, false)).catch(() => {});
      run.dispose();
      for (const stop of stops.splice(0)) stop();
    };
    // Mounted once for the window's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const dismiss = () => {
    if (authoring()) return;
    menus.close(false);
    if (!drawer) return;
    if (run.busy !== null || session.audio.busy || session.brightness.busy || run.switching) return;
    setVisible(false);
    live.current.visible = false;
    void hide();
  };

  // A keyboard request whenever closing, visibility, authoring or the open menu changes.
  const wantsKeyboard = !closing && visible && (dialogOpen || run.pickingInput || menus.open !== null);
  useEffect(() => {
    requestKeyboard(wantsKeyboard);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [wantsKeyboard]);

  // ---- What the pad shows ----
  const items = session.items ?? [];
  const frame = autoPadFrame(items);
  const placed = useMemo(
    () => [...packPadItems(items, frame.columns)].sort((a, b) => a.row - b.row || a.column - b.column),
    [items, frame.columns],
  );
  const vacant = emptyPadSlots(placed);
  const notice = run.trouble || session.failure;
  const unavailable = session.unavailable;
  const look = padStore.layout?.look;
  const shut = closing || !visible;

  // ---- Placing the drawer ----
  const focusFirstKey = useRef(false);
  useLayoutEffect(() => {
    if (!drawer || !padRef.current) return;
    const pad = padRef.current;
    const along = edge === 'left' || edge === 'right';
    const extent = along ? pad.offsetHeight : pad.offsetWidth;
    const room = along ? window.innerHeight : window.innerWidth;
    setOffset(drawerOffset(room, extent, anchor));
    if (focusFirstKey.current && !shut) {
      focusFirstKey.current = false;
      pad.querySelector<HTMLElement>('.pad-grid button:not(:disabled), .pad-grid [tabindex="0"]')?.focus({ preventScroll: true });
    }
  }, [drawer, items, edge, anchor, corner, visible, closing, fontsReady, shut]);

  // ---- Reporting the hit box, after every render ----
  const lastReport = useRef('');
  useEffect(() => {
    menus.afterRender();
    const pad = padRef.current;
    if (!pad || !fontsReady) return;
    let key: string;
    let send: () => void;
    if (drawer && shut) {
      key = 'nothing';
      send = () => surface.reportNothing();
    } else if (dialogOpen) {
      const whole = { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
      key = JSON.stringify(whole);
      send = () => surface.report(whole);
    } else {
      const slide = drawer ? slideRef.current : null;
      const noticeShown = noticeRef.current && !noticeRef.current.hidden ? noticeRef.current : null;
      const boxes = [restingBox(pad, slide), restingBox(menuBox.current, slide), restingBox(noticeShown, slide)];
      const box = unionBox(boxes);
      if (!box) return;
      key = JSON.stringify(box);
      send = () => surface.report(box);
    }
    if (key === lastReport.current) return;
    lastReport.current = key;
    send();
  });

  // Size changes of the pad report too.
  useEffect(() => {
    const pad = padRef.current;
    if (!pad) return;
    const observer = new ResizeObserver(() => redraw());
    observer.observe(pad);
    return () => observer.disconnect();
  }, []);

  // Presses outside the open menu close it.
  useEffect(() => {
    const press = (event: PointerEvent) => {
      if (menus.outside(event.target)) menus.close(false);
    };
    window.addEventListener('pointerdown', press, true);
    return () => window.removeEventListener('pointerdown', press, true);
  }, [menus]);

  // ---- Keys on the window ----
  useEffect(() => {
    const keydown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || live.current.dialog) return;
      if (padRef.current?.closest('[inert]')) return;
      if (event.key === 'Escape') {
        if (menus.open !== null || run.switching) {
          run.switching = null;
          menus.close();
          redraw();
          event.preventDefault();
          return;
        }
        if (drawer) {
          event.preventDefault();
          requestClose();
        }
        return;
      }
      const menuKey = event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey);
      if (!menuKey) return;
      event.preventDefault();
      const key = (document.activeElement as HTMLElement | null)?.closest<HTMLElement>('[data-pad-item^="skill:"]');
      if (key && padRef.current?.contains(key)) menus.toggle(key.dataset.padItem!);
      else if (menus.open === null) menus.toggle(FRAME_MENU);
    };
    window.addEventListener('keydown', keydown);
    return () => window.removeEventListener('keydown', keydown);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // ---- Pointer ----
  const pointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (drawer || event.button !== 0 || authoring()) return;
    const target = event.target as Element;
    if (target.closest(CONTROL)) return;
    if (target.classList.contains('pad-grid-viewport')) {
      const grid = target.querySelector('.pad-grid')?.getBoundingClientRect();
      if (grid && (event.clientX < grid.left || event.clientX > grid.right)) return;
    }
    surface.startDrag(event.nativeEvent);
  };
  const pointerMove = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (!authoring()) surface.onDrag(event.nativeEvent);
  };
  const pointerUp = (event: ReactPointerEvent<HTMLDivElement>) => {
    surface.endDrag(event.nativeEvent);
    redraw();
  };
  const contextMenu = (event: ReactMouseEvent<HTMLDivElement>) => {
    const target = event.target as Element;
    if (menuBox.current?.contains(target)) return;
    event.preventDefault();
    const point = { left: event.clientX, top: event.clientY };
    const key = target.closest<HTMLElement>('[data-pad-item^="skill:"]');
    if (key) menus.toggle(key.dataset.padItem!, point);
    else menus.toggle(FRAME_MENU, point);
  };

  // ---- The open menu ----
  const openMenu: PadMenu | null = (() => {
    const open = menus.open;
    if (open === null) return null;
    if (open === FRAME_MENU) return { kind: 'frame' };
    if (open.startsWith(DEVICES_PREFIX)) {
      const display = open === `${DEVICES_PREFIX}brightness`;
      return display
        ? { kind: 'devices', display, devices: session.brightness.devices, currentId: session.brightness.currentId || null, linked: session.brightness.synced }
        : { kind: 'devices', display, devices: session.audio.outputs, currentId: session.audio.currentId || null };
    }
    const item = items.find((entry) => entry.id === open);
    if (!item?.skill) return null;
    return { kind: 'skill', skill: item.skill, name: displayName(item.skill), verb: run.verb(item.skill, skills.details.get(item.skill.id)?.action) };
  })();
  const menuSkill = openMenu?.kind === 'skill' ? openMenu.skill : null;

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

  const running = runState.busy || run.busy !== null || modeStore.busy;
  const cell = (item: PadItem & { column: number; row: number }) => {
    const span = padSpan(item.size, frame.columns);
    const style: CSSProperties = {
      gridColumn: `${item.column + 1} / span ${span.width}`,
      gridRow: `${item.row + 1} / span ${span.height}`,
    };
    const common = {
      key: item.id,
      className: 'pad-cell',
      'data-pad-item': item.id,
      'data-size': item.size,
      'data-icon-only': item.size === '1x1' || undefined,
      style,
      ref: flip,
    };
    if (item.control) {
      const ref = item.id.slice('control:'.length);
      const kind = item.control;
      const devicesKind = kind === 'brightness' ? 'brightness' : 'volume';
      return (
        <div {...common} role="group" aria-label={controlDisplayName(kind, look?.controls[ref]?.name)}>
          <PadControl
            control={kind}
            size={item.size}
            appearance={look?.controls[ref]}
            audio={session.devices.audioFor(item.id)}
            brightness={session.devices.brightnessFor(item.id)}
            disabled={unavailable}
            adjustmentBlocked={running}
            actionStatus={kind === 'capture' ? run.captureStatus() : 'idle'}
            onBlocked={() => run.explainBlocked()}
            onCapture={() => void run.capture()}
            onOpen={() => void handOver(() => api.openDashboardCreate(true))}
            onDevices={(row) => menus.toggleDevices(devicesKind, row)}
            devicesOpen={menus.open === DEVICES_PREFIX + devicesKind}
            heading={pending}
          />
        </div>
      );
    }
    const skill = item.skill!;
    const name = displayName(skill);
    const mode = skill.kind === 'mode' || skill.action_count > 1;
    return (
      <div {...common}>
        <PadKey
          skill={skill}
          name={name}
          icon={skill.icon}
          appearance={appearances.items[skill.id]}
          size={item.size}
          status={run.status(skill)}
          busy={run.working(skill)}
          aria-label={[name, run.note(skill), run.verb(skill)].filter(Boolean).join(' ')}
          aria-pressed={mode ? run.isOn(skill) : undefined}
          aria-disabled={unavailable || undefined}
          onClick={() => void run.run(skill)}
        />
      </div>
    );
  };

  const question =
    run.switching && modes.current
      ? { from: modes.current.name, to: displayName(run.switching) }
      : null;

  const shape = drawer ? (corner ? 'corner' : edge) : 'desktop';
  const drawerStyle: CSSProperties | undefined = drawer
    ? corner
      ? { right: DRAWER_MARGIN, bottom: DRAWER_MARGIN }
      : edge === 'left' || edge === 'right'
        ? { [edge]: 0, top: offset }
        : { [edge]: 0, left: offset }
    : undefined;

  return (
    <main className="pad-window" data-root="pad" data-drawer={drawer} data-relocating={surface.relocating || undefined}>
      <div ref={slideRef} className="pad-slide" data-shape={shape} data-shut={shut} style={drawerStyle}>
        <div
          ref={padRef}
          role="toolbar"
          aria-label={t('KESTOVAN 패드', 'KESTOVAN Pad')}
          tabIndex={-1}
          className="pad-frame"
          data-dragging={surface.dragging || undefined}
          onPointerDown={pointerDown}
          onPointerMove={pointerMove}
          onPointerUp={pointerUp}
          onPointerCancel={pointerUp}
          onContextMenu={contextMenu}
        >
          <PadGrid
            surface="pad"
            label={t('패드 버튼', 'Pad buttons')}
            columns={frame.columns}
            rows={frame.rows}
            vacant={vacant}
            addDisabled={padStore.saving}
            onAdd={() => void handOver(() => api.openDashboardCreate(false))}
            onScroll={() => menus.open !== null && menus.close(false)}
          >
            {placed.map(cell)}
          </PadGrid>
          <PadTooltip root={padRef.current} swallowEscape={!drawer} />
          <PadMenus
            box={(node) => {
              menuBox.current = node;
              menus.box = node;
            }}
            menu={openMenu}
            position={menus.position}
            question={question}
            runDisabled={unavailable}
            onClose={() => menus.close()}
            onRun={() => menuSkill && void run.run(menuSkill)}
            onEditSkill={() => menuSkill && void handOver(() => api.openSkillEditor(menuSkill.id))}
            onDevice={(kind, device) => void chooseDevice(kind, device)}
            onEditPad={() => void handOver(() => api.openPadEditor())}
            onHome={() => void handOver(() => api.openDashboardHome())}
            onSettings={() => void handOver(() => api.openSettings())}
            onHide={() => {
              menus.close(false);
              requestClose();
            }}
            onKeep={() => {
              run.switching = null;
              redraw();
            }}
            onSwitch={() => {
              const asked = run.switching;
              if (asked) void run.run(asked, true);
            }}
          />
        </div>
        <PadNotice
          ref={noticeRef}
          place={drawer ? 'popup' : 'panel'}
          notice={notice || null}
          blocked={run.blocked}
          loading={!padStore.layout && !padStore.error}
          fixable={run.fixSkill !== null}
          dismissable={run.trouble !== null}
          retrying={run.retrying}
          unavailable={unavailable}
          onFix={() => run.fixSkill && void handOver(() => api.openSkillEditor(run.fixSkill!.id))}
          onRetry={() => void run.retry()}
          onDismiss={() => run.dismiss()}
        />
      </div>
    </main>
  );
}
