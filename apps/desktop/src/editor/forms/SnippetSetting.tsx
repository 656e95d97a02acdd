// The text a snippet button types into the window in front or puts on the clipboard. Characters are
// counted as the person sees them (code points), so an emoji counts once.
import { useId } from 'react';
import { skillFlow } from '../../shared/text/copy-editor';
import { t, useLocale } from '../../shared/text/i18n';
import { SNIPPET_LIMIT } from '../../shared/template-setup';
import type { Action } from '../../shared/types';

type SnippetAction = Extract<Action, { type: 'type_text' | 'copy_text' }>;

export interface SnippetSettingProps {
  action: SnippetAction;
  problem: string | null;
  onChange: (action: Action) => void;
}

function textOf(action: SnippetAction): string {
  if (action.type === 'copy_text') return action.params.text;
  const params = action.params;
  if ('text' in params) return params.text;
  return params.source.mode === 'fixed' ? params.source.text : '';
}

const make = (type: SnippetAction['type'], text: string): Action =>
  type === 'copy_text' ? { type, params: { text } } : { type, params: { text } };

const examples = () => [
  {
    label: t('답장 예시', 'Reply example'),
    lines: [
      t('안녕하세요.', 'Hello,'),
      t('문의해 주셔서 감사합니다.', 'Thank you for your message.'),
      t('내용을 확인한 뒤 답변드리겠습니다.', 'I will review it and get back to you.'),
    ],
  },
  {
    label: t('회의 메모 예시', 'Meeting notes example'),
    lines: [t('회의 주제:', 'Meeting topic:'), t('결정한 내용:', 'Decisions:'), t('다음 할 일:', 'Next steps:')],
  },
];

export function SnippetSetting({ action, problem, onChange }: SnippetSettingProps) {
  useLocale();
  const text = textOf(action);
  const count = [...text].length;
  const selectId = useId();
  const areaId = useId();
  const tooLong = count > SNIPPET_LIMIT;
  const shown = tooLong ? skillFlow.snippetTooLong(SNIPPET_LIMIT) : problem;
  return (
    <div className="setting-form" data-setting="snippet">
      <label className="setting-label" htmlFor={selectId}>
        {t('문구를 사용할 방법', 'How to use the text')}
      </label>
      <select
        id={selectId}
        className="cn-input"
        value={action.type}
        onChange={(event) => onChange(make(event.currentTarget.value as SnippetAction['type'], text))}
      >
        <option value="type_text">{t('현재 창에 입력', 'Type in the active window')}</option>
        <option value="copy_text">{t('클립보드에 복사', 'Copy to clipboard')}</option>
      </select>
      <label className="setting-label" htmlFor={areaId}>
        {skillFlow.askSnippet}
      </label>
      <textarea
        id={areaId}
        className="cn-input setting-textarea"
        rows={5}
        placeholder={skillFlow.snippetPlaceholder}
        value={text}
        onChange={(event) => onChange(make(action.type, event.currentTarget.value))}
      />
      <p className="setting-note">
        {count} / {SNIPPET_LIMIT}
        {t('자', ' characters')}
        {' · '}
        {action.type === 'copy_text'
          ? t('복사 후 원하는 곳에 직접 붙여넣습니다.', 'Paste the copied text wherever you need it.')
          : t('실행 전에 입력할 창의 입력칸에 커서를 두세요.', 'Place the cursor in the target text field before running.')}
      </p>
      {text === '' && (
        <div className="setting-examples">
          {examples().map((example) => (
            <button
              key={example.label}
              type="button"
              className="ui-button"
              data-size="small"
              onClick={() => onChange(make(action.type, example.lines.join('\n')))}
            >
              {example.label}
            </button>
          ))}
        </div>
      )}
      {shown && (
        <p className="setting-problem" data-danger={tooLong || undefined}>
          {shown}
        </p>
      )}
    </div>
  );
}
