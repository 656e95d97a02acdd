// The report bubble beside the bar's island: the question before one mode replaces another, a run
// that fell short or a tool that failed (with "Fix", "Try again" and "Retry restore" where they
// apply), a finished run, or the step a run is at. Nothing when there is nothing to say.
import '../styles/bar.css';
import type { ReactNode } from 'react';
import { t } from '../shared/text/i18n';
import { modeStore } from '../shared/store';
import type { BarWindow } from './use-bar-window';

export function barNote(bar: BarWindow): ReactNode {
  const { run, presence, modes, name, trouble, failure, setFailure, press, fix, redraw } = bar;
  const activity = presence.activity;
  const question = run.switching && modes.current ? { from: modes.current.name, to: name(run.switching) } : null;
  if (question) {
    return (
      <>
        <p className="bar-note-text">
          {t(`${question.from} 끄고 ${question.to} 켜시겠습니까?`, `Turn off ${question.from} and turn on ${question.to}?`)}
        </p>
        <div className="bar-note-actions">
          <button type="button" className="pad-notice-button" onClick={() => ((run.switching = null), redraw())}>
            {t('취소', 'Cancel')}
          </button>
          <button type="button" className="pad-notice-button" data-strong="true" onClick={() => run.switching && press(run.switching, true)}>
            {t('전환', 'Switch')}
          </button>
        </div>
      </>
    );
  }
  if (trouble || failure || activity.kind === 'done') {
    const subject = run.retrySkill ?? run.fixSkill;
    let title = '';
    let text = trouble ?? failure?.text ?? '';
    if (trouble && subject) {
      for (const candidate of [name(subject), subject.name])
        if (trouble.startsWith(`${candidate} · `)) {
          title = candidate;
          text = trouble.slice(candidate.length + 3);
          break;
        }
    } else if (!trouble && !failure && activity.kind === 'done') {
      title = activity.name;
      text = activity.failed ?? t('완료', 'Done');
    } else if (failure) title = 'KESTOVAN';
    const retry = trouble
      ? run.retrySkill && (() => press(run.retrySkill!))
      : failure
        ? failure.retry
        : activity.kind === 'done' && activity.retry
          ? () => press(activity.retry!)
          : null;
    const restore =
      !trouble && !failure && activity.kind === 'done' && activity.failed && activity.phase && modes.current?.state === 'needs_attention';
    const failed = Boolean(trouble || failure || (activity.kind === 'done' && activity.failed));
    return (
      <>
        <p className="bar-note-text" role={failed ? 'alert' : undefined} data-danger={failed || undefined}>
          {title && <strong>{title}</strong>}
          {text}
        </p>
        {failed && (
          <div className="bar-note-actions">
            {trouble && run.fixSkill && (
              <button type="button" className="pad-notice-button" data-strong="true" onClick={() => fix(run.fixSkill!.id)}>
                {t('고치기', 'Fix')}
              </button>
            )}
            {retry && (
              <button type="button" className="pad-notice-button" disabled={run.busy !== null} onClick={retry}>
                {t('다시 시도', 'Try again')}
              </button>
            )}
            {restore && (
              <button type="button" className="pad-notice-button" onClick={() => void modeStore.stop()}>
                {t('복원 다시 시도', 'Retry restore')}
              </button>
            )}
            <button
              type="button"
              className="pad-notice-button"
              onClick={() => {
                run.dismiss();
                setFailure(null);
                presence.setActivity({ kind: 'idle' });
              }}
            >
              {t('닫기', 'Close')}
            </button>
          </div>
        )}
      </>
    );
  }
  if (activity.kind === 'running') {
    const steps = activity.total > 1 ? ` · ${Math.min(activity.at + 1, activity.total)}/${activity.total}` : '';
    return (
      <p className="bar-note-text">
        <strong>{activity.name}</strong>
        {steps}
        {activity.action && ` · ${activity.action}`}
      </p>
    );
  }
  return null;
}
