// The popup of a volume or brightness key on the bar: which key holds it, where it is drawn beside
// that key, its device list, and the device switch that list starts.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { DeviceInfo } from '../shared/flow';
import type { PadAudio } from '../pad/devices/audio';
import type { PadBrightness } from '../pad/devices/brightness';
import { quickbarPopover } from './position';
import type { Edge } from '../shared/types';

export type Popup = { id: string; kind: 'volume' | 'brightness' } | null;

export interface BarPopupOptions {
  edge: Edge;
  audio: PadAudio;
  brightness: PadBrightness;
  keyOf(id: string): HTMLElement | null;
  // The popup opened, closed or moved.
  onGeometry(): void;
}

export type BarPopupState = ReturnType<typeof useBarPopup>;

export function useBarPopup({ edge, audio, brightness, keyOf, onGeometry }: BarPopupOptions) {
  const [popup, setPopup] = useState<Popup>(null);
  const [devicesOpen, setDevicesOpen] = useState(false);
  const [heading, setHeading] = useState<DeviceInfo | null>(null);
  const [position, setPosition] = useState<{ left: number; top: number } | null>(null);
  const [menuAt, setMenuAt] = useState({ left: 12, top: 12 });
  const popupBox = useRef<HTMLDivElement>(null);
  const deviceRow = useRef<HTMLElement | null>(null);

  const close = () => {
    setPopup(null);
    setDevicesOpen(false);
    setPosition(null);
  };
  const open = (next: NonNullable<Popup>) => {
    setDevicesOpen(false);
    setPosition(null);
    setPopup(next);
  };

  // Placed beside its key once drawn, its slider focused.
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
  useEffect(() => onGeometry(), [geometry]); // eslint-disable-line react-hooks/exhaustive-deps

  // A press outside the popup and its key closes the popup.
  useEffect(() => {
    if (!popup) return;
    const press = (event: PointerEvent) => {
      const target = event.target as Node | null;
      if (!target || popupBox.current?.contains(target) || keyOf(popup.id)?.contains(target)) return;
      close();
    };
    window.addEventListener('pointerdown', press, true);
    return () => window.removeEventListener('pointerdown', press, true);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [popup]);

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

  const closeDevices = () => {
    setDevicesOpen(false);
    const row = deviceRow.current;
    requestAnimationFrame(() => row?.focus({ preventScroll: true }));
  };

  return { popup, open, close, devicesOpen, heading, position, menuAt, popupBox, chooseDevice, openDevices, closeDevices };
}
