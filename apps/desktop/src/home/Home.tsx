// The home page of the main window: a workbench with the function list on the left, the pad's own
// board in the middle, and the window bar above. On the home nothing runs: pressing a key selects it
// for editing, dragging moves it, and every change is one save of the layout through the pad store.
import { forwardRef, lazy, Suspense, useCallback, useImperativeHandle, type PointerEvent as ReactPointerEvent } from 'react';
import { HomeBoard } from './HomeBoard';
import { boardView } from './board-view';
import { HomeNotice } from './HomeNotice';
import { useHomeEffects } from './use-home-effects';
import { useHomeModels } from './use-home-models';
import type { GalleryEntry } from '../library/gallery';
import { homeStage, stageColumns } from './edit';
import { t, useLocale } from '../shared/text/i18n';
import { entryId, type PadEntry } from './arrange';
import { barItems, PAD_GRID_COLUMNS, quickbarChoices, quickbarId } from '../pad/layout';
import { padStore } from '../pad/store';
import { moveWithin } from '../shared/reorder';
import { FunctionLibrary } from '../library/FunctionLibrary';
import { focusShelf } from '../library/SetupEntries';
import { HomeBar } from './HomeBar';
import { SurfaceVisibility } from './SurfaceVisibility';
import { UpdateNotice } from './UpdateNotice';

// What shows only after a step of the person's (the quick-access bar's tab, the side column, the
// question before a delete) is a chunk of its own, loaded when first shown: the home's first paint
// does not wait for it.
const HomeAside = lazy(() => import('./HomeAside').then(({ HomeAside }) => ({ default: HomeAside })));
const HomeDeleteQuestion = lazy(() =>
  import('./HomeDeleteQuestion').then(({ HomeDeleteQuestion }) => ({ default: HomeDeleteQuestion })),
);
const QuickbarLibrary = lazy(() =>
  import('../bar/QuickbarLibrary').then(({ QuickbarLibrary }) => ({ default: QuickbarLibrary })),
);
const QuickbarPreview = lazy(() =>
  import('../bar/QuickbarPreview').then(({ QuickbarPreview }) => ({ default: QuickbarPreview })),
);

export interface HomeHandle {
  openHome(): void;
  openQuickbar(): void;
  beginEditing(): void;
  openGallery(category: string | null): void;
  openEditor(id: string): void;
  // Whether a navigation may go ahead now. A page with a question to ask first keeps the action and
  // runs it itself later (or drops it), answering false.
  prepareNavigation(action: () => void): boolean;
  requestWindowClose(): void;
  focusSettings(): void;
  focusShelf(): void;
}

export interface HomeProps {
  onSettings: () => void;
  onShelf: () => void;
}

// What the board makes of a function from the list or the gallery.
const padEntry = (entry: GalleryEntry): PadEntry =>
  entry.control ? { kind: 'control', control: entry.control, name: entry.name } : { kind: 'template', template: entry.template! };

