// The setup form of the device templates that set one value: the default output, a microphone's
// mute, a volume level or a monitor's brightness. It reads the devices when first shown and reports
// every change as a whole new action; it changes no device itself.
import '../../styles/home-panel.css';
import { useEffect, useId, useRef, useState } from 'react';
import { api, errorMessage } from '../../shared/api';
import { deviceDisplayName } from '../../shared/text/device-name';
import { friendlyDeviceName } from './mode-state';
import type { DeviceInfo, SetDevice } from '../../shared/flow';
import { t, useLocale } from '../../shared/text/i18n';
import { suggestedName } from '../../shared/template-setup';
import { Segmented } from '../../shared/ui/ds/Segmented';
import { Slider } from '../../shared/ui/ds/Slider';

export interface DeviceSettingProps {
  action: SetDevice;
  problem: string | null;
  onChange(next: SetDevice, name?: string): void;
}

const checking = () => t('연결된 기기를 확인하는 중…', 'Checking connected devices…');
const noDevices = () => t('사용할 수 있는 장치가 없습니다. 장치를 연결한 뒤 다시 확인하세요.', 'No devices available. Connect a device and try again.');

// The devices a form chooses among.
export function formDevices(action: SetDevice, devices: readonly DeviceInfo[]): DeviceInfo[] {
  switch (action.setting.kind) {
    case 'microphone_mute':
      return devices.filter((device) => device.kind === 'microphone');
    case 'brightness':
      return devices.filter((device) => device.kind === 'brightness' && device.supported !== false);
    default:
      return devices.filter((device) => device.kind === 'output');
  }
}

// The action with the one device filled in when the setting waits for one and only one is there; the
// default output is never chosen by itself.
export function automaticChoice(action: SetDevice, devices: readonly DeviceInfo[]): SetDevice | null {
  const setting = action.setting;
  if (setting.kind === 'output_device' || setting.device_id !== '') return null;
  const choices = formDevices(action, devices);
  return choices.length === 1 ? { ...action, setting: { ...setting, device_id: choices[0].id } } : null;
}

// A device as this form names it: without the last bracketed group, then in the screen's language.
const shownName = (name: string) => deviceDisplayName(friendlyDeviceName(name));

function RadioList(props: { label: string; devices: readonly DeviceInfo[]; selected: string | null; note?: (device: DeviceInfo) => string | null; onPick(device: DeviceInfo): void }) {
  const name = useId();
  return (
    <div role="radiogroup" aria-label={props.label} className="device-setting-list">
      {props.devices.map((device) => {
        const note = props.note?.(device);
        return (
          <label key={device.id} className="ds-radio-row">
            <input type="radio" name={name} checked={device.id === props.selected} onChange={() => props.onPick(device)} />
            <span>{shownName(device.name)}</span>
            {note && <span className="device-setting-note">{note}</span>}
          </label>
        );
      })}
    </div>
  );
}

