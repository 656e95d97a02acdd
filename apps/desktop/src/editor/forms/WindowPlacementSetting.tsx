// The setup form of the window-placement template: where the window the person was using goes. Older
// buttons saved a key chord for it; those keep their four chord choices.
import '../../styles/home-panel.css';
import { useEffect, useId, useState } from 'react';
import { api } from '../../shared/api';
import { t, useLocale } from '../../shared/text/i18n';
import { choiceName, CURRENT_WINDOW_PRESETS, WINDOW_PLACEMENTS, windowPlacementAction, windowPlacementFor } from '../../shared/templates';
import type { Action } from '../../shared/types';

export type WindowPlacementAction = Extract<Action, { type: 'send_hotkey' } | { type: 'windows_utility' }>;

export interface WindowPlacementSettingProps {
  action: WindowPlacementAction;
  onChange(next: Action): void;
}

export function WindowPlacementSetting({ action, onChange }: WindowPlacementSettingProps) {
  useLocale();
  const note = useId();
  // undefined while it is read, null when it could not be.
  const [count, setCount] = useState<number | null | undefined>(undefined);
  useEffect(() => {
    let alive = true;
    api.monitorCount().then(
      (n) => alive && setCount(n),
      () => alive && setCount(null),
    );
    return () => {
      alive = false;
    };
  }, []);

  const chords = action.type === 'send_hotkey';
  const choices = chords ? WINDOW_PLACEMENTS : CURRENT_WINDOW_PRESETS;
  const selected = windowPlacementFor(action)?.id ?? '';
  const otherMonitorBlocked = count === undefined || (count !== null && count < 2);
  const status =
    count === undefined
      ? t('모니터를 확인하는 중…', 'Checking monitors…')
      : count === null
        ? t('모니터 수를 확인하지 못했습니다.', 'Could not check the number of monitors.')
        : count < 2
          ? t('현재는 다른 모니터로 이동할 수 없습니다.', 'Moving to another monitor is currently unavailable.')
          : '';
  return (
    <div className="device-setting">
      <label className="control-editor-field">
        <span>{t('창을 놓을 곳', 'Window position')}</span>
        <select
          className="cn-input"
          value={selected}
          aria-describedby={note}
          onChange={(event) => {
            const id = event.currentTarget.value;
            if (id === 'monitor' && otherMonitorBlocked) return;
            const next = windowPlacementAction(id);
            if (next) onChange(next);
          }}
        >
          {selected === '' && <option value="" disabled />}
          {choices.map((choice) => (
            <option key={choice.id} value={choice.id} disabled={choice.id === 'monitor' && otherMonitorBlocked}>
              {choiceName(choice)}
            </option>
          ))}
        </select>
      </label>
      <p className="device-setting-note" id={note}>
        {t(
          'KESTOVAN을 누르기 전에 쓰던 창을 옮깁니다. 다른 모니터로 이동하려면 모니터가 두 대 이상 필요합니다.',
          'Moves the window you were using before KESTOVAN. Moving to another monitor requires at least two monitors.',
        )}
      </p>
      {status && (
        <p className="device-setting-status" role="status">
          {status}
        </p>
      )}
    </div>
  );
}