export const Home = forwardRef<HomeHandle, HomeProps>(function Home({ onSettings, onShelf }, ref) {
  useLocale();
  const home = useHomeModels();
  const { settingsButton, pageRef, target, setTarget, width, quickEditing, setQuickEditing, optionsOpen, setOptionsOpen } = home;
  const { setTrouble, quickLibrary, stageRef, announcement, functions, folded, landed } = home;
  const { session, arrange, edit, preferences, quickEdit, currentBar, drag } = home;
  const { dialogOpen, appearances, skills, external } = useHomeEffects(home);

  useImperativeHandle(
    ref,
    () => ({
      openHome: () => edit.openHome(),
      openQuickbar() {
        setTarget('quickbar');
        setQuickEditing(false);
      },
      beginEditing: () => edit.openHome(),
      openGallery: (category: string | null) => edit.openGallery(category),
      openEditor: (id: string) => edit.openEditor(id),
      prepareNavigation: (action: () => void) => edit.prepareNavigation(action),
      requestWindowClose: () => edit.requestWindowClose(),
      focusSettings() {
        settingsButton.current?.querySelector('button')?.focus();
      },
      focusShelf() {
        setTarget('pad');
        requestAnimationFrame(focusShelf);
      },
    }),
    [edit],
  );

  const view = boardView(home);
  const { saved, look } = view;

  // The quick-access bar's keys and what can go on it.
  const layout = padStore.layout;
  const barKeys = layout ? barItems(layout, session.slots, PAD_GRID_COLUMNS, padStore.quickbar) : [];
  const choices = layout ? quickbarChoices(layout, session.slots) : [];
  currentBar.current = barKeys.map(quickbarId);
  const saveBar = (ids: string[]) => void padStore.saveQuickbar({ ids });

  // What the side column shows, and the stage around it; the stage holds still while a drag runs.
  const panelOpen = edit.panelOpen;
  const dragging = drag.dragging !== null || quickEdit.dragging !== null;
  const wide = dragging && stageRef.current ? stageRef.current.wide : homeStage(width, target, false).wide;
  const optionsShown = target === 'quickbar' && (!quickEditing || !panelOpen) && (wide || optionsOpen);
  const aside = optionsShown || (panelOpen && (target === 'pad' || quickEditing));
  const stage = dragging && stageRef.current ? stageRef.current : homeStage(width, target, aside);
  stageRef.current = stage;
  const panelHidden = target === 'quickbar' && !quickEditing;
  const busy = padStore.saving || arrange.busy;
  const marked = edit.editor?.template ? entryId(edit.editor.template) : arrange.pendingPlacement ? entryId(arrange.pendingPlacement.entry) : null;

  // A function picked or pulled from the list beside the board; the same two for the page's life, so
  // the list is not drawn again with the page.
  const pickFunction = useCallback((entry: GalleryEntry) => void arrange.placeNew(padEntry(entry), null), [arrange]);
  const dragFunction = useCallback(
    (entry: GalleryEntry, event: ReactPointerEvent, tile: HTMLElement) => drag.beginExternal(padEntry(entry), event, tile),
    [drag],
  );

  // A choice in the gallery: the home places it, and the gallery stays open (busy, then with the
  // failure) until it is on the pad.
  const choose = async (entry: GalleryEntry) => {
    landed.current = false;
    await arrange.placeNew(padEntry(entry), null);
    if (landed.current) edit.closeGallery();
  };

  return (
    <div className="ds-page home-page" data-page="home" ref={pageRef}>
      <HomeBar
        target={target}
        onTarget={setTarget}
        onSettings={onSettings}
        visibility={<SurfaceVisibility surface={target} onTrouble={setTrouble} />}
        settingsRef={settingsButton}
      />
      <UpdateNotice />
      <div className="home-stage" style={{ gridTemplateColumns: stageColumns(stage, aside && stage.wide) }}>
        {stage.library &&
          (target === 'pad' ? (
            <FunctionLibrary
              ref={functions}
              busy={busy || !padStore.layout}
              folded={folded}
              marked={marked}
              onPick={pickFunction}
              onDrag={dragFunction}
              onShelf={onShelf}
            />
          ) : (
            <Suspense fallback={null}>
              <QuickbarLibrary
                ref={quickLibrary}
                items={choices}
                selected={barKeys}
                look={look}
                busy={busy || !padStore.layout}
                edit={quickEdit}
                onToggle={(id, add) => saveBar(add ? [...currentBar.current, id] : currentBar.current.filter((x) => x !== id))}
              />
            </Suspense>
          ))}
        <section className="home-canvas" aria-label={target === 'pad' ? t('패드 편집', 'Pad editing') : t('빠른 실행바 편집', 'Edit quick access bar')}>
          {target === 'pad' ? (
            <HomeBoard
              home={home}
              view={view}
              library={stage.library}
              busy={busy}
              dialogOpen={dialogOpen}
              appearances={appearances}
              skills={skills}
              external={external}
            />
          ) : (
            <div className="home-tiles">
              <Suspense fallback={null}>
                <QuickbarPreview
                  items={barKeys}
                  look={look}
                  size={preferences.value.size}
                  busy={busy || !padStore.layout}
                  edit={quickEdit}
                  onSelect={(item) => {
                    setQuickEditing(true);
                    setOptionsOpen(false);
                    edit.select(item);
                  }}
                  onOptions={() => {
                    setQuickEditing(false);
                    setOptionsOpen((open) => !open);
                  }}
                  onMove={(item, offset) => {
                    const ids = currentBar.current;
                    const from = ids.indexOf(quickbarId(item));
                    if (from >= 0 && from + offset >= 0 && from + offset < ids.length) saveBar(moveWithin(ids, from, from + offset));
                  }}
                />
              </Suspense>
              <HomeNotice home={home} />
            </div>
          )}
        </section>
        {(aside || panelOpen) && (
          <Suspense fallback={null}>
            <HomeAside
              home={home}
              stage={stage}
              aside={aside}
              optionsShown={optionsShown}
              panelOpen={panelOpen}
              panelHidden={panelHidden}
              busy={busy}
              saved={saved}
              choose={choose}
            />
          </Suspense>
        )}
      </div>
      <div className="sr-only" aria-live="polite">
        {announcement}
      </div>
      {arrange.deleting && (
        <Suspense fallback={null}>
          <HomeDeleteQuestion home={home} look={look} />
        </Suspense>
      )}
    </div>
  );
});
