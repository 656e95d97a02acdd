// One mark for a button's status, with the status's words as its tooltip; nothing for a button at
// rest. The mark holds no words of its own: the button's accessible name carries them.
import { statusBusy, statusLabel, type ButtonStatus } from '../run/button-status';
import { UI_ICONS } from './icons';
import { useLocale } from '../text/i18n';
import { Icon } from './Icon';

export interface StatusBadgeProps {
  status: ButtonStatus;
  size?: 'small' | 'normal';
}

const DANGER = new Set<ButtonStatus>(['failed', 'partial', 'attention']);

function mark(status: ButtonStatus, size: number) {
  if (status === 'on' || status === 'off') return <span className="status-dot" data-on={status === 'on'} />;
  if (statusBusy(status)) return <span className="ds-progress" />;
  if (status === 'succeeded') return <Icon path={UI_ICONS.check} size={size} className="ds-success" />;
  if (status === 'cancelled') return <Icon path={UI_ICONS.stop} size={size} />;
  if (status === 'unavailable') return <Icon path={UI_ICONS.disconnected} size={size} />;
  return <Icon path={UI_ICONS.alert} size={size} />;
}

export function StatusBadge({ status, size = 'normal' }: StatusBadgeProps) {
  useLocale();
  if (status === 'idle') return null;
  return (
    <span
      className="status-badge"
      data-status={status}
      data-size={size}
      data-danger={DANGER.has(status) || undefined}
      title={statusLabel(status)}
      aria-hidden="true"
    >
      {mark(status, size === 'small' ? 14 : 16)}
    </span>
  );
}
