// The editor's header: the page's title with "Close editor" where the editor sits in another page,
// else the way back and the path to it.
import { Icon } from '../shared/ui/Icon';
import type { ButtonEditorModel } from './model';
import { skillFlow } from '../shared/text/copy-editor';
import { t } from '../shared/text/i18n';
import { UI_ICONS } from '../shared/ui/icons';

export function EditorHeader({ model, embedded }: { model: ButtonEditorModel; embedded: boolean }) {
  return (
    <header className="editor-header">
      {embedded ? (
        <>
          <h2 className="editor-title">{model.pageTitle}</h2>
          <button type="button" className="ui-button" data-variant="ghost" data-size="small" onClick={() => model.requestClose()}>
            {t('편집 닫기', 'Close editor')}
          </button>
        </>
      ) : (
        <nav className="editor-path" aria-label={model.screenTitle}>
          <button type="button" className="ui-button" data-variant="ghost" data-size="small" aria-label={skillFlow.back} onClick={() => model.back()}>
            <Icon path={UI_ICONS.chevronLeft} size={16} />
          </button>
          {model.isNew && model.screen === 'setup' && (
            <button type="button" className="editor-crumb" onClick={() => model.setScreen('picker')}>
              {skillFlow.titleNew}
            </button>
          )}
          <h2 className="editor-title">{model.pageTitle}</h2>
        </nav>
      )}
    </header>
  );
}
