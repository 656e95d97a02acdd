// The program of an open-app or program-schedule action, chosen in the program picker, and for a
// schedule the two local times at which it opens and closes. Times are kept in Unix seconds and shown
// as the local date and time to the minute, the form a local date-time field takes.
import { useRef, useState } from 'react';
import { t, useLocale } from '../../shared/text/i18n';
import { skillIconPaths, UI_ICONS } from '../../shared/ui/icons';
import { appIconStore } from '../../shared/store';
import { suggestedName } from '../../shared/template-setup';
import type { Action, AppChoice, AppRef } from '../../shared/types';
import { AppPicker } from '../../library/AppPicker';
import { Icon } from '../../shared/ui/Icon';

type ProgramAction = Extract<Action, { type: 'open_app' | 'program_schedule' }>;

export interface AppScheduleSettingProps {
  action: ProgramAction;
  appIcon: string | null;
  problem: string | null;
  onChange: (action: Action, suggestedName?: string, choice?: AppChoice) => void;
  onAppIcon?: (url: string | null) => void;
}

const two = (n: number) => String(n).padStart(2, '0');

// Stored seconds as a local date-time field shows them; none (null or 0) is an empty field.
export function scheduleFieldText(seconds: number | null | undefined): string {
  if (!seconds) return '';
  const at = new Date(seconds * 1000);
  if (Number.isNaN(at.getTime())) return '';
  const year = String(at.getFullYear()).padStart(4, '0');
  return `${year}-${two(at.getMonth() + 1)}-${two(at.getDate())}T${two(at.getHours())}:${two(at.getMinutes())}`;
}

// A local date-time field's text as Unix seconds, rounded down; an empty or unreadable field is none.
export function scheduleFieldSeconds(text: string): number | null {
  const match = /^(\d{4,})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?$/u.exec(text);
  if (!match) return null;
  const [, year, month, day, hour, minute, second] = match.map(Number);
  const at = new Date(year, month - 1, day, hour, minute, Number.isNaN(second) ? 0 : second);
  const ms = at.getTime();
  return Number.isNaN(ms) ? null : Math.floor(ms / 1000);
}

export function scheduleName(program: string): string {
  const name = program.trim();
  return name === '' ? '' : t(`${name} 예약`, `Schedule ${name}`);
}

export function AppScheduleSetting({ action, appIcon, problem, onChange, onAppIcon }: AppScheduleSettingProps) {
  useLocale();
  const [picking, setPicking] = useState(false);
  const opener = useRef<HTMLButtonElement>(null);
  // The action as last reported, for the icon that arrives after it.
  const latest = useRef(action);
  latest.current = action;
  const app = action.params.app;
  const bound = app.binding_id !== '';

  const done = () => {
    setPicking(false);
    requestAnimationFrame(() => opener.current?.focus());
  };

  const pick = (ref: AppRef, choice: AppChoice) => {
    done();
    if (action.type === 'program_schedule') {
      onChange({ ...action, params: { ...action.params, app: ref } }, scheduleName(ref.display_name), choice);
    } else {
      onChange({ type: 'open_app', params: { app: ref } }, suggestedName('app', ref.display_name), choice);
    }
    if (!onAppIcon) return;
    void appIconStore.get(choice, true).then((icon) => {
      const now = latest.current;
      if (now.type === 'open_app' && now.params.app.binding_id === ref.binding_id) onAppIcon(icon);
    });
  };

  const setTime = (field: 'start_at' | 'close_at', text: string) => {
    if (action.type !== 'program_schedule') return;
    onChange({ ...action, params: { ...action.params, [field]: scheduleFieldSeconds(text) } });
  };

  return (
    <div className="setting-form app-schedule">
      <h3 className="setting-heading">{t('실행할 프로그램', 'Program to open')}</h3>
      {bound ? (
        <div className="app-schedule-app">
          {appIcon ? <img src={appIcon} alt="" width={32} height={32} /> : <Icon path={skillIconPaths('grid')} size={28} />}
          <span className="app-schedule-name">{app.display_name}</span>
          <button ref={opener} type="button" className="cn-button" data-variant="outline" onClick={() => setPicking(true)}>
            {t('변경', 'Change')}
          </button>
        </div>
      ) : (
        <button ref={opener} type="button" className="cn-button app-schedule-choose" data-variant="outline" onClick={() => setPicking(true)}>
          {t('프로그램 선택', 'Choose program')}
          <Icon path={UI_ICONS.chevronRight} size={16} />
        </button>
      )}
      {action.type === 'program_schedule' && (
        <>
          <label className="app-schedule-time">
            <span>{t('실행 시각', 'Open at')}</span>
            <input
              type="datetime-local"
              step={60}
              value={scheduleFieldText(action.params.start_at)}
              onChange={(event) => setTime('start_at', event.currentTarget.value)}
            />
          </label>
          <label className="app-schedule-time">
            <span>{t('닫을 시각', 'Close at')}</span>
            <input
              type="datetime-local"
              step={60}
              value={scheduleFieldText(action.params.close_at)}
              onChange={(event) => setTime('close_at', event.currentTarget.value)}
            />
          </label>
          <p className="setting-note">
            {t(
              '한 번만 실행합니다. KESTOVAN이 켜져 있어야 하고, 절전 중에 지난 예약은 건너뜁니다.',
              'Runs once while KESTOVAN is open. Schedules missed during sleep are skipped.',
            )}
          </p>
          {action.params.close_at ? (
            <p className="setting-note">
              {t('닫을 때 앱이 저장할지 물으면 직접 선택하세요.', 'If the app asks to save before closing, choose an option yourself.')}
            </p>
          ) : null}
        </>
      )}
      {problem && (
        <p className="setting-problem" role="status">
          {problem}
        </p>
      )}
      {picking && <AppPicker current={bound ? app.display_name : null} onPick={pick} onCancel={done} />}
    </div>
  );
}
