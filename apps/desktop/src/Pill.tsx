// The root of the quick-access bar (`bar`): a dark capsule, the island, held 8 px off the screen edge
// it docks to, with the person's bar keys and the home and settings tools. Beside it the bar reports
// a run that fell short and asks before one mode replaces another.
//
// The window is transparent, larger than the island and sized once; after every change the page
// tells the native side where the island's body is and which boxes take the mouse, so the rest of the
// window lets the mouse through.
import { useEffect, useLayoutEffect, useMemo, useReducer, useRef, useState, type CSSProperties, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import { PadTooltip } from './components/PadTooltip';
import { QuickbarStrip, type QuickbarStripHandle } from './components/QuickbarStrip';
import { api, errorMessage } from './lib/api';
import { BarPresence } from './lib/bar';
import { buttonDisplayName } from './lib/display-name';
import { FloatingSurface } from './lib/floating';
import { t } from './lib/i18n';
import { unionBox, type Box, type Point } from './lib/menu-position';
import { useModel } from './lib/observable';
import { barItems, PAD_GRID_COLUMNS } from './lib/pad-layout';
import { PadSession } from './lib/pad-session';
import { quickbarPopover } from './lib/quickbar-position';
import { QuickbarPreferences } from './lib/quickbar-options';
import { PadRun } from './lib/run';
import { runState } from './lib/run-state';
import { appearanceStore, deckStore, modeStore, skillStore, useStore } from './lib/store';
import { startThemeStore } from './lib/theme';
import { listen, type Unlisten } from './lib/transport';
import { refuseLinkDrag } from './lib/link-drop';
import {
  EVENT_ACTION_FINISHED,
  EVENT_ACTION_STARTED,
  EVENT_BAR_COLLAPSED,
  EVENT_BAR_SUMMONED,
  EVENT_CONFIRM_MODE_SWITCH,
  EVENT_MODE_TRANSITION,
  EVENT_SKILL_FINISHED,
  EVENT_START_ERROR,
  EVENT_SURFACE_DISMISS,
  type SkillSummary,
} from './lib/types';

export const BAR_WINDOW_WIDTH = 1200;
export const BAR_WINDOW_HEIGHT = 900;
export const EVENT_SHORTCUT_RUN_FAILED = 'ostrel://shortcut-run-failed';

function boxOf(element: Element | null): Box | null {
  if (!element) return null;
  const rect = element.getBoundingClientRect();
  return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
}

const sameBox = (a: Box | null, b: Box | null) =>
  a === b || (a !== null && b !== null && a.left === b.left && a.top === b.top && a.width === b.width && a.height === b.height);

export function Pill() {
  useEffect(startThemeStore, []);
  const island = useRef<HTMLDivElement>(null);
  const strip = useRef<QuickbarStripHandle>(null);
  const bubble = useRef<HTMLDivElement>(null);
  const [fontsReady, setFontsReady] = useState(false);
  const [bubbleAt, setBubbleAt] = useState<Point | null>(null);
  const [failure, setFailure] = useState<{ text: string; retry: (() => void) | null } | null>(null);
  const [, redraw] = useReducer((n: number) => n + 1, 0);

  // Long-lived models of this window, made once; their callbacks read the latest state.
  const models = useMemo(() => {
    const busyAnywhere = () => runState.busy || run.busy !== null || modeStore.busy;
    const session = new PadSession({ visible: () => true, running: busyAnywhere });
    const preferences = new QuickbarPreferences();
    const name = (skill: SkillSummary) => buttonDisplayName(skill.name, skillStore.state.details.get(skill.id)?.action, skill.id);
    const run: PadRun = new PadRun({
      paused: false,
      get unavailable() {
        return busyAnywhere();
      },
      name,
      edit: (id) => {
        void presence.dismiss();
        go(() => api.openSkillEditor(id));
      },
      closeMenu: () => strip.current?.closePopup(),
      asked: () => redraw(),
      remind: () => {},
      reload: () => session.reload(),
    });
    const presence: BarPresence = new BarPresence({
      closePopup: () => strip.current?.closePopup(),
      dragging: () => surface.dragging,
      runningKey: () => run.busy !== null,
      modeChanging: () => modeStore.busy,
      skill: (id) =>
        session.buttons.buttons.find((skill) => skill.id === id) ??
        skillStore.state.skills.find((skill) => skill.id === id) ??
        null,
      name,
      currentMode: () => modeStore.state.current,
      ask: (skill) => {
        run.switching = skill;
        redraw();
      },
      pinned: () => preferences.pinned,
    });
    presence.onDismissed = () => {
      run.switching = null;
      run.clear();
      setFailure(null);
    };
    const surface = new FloatingSurface('bar', () => island.current, () => edgeChanged());
    surface.onEdgeRead = () => redraw();
    return { session, preferences, run, presence, surface, name };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  const { session, preferences, run, presence, surface, name } = models;
  useModel(preferences);
  const options = preferences.value;
  useModel(session);
  useModel(run);
  useModel(presence);
  const modes = useStore(modeStore);
  const appearances = useStore(appearanceStore);
  useStore(skillStore);

  // The tools open the home window or the settings; a failure is reported with "Try again".
  const go = (command: () => Promise<unknown>) => {
    strip.current?.closePopup();
    command().then(
      () => setFailure(null),
      (error) => {
        setFailure({ text: errorMessage(error), retry: () => go(command) });
        presence.reveal();
      },
    );
  };

  const lastBody = useRef<Box | null>(null);
  const lastHit = useRef<Box | null>(null);
  const edgeChanged = () => {
    strip.current?.closePopup();
    lastHit.current = null;
    lastBody.current = null;
    redraw();
    requestAnimationFrame(() => {
      surface.relocating = false;
      surface.dock();
      redraw();
    });
  };

  // "Fix" opens the editor of the button whose target is gone.
  const fix = (id: string) => {
    run.clear();
    go(() => api.openSkillEditor(id));
  };

  const press = (skill: SkillSummary, confirmed = false) => {
    if (runState.busy || run.busy !== null || modeStore.busy) return void run.run(skill, confirmed);
    presence.setActivity({ kind: 'idle' });
    setFailure(null);
    void run.run(skill, confirmed);
  };

  // ---- Start ----
  useEffect(() => {
    let alive = true;
    const stops: Unlisten[] = [];
    const keep = (stop: Unlisten) => (alive ? stops.push(stop) : stop());
    const follow = (event: string, handler: (payload: unknown) => void) =>
      listen(event, handler).then(keep, (error) => console.error('ostrel: unable to follow', event, error));

    stops.push(runState.start());
    stops.push(preferences.attach());
    void document.fonts.ready.then(() => alive && setFontsReady(true));
    stops.push(session.start(), skillStore.follow(), modeStore.follow(), appearanceStore.follow());
    void skillStore.load();
    void deckStore.load();
    void appearanceStore.load();
    stops.push(surface.attach());

    void follow(EVENT_BAR_SUMMONED, () => {
      presence.summoned();
      strip.current?.focusFirst();
    });
    void follow(EVENT_BAR_COLLAPSED, () => presence.collapsed());
    void follow(EVENT_SURFACE_DISMISS, () => presence.surfaceDismissed());
    void follow(EVENT_START_ERROR, (payload) => presence.startError(payload));
    void follow(EVENT_SHORTCUT_RUN_FAILED, (payload) => presence.shortcutRunFailed(payload));
    void follow(EVENT_CONFIRM_MODE_SWITCH, (payload) => presence.confirmModeSwitch(payload));
    void follow(EVENT_MODE_TRANSITION, (payload) => presence.modeTransition(payload));
    void follow(EVENT_ACTION_STARTED, (payload) => presence.actionStarted(payload));
    void follow(EVENT_ACTION_FINISHED, () => presence.actionFinished());
    void follow(EVENT_SKILL_FINISHED, () => presence.skillFinished());

    return () => {
      alive = false;
      run.dispose();
      presence.dispose();
      for (const stop of stops.splice(0)) stop();
    };
    // Mounted once for the window's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // A failure the bar is responsible for brings it out.
  const trouble = run.trouble;
  useEffect(() => {
    if (trouble) presence.reveal();
  }, [trouble, presence]);

  // ---- Keys on the window: Escape dismisses, unless something nearer took it ----
  useEffect(() => {
    const keydown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || event.isComposing) return;
      if (document.querySelector('.bar-popup')) return;
      event.preventDefault();
      void presence.dismiss();
    };
    window.addEventListener('keydown', keydown);
    return () => window.removeEventListener('keydown', keydown);
  }, [presence]);

  // ---- What the bar shows ----
  const layout = session.store.layout;
  const items = useMemo(
    () => (layout ? barItems(layout, session.buttons.buttons, PAD_GRID_COLUMNS, session.store.quickbar) : []),
    [layout, session.buttons.buttons, session.store.quickbar],
  );
  const activity = presence.activity;
  const busy = runState.busy || run.busy !== null || modeStore.busy || activity.kind === 'running';
  const edge = surface.edge;
  const question = run.switching && modes.current ? { from: modes.current.name, to: name(run.switching) } : null;

  // ---- Geometry: the body and the hit box, after every render once the fonts are in ----
  useLayoutEffect(() => {
    const body = boxOf(island.current);
    const note = bubble.current;
    if (!body || !note) {
      if (bubbleAt !== null && !note) setBubbleAt(null);
      return;
    }
    const bounds = { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    const next = quickbarPopover(body, { width: note.offsetWidth, height: note.offsetHeight }, bounds, edge);
    if (!bubbleAt || next.left !== bubbleAt.left || next.top !== bubbleAt.top) setBubbleAt(next);
  });
  useEffect(() => {
    const body = boxOf(island.current);
    if (!body || !fontsReady) return;
    const s = window.screen;
    surface.sizeWindowOnce(Math.min(s.availWidth || BAR_WINDOW_WIDTH, BAR_WINDOW_WIDTH), Math.min(s.availHeight || BAR_WINDOW_HEIGHT, BAR_WINDOW_HEIGHT));
    if (!sameBox(body, lastBody.current)) {
      lastBody.current = body;
      api.updateBarBody(body.left, body.top, body.width, body.height).catch(() => {});
    }
    const popups = [...document.querySelectorAll('.bar-popup, .bar-popup .pad-menu')].map(boxOf);
    const hit = unionBox([body, ...popups, bubbleAt ? boxOf(bubble.current) : null]);
    if (!hit || sameBox(hit, lastHit.current)) return;
    lastHit.current = hit;
    surface.report(hit);
  });

  // The island's size and the window's size report too.
  useEffect(() => {
    const element = island.current;
    if (!element) return;
    const observer = new ResizeObserver(() => redraw());
    observer.observe(element);
    window.addEventListener('resize', redraw);
    return () => {
      observer.disconnect();
      window.removeEventListener('resize', redraw);
    };
  }, []);

  // ---- Pointer on the island ----
  const pointerDown = (event: ReactPointerEvent<HTMLDivElement>) => {
    if (options.position_locked) return;
    surface.startDrag(event.nativeEvent);
    redraw();
  };
  const pointerMove = (event: ReactPointerEvent<HTMLDivElement>) => surface.onDrag(event.nativeEvent);
  const pointerUp = (event: ReactPointerEvent<HTMLDivElement>) => {
    surface.endDrag(event.nativeEvent);
    redraw();
  };

  // ---- The report bubble ----
  let note: ReactNode = null;
  if (question) {
    note = (
      <>
        <p className="bar-note-text">
          {t(`${question.from} 끄고 ${question.to} 켜시겠습니까?`, `Turn off ${question.from} and turn on ${question.to}?`)}
        </p>
        <div className="bar-note-actions">
          <button type="button" className="pad-notice-button" onClick={() => ((run.switching = null), redraw())}>
            {t('취소', 'Cancel')}
          </button>
          <button type="button" className="pad-notice-button" data-strong="true" onClick={() => run.switching && press(run.switching, true)}>
            {t('전환', 'Switch')}
          </button>
        </div>
      </>
    );
  } else if (trouble || failure || activity.kind === 'done') {
    const subject = run.retrySkill ?? run.fixSkill;
    let title = '';
    let text = trouble ?? failure?.text ?? '';
    if (trouble && subject) {
      for (const candidate of [name(subject), subject.name])
        if (trouble.startsWith(`${candidate} · `)) {
          title = candidate;
          text = trouble.slice(candidate.length + 3);
          break;
        }
    } else if (!trouble && !failure && activity.kind === 'done') {
      title = activity.name;
      text = activity.failed ?? t('완료', 'Done');
    } else if (failure) title = 'KESTOVAN';
    const retry = trouble
      ? run.retrySkill && (() => press(run.retrySkill!))
      : failure
        ? failure.retry
        : activity.kind === 'done' && activity.retry
          ? () => press(activity.retry!)
          : null;
    const restore =
      !trouble && !failure && activity.kind === 'done' && activity.failed && activity.phase && modes.current?.state === 'needs_attention';
    const failed = Boolean(trouble || failure || (activity.kind === 'done' && activity.failed));
    note = (
      <>
        <p className="bar-note-text" role={failed ? 'alert' : undefined} data-danger={failed || undefined}>
          {title && <strong>{title}</strong>}
          {text}
        </p>
        {failed && (
          <div className="bar-note-actions">
            {trouble && run.fixSkill && (
              <button type="button" className="pad-notice-button" data-strong="true" onClick={() => fix(run.fixSkill!.id)}>
                {t('고치기', 'Fix')}
              </button>
            )}
            {retry && (
              <button type="button" className="pad-notice-button" disabled={run.busy !== null} onClick={retry}>
                {t('다시 시도', 'Try again')}
              </button>
            )}
            {restore && (
              <button type="button" className="pad-notice-button" onClick={() => void modeStore.stop()}>
                {t('복원 다시 시도', 'Retry restore')}
              </button>
            )}
            <button
              type="button"
              className="pad-notice-button"
              onClick={() => {
                run.dismiss();
                setFailure(null);
                presence.setActivity({ kind: 'idle' });
              }}
            >
              {t('닫기', 'Close')}
            </button>
          </div>
        )}
      </>
    );
  } else if (activity.kind === 'running') {
    const steps = activity.total > 1 ? ` · ${Math.min(activity.at + 1, activity.total)}/${activity.total}` : '';
    note = (
      <p className="bar-note-text">
        <strong>{activity.name}</strong>
        {steps}
        {activity.action && ` · ${activity.action}`}
      </p>
    );
  }

  // The bubble is placed again whenever its size changes without a render of its own (a font that
  // arrives late), so it keeps its gap to the island and its box in the part that takes the mouse.
  const noteShown = note !== null;
  useEffect(() => {
    const node = bubble.current;
    if (!node) return;
    const observer = new ResizeObserver(() => redraw());
    observer.observe(node);
    return () => observer.disconnect();
  }, [noteShown]);

  const islandStyle = { '--bar-size': `${options.size}px` } as CSSProperties;
  return (
    <main className="bar-window" data-root="bar" data-edge={edge} data-relocating={surface.relocating || undefined}>
      <div
        ref={island}
        className="bar-island"
        data-edge={edge}
        data-locked={options.position_locked || undefined}
        data-dragging={surface.dragging || undefined}
        style={islandStyle}
        onPointerDown={pointerDown}
        onPointerMove={pointerMove}
        onPointerUp={pointerUp}
        onPointerCancel={pointerUp}
        onDragOver={(event) => refuseLinkDrag(event)}
        onDrop={(event) => event.preventDefault()}
      >
        <QuickbarStrip
          ref={strip}
          items={items}
          edge={edge}
          size={options.size}
          busy={busy}
          name={name}
          status={(skill) => run.status(skill)}
          on={(skill) => run.isOn(skill)}
          appearance={(skill) => appearances.items[skill.id]}
          audio={session.audio}
          brightness={session.brightness}
          onRun={(skill) => press(skill)}
          onHome={() => go(() => api.openDashboardHome())}
          onSettings={() => go(() => api.openSettings())}
          onGeometry={redraw}
        />
        <PadTooltip root={island.current} swallowEscape={false} floating={edge} />
      </div>
      {note && (
        <div
          ref={bubble}
          className="bar-note"
          aria-live="polite"
          style={{ left: bubbleAt?.left ?? 0, top: bubbleAt?.top ?? 0, visibility: bubbleAt ? 'visible' : 'hidden' }}
        >
          {note}
        </div>
      )}
    </main>
  );
}
