// The line under (or above) a pad that reports a failure, a refused press or loading. It takes no
// room while it has nothing to say.
import { forwardRef } from 'react';
import { t } from '../shared/text/i18n';

export interface PadNoticeProps {
  place: 'panel' | 'popup' | 'home';
  notice?: string | null;
  blocked?: string | null;
  loading?: boolean;
  fixable?: boolean;
  dismissable?: boolean;
  retryable?: boolean;
  retrying?: boolean;
  unavailable?: boolean;
  onFix?: () => void;
  onRetry?: () => void;
  onDismiss?: () => void;
}

export const PadNotice = forwardRef<HTMLDivElement, PadNoticeProps>(function PadNotice(
  { place, notice, blocked, loading = false, fixable = false, dismissable = false, retryable = true, retrying = false, unavailable = false, onFix, onRetry, onDismiss },
  ref,
) {
  const shown = Boolean(notice || blocked || loading);
  return (
    <div ref={ref} className="pad-notice" data-place={place} aria-live="polite" hidden={!shown}>
      {notice ? (
        <>
          <span role="alert" className="pad-notice-text" data-danger="true">
            {notice}
          </span>
          <span className="pad-notice-actions">
            {fixable ? (
              <button type="button" className="pad-notice-button" onClick={onFix}>
                {t('고치기', 'Fix')}
              </button>
            ) : (
              retryable && (
                <button
                  type="button"
                  className="pad-notice-button"
                  disabled={retrying}
                  aria-disabled={unavailable || undefined}
                  onClick={onRetry}
                >
                  {t('다시 시도', 'Try again')}
                </button>
              )
            )}
            {dismissable && (
              <button type="button" className="pad-notice-button" onClick={onDismiss}>
                {t('닫기', 'Close')}
              </button>
            )}
          </span>
        </>
      ) : blocked ? (
        <span className="pad-notice-text">{blocked}</span>
      ) : (
        shown && <span className="pad-notice-text">{t('불러오는 중…', 'Loading…')}</span>
      )}
    </div>
  );
});
