// Where a button is made or changed: the function catalogue for a new button, then its setup screen,
// with trying, saving, deleting and leaving in the footer. Most buttons save themselves as they are
// edited; a program schedule and an older button that fits no function keep a save button.
import { forwardRef, useEffect, useImperativeHandle, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { ButtonEditorModel, type EditorCallbacks, type MadeButton } from '../lib/button-editor';
import { isTextField } from '../lib/auto-save';
import type { ButtonStatus } from '../lib/button-status';
import { objectParticle, skillFlow } from '../lib/copy';
import { t, useLocale } from '../lib/i18n';
import { UI_ICONS } from '../lib/icons';
import { useModel } from '../lib/observable';
import { runOutcome } from '../lib/run';
import { runState } from '../lib/run-state';
import { ButtonPreview } from './ButtonPreview';
import { Icon } from './Icon';
import { Modal } from './Modal';
import { SkillPicker, ALL_DECKS, type PickerDeck } from './SkillPicker';
import { SkillSetup } from './SkillSetup';

export interface ButtonEditorHandle {
  requestClose(): void;
  isDirty(): boolean;
}

export interface ButtonEditorProps extends EditorCallbacks {
  skillId: string | null;
  kind?: 'skill' | 'mode';
  initialDeck?: PickerDeck;
  initialTemplate?: string | null;
  embedded?: boolean;
  panel?: boolean;
  // Each change asks the editor to close, as the window's close button does.
  closeRequest?: number;
}

export const ButtonEditor = forwardRef<ButtonEditorHandle, ButtonEditorProps>(function ButtonEditor(props, ref) {
  useLocale();
  const { skillId, kind = 'skill', initialDeck = ALL_DECKS, initialTemplate = null, embedded = false, panel = false, closeRequest = 0 } = props;
  const callbacks = useRef<EditorCallbacks>(props);
  callbacks.current = props;
  const model = useMemo(
    () => new ButtonEditorModel({ skillId, kind, initialTemplate, callbacks: () => callbacks.current }),
    // One model per button: the host gives a new key for another one.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [],
  );
  useModel(model);
  useModel(model.saver);
  useSyncExternalStore(runState.subscribe, runState.snapshot);
  const root = useRef<HTMLElement>(null);
  const [deck, setDeck] = useState<PickerDeck>(initialDeck);
  const [query, setQuery] = useState('');

  useEffect(() => {
    const stop = runState.start();
    void model.load();
    return () => {
      stop();
      model.dispose();
    };
  }, [model]);

  useImperativeHandle(ref, () => ({ requestClose: () => model.requestClose(), isDirty: () => model.dirty }), [model]);

  const firstRequest = useRef(closeRequest);
  useEffect(() => {
    if (closeRequest !== firstRequest.current) model.requestClose(true);
  }, [closeRequest, model]);

  // Escape and the save key, for the whole window, unless something else is in charge of the keys.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.isComposing || model.recording) return;
      const open = [...document.querySelectorAll('dialog[open]')];
      if (open.some((dialog) => !embedded || !root.current?.contains(dialog))) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        if (embedded) model.requestClose();
        else model.escape();
      } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 's' && model.screen !== 'picker') {
        event.preventDefault();
        model.saveNow();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [model, embedded]);

  const saver = model.saver;
  const template = model.template;
  const busyReason = runState.blockedReason;

  let body: React.ReactNode;
  if (model.loading) body = <p className="editor-status" role="status">{t('불러오는 중…', 'Loading…')}</p>;
  else if (model.loadFailed)
    body = (
      <div className="editor-status" role="alert">
        <p>{model.failure}</p>
        <button type="button" className="ui-button" onClick={() => void model.load()}>
          {t('다시 불러오기', 'Reload')}
        </button>
      </div>
    );
  else if (model.screen === 'picker')
    body = (
      <SkillPicker
        chosen={template?.id ?? null}
        environment={model.env}
        onPick={(picked) => model.pick(picked)}
        deck={deck}
        onDeck={setDeck}
        query={query}
        onQuery={setQuery}
      />
    );
  else
    body = (
      <SkillSetup
        template={template}
        skill={model.skill}
        appearance={model.appearance}
        shortcut={model.shortcut}
        fullCaptureOutput={model.fullCaptureOutput}
        legacy={model.legacy}
        problem={model.problem}
        failureTarget={model.failureTarget}
        failure={model.failure}
        focusName={model.focusName}
        onName={(name) => model.setName(name)}
        onAction={(action, name, choice) => model.setAction(action, name, choice)}
        onAppIcon={(url) => model.setAppIcon(url)}
        onShortcut={(shortcut) => model.setShortcut(shortcut)}
        onRecordingChange={(recording) => model.setRecording(recording)}
        onIcon={(name) => model.setIcon(name)}
        onColor={(colour) => model.setColor(colour)}
        onIconColor={(colour) => model.setIconColor(colour)}
      />
    );

  // The footer's feedback line: the first that holds.
  const result = model.result;
  let feedback: React.ReactNode = null;
  if (model.failure && (model.failureTarget === null || model.screen === 'customize') && !model.loadFailed)
    feedback = <span className="editor-failure" role="alert">{model.failure}</span>;
  else if (model.running) feedback = <span className="editor-running">{skillFlow.running}</span>;
  else if (busyReason) feedback = <span className="editor-busy">{busyReason}</span>;
  else if (result?.cancelled) feedback = <span>{skillFlow.cancelled}</span>;
  else if (result && (result.failed > 0 || result.partial > 0)) feedback = <span>{skillFlow.ranPartly}</span>;
  else if (result)
    feedback = (
      <span className="editor-success" aria-label={skillFlow.ran}>
        <Icon path={UI_ICONS.check} size={16} />
      </span>
    );

  // The preview's badge: a try under way or its outcome, else the button at rest.
  const previewStatus: ButtonStatus = model.running
    ? 'running'
    : result
      ? runOutcome(result).state
      : model.kind === 'mode'
        ? 'off'
        : 'idle';

  const nameOnly = model.missing === null && model.skill.name.trim() === '';
  const picking = model.screen === 'picker';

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

  const leave = model.leave ? model.leaveQuestion : null;
  return (
    <section
      ref={root}
      className="button-editor"
      data-embedded={embedded || undefined}
      data-panel={panel || undefined}
      data-screen={model.screen}
      aria-label={model.pageTitle}
      onFocus={(event) => {
        if (isTextField(event.target)) saver.focusText();
      }}
      onBlur={(event) => {
        if (isTextField(event.target)) saver.leaveText();
      }}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && !event.nativeEvent.isComposing && event.target instanceof HTMLInputElement && isTextField(event.target))
          void saver.flush(true);
      }}
    >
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
      {!picking && !model.loading && !model.loadFailed && (
        <div className="editor-preview">
          <ButtonPreview
            name={model.skill.name}
            icon={model.skill.icon}
            appearance={model.appearance}
            status={previewStatus}
            ready={model.action !== undefined}
          />
          {!model.legacy && !model.isNew && (
            <button type="button" className="ui-button" data-size="small" onClick={() => model.setScreen('picker')}>
              {skillFlow.changeFunction}
            </button>
          )}
        </div>
      )}
      <div className="editor-body" inert={model.busy && !model.loading ? true : undefined}>
        {body}
      </div>
      {!picking && !model.loadFailed && (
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
      )}
      {model.switchTo && (
        <Modal title={skillFlow.switchTitle} onClose={() => model.answerSwitch(false)}>
          <p>{t('다른 기능으로 바꾸면 지금 입력한 설정이 사라집니다.', 'Changing the function will discard the settings you entered.')}</p>
          <div className="home-dialog-actions">
            <button type="button" className="cn-button" data-variant="outline" onClick={() => model.answerSwitch(false)}>
              {skillFlow.switchKeep}
            </button>
            <button type="button" className="cn-button" onClick={() => model.answerSwitch(true)}>
              {t('바꾸기', 'Change')}
            </button>
          </div>
        </Modal>
      )}
      {leave && (
        <Modal title={leave.title} onClose={() => model.answerLeave(true)}>
          <p>{leave.body}</p>
          <div className="home-dialog-actions">
            <button type="button" className="cn-button" data-variant="outline" onClick={() => model.answerLeave(true)}>
              {leave.keep}
            </button>
            <button type="button" className="cn-button" data-variant="destructive" onClick={() => model.answerLeave(false)}>
              {leave.leave}
            </button>
          </div>
        </Modal>
      )}
      {model.deleting && (
        <Modal title={t(`이 기능${objectParticle('기능')} 삭제하시겠습니까?`, 'Delete this function?')} onClose={() => model.cancelDelete()}>
          <p>
            {t(
              '홈과 패드에서 사라지고, 버튼 모양과 실행 단축키도 함께 지워집니다.',
              'This removes the button from home and the pad, along with its appearance and shortcut.',
            )}
          </p>
          <div className="home-dialog-actions">
            <button type="button" className="cn-button" data-variant="outline" onClick={() => model.cancelDelete()}>
              {t('취소', 'Cancel')}
            </button>
            <button type="button" className="cn-button" data-variant="destructive" onClick={() => void model.confirmDelete()}>
              {t('삭제', 'Delete')}
            </button>
          </div>
        </Modal>
      )}
    </section>
  );
});

export type { MadeButton };
