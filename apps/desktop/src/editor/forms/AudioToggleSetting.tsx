// The setup form of the template that switches between two audio devices: A when B is in use, and
// otherwise A. It reads the devices of the chosen direction again whenever the direction changes.
import '../../styles/home-panel.css';
import { useEffect, useRef, useState } from 'react';
import { api, errorMessage } from '../../shared/api';
import { deviceDisplayName } from '../../shared/text/device-name';
import type { DeviceInfo } from '../../shared/flow';
import { t, useLocale } from '../../shared/text/i18n';
import type { ToggleAudioDevice } from '../../shared/types';

export interface AudioToggleSettingProps {
  command: ToggleAudioDevice;
  problem: string | null;
  onChange(next: ToggleAudioDevice): void;
}

export function AudioToggleSetting({ command, problem, onChange }: AudioToggleSettingProps) {
  useLocale();
  const [devices, setDevices] = useState<DeviceInfo[]>([]);
  const [loading, setLoading] = useState(false);
  const [failure, setFailure] = useState('');
  const sequence = useRef(0);
  const kind = command.direction === 'input' ? 'microphone' : 'output';

  const load = async () => {
    const asked = ++sequence.current;
    setLoading(true);
    setFailure('');
    try {
      const listed = (await api.listDevices(kind)).filter((device) => device.kind === kind);
      if (asked !== sequence.current) return;
      setDevices(listed);
    } catch (error) {
      if (asked !== sequence.current) return;
      setFailure(errorMessage(error));
    }
    setLoading(false);
  };
  useEffect(() => {
    void load();
    return () => {
      sequence.current += 1;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [kind]);

  const noun = command.direction === 'input' ? t('마이크', 'Microphone') : t('출력 장치', 'Output');
  const usable = devices.filter((device) => device.supported !== false).length;
  const slot = (which: 'a' | 'b') => {
    const other = which === 'a' ? command.b : command.a;
    const saved = command[which];
    const known = devices.some((device) => device.id === saved);
    return (
      <label className="control-editor-field" key={which}>
        <span>{`${noun} ${which.toUpperCase()}`}</span>
        <select
          className="cn-input"
          value={saved}
          disabled={loading}
          onChange={(event) => onChange({ ...command, [which]: event.currentTarget.value })}
        >
          <option value="" disabled>
            {t('장치를 선택하세요', 'Choose a device')}
          </option>
          {saved !== '' && !known && (
            <option value={saved} disabled>
              {t('저장된 장치 · 연결 확인 필요', 'Saved device · check connection')}
            </option>
          )}
          {devices.map((device) => (
            <option key={device.id} value={device.id} disabled={device.supported === false || (device.id === other && other !== '')}>
              {deviceDisplayName(device.name)}
            </option>
          ))}
        </select>
      </label>
    );
  };

  const status = loading
    ? t('장치를 불러오는 중…', 'Loading devices…')
    : failure || (usable < 2 ? t('연결된 장치가 두 개 이상 필요합니다.', 'At least two connected devices are needed.') : '');
  return (
    <div className="device-setting">
      <p>{t('A를 사용 중이면 B로, 그 외에는 A로 전환합니다.', 'Switches to B when A is in use; otherwise switches to A.')}</p>
      {slot('a')}
      {slot('b')}
      {status && (
        <p className="device-setting-status" role={failure && !loading ? 'alert' : 'status'}>
          {status}
        </p>
      )}
      {problem && <p className="device-setting-problem">{problem}</p>}
      <button type="button" className="cn-button" data-variant="outline" disabled={loading} onClick={() => void load()}>
        {t('장치 새로고침', 'Refresh devices')}
      </button>
      <p className="device-setting-note">
        {t(
          '설정하는 동안에는 장치를 바꾸지 않습니다. Windows 기본 장치를 바꾸며, 앱에서 따로 고른 장치는 유지될 수 있습니다.',
          'Editing does not switch devices. This changes the Windows default; devices selected inside an app may stay unchanged.',
        )}
      </p>
    </div>
  );
}
