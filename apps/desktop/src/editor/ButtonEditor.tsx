// Where a button is made or changed: the function catalogue for a new button, then its setup screen,
// with trying, saving, deleting and leaving in the footer. Most buttons save themselves as they are
// edited; a program schedule and an older button that fits no function keep a save button.
import '../styles/editor.css';
import { forwardRef, useEffect, useImperativeHandle, useMemo, useRef, useState } from 'react';
import { EditorFooter } from './EditorFooter';
import { EditorHeader } from './EditorHeader';
import { EditorQuestions } from './EditorQuestions';
import { ButtonEditorModel, type EditorCallbacks, type MadeButton } from './model';
import { isTextField } from './auto-save';
import type { ButtonStatus } from '../shared/run/button-status';
import { skillFlow } from '../shared/text/copy-editor';
import { t, useLocale } from '../shared/text/i18n';
import { useModel } from '../shared/observable';
import { runOutcome } from '../shared/run/run';
import { runState } from '../shared/run/state';
import { ButtonPreview } from './ButtonPreview';
import { SkillPicker, ALL_DECKS, type PickerDeck } from '../library/SkillPicker';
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
  useModel(runState);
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

  const result = model.result;
  // The preview's badge: a try under way or its outcome, else the button at rest.
  const previewStatus: ButtonStatus = model.running
    ? 'running'
    : result
      ? runOutcome(result).state
      : model.kind === 'mode'
        ? 'off'
        : 'idle';

  const picking = model.screen === 'picker';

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
      <EditorHeader model={model} embedded={embedded} />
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
      {!picking && !model.loadFailed && <EditorFooter model={model} />}
      <EditorQuestions model={model} />
    </section>
  );
});

export type { MadeButton };
