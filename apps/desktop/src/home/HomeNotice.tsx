// The notice under the board (or under the bar's preview): a failure, a refusal, or loading, with
// "Fix", "Try again" and "Close" where they apply.
import { t } from '../shared/text/i18n';
import { padStore } from '../pad/store';
import type { HomeModels } from './use-home-models';

export function HomeNotice({ home }: { home: HomeModels }) {
  const { session, run, arrange, edit, trouble, setTrouble } = home;
  // The runner's refusal shows only while what refused it still holds.
  const blocked = session.unavailable ? run.blocked : null;
  const notice = trouble || session.failure || blocked || '';
  const loading = !padStore.layout && !padStore.error;
  if (!notice && !loading) return null;
  return (
    <div className="home-notice" role={notice ? 'alert' : 'status'}>
      <span>{notice || t('불러오는 중…', 'Loading…')}</span>
      {notice && run.fixSkill && (
        <button type="button" onClick={() => run.fixSkill && edit.openEditor(run.fixSkill.id)}>
          {t('고치기', 'Fix')}
        </button>
      )}
      {notice && !run.fixSkill && !arrange.refusal && (
        <button type="button" onClick={() => { setTrouble(''); void session.reload().catch(() => {}); }}>
          {t('다시 시도', 'Try again')}
        </button>
      )}
      {notice && (
        <button type="button" onClick={() => { setTrouble(''); run.dismiss(); }}>
          {t('닫기', 'Close')}
        </button>
      )}
    </div>
  );
}
