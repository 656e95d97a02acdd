// One cell of the pad's grid, placed at its column and row: a control (volume, mute, brightness,
// capture, the "open" key) or a button of the person's.
import type { CSSProperties } from 'react';
import { PadControl } from './PadControl';
import { PadKey } from './PadKey';
import { api } from '../shared/api';
import { controlDisplayName } from '../shared/text/display-name';
import { flip } from '../shared/ui/motion';
import { padSpan, type PadItem } from './layout';
import { DEVICES_PREFIX } from './menu';
import { padStore } from './store';
import type { PadWindow } from './use-pad-window';

export interface PadCellProps {
  pad: PadWindow;
  item: PadItem & { column: number; row: number };
  columns: number;
  // A run is going on anywhere, or a mode is changing.
  running: boolean;
}

export function PadCell({ pad, item, columns, running }: PadCellProps) {
  const { session, run, menus, pending, appearances, displayName, handOver } = pad;
  const unavailable = session.unavailable;
  const look = padStore.layout?.look;
  const span = padSpan(item.size, columns);
  const style: CSSProperties = {
    gridColumn: `${item.column + 1} / span ${span.width}`,
    gridRow: `${item.row + 1} / span ${span.height}`,
  };
  const common = {
    className: 'pad-cell',
    'data-pad-item': item.id,
    'data-size': item.size,
    'data-icon-only': item.size === '1x1' || undefined,
    style,
    ref: flip,
  };
  if (item.control) {
    const ref = item.id.slice('control:'.length);
    const kind = item.control;
    const devicesKind = kind === 'brightness' ? 'brightness' : 'volume';
    return (
      <div {...common} role="group" aria-label={controlDisplayName(kind, look?.controls[ref]?.name)}>
        <PadControl
          control={kind}
          size={item.size}
          appearance={look?.controls[ref]}
          audio={session.devices.audioFor(item.id)}
          brightness={session.devices.brightnessFor(item.id)}
          disabled={unavailable}
          adjustmentBlocked={running}
          actionStatus={kind === 'capture' ? run.captureStatus() : 'idle'}
          onBlocked={() => run.explainBlocked()}
          onCapture={() => void run.capture()}
          onOpen={() => void handOver(() => api.openDashboardCreate(true))}
          onDevices={(row) => menus.toggleDevices(devicesKind, row)}
          devicesOpen={menus.open === DEVICES_PREFIX + devicesKind}
          heading={pending}
        />
      </div>
    );
  }
  const skill = item.skill!;
  const name = displayName(skill);
  const mode = skill.kind === 'mode' || skill.action_count > 1;
  return (
    <div {...common}>
      <PadKey
        skill={skill}
        name={name}
        icon={skill.icon}
        appearance={appearances.items[skill.id]}
        size={item.size}
        status={run.status(skill)}
        busy={run.working(skill)}
        aria-label={[name, run.note(skill), run.verb(skill)].filter(Boolean).join(' ')}
        aria-pressed={mode ? run.isOn(skill) : undefined}
        aria-disabled={unavailable || undefined}
        onClick={() => void run.run(skill)}
      />
    </div>
  );
}
