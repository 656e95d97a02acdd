// The quick-access bar's row of keys and tools: the person's bar keys, then home and settings. A
// volume or brightness key opens a small popup holding its control, whose device button lists the
// outputs or monitors; the wheel over those keys changes the level. The arrows move the keyboard
// along the strip.
import '../styles/bar.css';
import {
  forwardRef,
  useImperativeHandle,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent as ReactKeyboardEvent,
  type WheelEvent as ReactWheelEvent,
} from 'react';
import { ControlKey, SkillKey, ToolKey, type KeyCommon } from './BarKey';
import { BarPopup } from './BarPopup';
import { useBarPopup } from './use-bar-popup';
import { useDeviceRefresh } from './use-device-refresh';
import type { ButtonStatus } from '../shared/run/button-status';
import { bar as barCopy } from '../shared/text/copy-bar';
import { t } from '../shared/text/i18n';
import { UI_ICONS } from '../shared/ui/icons';
import { useModel } from '../shared/observable';
import type { PadAudio } from '../pad/devices/audio';
import type { PadBrightness } from '../pad/devices/brightness';
import type { PadItem } from '../pad/layout';
import { PercentWheel } from '../pad/percent-wheel';
import type { ButtonAppearance, Edge, SkillSummary } from '../shared/types';

export { POPUP_WIDTH } from './BarPopup';
const HOME = 'home';
const SETTINGS = 'settings';
export interface QuickbarStripHandle {
  closePopup(): void;
  focusFirst(): void;
}

export interface QuickbarStripProps {
  items: readonly PadItem[];
  edge: Edge;
  size?: number;
  // A run is going on (the bar's own or any other), or a mode is changing.
  busy: boolean;
  name(skill: SkillSummary): string;
  status(skill: SkillSummary): ButtonStatus;
  on(skill: SkillSummary): boolean;
  appearance(skill: SkillSummary): Partial<ButtonAppearance> | null | undefined;
  audio: PadAudio;
  brightness: PadBrightness;
  onRun(skill: SkillSummary): void;
  onHome(): void;
  onSettings(): void;
  // The popups opened, closed or moved: the page reports its hit box again.
  onGeometry(): void;
}

function iconSize(size: number): number {
  return size === 32 ? 16 : size === 48 ? 22 : 18;
}

export const QuickbarStrip = forwardRef<QuickbarStripHandle, QuickbarStripProps>(function QuickbarStrip(props, ref) {
  const { items, edge, size = 40, busy, audio, brightness } = props;
  useModel(audio);
  useModel(brightness);
  const [focusId, setFocusId] = useState<string | null>(null);
  const strip = useRef<HTMLDivElement>(null);
  const wheel = useRef(new PercentWheel());
  const vertical = edge === 'left' || edge === 'right';
  const ids = [...items.map((item) => item.id), HOME, SETTINGS];
  const rover = focusId !== null && ids.includes(focusId) ? focusId : ids[0];

  const keyOf = (id: string) => strip.current?.querySelector<HTMLElement>(`[data-bar-key="${CSS.escape(id)}"]`) ?? null;
  useDeviceRefresh(items, audio, brightness);
  const popupState = useBarPopup({ edge, audio, brightness, keyOf, onGeometry: props.onGeometry });
  const { popup, close: closePopup } = popupState;

  useImperativeHandle(ref, () => ({
    closePopup,
    focusFirst: () => keyOf(ids[0])?.focus({ preventScroll: true }),
  }));

  const returnTo = (id: string) => requestAnimationFrame(() => keyOf(id)?.focus({ preventScroll: true }));

  // ---- Keys ----
  const press = (item: PadItem) => {
    if (busy) return;
    if (item.skill) {
      closePopup();
      props.onRun(item.skill);
      return;
    }
    if (item.control === 'mute') {
      void audio.toggleMute();
      return;
    }
    const kind = item.control === 'brightness' ? 'brightness' : 'volume';
    if (popup?.id === item.id) closePopup();
    else popupState.open({ id: item.id, kind });
  };

  const onWheel = (item: PadItem, event: ReactWheelEvent<HTMLButtonElement>) => {
    const display = item.control === 'brightness';
    const level = display ? brightness.level : audio.volume;
    const held = busy || (display ? brightness.selecting : audio.exclusive);
    wheel.current.adjust(event.nativeEvent, level, !held, (next) =>
      display ? brightness.setLevel(next) : audio.setVolume(next),
    );
  };

  const keydown = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    // With a popup open, Escape on the strip closes it before it can reach the bar.
    if (event.key === 'Escape' && popup) {
      event.preventDefault();
      closePopup();
      return;
    }
    const forward = vertical ? 'ArrowDown' : 'ArrowRight';
    const back = vertical ? 'ArrowUp' : 'ArrowLeft';
    const at = ids.indexOf(rover);
    let next = -1;
    if (event.key === forward) next = Math.min(ids.length - 1, at + 1);
    else if (event.key === back) next = Math.max(0, at - 1);
    else if (event.key === 'Home') next = 0;
    else if (event.key === 'End') next = ids.length - 1;
    if (next < 0) return;
    event.preventDefault();
    setFocusId(ids[next]);
    keyOf(ids[next])?.focus();
  };

  const popupKeydown = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Escape' || popupState.devicesOpen || !popup) return;
    event.preventDefault();
    const id = popup.id;
    closePopup();
    returnTo(id);
  };

  const keyStyle = { '--bar-key': `${size - 8}px` } as CSSProperties;
  const icon = iconSize(size);

  const key = (item: PadItem) => {
    const common: KeyCommon = {
      type: 'button',
      'data-bar-key': item.id,
      tabIndex: rover === item.id ? 0 : -1,
      onFocus: () => setFocusId(item.id),
      onClick: () => press(item),
    };
    if (item.skill) {
      const skill = item.skill;
      return (
        <SkillKey
          key={item.id}
          common={common}
          skill={skill}
          name={props.name(skill)}
          status={props.status(skill)}
          on={props.on(skill)}
          appearance={props.appearance(skill)}
          busy={busy}
          iconSize={icon}
        />
      );
    }
    return (
      <ControlKey
        key={item.id}
        common={common}
        item={item}
        audio={audio}
        brightness={brightness}
        open={popup?.id === item.id}
        busy={busy}
        iconSize={icon}
        onWheel={(event) => onWheel(item, event)}
      />
    );
  };

  const tool = (id: string, label: string, path: readonly string[], onClick: () => void) => (
    <ToolKey
      key={id}
      id={id}
      label={label}
      path={path}
      tabIndex={rover === id ? 0 : -1}
      iconSize={icon}
      onFocus={() => setFocusId(id)}
      onClick={() => {
        closePopup();
        onClick();
      }}
    />
  );

  const openItem = popup ? items.find((item) => item.id === popup.id) : undefined;
  return (
    <>
      <div
        ref={strip}
        role="toolbar"
        aria-label={t('빠른 실행바', 'Quick access bar')}
        aria-orientation={vertical ? 'vertical' : 'horizontal'}
        className="bar-strip"
        data-vertical={vertical}
        data-size={size}
        style={keyStyle}
        onKeyDown={keydown}
      >
        {items.map(key)}
        {items.length > 0 && <span className="bar-divider" role="separator" />}
        {tool(HOME, barCopy.home, UI_ICONS.home, props.onHome)}
        {tool(SETTINGS, barCopy.settings, UI_ICONS.settings, props.onSettings)}
      </div>
      {openItem && <BarPopup state={popupState} audio={audio} brightness={brightness} busy={busy} onKeyDown={popupKeydown} />}
    </>
  );
});
