// One control of a pad, the bar or the home board: the volume and brightness sliders, and the mute,
// output, capture and open keys, drawn from the device states and the control's stored look. The
// host places it, draws the device list its device row opens, and runs capture and open.
import '../styles/pad-surface.css';
import { useEffect, useReducer, useRef, type CSSProperties } from 'react';
import { buttonTextColour, isHexColour } from '../shared/button-appearance';
import { statusLabel, type ButtonStatus } from '../shared/run/button-status';
import { padCopy } from '../shared/text/copy';
import { controlDisplayName } from '../shared/text/display-name';
import { deviceLabels, shortDeviceName } from '../shared/text/device-name';
import type { DeviceInfo } from '../shared/flow';
import { t } from '../shared/text/i18n';
import { skillIconPaths, UI_ICONS } from '../shared/ui/icons';
import { NumberGlide } from './number-glide';
import { useModel } from '../shared/observable';
import type { PadAudio } from './devices/audio';
import type { PadBrightness } from './devices/brightness';
import type { PadControlKind, PadDecoration, PadTileSize } from './layout';
import { Icon } from '../shared/ui/Icon';
import { PadSliderFace } from './PadSliderFace';
import { StatusBadge } from '../shared/ui/StatusBadge';

export const PREVIEW_LEVEL = { brightness: 73, volume: 35 } as const;

export interface PadControlProps {
  control: PadControlKind;
  size?: PadTileSize;
  appearance?: PadDecoration | null;
  audio?: PadAudio | null;
  brightness?: PadBrightness | null;
  disabled?: boolean;
  adjustmentBlocked?: boolean;
  preview?: boolean;
  labelled?: boolean;
  previewStatus?: ButtonStatus;
  actionStatus?: ButtonStatus;
  onCapture?: () => void;
  onOpen?: () => void;
  onBlocked?: () => void;
  onSelect?: () => void;
  onDevices?: (anchor: HTMLElement) => void;
  devicesOpen?: boolean;
  heading?: DeviceInfo | null;
}

function listedDeviceName(devices: readonly DeviceInfo[], device: DeviceInfo): string {
  const index = devices.findIndex((other) => other.id === device.id);
  return index < 0 ? shortDeviceName(device.name) : deviceLabels(devices)[index];
}

// The level as the reading draws it now, gliding after a change of device; redrawn every frame while
// it moves.
function useGlidingLevel(level: number | null, device: string | null): number | null {
  const glide = useRef<NumberGlide | null>(null);
  glide.current ??= new NumberGlide();
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const now = performance.now();
  const shown = glide.current.update(level, device, now);
  const moving = glide.current.moving(now);
  useEffect(() => {
    if (!moving) return;
    const frame = requestAnimationFrame(redraw);
    return () => cancelAnimationFrame(frame);
  });
  return shown;
}

const join = (parts: (string | null | undefined | false)[]) => parts.filter(Boolean).join(' · ');

