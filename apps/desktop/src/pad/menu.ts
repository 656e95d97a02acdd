// Which menu a pad has open, where it sits and where the keyboard goes: one menu at a time, a key's
// menu, a device list of one row, or the pad's own menu. Placing and focusing wait for the render that
// drew the menu; the host's page calls `afterRender` from its layout effect on every render.
import { positionInFrame, type Box, type Point } from '../shared/ui/menu-position';
import { Observable } from '../shared/observable';

// No key id can equal it: every key id starts with "skill:" or "control:".
export const FRAME_MENU = 'pad';
export const DEVICES_PREFIX = 'devices:';
export type DeviceMenuKind = 'volume' | 'brightness';

export interface PadMenuHost {
  root(): HTMLElement | null;
  anchor(id: string): Element | null;
  prefer: 'below' | 'above';
  // The room a menu may use, as a rectangle in the viewport.
  bounds?(): Box | null;
  // The menu is drawn and placed.
  opened?(): void;
  restore(id: string): void;
}

const START: Point = { left: 12, top: 12 };

function boxOf(rect: DOMRect | Box): Box {
  return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
}

export class PadMenuState extends Observable {
  open: string | null = null;
  box: HTMLElement | null = null;
  position: Point = START;

  private row: Element | null = null;
  private point: Point | null = null;
  private tasks: (() => void)[] = [];

  constructor(private readonly host: PadMenuHost) {
    super();
  }

  toggle(id: string, point: Point | null = null): void {
    this.point = point;
    if (this.open === id) {
      this.close();
      return;
    }
    if (!id.startsWith(DEVICES_PREFIX)) this.row = null;
    this.open = id;
    this.position = START;
    this.later(() => {
      if (this.open !== id) return;
      this.place();
      this.focusFirst();
      this.later(() => {
        if (this.open === id) this.host.opened?.();
      });
      // The placement may leave the position as it was; the next render still has to come.
      this.publish();
    });
    this.publish();
  }

  toggleDevices(kind: DeviceMenuKind, row: Element | null): void {
    const id = DEVICES_PREFIX + kind;
    if (this.open === id) {
      this.close();
      return;
    }
    this.row = row;
    this.toggle(id);
  }

  close(returnFocus = true): void {
    const id = this.open;
    const row = this.row;
    this.open = null;
    this.row = null;
    this.point = null;
    if (id === null) return;
    if (returnFocus)
      this.later(() => {
        if (id.startsWith(DEVICES_PREFIX)) (row as HTMLElement | null)?.focus?.({ preventScroll: true });
        else this.host.restore(id);
      });
    this.publish();
  }

  focusFirst(): void {
    this.box?.querySelector<HTMLElement>('button:not(:disabled)')?.focus({ preventScroll: true });
  }

  outside(target: EventTarget | null): boolean {
    if (this.open === null || !(target instanceof Node)) return false;
    if (this.box?.contains(target)) return false;
    if (this.row?.contains(target)) return false;
    return true;
  }

  // Runs what waited for the render that just happened.
  afterRender(): void {
    const tasks = this.tasks;
    this.tasks = [];
    for (const task of tasks) task();
  }

  private later(task: () => void): void {
    this.tasks.push(task);
  }

  private place(): void {
    const root = this.host.root();
    const box = this.box;
    const id = this.open;
    if (!root || !box || id === null) return;
    if (id === FRAME_MENU && !this.point) {
      this.position = START;
      return;
    }
    let anchor: Box | null = null;
    if (this.point) anchor = { left: this.point.left, top: this.point.top, width: 0, height: 0 };
    else if (this.row) anchor = boxOf(this.row.getBoundingClientRect());
    else {
      const element = this.host.anchor(id);
      if (element) anchor = boxOf(element.getBoundingClientRect());
    }
    if (!anchor) return;
    const pad = boxOf(root.getBoundingClientRect());
    const given = this.host.bounds?.();
    const room = given && given.width > 0 && given.height > 0 ? given : pad;
    const size = box.getBoundingClientRect();
    const placed = positionInFrame(
      room,
      anchor,
      { width: size.width, height: size.height },
      {
        align: 'start',
        prefer: this.point ? 'below' : this.host.prefer,
        gap: this.point ? 2 : 6,
      },
    );
    // The menu is placed inside the pad's border.
    this.position = {
      left: placed.left + room.left - pad.left - root.clientLeft,
      top: placed.top + room.top - pad.top - root.clientTop,
    };
  }
}
