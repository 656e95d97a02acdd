// The home's side column: the bar's settings, or the edit panel with the function gallery, a
// button's editor or a control's editor; a sheet over the stage where the window is narrow.
import '../styles/home-panel.css';
import { lazy, Suspense } from 'react';
import { ControlGallery } from '../library/ControlGallery';
import { QuickbarOptions } from '../bar/QuickbarOptions';
import { galleryCategories, type GalleryCategory, type GalleryEntry } from '../library/gallery';
import type { HomeStage } from './edit';
import { GUIDE_DONE } from './guide';
import { t } from '../shared/text/i18n';
import type { PadItem } from '../pad/layout';
import type { HomeModels } from './use-home-models';

// Each editor is a chunk of its own, loaded when it first opens: the home page's first paint does not
// wait for them.
const ButtonEditor = lazy(() =>
  import('../editor/ButtonEditor').then(({ ButtonEditor }) => ({ default: ButtonEditor })),
);
const ControlEditor = lazy(() =>
  import('../editor/ControlEditor').then(({ ControlEditor }) => ({ default: ControlEditor })),
);

const galleryCategory = (value: string | null): GalleryCategory | null =>
  value !== null && (galleryCategories as readonly string[]).includes(value) ? (value as GalleryCategory) : null;

export interface HomeAsideProps {
  home: HomeModels;
  stage: HomeStage;
  // The column shows (else only the panel is kept, hidden, so its editor lives on).
  aside: boolean;
  optionsShown: boolean;
  panelOpen: boolean;
  panelHidden: boolean;
  busy: boolean;
  saved: readonly PadItem[];
  choose(entry: GalleryEntry): Promise<void>;
}

export function HomeAside({ home, stage, aside, optionsShown, panelOpen, panelHidden, busy, saved, choose }: HomeAsideProps) {
  const { session, arrange, edit, guide, preferences, buttonEditor, controlEditor, trouble, setTrouble, setOptionsOpen } = home;
  return (
    <aside
      className="home-aside"
      hidden={!aside}
      data-sheet={!stage.wide || undefined}
      role={stage.wide ? undefined : 'dialog'}
      aria-modal={stage.wide ? undefined : false}
      aria-label={optionsShown ? t('빠른 실행바 설정', 'Quick access bar settings') : t('편집 패널', 'Edit panel')}
    >
      {optionsShown && (
        <>
          <QuickbarOptions preferences={preferences} />
          {!stage.wide && (
            <button type="button" className="cn-button" data-variant="outline" onClick={() => setOptionsOpen(false)}>
              {t('닫기', 'Close')}
            </button>
          )}
        </>
      )}
      {panelOpen && (
        <div className="home-panel" hidden={panelHidden || optionsShown} inert={panelHidden || optionsShown || undefined}>
          {edit.galleryOpen && (
            <ControlGallery
              category={galleryCategory(edit.initialCategory)}
              busy={busy}
              failure={trouble}
              onChoose={(entry) => void choose(entry)}
              onClose={() => edit.closeGallery()}
            />
          )}
          <Suspense fallback={null}>
            {edit.editor && (
              <ButtonEditor
                key="button-editor"
                ref={buttonEditor}
                skillId={edit.editor.id}
                kind={edit.editor.kind}
                initialTemplate={edit.editor.template?.kind === 'template' ? edit.editor.template.template.id : null}
                embedded
                panel
                closeRequest={edit.closeRequest}
                onClose={(made) => void edit.closeEditor(made ? { buttonId: made.id, buttonName: made.name } : {})}
                onWindowClose={() => void edit.closeEditorWindow()}
                onKeepEditing={() => edit.keepEditing()}
                onCreated={(made) => void edit.created(made.id)}
                onSaved={() => {
                  guide.advance(GUIDE_DONE);
                  void session.reload().catch(() => {});
                }}
              />
            )}
          </Suspense>
          <Suspense fallback={null}>
            {edit.control && (
              <ControlEditor
                key={edit.controlId ?? edit.control}
                ref={controlEditor}
                control={edit.control}
                controlId={edit.controlId}
                isNew={edit.newControl}
                closeRequest={edit.closeRequest}
                audio={edit.controlId ? session.devices.audioFor(edit.controlId) : session.audio}
                brightness={edit.controlId ? session.devices.brightnessFor(edit.controlId) : session.brightness}
                onClose={() => void edit.closeEditor()}
                onWindowClose={() => void edit.closeEditorWindow()}
                onDelete={() => {
                  const item = saved.find((candidate) => candidate.id === edit.controlId);
                  if (!item) return;
                  setTrouble('');
                  arrange.ask(item);
                }}
                onPreview={(draftLook) => edit.previewControl(draftLook)}
                onSaved={() => {}}
              />
            )}
          </Suspense>
        </div>
      )}
    </aside>
  );
}
