// The cells of the home board: a saved key, a pad control, or the place held for a key that is not
// saved yet. On the home nothing runs: a press opens the item for editing, and a drag moves it.
import type { KeyboardEvent, PointerEvent } from 'react';
import { faceStyle, visibleAppearance } from '../shared/button-appearance';
import { buttonDisplayName, controlDisplayName } from '../shared/text/display-name';
import { t } from '../shared/text/i18n';
import { flip } from '../shared/ui/motion';
import { skillIconPaths, uiIconPaths } from '../shared/ui/icons';
import { useModel } from '../shared/observable';
import { skillStore } from '../shared/store';
import type { DeviceInfo } from '../shared/flow';
import type { PadAudio } from '../pad/devices/audio';
import type { ButtonAppearance } from '../shared/types';
import type { PadBrightness } from '../pad/devices/brightness';
import { controlIcon, isPadSlider, padResizable, type Packed, type PadControlKind, type PadItem, type PadLook, type PadTileSize } from '../pad/layout';
import { Slider } from '../shared/ui/ds/Slider';
import { Icon } from '../shared/ui/Icon';
import { cellStyle } from '../pad/PadGrid';
import { TileResize } from './TileResize';

// A control goes by the name it was given, or by its kind's name in the current language while the
// stored name is empty or still one of the two built-in names.
export function controlName(kind: PadControlKind, look: PadLook | null | undefined, ref: string): string {
  return controlDisplayName(kind, look?.controls[ref]?.name?.trim());
}

// A key goes by its button's display name: a built-in button's, or a template's while the button
// still has its template's name, in the current language.
export function itemName(item: PadItem, look: PadLook | null | undefined): string {
  if (item.skill) return buttonDisplayName(item.skill.name, skillStore.state.details.get(item.skill.id)?.action, item.skill.id);
  return controlName(item.control, look, item.id.slice('control:'.length));
}

export interface CellHandlers {
  onPress(item: PadItem): void;
  onPointerDown(event: PointerEvent, item: PadItem): void;
  onKeyDown(event: KeyboardEvent, item: PadItem): void;
  onDelete(item: PadItem): void;
}

// The resize handles of a tile that can change size: a drag previews, letting go or the size menu saves.
export interface CellResize {
  revision: number;
  onPreview(item: PadItem, size: PadTileSize | null): void;
  onCommit(item: PadItem, size: PadTileSize): void;
  onMenu(item: PadItem): void;
}

export interface BoardCellProps extends CellHandlers {
  resize?: CellResize;
  // The device list of a volume or brightness control, opened from its device row.
  onDevices?(kind: 'volume' | 'brightness', row: HTMLElement): void;
  // The device a choice is moving to, shown until the system answers.
  pending?: DeviceInfo | null;
  item: Packed<PadItem>;
  look: PadLook | null | undefined;
  // A saved key's own look: its colour and its picture's colour.
  appearance?: ButtonAppearance;
  current: boolean;
  moving: boolean;
  badges: boolean;
  busy: boolean;
  // A run, a press or a mode change holds the devices: a control's press is refused and explained.
  blocked?: boolean;
  onBlocked?(): void;
  // The key's own button is running.
  working?: boolean;
  audio: PadAudio;
  brightness: PadBrightness;
}

