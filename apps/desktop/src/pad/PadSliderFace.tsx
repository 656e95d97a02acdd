// The face of the volume and brightness sliders: a device row (the device's name, a button that opens
// the host's device list, the reading), then the level row (the picture, which is the mute button on
// volume, and the slider, or the reason it cannot be moved), and the wheel over the whole face.
import '../styles/pad-surface.css';
import { useRef, type CSSProperties, type WheelEvent } from 'react';
import type { ButtonStatus } from '../shared/run/button-status';
import { t } from '../shared/text/i18n';
import { skillIconPaths, UI_ICONS } from '../shared/ui/icons';
import { PercentWheel } from './percent-wheel';
import { Slider } from '../shared/ui/ds/Slider';
import { Icon } from '../shared/ui/Icon';
import { StatusBadge } from '../shared/ui/StatusBadge';

export interface PadSliderFaceProps {
  display: boolean;
  preview?: boolean;
  wheelEnabled: boolean;
  deviceName: string;
  label: string;
  value: number;
  reading: string;
  icon: string;
  iconColor?: string | null;
  muted?: boolean;
  muteDisabled?: boolean;
  sliderDisabled: boolean;
  canChoose: boolean;
  devicesOpen?: boolean;
  status: ButtonStatus;
  reason?: string;
  error?: boolean;
  retryDisabled?: boolean;
  onDevices?: (anchor: HTMLElement) => void;
  onMute?: () => void;
  oninput: (value: number) => void;
  onRetry?: () => void;
}

export function PadSliderFace(props: PadSliderFaceProps) {
  const { display, deviceName, label, value, reading, status, reason } = props;
  const wheel = useRef(new PercentWheel());
  const row = useRef<HTMLButtonElement>(null);
  const choose = display ? t('모니터 고르기', 'Choose a monitor') : t('출력 장치 고르기', 'Choose an output');
  const rowName = [label, deviceName, choose].filter(Boolean).join(' · ');
  const onWheel = (event: WheelEvent<HTMLDivElement>) => {
    if (!props.wheelEnabled) return;
    wheel.current.adjust(event.nativeEvent, value, !props.sliderDisabled && !reason, props.oninput);
  };
  const picture = <Icon path={skillIconPaths(props.icon)} size={20} />;
  const pictureStyle = props.iconColor ? ({ color: props.iconColor } as CSSProperties) : undefined;
  return (
    <div className="pad-slider" data-display={display} onWheel={onWheel}>
      <div className="pad-slider-row">
        <button
          ref={row}
          type="button"
          className="pad-device control"
          aria-haspopup="menu"
          aria-expanded={props.devicesOpen ?? false}
          aria-label={rowName}
          data-pad-hint={deviceName || undefined}
          disabled={!props.canChoose}
          onClick={() => row.current && props.onDevices?.(row.current)}
        >
          <span className="pad-device-name control-label">{deviceName}</span>
          {props.canChoose && <Icon path={UI_ICONS.chevronDown} size={14} />}
          {status !== 'idle' && status !== 'changing' && <StatusBadge status={status} />}
        </button>
        <span className="pad-reading" aria-hidden="true">
          {reading}
        </span>
      </div>
      <div className="pad-slider-level">
        {display ? (
          <span className="pad-slider-icon" style={pictureStyle}>
            {picture}
          </span>
        ) : (
          <button
            type="button"
            className="pad-slider-icon pad-mute control"
            style={pictureStyle}
            aria-label={props.muted ? t('음소거 해제', 'Unmute') : t('음소거', 'Mute')}
            aria-pressed={props.muted ?? false}
            disabled={props.muteDisabled}
            onClick={props.onMute}
          >
            {picture}
          </button>
        )}
        {reason ? (
          <span className="pad-slider-reason" role={props.error ? 'alert' : undefined} data-error={props.error ?? false}>
            <span>{reason}</span>
            <button type="button" className="link control" disabled={props.retryDisabled} onClick={props.onRetry}>
              {t('다시 시도', 'Retry')}
            </button>
          </span>
        ) : (
          <div className="pad-slider-track">
            <Slider value={value} oninput={props.oninput} label={label} disabled={props.sliderDisabled} size="compact" />
          </div>
        )}
      </div>
    </div>
  );
}
