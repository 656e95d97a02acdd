// The quick-access bar's row of keys and tools: the person's bar keys, then home and settings. A
// volume or brightness key opens a small popup holding its control, whose device button lists the
// outputs or monitors; the wheel over those keys changes the level. The arrows move the keyboard
// along the strip.
import {
  forwardRef,
  useEffect,
  useImperativeHandle,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent as ReactKeyboardEvent,
  type WheelEvent as ReactWheelEvent,
} from 'react';
import { createPortal } from 'react-dom';
import type { ButtonStatus } from '../lib/button-status';
import { bar as barCopy } from '../lib/copy';
import type { DeviceInfo } from '../lib/flow';
import { t } from '../lib/i18n';
import { skillIconPaths, UI_ICONS } from '../lib/icons';
import { useModel } from '../lib/observable';
import type { PadAudio } from '../lib/pad-audio';
import type { PadBrightness } from '../lib/pad-brightness';
import { DEVICE_SETTLE_MS } from '../lib/pad-device-write';
import type { PadItem } from '../lib/pad-layout';
import { EVENT_DEVICE_CHANGED } from '../lib/pad-session';
import { PercentWheel } from '../lib/percent-wheel';
import { quickbarPopover } from '../lib/quickbar-position';
import { listen } from '../lib/transport';
import type { ButtonAppearance, Edge, SkillSummary } from '../lib/types';
import { ButtonFace } from './ButtonFace';
import { Icon } from './Icon';
import { PadControl } from './PadControl';
import { PadMenus } from './PadMenus';
import { StatusBadge } from './StatusBadge';

export const POPUP_WIDTH = 249;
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

type Popup = { id: string; kind: 'volume' | 'brightness' } | null;

function iconSize(size: number): number {
  return size === 32 ? 16 : size === 48 ? 22 : 18;
}