export function BoardCell(props: BoardCellProps) {
  const { item, look, current, moving, badges, busy } = props;
  const name = itemName(item, look);
  const press = () => (item.control && props.blocked && props.onBlocked ? props.onBlocked() : props.onPress(item));
  const decoration = item.control ? look?.controls[item.id.slice('control:'.length)] : undefined;
  const style = {
    ...cellStyle(item, item.size),
    ...(decoration?.background ? { '--key-bg': decoration.background } : {}),
    ...(decoration?.icon_color ? { '--key-ink': decoration.icon_color } : {}),
    ...(item.skill ? keyColours(props.appearance) : {}),
  };
  return (
    <div
      className={['pad-cell', current ? 'current' : '', moving ? 'moving' : ''].filter(Boolean).join(' ')}
      ref={flip}
      role={item.control ? 'group' : undefined}
      aria-label={item.control ? name : undefined}
      data-pad-item={item.id}
      data-size={item.size}
      style={style}
      onPointerDown={(event) => props.onPointerDown(event, item)}
    >
      {item.control && isPadSlider(item.id) ? (
        <LevelFace {...props} name={name} press={press} />
      ) : (
        <button
          type="button"
          className="pad-key"
          data-skill={item.skill?.id}
          aria-busy={item.skill ? Boolean(props.working) : undefined}
          aria-label={`${name} · ${t('편집', 'Edit')}`}
          onClick={press}
          onKeyDown={(event) => props.onKeyDown(event, item)}
        >
          <Icon path={faceIcon(item)} size={item.size === '1x1' ? 24 : 28} />
          {(item.skill || item.size !== '1x1') && <span className="pad-key-name">{name}</span>}
        </button>
      )}
      {props.resize && padResizable(item.id) && !moving && (
        <TileResize
          id={item.id}
          name={name}
          size={item.size}
          disabled={busy}
          revision={props.resize.revision}
          onpreview={(size) => props.resize!.onPreview(item, size)}
          oncommit={(size) => props.resize!.onCommit(item, size)}
          onmenu={() => props.resize!.onMenu(item)}
        />
      )}
      {badges && (
        <button
          type="button"
          className="remove"
          aria-label={t(`${name} 삭제`, `Delete ${name}`)}
          disabled={busy}
          onClick={() => props.onDelete(item)}
        >
          <Icon path={uiIconPaths('close') ?? []} size={14} />
        </button>
      )}
    </div>
  );
}

export function faceIcon(item: PadItem) {
  if (item.skill) return skillIconPaths(item.skill.icon.kind === 'builtin' ? item.skill.icon.value : 'bolt');
  return skillIconPaths(controlIcon(item.control));
}

// A saved key's colours as the surfaces draw them: the key colour, and the picture's colour or the ink
// that reads on that key.
function keyColours(appearance: ButtonAppearance | undefined) {
  if (!appearance) return {};
  const visible = visibleAppearance(appearance);
  const face = faceStyle(visible);
  const ink = face.iconColor ?? face.color;
  return { ...(visible.background ? { '--key-bg': visible.background } : {}), ...(ink ? { '--key-ink': ink } : {}) };
}

// A volume or brightness slider: adjusting it on the home changes the device, as on the pad.
function LevelFace(props: BoardCellProps & { name: string; press(): void }) {
  const { item, name } = props;
  const volume = item.control === 'volume' || item.control === 'output';
  const audio = props.audio;
  const brightness = props.brightness;
  useModel(volume ? audio : brightness);
  const value = volume ? audio.volume : brightness.level;
  const error = volume ? audio.error : brightness.error;
  const device = props.pending?.name ?? (volume ? audio.current?.name : brightness.current?.name);
  const devices = volume ? audio.outputs : brightness.devices;
  return (
    <div className="pad-level">
      <button
        type="button"
        className="level-key"
        aria-label={`${name} · ${t('편집', 'Edit')}`}
        onClick={props.press}
        onKeyDown={(event) => props.onKeyDown(event, item)}
      >
        <Icon path={skillIconPaths(controlIcon(item.control!))} size={22} />
      </button>
      <div className="pad-level-body">
        <span className="pad-level-head">
          {props.onDevices && devices.length > 1 ? (
            <button
              type="button"
              className="pad-level-name pad-level-device"
              aria-haspopup="menu"
              aria-label={volume ? t('출력 장치', 'Output device') : t('모니터', 'Monitor')}
              onClick={(event) => props.onDevices!(volume ? 'volume' : 'brightness', event.currentTarget)}
            >
              {device ?? name}
            </button>
          ) : (
            <span className="pad-level-name">{device ?? name}</span>
          )}
          <span className="pad-level-value">{value === null ? '' : `${value}%`}</span>
        </span>
        {error ? (
          <span className="device-reason" role="status">
            {error}
          </span>
        ) : (
          <Slider
            label={name}
            value={value ?? 0}
            disabled={value === null || Boolean(props.blocked)}
            size="compact"
            oninput={(next) => (volume ? audio.setVolume(next) : brightness.setLevel(next))}
          />
        )}
      </div>
    </div>
  );
}
