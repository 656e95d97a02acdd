// Where the keyboard goes on a pad's board: the entry point when nothing is chosen, a chosen item,
// the setting field of a button being made, and the busy key's reminder. Each takes the part of the
// page it searches, so the floating pad and the home share the reminder and the tests need no page.

const ENABLED = ':not(:disabled):not([aria-disabled="true"])';
// Inside a control's cell, what can take the keyboard; the delete badge is never the first choice.
const CONTROL_PARTS = `[role="slider"]${ENABLED}, input${ENABLED}, button${ENABLED}:not(.remove), select${ENABLED}`;

const cellOf = (root: ParentNode, id: string) => root.querySelector<HTMLElement>(`[data-pad-item="${CSS.escape(id)}"]`);

// The cell id of a board item; a bare id is a button's id.
export const boardItemId = (id: string) => (id.startsWith('skill:') || id.startsWith('control:') ? id : `skill:${id}`);

// The entry point, when nothing on the board is chosen: the first that exists of the add cell of an
// empty board, the first key, the first control, an add cell, the function list's search and the
// settings button. Every vacant cell of the home board is an add cell, so an add cell comes first only
// while the board holds nothing.
export function focusBoardEntry(page: ParentNode): boolean {
  const add = page.querySelector<HTMLElement>(`.pad-add${ENABLED}`);
  const empty = page.querySelector('[data-pad-item]') === null;
  const target =
    (empty ? add : null) ??
    page.querySelector<HTMLElement>(`[data-pad-item^="skill:"] button${ENABLED}:not(.remove)`) ??
    page.querySelector<HTMLElement>(`[data-pad-item^="control:"] button${ENABLED}:not(.remove)`) ??
    add ??
    page.querySelector<HTMLElement>('.home-library input[type="search"]') ??
    page.querySelector<HTMLElement>('.home-bar-end button');
  target?.focus({ preventScroll: true });
  return target !== null;
}

// Focuses a board item by id: the key (which is also what a drag takes hold of), a control's first
// part that can take the keyboard, else the cell; failing all of them, the add cell or the page. Revealing scrolls
// the cell into view by the nearest edge.
export function focusBoardItem(page: HTMLElement, id: string, reveal: boolean): void {
  const cell = cellOf(page, boardItemId(id));
  const target =
    (cell &&
      (boardItemId(id).startsWith('skill:')
        ? cell.querySelector<HTMLElement>(`button${ENABLED}:not(.remove)`)
        : cell.querySelector<HTMLElement>(CONTROL_PARTS))) ??
    cell ??
    page.querySelector<HTMLElement>(`.pad-add${ENABLED}`) ??
    page;
  if (target === cell && cell && !cell.hasAttribute('tabindex')) cell.tabIndex = -1;
  if (target === page && !page.hasAttribute('tabindex')) page.tabIndex = -1;
  target.focus({ preventScroll: true });
  if (reveal && cell) cell.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
}

// The field a new button's setting asks for first: its first input or text area, else its choose
// button or drop-down.
export function settingField(setting: ParentNode): HTMLElement | null {
  return (
    setting.querySelector<HTMLElement>(`input${ENABLED}:not([type="hidden"]), textarea${ENABLED}`) ??
    setting.querySelector<HTMLElement>(`button${ENABLED}, select${ENABLED}`)
  );
}

export const SETTING_TRIES = 20;
export const SETTING_WAIT_MS = 50;

export interface Later {
  afterRender(then: () => void): void;
  wait(then: () => void, ms: number): void;
}

const browserLater: Later = {
  afterRender: (then) => void requestAnimationFrame(() => then()),
  wait: (then, ms) => void setTimeout(then, ms),
};

// Gives the keyboard to a new button's setting field once the editor has drawn it. The setting may
// come a few renders late (its template and the stores load first), so each try waits for a render
// and 50 ms; after 20 tries without one it gives up. The answer stops the tries.
export function focusSettingField(setting: () => ParentNode | null, later: Later = browserLater): () => void {
  let stopped = false;
  let tries = 0;
  const attempt = () => {
    if (stopped) return;
    tries += 1;
    const root = setting();
    const field = root ? settingField(root) : null;
    if (field) {
      field.focus();
      return;
    }
    if (tries < SETTING_TRIES) schedule();
  };
  const schedule = () => later.afterRender(() => later.wait(attempt, SETTING_WAIT_MS));
  schedule();
  return () => {
    stopped = true;
  };
}

// Plays the busy key's reminder once more: the mark comes off and goes back on the next animation
// frame, so the animation restarts even while it is still playing. Without an id it is the key marked
// busy.
export function remindBusyKey(
  root: ParentNode | null | undefined,
  id: string | null,
  nextFrame: (then: () => void) => void = browserLater.afterRender,
): void {
  const key = id
    ? root?.querySelector<HTMLElement>(`[data-skill="${CSS.escape(id)}"]`)
    : root?.querySelector<HTMLElement>('[aria-busy="true"]');
  if (!key) return;
  key.removeAttribute('data-remind');
  nextFrame(() => key.setAttribute('data-remind', 'true'));
}
