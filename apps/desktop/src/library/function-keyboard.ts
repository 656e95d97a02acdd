// The keyboard in the function list: the arrows move from the search field to the groups' headings
// and keys, along a group's row and to the nearest key in the row above or below.
import type { KeyboardEvent, RefObject } from 'react';

export interface KeyBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

// The key to go to from `from` when moving up or down: the nearest row in that direction first, then
// the nearest centre across. Answers the index in `boxes`, or -1 at the edge.
export function nearestKey(from: KeyBox, boxes: readonly KeyBox[], direction: 'up' | 'down'): number {
  const x = from.left + from.width / 2;
  const y = from.top + from.height / 2;
  let best = -1;
  let bestDy = Infinity;
  let bestDx = Infinity;
  boxes.forEach((box, index) => {
    const dy = box.top + box.height / 2 - y;
    if (direction === 'down' ? dy < 1 : dy > -1) return;
    const ady = Math.abs(dy);
    const adx = Math.abs(box.left + box.width / 2 - x);
    if (ady < bestDy || (ady === bestDy && adx < bestDx)) {
      best = index;
      bestDy = ady;
      bestDx = adx;
    }
  });
  return best;
}

const box = (element: Element): KeyBox => {
  const rect = element.getBoundingClientRect();
  return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
};

export function functionKeyboard(root: RefObject<HTMLElement | null>, searchInput: () => HTMLInputElement | null) {
  const headings = () => [...(root.current?.querySelectorAll<HTMLElement>('.function-heading') ?? [])];
  const keysIn = (group: Element | null) => [...(group?.querySelectorAll<HTMLElement>('.function-key') ?? [])];
  const go = (element: HTMLElement | null | undefined, event: KeyboardEvent) => {
    if (!element) return;
    event.preventDefault();
    element.focus();
  };

  const onSearchKey = (event: KeyboardEvent) => {
    if (event.key !== 'ArrowDown') return;
    go(root.current?.querySelector<HTMLElement>('.function-key') ?? headings()[0], event);
  };

  const onHeadingKey = (event: KeyboardEvent<HTMLButtonElement>, open: boolean) => {
    const all = headings();
    const at = all.indexOf(event.currentTarget);
    if (event.key === 'ArrowDown') {
      const first = open ? keysIn(event.currentTarget.closest('.function-group'))[0] : undefined;
      go(first ?? all[at + 1], event);
    } else if (event.key === 'ArrowUp') {
      go(at > 0 ? all[at - 1] : searchInput(), event);
    }
  };

  const onKeyKey = (event: KeyboardEvent<HTMLButtonElement>) => {
    const group = event.currentTarget.closest('.function-group');
    const keys = keysIn(group);
    const at = keys.indexOf(event.currentTarget);
    switch (event.key) {
      case 'ArrowLeft':
        return go(keys[at - 1], event);
      case 'ArrowRight':
        return go(keys[at + 1], event);
      case 'Home':
        return go(keys[0], event);
      case 'End':
        return go(keys.at(-1), event);
      case 'ArrowUp':
      case 'ArrowDown': {
        const direction = event.key === 'ArrowUp' ? 'up' : 'down';
        const next = nearestKey(box(event.currentTarget), keys.map(box), direction);
        if (next >= 0) return go(keys[next], event);
        const own = group?.querySelector<HTMLElement>('.function-heading') ?? null;
        if (direction === 'up') return go(own ?? searchInput(), event);
        const all = headings();
        return go(own ? all[all.indexOf(own) + 1] : undefined, event);
      }
    }
  };

  return { onSearchKey, onHeadingKey, onKeyKey };
}
