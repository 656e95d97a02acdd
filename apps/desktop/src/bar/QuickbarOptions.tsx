// The quick-access bar's settings block: its size, whether its position is locked, and whether it
// stays shown. Every control saves at once through the window's preferences model.
import '../styles/home-panel.css';
import { useId } from 'react';
import { t, useLocale } from '../shared/text/i18n';
import { useModel } from '../shared/observable';
import type { QuickbarPreferences } from './options';
import { Segmented } from '../shared/ui/ds/Segmented';
import { Switch } from '../shared/ui/ds/Switch';

export function QuickbarOptions({ preferences }: { preferences: QuickbarPreferences }) {
  useLocale();
  useModel(preferences);
  const heading = useId();
  const { value, pinned, busy, error } = preferences;
  const sizes = [
    { value: '32', label: t('작게', 'Small') },
    { value: '40', label: t('기본', 'Default') },
    { value: '48', label: t('크게', 'Large') },
  ];
  return (
    <section className="quickbar-options" aria-labelledby={heading}>
      <h2 className="quickbar-options-title" id={heading}>
        {t('빠른 실행바 설정', 'Quick access bar settings')}
      </h2>
      <div className="quickbar-options-row">
        <span className="quickbar-options-label">{t('크기', 'Size')}</span>
        <Segmented
          label={t('빠른 실행바 크기', 'Quick access bar size')}
          value={String(value.size)}
          options={sizes}
          disabled={busy}
          onchange={(size) => void preferences.save({ size: Number(size), position_locked: value.position_locked })}
        />
      </div>
      <div className="quickbar-options-row">
        <span className="quickbar-options-label">{t('위치 고정', 'Lock position')}</span>
        <Switch
          label={t('빠른 실행바 위치 고정', 'Lock quick access bar position')}
          checked={value.position_locked}
          disabled={busy}
          onchange={(locked) => void preferences.save({ size: value.size, position_locked: locked })}
        />
      </div>
      <p className="quickbar-options-note">
        {t('끄면 빠른 실행바의 여백을 끌어 위치를 옮길 수 있습니다.', "When off, drag the bar's padding to move it.")}
      </p>
      <div className="quickbar-options-row">
        <span className="quickbar-options-label">{t('표시 유지', 'Keep visible')}</span>
        <Switch
          label={t('빠른 실행바 표시 유지', 'Keep quick access bar visible')}
          checked={pinned}
          disabled={busy}
          onchange={(on) => void preferences.keepVisible(on)}
        />
      </div>
      <p className="quickbar-options-note">
        {t(
          '바깥을 누르거나 전체 화면 앱을 사용해도 표시합니다. 호출 키로 숨길 수 있습니다.',
          'Keep showing it after outside clicks and over full-screen apps. The shortcut can still hide it.',
        )}
      </p>
      {error !== '' && (
        <p className="quickbar-options-error" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}
