// The settings page. Its rows are built with the settings feature; until then it draws the page frame
// and leaves through its breadcrumb and Escape.
import { useEffect } from 'react';
import { t, useLocale } from '../lib/i18n';
import { Breadcrumb } from './ds/Breadcrumb';

export interface SettingsProps {
  onClose: () => void;
}

export function Settings({ onClose }: SettingsProps) {
  useLocale();
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !event.defaultPrevented) onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);
  return (
    <div className="ds-page" data-page="settings">
      <header className="ds-page-header">
        <div className="ds-column">
          <Breadcrumb title={t('설정', 'Settings')} onhome={onClose} />
        </div>
      </header>
      <div className="ds-page-body">
        <div className="ds-column" />
      </div>
    </div>
  );
}