export function PadControl(props: PadControlProps) {
  const { control, size = '4x1', appearance, audio, brightness, preview = false, disabled = false } = props;
  useModel(audio);
  useModel(brightness);
  const held = useRef<number | null>(null);
  const name = controlDisplayName(control, appearance?.name);
  const iconColor = isHexColour(appearance?.icon_color) ? appearance?.icon_color : null;
  const background = appearance?.background || '';
  const css = {
    background: background || undefined,
    color: background ? buttonTextColour(background) : undefined,
  } as CSSProperties;
  const display = control === 'brightness';
  const slider = control === 'volume' || control === 'brightness';

  // ---- What the device states say ----
  const devices: readonly DeviceInfo[] = display ? (brightness?.devices ?? []) : (audio?.outputs ?? []);
  const current = preview ? null : display ? (brightness?.current ?? null) : (audio?.current ?? null);
  const level = preview ? null : display ? (brightness?.level ?? null) : (audio?.volume ?? null);
  const error = preview ? '' : display ? (brightness?.error ?? '') : (audio?.error ?? '');
  const reading = preview ? false : display ? Boolean(brightness?.reading) : Boolean(audio?.reading);
  const busy = preview ? false : display ? Boolean(brightness?.busy) : Boolean(audio?.busy);
  const operation = audio?.operation ?? null;
  const switching = preview
    ? false
    : display
      ? Boolean(brightness?.selecting) || (reading && level === null)
      : operation === 'output' || (reading && !current);
  const gliding = useGlidingLevel(level, current?.id ?? null);

  let status: ButtonStatus;
  if (preview) status = props.previewStatus ?? (control === 'mute' ? 'off' : 'idle');
  else if (control === 'capture' || control === 'open') status = props.actionStatus ?? 'idle';
  else if (display)
    status = error ? 'failed' : busy || (reading && level === null) ? 'changing' : level === null ? 'unavailable' : 'idle';
  else if (error) status = 'failed';
  else if (busy && (operation === control || operation === 'output')) status = 'changing';
  else if (reading && !current) status = 'changing';
  else if (!current || (control === 'mute' && audio?.muted == null) || (control === 'volume' && level === null))
    status = 'unavailable';
  else if (control === 'mute') status = audio?.muted ? 'on' : 'off';
  else status = 'idle';

  let deviceName: string;
  if (preview) deviceName = display ? t('모니터', 'Monitor') : t('스피커', 'Speaker');
  else if (switching && props.heading) deviceName = listedDeviceName(devices, props.heading);
  else if (current) deviceName = listedDeviceName(devices, current);
  else if (switching) deviceName = '';
  else deviceName = display ? t('연결된 모니터 없음', 'No monitor connected') : padCopy.noOutput;

  const statusText = status === 'idle' ? '' : statusLabel(status);
  const withDevice = control !== 'capture' && control !== 'open';
  const accessibleName = join([name, withDevice && deviceName, statusText, withDevice && error]);

  if (slider) {
    // The number holds while a device is being switched to, so the slider does not jump to 0.
    if (level !== null) held.current = level;
    const shown = preview ? PREVIEW_LEVEL[control] : level ?? (switching ? held.current : null);
    const readingText = shown === null || (level === null && !switching) ? '—' : `${level === null ? shown : (gliding ?? level)}%`;
    let reason = '';
    if (!preview && !(switching && !error)) {
      if (error) reason = error;
      else if (current?.supported === false) reason = t('조절 미지원', 'Control unavailable');
      else if (level === null) reason = display ? t('모니터 없음', 'No monitor') : t('출력 장치 없음', 'No audio output');
    }
    const state = display ? brightness : audio;
    const muted = !display && Boolean(audio?.muted);
    const sliderHeld =
      Boolean(props.adjustmentBlocked) ||
      level === null ||
      (!display && (operation === 'mute' || operation === 'output'));
    const icon = display
      ? appearance?.icon || 'sun'
      : muted
        ? 'mute'
        : appearance?.icon || 'volume-up';
    return (
      <div className="pad-control" data-control={control} data-size={size} style={css} aria-label={accessibleName} role="group">
        <PadSliderFace
          display={display}
          preview={preview}
          wheelEnabled={!preview && !props.onSelect && !sliderHeld && !reason}
          deviceName={deviceName}
          label={name}
          value={shown ?? 0}
          reading={readingText}
          icon={icon}
          iconColor={iconColor}
          muted={muted}
          muteDisabled={
            disabled || Boolean(props.adjustmentBlocked) || audio?.muted == null || !current || busy || preview
          }
          sliderDisabled={preview || sliderHeld || disabled}
          canChoose={!preview && !disabled && !state?.bound && Boolean(state?.next) && !busy}
          devicesOpen={props.devicesOpen}
          status={status}
          reason={reason}
          error={Boolean(error)}
          retryDisabled={busy}
          onDevices={props.onDevices}
          onMute={() => void audio?.toggleMute()}
          oninput={(value) => (display ? brightness?.setLevel(value) : audio?.setVolume(value))}
          onRetry={() => (display ? brightness?.retry() : void audio?.refresh())}
        />
      </div>
    );
  }

  // ---- The keys ----
  const showName = preview || props.labelled || size === '2x2' || size === '2x1';
  const selectName = (label: string) => join([label, statusText, t('편집', 'Edit')]);
  let picture: string;
  let keyName: string;
  let keyDisabled = false;
  let press: () => void;
  let pressed: boolean | undefined;
  let badge = status;
  const audioRefuses = disabled || Boolean(audio?.busy);
  if (control === 'mute') {
    picture = audio?.muted == null && !preview ? 'disconnected' : audio?.muted ? 'mute' : 'volume-up';
    pressed = Boolean(audio?.muted);
    keyName = props.onSelect ? selectName(name) : padCopy.labels.mute;
    keyDisabled = preview || (!props.onSelect && (audio?.muted == null || !current));
    press = () => (audioRefuses ? props.onBlocked?.() : props.onSelect ? props.onSelect() : void audio?.toggleMute());
  } else {
    picture = appearance?.icon || (control === 'capture' ? 'scan' : control === 'open' ? 'folderPlus' : 'speaker');
    keyName = props.onSelect ? join([accessibleName, t('편집', 'Edit')]) : accessibleName;
    if (control === 'output') {
      if (badge === 'changing') badge = 'idle';
      keyDisabled = preview || (!props.onSelect && (!current || !audio?.next));
    } else keyDisabled = preview;
    const refuses = control === 'open' ? disabled : audioRefuses;
    press = () => {
      if (refuses) return props.onBlocked?.();
      if (props.onSelect) return props.onSelect();
      if (control === 'capture') props.onCapture?.();
      else if (control === 'open') props.onOpen?.();
      else audio?.cycleOutput();
    };
  }
  const paths = UI_ICONS[picture as keyof typeof UI_ICONS] ?? skillIconPaths(picture);
  return (
    <button
      type="button"
      className="pad-control pad-control-key ds-key"
      data-control={control}
      data-size={size}
      data-pad-hint={name}
      style={css}
      aria-label={keyName}
      aria-pressed={pressed}
      disabled={keyDisabled}
      onClick={press}
    >
      <StatusBadge status={badge} />
      <span className="pad-control-picture" style={iconColor ? { color: iconColor } : undefined}>
        <Icon path={paths} size={size === '2x2' ? 32 : 24} />
        {control === 'output' && (status === 'idle' || status === 'changing') && (
          <span className="pad-control-cycle">
            <Icon path={UI_ICONS.cycle} size={12} />
          </span>
        )}
      </span>
      {showName && <span className="button-name control-label">{name}</span>}
    </button>
  );
}
