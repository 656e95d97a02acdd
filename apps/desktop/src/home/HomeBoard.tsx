// The home's board of the pad: its cells (with the place held for a key still being placed), the
// item and device menus, the first-run demonstration, the notice, and the library below it. Pressing
// a key selects it for editing; nothing runs here.
import { lazy, Suspense, useLayoutEffect, useState, type KeyboardEvent, type MouseEvent as ReactMouseEvent } from 'react';
import { BoardCell, itemName, type CellResize } from './HomeBoardCells';
import { Icon } from '../shared/ui/Icon';
import { Library } from '../library/Library';
import { cellStyle, PadGrid } from '../pad/PadGrid';
import type { PadMenu } from '../pad/PadMenus';
import type { DeviceInfo } from '../shared/flow';
import { GUIDE_DONE } from './guide';
import { t } from '../shared/text/i18n';
import { skillIconPaths } from '../shared/ui/icons';
import { entryName } from './arrange';
import { controlIcon, stepPadCell, type PadItem } from '../pad/layout';
import { DEVICES_PREFIX } from '../pad/menu';
import type { AppearanceState, SkillState } from '../shared/store';
import type { BoardView } from './board-view';
import { HomeNotice } from './HomeNotice';
import type { HomeModels } from './use-home-models';

// The setup introduction shows only while environment setups are switched on (they are not in this
// version) and the guide is not finished, so its code is read only then.
const DragDropDemo = lazy(() => import('./DragDropDemo').then(({ DragDropDemo }) => ({ default: DragDropDemo })));

// The menus' code is read with the first menu opened here. Their placing and focusing wait for the
// render that drew the menu, so they run after the menus are drawn, never before their code is in.
const PadMenus = lazy(() => import('../pad/PadMenus').then(({ PadMenus }) => ({ default: PadMenus })));

function AfterDrawn({ then }: { then: () => void }) {
  useLayoutEffect(then);
  return null;
}

export interface HomeBoardProps {
  home: HomeModels;
  view: BoardView;
  // The library column is drawn beside the board.
  library: boolean;
  busy: boolean;
  dialogOpen: boolean;
  appearances: AppearanceState;
  skills: SkillState;
  // Another window's change of the layout.
  external: number;
}

export function HomeBoard({ home, view, library, busy, dialogOpen, appearances, skills, external }: HomeBoardProps) {
  const { boardRoot, session, run, arrange, edit, menus, guide, drag, pending, setPending, setTrouble } = home;
  const { saved, look, preview, held, packed, slots, rows, byId } = view;
  // Drawn from the first menu opened on, so what a menu left to do when it closed still runs.
  const [menusWanted, setMenusWanted] = useState(false);
  if (menus.open !== null && !menusWanted) setMenusWanted(true);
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

  // Scrolling the board away from an open menu closes it, leaving the keyboard where it is.
  return (
    <div className="home-tiles" onScroll={() => menus.open !== null && menus.close(false)}>
      {!library && (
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
        {menusWanted && (
          <Suspense fallback={null}>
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
            <AfterDrawn then={() => menus.afterRender()} />
          </Suspense>
        )}
      </div>
      {guide.showing && !edit.editing && (
        <Suspense fallback={null}>
          <DragDropDemo onClose={() => guide.advance(GUIDE_DONE)} onSave={() => guide.advance(GUIDE_DONE)} />
        </Suspense>
      )}
      <HomeNotice home={home} />
      <div className="home-library-below">
        <Library />
      </div>
    </div>
  );
}
