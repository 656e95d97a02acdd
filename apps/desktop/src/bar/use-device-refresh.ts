// The bar's volume and brightness keys read their devices at mount, when the keys change, and once
// the device writes have settled.
import { useEffect } from 'react';
import type { PadAudio } from '../pad/devices/audio';
import type { PadBrightness } from '../pad/devices/brightness';
import { DEVICE_SETTLE_MS } from '../pad/devices/write';
import type { PadItem } from '../pad/layout';
import { EVENT_DEVICE_CHANGED } from '../pad/session';
import { listen } from '../shared/transport';

export function useDeviceRefresh(items: readonly PadItem[], audio: PadAudio, brightness: PadBrightness): void {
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
}
