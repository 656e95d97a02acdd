// The popup of a volume or brightness key, drawn over the page outside the island: the key's control
// and the list of outputs or monitors its device button opens.
import '../styles/bar.css';
import type { KeyboardEvent as ReactKeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { PadControl } from '../pad/PadControl';
import { PadMenus } from '../pad/PadMenus';
import { t } from '../shared/text/i18n';
import type { PadAudio } from '../pad/devices/audio';
import type { PadBrightness } from '../pad/devices/brightness';
import type { BarPopupState } from './use-bar-popup';

export const POPUP_WIDTH = 249;

export interface BarPopupProps {
  state: BarPopupState;
  audio: PadAudio;
  brightness: PadBrightness;
  busy: boolean;
  onKeyDown(event: ReactKeyboardEvent<HTMLDivElement>): void;
}

export function BarPopup({ state, audio, brightness, busy, onKeyDown }: BarPopupProps) {
  const { popup, position, devicesOpen } = state;
  if (!popup) return null;
  const popupName = popup.kind === 'brightness' ? t('밝기', 'Brightness') : t('음량', 'Volume');
  return createPortal(
    <div
      ref={state.popupBox}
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
      onKeyDown={onKeyDown}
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
        onDevices={state.openDevices}
        devicesOpen={devicesOpen}
        heading={state.heading}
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
        position={state.menuAt}
        onClose={state.closeDevices}
        onDevice={(kind, device) => void state.chooseDevice(kind, device)}
      />
    </div>,
    document.body,
  );
}