export const QuickbarStrip = forwardRef<QuickbarStripHandle, QuickbarStripProps>(function QuickbarStrip(props, ref) {
  const { items, edge, size = 40, busy, audio, brightness } = props;
  useModel(audio);
  useModel(brightness);
  const [popup, setPopup] = useState<Popup>(null);
  const [devicesOpen, setDevicesOpen] = useState(false);
  const [heading, setHeading] = useState<DeviceInfo | null>(null);
  const [position, setPosition] = useState<{ left: number; top: number } | null>(null);
  const [menuAt, setMenuAt] = useState({ left: 12, top: 12 });
  const [focusId, setFocusId] = useState<string | null>(null);
  const strip = useRef<HTMLDivElement>(null);
  const popupBox = useRef<HTMLDivElement>(null);
  const deviceRow = useRef<HTMLElement | null>(null);
  const wheel = useRef(new PercentWheel());
  const vertical = edge === 'left' || edge === 'right';
  const ids = [...items.map((item) => item.id), HOME, SETTINGS];
  const rover = focusId !== null && ids.includes(focusId) ? focusId : ids[0];

  const keyOf = (id: string) => strip.current?.querySelector<HTMLElement>(`[data-bar-key="${CSS.escape(id)}"]`) ?? null;

  const closePopup = () => {
    setPopup(null);
    setDevicesOpen(false);
    setPosition(null);
  };

  useImperativeHandle(ref, () => ({
    closePopup,
    focusFirst: () => keyOf(ids[0])?.focus({ preventScroll: true }),
  }));

  // ---- Device state: at mount, when the keys change, and once the device writes have settled ----
  const hasAudio = items.some((item) => item.control === 'volume' || item.control === 'mute');
  const hasBrightness = items.some((item) => item.control === 'brightness');
  const keysText = items.map((item) => item.id).join('\n');
  useEffect(() => {
    if (hasAudio) void audio.refresh();
    if (hasBrightness) void brightness.refresh();
  }, [keysText, hasAudio, hasBrightness, audio, brightness]);
  useEffect(() => {
    let alive = true;
    let stop: (() => void) | null = null;
    let settle: ReturnType<typeof setTimeout> | null = null;
    void listen(EVENT_DEVICE_CHANGED, () => {
      if (settle !== null) clearTimeout(settle);
      settle = setTimeout(() => {
        settle = null;
        if (hasAudio) void audio.refresh();
        if (hasBrightness) void brightness.refresh();
      }, DEVICE_SETTLE_MS);
    }).then((unlisten) => (alive ? (stop = unlisten) : unlisten()));
    return () => {
      alive = false;
      stop?.();
      if (settle !== null) clearTimeout(settle);
    };
  }, [hasAudio, hasBrightness, audio, brightness]);

  // ---- The popup: placed beside its key once drawn, its slider focused ----
  useLayoutEffect(() => {
    const box = popupBox.current;
    const key = popup ? keyOf(popup.id) : null;
    if (!popup || !box || !key) return;
    const anchor = key.getBoundingClientRect();
    const bounds = { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    const next = quickbarPopover(anchor, { width: box.offsetWidth, height: box.offsetHeight }, bounds, edge);
    if (!position || next.left !== position.left || next.top !== position.top) setPosition(next);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  });
  const placed = position !== null;
  useEffect(() => {
    if (!popup || !placed) return;
    popupBox.current?.querySelector<HTMLElement>('[role="slider"]')?.focus({ preventScroll: true });
  }, [popup, placed]);
  const geometry = `${popup?.id ?? ''}|${position?.left ?? ''},${position?.top ?? ''}|${devicesOpen}`;
  useEffect(() => props.onGeometry(), [geometry]); // eslint-disable-line react-hooks/exhaustive-deps

  // A press outside the popup and its key closes the popup.
  useEffect(() => {
    if (!popup) return;
    const press = (event: PointerEvent) => {
      const target = event.target as Node | null;
      if (!target || popupBox.current?.contains(target) || keyOf(popup.id)?.contains(target)) return;
      closePopup();
    };
    window.addEventListener('pointerdown', press, true);
    return () => window.removeEventListener('pointerdown', press, true);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [popup]);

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
    else {
      setDevicesOpen(false);
      setPosition(null);
      setPopup({ id: item.id, kind });
    }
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
    if (event.key !== 'Escape' || devicesOpen || !popup) return;
    event.preventDefault();
    const id = popup.id;
    closePopup();
    returnTo(id);
  };

  const chooseDevice = async (kind: 'brightness' | 'volume', device: DeviceInfo) => {
    setDevicesOpen(false);
    setHeading(device);
    // The device button is held while the switch runs; the keyboard goes back to it once it is free.
    const row = deviceRow.current;
    const back = () => requestAnimationFrame(() => row?.isConnected && row.focus({ preventScroll: true }));
    back();
    try {
      if (kind === 'brightness') await brightness.selectMonitor(device.id);
      else await audio.selectOutput(device.id);
    } finally {
      setHeading(null);
      back();
    }
  };

  const openDevices = (row: HTMLElement) => {
    deviceRow.current = row;
    if (devicesOpen) {
      setDevicesOpen(false);
      return;
    }
    const box = popupBox.current?.getBoundingClientRect();
    const rect = row.getBoundingClientRect();
    if (box) setMenuAt({ left: rect.left - box.left, top: rect.bottom - box.top + 4 });
    setDevicesOpen(true);
  };

  const keyStyle = { '--bar-key': `${size - 8}px` } as CSSProperties;
  const icon = iconSize(size);

  const key = (item: PadItem) => {
    const common = {
      type: 'button' as const,
      'data-bar-key': item.id,
      tabIndex: rover === item.id ? 0 : -1,
      onFocus: () => setFocusId(item.id),
      onClick: () => press(item),
    };
    if (item.skill) {
      const skill = item.skill;
      const name = props.name(skill);
      const status = props.status(skill);
      return (
        <button
          key={item.id}
          {...common}
          className="bar-key"
          data-skill={skill.id}
          data-pad-hint={name}
          aria-label={name}
          aria-pressed={props.on(skill) || undefined}
          aria-busy={status === 'running' || undefined}
          aria-disabled={busy || undefined}
        >
          <ButtonFace name={name} icon={skill.icon} appearance={props.appearance(skill)} iconSize={icon} label={false} />
          {status === 'running' ? <span className="bar-key-ring" aria-hidden="true" /> : <StatusBadge status={barStatus(status)} size="small" />}
        </button>
      );
    }
    const control = item.control;
    const display = control === 'brightness';
    const muted = Boolean(audio.muted);
    const picture = display ? UI_ICONS.sun : skillIconPaths(control === 'mute' || muted ? 'mute' : 'volume-up');
    const name = display ? t('밝기', 'Brightness') : control === 'mute' ? t('음소거', 'Mute') : t('음량', 'Volume');
    const level = display ? brightness.level : audio.volume;
    const open = popup?.id === item.id;
    const selected = open || (control === 'mute' && muted);
    return (
      <button
        key={item.id}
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
        onWheel={control === 'mute' ? undefined : (event) => onWheel(item, event)}
      >
        <Icon path={picture} size={icon} />
      </button>
    );
  };

  const tool = (id: string, label: string, path: readonly string[], onClick: () => void) => (
    <button
      key={id}
      type="button"
      className="bar-key bar-tool"
      data-bar-key={id}
      data-pad-hint={label}
      aria-label={label}
      tabIndex={rover === id ? 0 : -1}
      onFocus={() => setFocusId(id)}
      onClick={() => {
        closePopup();
        onClick();
      }}
    >
      <Icon path={path} size={icon} />
    </button>
  );

  const openItem = popup ? items.find((item) => item.id === popup.id) : undefined;
  const popupName = popup?.kind === 'brightness' ? t('밝기', 'Brightness') : t('음량', 'Volume');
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
      {popup &&
        openItem &&
        createPortal(
          <div
            ref={popupBox}
            role="dialog"
            aria-label={popupName}
            className="bar-popup"
            data-bar-popup={popup.kind}
            style={{
              width: POPUP_WIDTH,
              left: position?.left ?? 0,
              top: position?.top ?? 0,
              visibility: position ? 'visible' : 'hidden',
            }}
            onKeyDown={popupKeydown}
            // The popup is drawn outside the island but sits inside it for events: a press in it is no
            // drag of the bar.
            onPointerDown={(event) => event.stopPropagation()}
          >
            <PadControl
              control={popup.kind}
              size="3x1"
              audio={audio}
              brightness={brightness}
              adjustmentBlocked={busy}
              onDevices={openDevices}
              devicesOpen={devicesOpen}
              heading={heading}
            />
            <PadMenus
              box={() => {}}
              menu={
                devicesOpen
                  ? popup.kind === 'brightness'
                    ? { kind: 'devices', display: true, devices: brightness.devices, currentId: brightness.currentId || null, linked: brightness.synced }
                    : { kind: 'devices', display: false, devices: audio.outputs, currentId: audio.currentId || null }
                  : null
              }
              position={menuAt}
              onClose={() => {
                setDevicesOpen(false);
                const row = deviceRow.current;
                requestAnimationFrame(() => row?.focus({ preventScroll: true }));
              }}
              onDevice={(kind, device) => void chooseDevice(kind, device)}
            />
          </div>,
          document.body,
        )}
    </>
  );
});

// The bar marks only what a glance needs: a check after success, a warning after a shortfall.
function barStatus(status: ButtonStatus): ButtonStatus {
  return status === 'succeeded' || status === 'failed' || status === 'partial' ? status : 'idle';
}
