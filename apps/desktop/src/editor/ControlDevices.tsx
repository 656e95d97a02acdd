// The device a pad control follows (an output or a monitor, or whichever is the default), and for
// brightness whether the monitors are adjusted together.
import '../styles/home-panel.css';
import { Switch } from '../shared/ui/ds/Switch';
import { shortDeviceName } from '../shared/text/device-name';
import { t } from '../shared/text/i18n';
import type { PadBrightness } from '../pad/devices/brightness';

export function DeviceChoice(props: {
  label: string;
  follow: string;
  missing: string;
  devices: readonly { id: string; name: string; supported?: boolean | null }[];
  value: string | null;
  note?: string;
  onChange(id: string | null): void;
}) {
  const { devices, value } = props;
  const connected = value === null || devices.some((device) => device.id === value);
  return (
    <label className="control-editor-field">
      <span>{props.label}</span>
      <select className="cn-input" value={value ?? ''} onChange={(event) => props.onChange(event.currentTarget.value || null)}>
        <option value="">{props.follow}</option>
        {!connected && <option value={value ?? ''}>{props.missing}</option>}
        {devices.map((device) => (
          <option key={device.id} value={device.id} disabled={device.supported === false}>
            {shortDeviceName(device.name)}
          </option>
        ))}
      </select>
      {props.note && <span className="control-editor-note">{props.note}</span>}
    </label>
  );
}

export function BrightnessSync({ brightness }: { brightness: PadBrightness }) {
  return (
    <div className="control-editor-sync" role="group" aria-label={t('밝기 동기화', 'Brightness sync')}>
      <div className="quickbar-options-row">
        <span>{t('모니터 밝기 함께 조절', 'Adjust monitors together')}</span>
        <Switch
          label={t('모니터 밝기 함께 조절', 'Adjust monitors together')}
          checked={brightness.synced}
          disabled={!brightness.syncReady || brightness.syncSaving}
          onchange={(on) => void brightness.setSync(on)}
        />
      </div>
      <p className="control-editor-note">
        {t(
          '옵션은 바로 저장됩니다. 다음 밝기 조절부터 지원 모니터 모두에 같은 %를 적용합니다.',
          'Saved immediately. Your next adjustment sets the same percentage on all supported monitors.',
        )}
      </p>
      {brightness.devices.length === 0 ? (
        <p className="control-editor-note">{t('연결된 모니터가 없습니다.', 'No monitors connected.')}</p>
      ) : (
        <ul className="control-editor-monitors">
          {brightness.devices.map((device) => (
            <li key={device.id}>
              {shortDeviceName(device.name)} · {device.supported === false ? t('조절 미지원', 'Unsupported') : t('적용 대상', 'Included')}
            </li>
          ))}
        </ul>
      )}
      {brightness.syncError && (
        <div role="alert" className="control-editor-failure-line">
          {brightness.syncError}{' '}
          <button type="button" className="cn-button" data-variant="outline" onClick={() => void brightness.loadSync()}>
            {t('옵션 다시 읽기', 'Reload preference')}
          </button>
        </div>
      )}
    </div>
  );
}
