// The keyboard of every menu: the arrows, Home and End move among the entries (round at the ends),
// Escape and Tab close it. An entry only marked aria-disabled stays reachable, so a refused entry can
// still be read.

const ENTRY = '[role="menuitem"], [role="menuitemcheckbox"], [role="menuitemradio"]';

export interface MenuKeyEvent {
  key: string;
  currentTarget: EventTarget | null;
  preventDefault(): void;
}

export function menuEntries(menu: Element): HTMLElement[] {
  return [...menu.querySelectorAll<HTMLElement>(ENTRY)].filter(
    (entry) => !(entry as HTMLButtonElement).disabled,
  );
}

export function menuKeydown(event: MenuKeyEvent, close: () => void): void {
  const menu = event.currentTarget;
  if (event.key === 'Escape' || event.key === 'Tab') {
    if (event.key === 'Escape') event.preventDefault();
    close();
    return;
  }
  if (!(menu instanceof Element)) return;
  if (!['ArrowDown', 'ArrowUp', 'Home', 'End'].includes(event.key)) return;
  const entries = menuEntries(menu);
  if (entries.length === 0) return;
  event.preventDefault();
  const count = entries.length;
  let index: number;
  if (event.key === 'Home') index = 0;
  else if (event.key === 'End') index = count - 1;
  else {
    const current = entries.indexOf(document.activeElement as HTMLElement);
    // With no entry focused, down goes to the first and up to the last.
    if (current === -1) index = event.key === 'ArrowDown' ? 0 : count - 1;
    else index = (current + (event.key === 'ArrowDown' ? 1 : -1) + count) % count;
  }
  entries[index].focus();
}
