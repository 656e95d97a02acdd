// The setup form of the keep-awake and shutdown-timer templates: what the button does, and for how
// long. Only the presets can be chosen; a saved time that is not one of them shows none selected.
import '../../styles/home-panel.css';
import type { Action } from '../../shared/types';
import { t, useLocale } from '../../shared/text/i18n';
import { choiceName, KEEP_AWAKE_PRESETS, SHUTDOWN_PRESETS, type MinutesChoice } from '../../shared/templates';
import { Segmented } from '../../shared/ui/ds/Segmented';

export type KeepAwakeShutdownAction = Extract<Action, { type: 'study_mode' } | { type: 'windows_utility' }>;

export interface KeepAwakeShutdownSettingProps {
  action: KeepAwakeShutdownAction;
  onChange(next: KeepAwakeShutdownAction): void;
}

function minutesOptions(presets: readonly MinutesChoice[]) {
  return presets.map((preset) => ({ value: String(preset.minutes), label: choiceName(preset) }));
}

export function KeepAwakeShutdownSetting({ action, onChange }: KeepAwakeShutdownSettingProps) {
  useLocale();
  const heading = <h3>{t('이 버튼으로', 'This button')}</h3>;
  if (action.type === 'study_mode') {
    const start = action.params.operation === 'start' ? action.params : null;
    const awake = (minutes: number): KeepAwakeShutdownAction => ({
      type: 'study_mode',
      params: { operation: 'start', minutes, keep_screen_on: true },
    });
    return (
      <div className="device-setting">
        {heading}
        <Segmented
          label={t('이 버튼으로', 'This button')}
          value={start ? 'start' : 'stop'}
          options={[
            { value: 'start', label: t('화면 켜 두기', 'Keep awake') },
            { value: 'stop', label: t('해제', 'Release') },
          ]}
          onchange={(value) => onChange(value === 'stop' ? { type: 'study_mode', params: { operation: 'stop' } } : awake(60))}
        />
        {start && (
          <>
            <h3>{t('깨어 있을 시간', 'Keep awake for')}</h3>
            <Segmented
              label={t('깨어 있을 시간', 'Keep awake for')}
              value={String(start.minutes)}
              options={minutesOptions(KEEP_AWAKE_PRESETS)}
              onchange={(value) => onChange(awake(Number(value)))}
            />
          </>
        )}
        <p className="device-setting-note">
          {start
            ? t('시간이 지나면 자동으로 해제됩니다.', 'Ends automatically when the time is up.')
            : t('누르면 켜 둔 화면을 바로 해제하고 절전을 다시 허용합니다.', 'Pressing it ends Keep awake at once and allows sleep again.')}
        </p>
      </div>
    );
  }
  const timer = action.params.command === 'shutdown_timer' ? action.params : null;
  const schedule = (minutes: number): KeepAwakeShutdownAction => ({
    type: 'windows_utility',
    params: { command: 'shutdown_timer', minutes },
  });
  return (
    <div className="device-setting">
      {heading}
      <Segmented
        label={t('이 버튼으로', 'This button')}
        value={timer ? 'schedule' : 'cancel'}
        options={[
          { value: 'schedule', label: t('종료 예약', 'Schedule') },
          { value: 'cancel', label: t('예약 취소', 'Cancel') },
        ]}
        onchange={(value) => onChange(value === 'cancel' ? { type: 'windows_utility', params: { command: 'cancel_shutdown' } } : schedule(60))}
      />
      {timer && (
        <>
          <h3>{t('종료까지 남은 시간', 'Time until shutdown')}</h3>
          <Segmented
            label={t('종료까지 남은 시간', 'Time until shutdown')}
            value={String(timer.minutes)}
            options={minutesOptions(SHUTDOWN_PRESETS)}
            onchange={(value) => onChange(schedule(Number(value)))}
          />
        </>
      )}
      <p className="device-setting-note">
        {timer
          ? t(
              '버튼을 누른 시점부터 계산합니다. 저장하지 않은 작업이 있으면 Windows가 종료 전에 확인합니다.',
              'The time counts from the press. If there is unsaved work, Windows asks before shutting down.',
            )
          : t('누르면 예약된 종료를 취소합니다.', 'Pressing it cancels the scheduled shutdown.')}
      </p>
    </div>
  );
}
