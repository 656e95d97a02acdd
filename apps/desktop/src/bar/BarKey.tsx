// One key of the bar's strip: a button of the person's (its face and a glance at its status), a
// volume, mute or brightness key, or one of the home and settings tools.
import '../styles/bar.css';
import type { WheelEvent as ReactWheelEvent } from 'react';
import { ButtonFace } from '../shared/ui/ButtonFace';
import { Icon } from '../shared/ui/Icon';
import { StatusBadge } from '../shared/ui/StatusBadge';
import type { ButtonStatus } from '../shared/run/button-status';
import { t } from '../shared/text/i18n';
import { skillIconPaths, UI_ICONS } from '../shared/ui/icons';
import type { PadAudio } from '../pad/devices/audio';
import type { PadBrightness } from '../pad/devices/brightness';
import type { PadItem } from '../pad/layout';
import type { ButtonAppearance, SkillSummary } from '../shared/types';

// What every key of the strip shares: its place in the keyboard's roving order and its press.
export interface KeyCommon {
  type: 'button';
  'data-bar-key': string;
  tabIndex: number;
  onFocus(): void;
  onClick(): void;
}

export interface SkillKeyProps {
  common: KeyCommon;
  skill: SkillSummary;
  name: string;
  status: ButtonStatus;
  on: boolean;
  appearance: Partial<ButtonAppearance> | null | undefined;
  busy: boolean;
  iconSize: number;
}

export function SkillKey({ common, skill, name, status, on, appearance, busy, iconSize }: SkillKeyProps) {
  return (
    <button
      {...common}
      className="bar-key"
      data-skill={skill.id}
      data-pad-hint={name}
      aria-label={name}
      aria-pressed={on || undefined}
      aria-busy={status === 'running' || undefined}
      aria-disabled={busy || undefined}
    >
      <ButtonFace name={name} icon={skill.icon} appearance={appearance} iconSize={iconSize} label={false} />
      {status === 'running' ? <span className="bar-key-ring" aria-hidden="true" /> : <StatusBadge status={barStatus(status)} size="small" />}
    </button>
  );
}

export interface ControlKeyProps {
  common: KeyCommon;
  item: PadItem;
  audio: PadAudio;
  brightness: PadBrightness;
  // Its popup is open.
  open: boolean;
  busy: boolean;
  iconSize: number;
  onWheel(event: ReactWheelEvent<HTMLButtonElement>): void;
}

export function ControlKey({ common, item, audio, brightness, open, busy, iconSize, onWheel }: ControlKeyProps) {
  const control = item.control;
  const display = control === 'brightness';
  const muted = Boolean(audio.muted);
  const picture = display ? UI_ICONS.sun : skillIconPaths(control === 'mute' || muted ? 'mute' : 'volume-up');
  const name = display ? t('밝기', 'Brightness') : control === 'mute' ? t('음소거', 'Mute') : t('음량', 'Volume');
  const level = display ? brightness.level : audio.volume;
  const selected = open || (control === 'mute' && muted);
  return (
    <button
      {...common}
      className="bar-key"
      data-control={control}
      data-pad-hint={name}
      aria-label={control === 'mute' || level === null ? name : `${name} ${level}%`}
      aria-pressed={control === 'mute' ? muted : undefined}
      aria-expanded={control === 'mute' ? undefined : open}
      aria-haspopup={control === 'mute' ? undefined : 'dialog'}
      aria-disabled={busy || undefined}
      data-selected={selected || undefined}
      onWheel={control === 'mute' ? undefined : onWheel}
    >
      <Icon path={picture} size={iconSize} />
    </button>
  );
}

export interface ToolKeyProps {
  id: string;
  label: string;
  path: readonly string[];
  tabIndex: number;
  iconSize: number;
  onFocus(): void;
  onClick(): void;
}

export function ToolKey({ id, label, path, tabIndex, iconSize, onFocus, onClick }: ToolKeyProps) {
  return (
    <button
      type="button"
      className="bar-key bar-tool"
      data-bar-key={id}
      data-pad-hint={label}
      aria-label={label}
      tabIndex={tabIndex}
      onFocus={onFocus}
      onClick={onClick}
    >
      <Icon path={path} size={iconSize} />
    </button>
  );
}

// The bar marks only what a glance needs: a check after success, a warning after a shortfall.
function barStatus(status: ButtonStatus): ButtonStatus {
  return status === 'succeeded' || status === 'failed' || status === 'partial' ? status : 'idle';
}
