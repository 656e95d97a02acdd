// The home's switch that puts the pad on the desktop or shows the quick-access bar's edge handle.
// It reads both states at mount and follows both change events, whichever window made the change;
// a flip shows the new value at once and puts the old one back when the program refuses it.
import { useEffect, useRef, useState } from 'react';
import { api, errorMessage } from '../shared/api';
import { t } from '../shared/text/i18n';
import { listen, type Unlisten } from '../shared/transport';
import { EVENT_HANDLE_CHANGED, EVENT_PANEL_CHANGED } from '../shared/types';
import { Switch } from '../shared/ui/ds/Switch';

export interface SurfaceVisibilityProps {
  surface: 'pad' | 'quickbar';
  // The home shows the message; an empty one clears it.
  onTrouble: (message: string) => void;
}

export function SurfaceVisibility({ surface, onTrouble }: SurfaceVisibilityProps) {
  const [shown, setShown] = useState({ pad: false, quickbar: false });
  const [pending, setPending] = useState(false);
  const busy = useRef(false);

  useEffect(() => {
    let alive = true;
    const stops: Unlisten[] = [];
    const keep = (stop: Unlisten) => (alive ? stops.push(stop) : stop());
    const set = (key: 'pad' | 'quickbar') => (payload: unknown) => {
      if (alive && typeof payload === 'boolean') setShown((now) => ({ ...now, [key]: payload }));
    };
    void listen(EVENT_PANEL_CHANGED, set('pad')).then(keep, () => {});
    void listen(EVENT_HANDLE_CHANGED, set('quickbar')).then(keep, () => {});
    // A failed read leaves the switch off.
    api.getPanel().then(set('pad'), () => {});
    api.getEdgeHandle().then(set('quickbar'), () => {});
    return () => {
      alive = false;
      for (const stop of stops.splice(0)) stop();
    };
  }, []);

  const flip = async (on: boolean) => {
    if (busy.current) return;
    busy.current = true;
    setPending(true);
    const before = shown[surface];
    setShown((now) => ({ ...now, [surface]: on }));
    onTrouble('');
    try {
      await (surface === 'pad' ? api.setPanel(on) : api.setEdgeHandle(on));
    } catch (error) {
      setShown((now) => ({ ...now, [surface]: before }));
      onTrouble(errorMessage(error));
    } finally {
      busy.current = false;
      setPending(false);
    }
  };

  return <SurfaceSwitch surface={surface} checked={shown[surface]} pending={pending} onFlip={(on) => void flip(on)} />;
}

export interface SurfaceSwitchProps {
  surface: 'pad' | 'quickbar';
  checked: boolean;
  pending?: boolean;
  onFlip: (on: boolean) => void;
}

// The switch as drawn, with its label; also the home's first frame draws it, off, before any state
// is read.
export function SurfaceSwitch({ surface, checked, pending = false, onFlip }: SurfaceSwitchProps) {
  const label = surface === 'pad' ? t('바탕화면에 표시', 'Show on desktop') : t('빠른 실행바 표시', 'Show quick access bar');
  return (
    <div className="surface-visibility" data-surface={surface}>
      <span className="surface-visibility-label">{label}</span>
      <Switch checked={checked} label={label} disabled={pending} onchange={onFlip} />
    </div>
  );
}
