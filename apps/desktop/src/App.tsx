// The root of the home window: the home page, with the settings or the tab shelf drawn over it while
// open. The home page stays mounted (hidden and inert) underneath, so it keeps its state. Every change
// of page goes through one step, `navigate`, which lets an open shelf or the home page finish first.
import { lazy, Suspense, useCallback, useEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';
import { Home, type HomeHandle } from './home/Home';
import { HomeFirstFrame } from './home/HomeBar';
import type { TabShelfHandle } from './shelf/TabShelf';
import { api } from './shared/api';
import { startThemeStore } from './shared/theme';
import { listen, type Unlisten } from './shared/transport';
import {
  EVENT_OPEN_CREATE,
  EVENT_OPEN_EDITOR,
  EVENT_OPEN_HOME,
  EVENT_OPEN_PAD_EDITOR,
  EVENT_OPEN_SETTINGS,
  type MainIntent,
} from './shared/types';

import { EVENT_OPEN_QUICKBAR, EVENT_MAIN_CLOSE_REQUESTED } from './shared/generated/contract';
export { EVENT_OPEN_QUICKBAR, EVENT_MAIN_CLOSE_REQUESTED };

// The settings and the tab shelf are chunks of their own, loaded when first opened: the home page's
// first paint does not wait for them.
const Settings = lazy(() => import('./settings/Settings').then(({ Settings }) => ({ default: Settings })));
const TabShelf = lazy(() => import('./shelf/TabShelf').then(({ TabShelf }) => ({ default: TabShelf })));

// The gallery category that "open" asks for.
const OPEN_CATEGORY = '열기';

// Whether the home's first frame has been drawn. A window that opens in view draws the home's bar
// alone first (./home/HomeBar) and makes the page itself after that frame, so the first thing on
// screen waits neither for the page's models nor for its longest layout, while the page shows no later
// than it would have. A window loaded out of view makes the page at once: there is no frame to show
// early.
function useFirstFrameDrawn(): boolean {
  const [drawn, setDrawn] = useState(() => document.visibilityState !== 'visible');
  useEffect(() => {
    if (drawn) return;
    let timer = 0;
    const done = () => setDrawn(true);
    // The timer fires after the frame that the animation callback comes before has been drawn.
    const frame = requestAnimationFrame(() => (timer = window.setTimeout(done)));
    document.addEventListener('visibilitychange', done, { once: true });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
      document.removeEventListener('visibilitychange', done);
    };
  }, [drawn]);
  return drawn;
}

export function App() {
  const [settings, setSettings] = useState(false);
  const [shelf, setShelf] = useState(false);
  const home = useRef<HomeHandle>(null);
  const shelfPage = useRef<TabShelfHandle>(null);
  const shelfOpen = useRef(false);
  shelfOpen.current = shelf;
  const homeMade = useFirstFrameDrawn();

  // The home window paints in the stored theme from its first page on, like the pad and the bar,
  // and follows a change made in any window; left to the system preference, a stored "dark" would
  // show a light home page in dark frames, with the settings page offering "System" as the choice.
  useEffect(startThemeStore, []);

  const navigate = useCallback((action: () => void) => {
    if (shelfOpen.current && shelfPage.current) {
      shelfPage.current.leave(() => {
        setShelf(false);
        action();
      });
      return;
    }
    if (!home.current || home.current.prepareNavigation(action)) action();
  }, []);

  const closeSettingsThen = useCallback(
    (then: (page: HomeHandle) => void) => () => {
      setSettings(false);
      if (home.current) then(home.current);
    },
    [],
  );

  const open = useCallback(
    (intent: MainIntent) => {
      switch (intent.kind) {
        case 'home':
          return navigate(closeSettingsThen((page) => page.openHome()));
        case 'quickbar':
          return navigate(closeSettingsThen((page) => page.openQuickbar()));
        case 'settings':
          return navigate(() => setSettings(true));
        case 'pad-editor':
          return navigate(closeSettingsThen((page) => page.beginEditing()));
        case 'create':
          return navigate(closeSettingsThen((page) => page.openGallery(intent.value ? OPEN_CATEGORY : null)));
        case 'editor':
          return navigate(closeSettingsThen((page) => page.openEditor(intent.value)));
      }
    },
    [navigate, closeSettingsThen],
  );

  const requestClose = useCallback(() => {
    if (shelfOpen.current && shelfPage.current) {
      shelfPage.current.leave(() => void api.closeMainWindow());
      return;
    }
    home.current?.requestWindowClose();
  }, []);

  // Every open event is listened to before the intent the native side kept is taken, so neither an
  // early intent nor an event sent meanwhile is lost; both wait for the home page, which carries the
  // intents out. A listener that comes into place after the page went is removed at once.
  useEffect(() => {
    if (!homeMade) return;
    let alive = true;
    const stops: Unlisten[] = [];
    const subscribe = (event: string, handler: (payload: unknown) => void) =>
      listen(event, handler).then((stop) => {
        if (alive) stops.push(stop);
        else stop();
      });
    const ready = Promise.all([
      subscribe(EVENT_OPEN_HOME, () => open({ kind: 'home' })),
      subscribe(EVENT_OPEN_QUICKBAR, () => open({ kind: 'quickbar' })),
      subscribe(EVENT_OPEN_SETTINGS, () => open({ kind: 'settings' })),
      subscribe(EVENT_OPEN_PAD_EDITOR, () => open({ kind: 'pad-editor' })),
      subscribe(EVENT_OPEN_CREATE, (payload) => open({ kind: 'create', value: payload === 'open' })),
      subscribe(EVENT_OPEN_EDITOR, (payload) => {
        if (typeof payload === 'string') open({ kind: 'editor', value: payload });
      }),
      subscribe(EVENT_MAIN_CLOSE_REQUESTED, () => requestClose()),
    ]);
    // A failure here is left unhandled on purpose: the entry shows it as the runtime notice.
    void ready.then(async () => {
      if (!alive) return;
      const intent = await api.takeMainIntent();
      if (alive && intent) open(intent);
    });
    return () => {
      alive = false;
      for (const stop of stops.splice(0)) stop();
    };
  }, [homeMade, open, requestClose]);

  const leaveSettings = useCallback(() => {
    flushSync(() => setSettings(false));
    home.current?.focusSettings();
  }, []);

  const leaveShelf = useCallback(() => {
    shelfPage.current?.leave(() => {
      flushSync(() => setShelf(false));
      home.current?.focusShelf();
    });
  }, []);

  const covered = settings || shelf;
  return (
    <div className="app-root">
      <div className="app-home" hidden={covered} inert={covered}>
        {homeMade ? (
          <Home
            ref={home}
            onSettings={() => navigate(() => setSettings(true))}
            onShelf={() => navigate(() => setShelf(true))}
          />
        ) : (
          <HomeFirstFrame />
        )}
      </div>
      <Suspense fallback={null}>
        {settings && <Settings onClose={leaveSettings} />}
        {shelf && !settings && <TabShelf ref={shelfPage} onClose={leaveShelf} />}
      </Suspense>
    </div>
  );
}
