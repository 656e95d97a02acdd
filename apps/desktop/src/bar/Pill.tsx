// The root of the quick-access bar (`bar`): a dark capsule, the island, held 8 px off the screen edge
// it docks to, with the person's bar keys and the home and settings tools. Beside it the bar reports
// a run that fell short and asks before one mode replaces another.
//
// The window is transparent, larger than the island and sized once; after every change the page
// tells the native side where the island's body is and which boxes take the mouse, so the rest of the
// window lets the mouse through.
import '../styles/bar.css';
import { useMemo, type CSSProperties, type PointerEvent as ReactPointerEvent } from 'react';
import { barNote } from './bar-note';
import { useBarGeometry } from './use-bar-geometry';
import { useBarWindow } from './use-bar-window';
import { PadTooltip } from '../pad/PadTooltip';
import { QuickbarStrip } from './QuickbarStrip';
import { api } from '../shared/api';
import { refuseLinkDrag } from '../shelf/link-drop';
import { barItems, PAD_GRID_COLUMNS } from '../pad/layout';
import { runState } from '../shared/run/state';
import { modeStore } from '../shared/store';

export function Pill() {
  const bar = useBarWindow();
  const { island, strip, session, preferences, run, presence, surface, name, appearances, go, press, redraw } = bar;
  const options = preferences.value;

  // ---- What the bar shows ----
  const layout = session.store.layout;
  const items = useMemo(
    () => (layout ? barItems(layout, session.buttons.buttons, PAD_GRID_COLUMNS, session.store.quickbar) : []),
    [layout, session.buttons.buttons, session.store.quickbar],
  );
  const busy = runState.busy || run.busy !== null || modeStore.busy || presence.activity.kind === 'running';
  const edge = surface.edge;
  const note = barNote(bar);
  const { bubble, bubbleAt } = useBarGeometry({
    island,
    surface,
    edge,
    fontsReady: bar.fontsReady,
    lastBody: bar.lastBody,
    lastHit: bar.lastHit,
    redraw,
    noteShown: note !== null,
  });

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