export function DeviceSetting({ action, problem, onChange }: DeviceSettingProps) {
  useLocale();
  const [devices, setDevices] = useState<DeviceInfo[]>([]);
  const [defaultOutput, setDefaultOutput] = useState<string | null>(null);
  const [loading, setLoading] = useState(true);
  const [failure, setFailure] = useState('');
  const latest = useRef({ action, onChange });
  latest.current = { action, onChange };

  const load = async () => {
    setLoading(true);
    setFailure('');
    try {
      setDevices(await api.listDevices());
    } catch (error) {
      setFailure(errorMessage(error));
    }
    try {
      const value = await api.readDevice({ kind: 'output_device' });
      setDefaultOutput(value.kind === 'output_roles' ? (value.value.find((id) => id !== '') ?? null) : null);
    } catch {
      setDefaultOutput(null);
    }
    setLoading(false);
  };
  useEffect(() => {
    void load();
  }, []);

  useEffect(() => {
    const chosen = automaticChoice(latest.current.action, devices);
    if (chosen) latest.current.onChange(chosen);
  }, [devices, action.setting]);

  const kind = action.setting.kind;
  const refresh = (
    <button type="button" className="cn-button" data-variant="outline" disabled={loading} onClick={() => void load()}>
      {loading ? t('새로고침 중…', 'Refreshing…') : t('장치 목록 새로고침', 'Refresh devices')}
    </button>
  );
  const alert = failure && (
    <p className="device-setting-failure" role="alert">
      {failure}
    </p>
  );
  const problemLine = (shown: boolean) => shown && problem && <p className="device-setting-problem">{problem}</p>;
  const selectedId = action.setting.kind === 'output_device' ? null : action.setting.device_id;
  const pickDevice = (device: DeviceInfo) => {
    if (action.setting.kind === 'output_device') return;
    onChange({ ...action, setting: { ...action.setting, device_id: device.id } });
  };

  if (kind === 'output_device') {
    const outputs = formDevices(action, devices);
    const roles = action.value.kind === 'output_roles' ? action.value.value : [];
    return (
      <div className="device-setting">
        <h3>{t('소리를 재생할 장치', 'Audio output device')}</h3>
        {loading && outputs.length === 0 ? (
          <p role="status">{checking()}</p>
        ) : outputs.length === 0 ? (
          <p>{t('사용할 수 있는 출력 장치가 없습니다. 장치를 연결한 뒤 다시 확인하세요.', 'No output devices available. Connect a device and try again.')}</p>
        ) : (
          <RadioList
            label={t('소리를 재생할 장치', 'Audio output device')}
            devices={outputs}
            selected={roles[0] ?? null}
            note={(device) => (device.id === defaultOutput ? t('Windows 기본 출력', 'Windows default output') : null)}
            onPick={(device) =>
              onChange(
                { setting: { kind: 'output_device' }, value: { kind: 'output_roles', value: [device.id, device.id, device.id] } },
                suggestedName('output_device', shownName(device.name)),
              )
            }
          />
        )}
        {refresh}
        {problemLine(outputs.length > 0)}
        {alert}
      </div>
    );
  }

  if (kind === 'microphone_mute') {
    const microphones = formDevices(action, devices);
    const muted = action.value.kind !== 'toggle' || action.value.value;
    return (
      <div className="device-setting">
        <h3>{t('마이크', 'Microphone')}</h3>
        <Segmented
          label={t('마이크', 'Microphone')}
          value={muted ? 'off' : 'on'}
          options={[
            { value: 'off', label: t('끄기', 'Turn off') },
            { value: 'on', label: t('켜기', 'Turn on') },
          ]}
          onchange={(value) => onChange({ ...action, value: { kind: 'toggle', value: value === 'off' } })}
        />
        {loading && microphones.length === 0 ? (
          <p role="status">{checking()}</p>
        ) : microphones.length === 0 ? (
          <p>{noDevices()}</p>
        ) : (
          microphones.length > 1 && (
            <>
              <h3>{t('바꿀 마이크', 'Microphone to change')}</h3>
              <RadioList label={t('바꿀 마이크', 'Microphone to change')} devices={microphones} selected={selectedId} onPick={pickDevice} />
            </>
          )
        )}
        {problemLine(microphones.length > 1)}
        {alert}
      </div>
    );
  }

  const volume = kind === 'volume';
  const list = formDevices(action, devices);
  const level = action.value.kind === 'percent' ? action.value.value : 50;
  const listLabel = volume ? t('소리를 재생할 장치', 'Audio output device') : t('밝기를 바꿀 모니터', 'Monitor to adjust');
  return (
    <div className="device-setting">
      <h3>{volume ? t('맞출 음량', 'Target volume') : t('밝기', 'Brightness')}</h3>
      <div className="device-setting-level">
        <Slider
          label={volume ? t('맞출 음량', 'Target volume') : t('밝기', 'Brightness')}
          value={level}
          step={5}
          oninput={(value) => onChange({ ...action, value: { kind: 'percent', value: Math.max(0, Math.min(100, Math.round(value))) } })}
        />
        <span>{level}%</span>
      </div>
      {loading && list.length === 0 ? (
        <p role="status">{checking()}</p>
      ) : list.length === 0 ? (
        <p>{noDevices()}</p>
      ) : (
        <RadioList label={listLabel} devices={list} selected={selectedId} onPick={pickDevice} />
      )}
      {refresh}
      {problemLine(true)}
      {alert}
    </div>
  );
}
