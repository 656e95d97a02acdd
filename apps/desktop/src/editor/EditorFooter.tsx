// The editor's footer: delete, the feedback line, trying the button (or stopping the try), and the
// save button or, for a button that saves itself, how its saving stands.
import type { ReactNode } from 'react';
import { Icon } from '../shared/ui/Icon';
import type { ButtonEditorModel } from './model';
import { execution } from '../shared/text/copy';
import { skillFlow } from '../shared/text/copy-editor';
import { t } from '../shared/text/i18n';
import { UI_ICONS } from '../shared/ui/icons';
import { runState } from '../shared/run/state';

export function EditorFooter({ model }: { model: ButtonEditorModel }) {
  const saver = model.saver;
  const busyReason = runState.blockedReason;
  const nameOnly = model.missing === null && model.skill.name.trim() === '';

  // The footer's feedback line: the first that holds.
  const result = model.result;
  let feedback: ReactNode = null;
  if (model.failure && (model.failureTarget === null || model.screen === 'customize') && !model.loadFailed)
    feedback = <span className="editor-failure" role="alert">{model.failure}</span>;
  else if (model.running) feedback = <span className="editor-running">{skillFlow.running}</span>;
  else if (busyReason) feedback = <span className="editor-busy">{busyReason}</span>;
  else if (result?.cancelled) feedback = <span>{execution.cancelled}</span>;
  else if (result && (result.failed > 0 || result.partial > 0)) feedback = <span>{execution.ranPartly}</span>;
  else if (result)
    feedback = (
      <span className="editor-success" aria-label={execution.ran}>
        <Icon path={UI_ICONS.check} size={16} />
      </span>
    );

  const saveStatus = (() => {
    if (saver.state === 'failed')
      return (
        <span className="editor-save-status" data-state="failed">
          <span className="editor-failure">{saver.error}</span>
          <button type="button" className="ui-button" data-size="small" onClick={() => void saver.flush(true)}>
            {t('다시 시도', 'Try again')}
          </button>
        </span>
      );
    if (saver.state === 'saving')
      return <span className="editor-save-status" data-state="saving">{saver.error || skillFlow.saving}</span>;
    const waiting = model.waitingText;
    if (waiting) return <span className="editor-save-status" data-state="waiting">{waiting}</span>;
    if (!model.isNew && !model.dirty)
      return (
        <span className="editor-save-status" data-state="saved">
          <Icon path={UI_ICONS.check} size={14} /> {t('저장됨', 'Saved')}
        </span>
      );
    return null;
  })();

  return (
    <footer className="editor-footer">
      {!model.isNew && (
        <button type="button" className="ui-button" data-variant="ghost" disabled={model.busy} onClick={() => model.askDelete()}>
          {t('삭제', 'Delete')}
        </button>
      )}
      <span className="editor-feedback" aria-live="polite">
        {feedback}
      </span>
      {model.running ? (
        <button type="button" className="ui-button" onClick={() => model.stopRun()}>
          {skillFlow.stop}
        </button>
      ) : (
        !model.isSchedule && (
          <button
            type="button"
            className="ui-button"
            disabled={model.busy || model.loadFailed || !model.canTry}
            title={model.canTry ? undefined : skillFlow.tryRunBlocked}
            onClick={() => void model.tryRun()}
          >
            {skillFlow.tryRun}
          </button>
        )
      )}
      {model.autoSaves ? (
        saveStatus
      ) : (
        <button
          type="button"
          className="ui-button"
          data-variant="primary"
          disabled={model.recording || model.busy || model.loadFailed || !model.canSave}
          title={model.canSave ? undefined : nameOnly ? t('이름을 입력하세요.', 'Enter a name.') : skillFlow.saveBlocked}
          onClick={() => void model.save()}
        >
          {model.saving ? skillFlow.saving : model.isSchedule ? t('예약 저장', 'Save schedule') : skillFlow.save}
        </button>
      )}
    </footer>
  );
}
