// The pad's open menu as its menus draw it: the pad's own, a device list, or a key's.
import type { PadMenu } from './PadMenus';
import type { PadItem } from './layout';
import { DEVICES_PREFIX, FRAME_MENU } from './menu';
import type { PadWindow } from './use-pad-window';

export function openPadMenu({ menus, session, run, skills, displayName }: PadWindow, items: readonly PadItem[]): PadMenu | null {
  const open = menus.open;
  if (open === null) return null;
  if (open === FRAME_MENU) return { kind: 'frame' };
  if (open.startsWith(DEVICES_PREFIX)) {
    const display = open === `${DEVICES_PREFIX}brightness`;
    return display
      ? { kind: 'devices', display, devices: session.brightness.devices, currentId: session.brightness.currentId || null, linked: session.brightness.synced }
      : { kind: 'devices', display, devices: session.audio.outputs, currentId: session.audio.currentId || null };
  }
  const item = items.find((entry) => entry.id === open);
  if (!item?.skill) return null;
  return { kind: 'skill', skill: item.skill, name: displayName(item.skill), verb: run.verb(item.skill, skills.details.get(item.skill.id)?.action) };
}
