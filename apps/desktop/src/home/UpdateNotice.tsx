// The strip that says once, on the first home page after an update, which version arrived. The
// program hands the version out at most once; a notice that cannot be read is no reason to trouble
// the home page, so a failure shows nothing, and so does a failed "see what changed".
import { useEffect, useRef, useState } from 'react';
import { api } from '../shared/api';
import { t, useLocale } from '../shared/text/i18n';
import { UI_ICONS } from '../shared/ui/icons';
import { IconButton } from '../shared/ui/ds/IconButton';
import { Icon } from '../shared/ui/Icon';

export function UpdateNotice() {
  useLocale();
  const [version, setVersion] = useState<string | null>(null);
  const asked = useRef(false);

  // Asked once for the life of the page: the program records the version as announced when it answers.
  useEffect(() => {
    if (asked.current) return;
    asked.current = true;
    api.takeWhatsNew().then(
      (answer) => {
        if (typeof answer === 'string') setVersion(answer);
      },
      () => {},
    );
  }, []);

  if (version === null) return null;
  const close = t('알림 닫기', 'Close notice');
  return (
    <div className="update-notice" role="status">
      <Icon path={UI_ICONS.info} size={20} />
      <span className="update-notice-text">
        {t(`KESTOVAN이 ${version} 버전으로 업데이트되었습니다.`, `KESTOVAN was updated to version ${version}.`)}
      </span>
      <button
        type="button"
        className="ui-button"
        data-size="small"
        onClick={() => void api.openSite('updates').catch(() => {})}
      >
        {t('바뀐 점 보기', 'See what changed')}
        <Icon path={UI_ICONS.externalLink} size={16} />
      </button>
      <IconButton icon="close" label={close} size="small" onclick={() => setVersion(null)} />
    </div>
  );
}
