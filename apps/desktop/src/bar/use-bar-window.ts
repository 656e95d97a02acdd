// The bar window's long-lived models and what follows the program for it: made once for the window's
// life, their callbacks reading the latest state through refs.
import { useEffect, useMemo, useReducer, useRef, useState } from 'react';
import type { QuickbarStripHandle } from './QuickbarStrip';
import { api, errorMessage } from '../shared/api';
import { BarPresence } from './presence';
import { buttonDisplayName } from '../shared/text/display-name';
import { FloatingSurface } from '../shared/floating';
import type { Box } from '../shared/ui/menu-position';
import { useModel } from '../shared/observable';
import { PadSession } from '../pad/session';
import { QuickbarPreferences } from './options';
import { PadRun } from '../shared/run/run';
import { runState } from '../shared/run/state';
import { appearanceStore, deckStore, modeStore, skillStore, useStore } from '../shared/store';
import { startThemeStore } from '../shared/theme';
import { listen, type Unlisten } from '../shared/transport';
import {
  EVENT_ACTION_FINISHED,
  EVENT_ACTION_STARTED,
  EVENT_BAR_COLLAPSED,
  EVENT_BAR_SUMMONED,
  EVENT_MODE_TRANSITION,
  EVENT_SKILL_FINISHED,
  EVENT_START_ERROR,
  EVENT_SURFACE_DISMISS,
  type SkillSummary,
} from '../shared/types';

import { EVENT_SHORTCUT_RUN_FAILED } from '../shared/generated/contract';
export { EVENT_SHORTCUT_RUN_FAILED };

// A failure of the bar's own tools, with the step that tries the tool again.
export interface ToolFailure {
  text: string;
  retry: (() => void) | null;
}

export type BarWindow = ReturnType<typeof useBarWindow>;

export function useBarWindow() {
  useEffect(startThemeStore, []);
  const island = useRef<HTMLDivElement>(null);
  const strip = useRef<QuickbarStripHandle>(null);
  const [fontsReady, setFontsReady] = useState(false);
  const [failure, setFailure] = useState<ToolFailure | null>(null);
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
  const { session, preferences, run, presence, surface } = models;
  useModel(preferences);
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

  // The last body and hit box told to the native side; a move to another edge forgets both.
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

  return {
    ...models,
    island,
    strip,
    fontsReady,
    failure,
    setFailure,
    redraw,
    modes,
    appearances,
    go,
    lastBody,
    lastHit,
    fix,
    press,
    trouble,
  };
}
