// What the pad window follows for its life: the program's events (the drawer opened, the panel shown
// or hidden, a close asked for, a dismissal), the open dialogs, the keyboard it asks for, presses
// outside the open menu, and the keys on the window (Escape, the context-menu key).
import { useEffect } from 'react';
import { api } from '../shared/api';
import { FRAME_MENU } from './menu';
import { runState } from '../shared/run/state';
import { appearanceStore, deckStore, modeStore, skillStore } from '../shared/store';
import { listen, type Unlisten } from '../shared/transport';
import { EVENT_PANEL_VISIBILITY, EVENT_POPUP_OPENED, EVENT_SURFACE_CLOSE_REQUESTED, EVENT_SURFACE_DISMISS } from '../shared/types';
import { isDrawerEdge, WINDOW_HEIGHT, WINDOW_WIDTH } from './geometry';
import type { PadWindow } from './use-pad-window';

export function usePadEvents(padWindow: PadWindow): void {
  const {
    label,
    drawer,
    closing,
    visible,
    setVisible,
    setClosing,
    setEdge,
    setAnchor,
    setCorner,
    dialogOpen,
    setDialogOpen,
    setFontsReady,
    redraw,
    padRef,
    live,
    focusQueue,
    focusFirstKey,
    session,
    menus,
    run,
    surface,
    authoring,
    requestKeyboard,
    requestClose,
    dismiss,
  } = padWindow;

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

  // A keyboard request whenever closing, visibility, authoring or the open menu changes.
  const wantsKeyboard = !closing && visible && (dialogOpen || run.pickingInput || menus.open !== null);
  useEffect(() => {
    requestKeyboard(wantsKeyboard);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [wantsKeyboard]);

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

}
