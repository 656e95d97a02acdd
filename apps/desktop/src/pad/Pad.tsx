// The root of the pad windows: `panel`, the pad kept on the desktop, and `popup`, the drawer that
// slides out of a screen edge. The page runs what is on the pad and nothing else; making and
// arranging keys happen on the home, to which it hands over.
//
// The window is transparent and sized once; only the pad paints, and after every render the page
// tells the native side which box takes the mouse, so everything else lets it through.
import '../styles/pad-surface.css';
import { useMemo, type CSSProperties } from 'react';
import { PadGrid } from './PadGrid';
import { PadMenus } from './PadMenus';
import { PadNotice } from './PadNotice';
import { PadTooltip } from './PadTooltip';
import { api } from '../shared/api';
import { t } from '../shared/text/i18n';
import { autoPadFrame, emptyPadSlots, packPadItems } from './layout';
import { padStore } from './store';
import { runState } from '../shared/run/state';
import { modeStore } from '../shared/store';
import { DRAWER_MARGIN } from './geometry';
import { openPadMenu } from './open-menu';
import { PadCell } from './PadCell';
import { padPointer } from './pointer';
import { usePadEvents } from './use-pad-events';
import { usePadPlacement } from './use-pad-placement';
import { usePadWindow } from './use-pad-window';

export { DRAWER_SLIDE_MS, drawerOffset, WINDOW_HEIGHT, WINDOW_WIDTH } from './geometry';

export function Pad() {
  const pad = usePadWindow();
  const { drawer, visible, closing, edge, corner, offset, padRef, slideRef, menuBox, noticeRef } = pad;
  const { session, menus, run, surface, modes, displayName, requestClose, handOver, chooseDevice, redraw } = pad;
  usePadEvents(pad);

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
  const shut = closing || !visible;
  usePadPlacement(pad, items, shut);

  const { pointerDown, pointerMove, pointerUp, contextMenu } = padPointer(pad);
  const openMenu = openPadMenu(pad, items);
  const menuSkill = openMenu?.kind === 'skill' ? openMenu.skill : null;
  const running = runState.busy || run.busy !== null || modeStore.busy;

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
            {placed.map((item) => (
              <PadCell key={item.id} pad={pad} item={item} columns={frame.columns} running={running} />
            ))}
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
