// What the home's board draws now: the saved keys, with a size preview, a drag's drop place or the
// place held for a key whose editor is still open seated among them, packed into rows with the open
// slots after them; and the look, with a control's draft over the saved one.
import { NEW_KEY, PLACEHOLDER, placementSize } from './arrange';
import { addPadKey, openPadSlots, packPadItems, placePadKey, requiredPadRows, resizePadKey, seatPadItems, type PadCell } from '../pad/layout';
import { padStore } from '../pad/store';
import type { HomeModels } from './use-home-models';

export type BoardView = ReturnType<typeof boardView>;

export function boardView({ session, edit, arrange, drag, rowsRef }: HomeModels) {
  const saved = session.items ?? [];
  const savedLook = padStore.layout?.look;
  const look =
    edit.controlDraft && edit.controlId && savedLook
      ? { ...savedLook, controls: { ...savedLook.controls, [edit.controlId.slice('control:'.length)]: edit.controlDraft } }
      : savedLook;
  let shown: PadCell[] = saved;
  const preview = arrange.sizePreview;
  if (preview) {
    const resized = saved.map((item) => (item.id === preview.id ? { ...item, size: preview.size } : item));
    shown = seatPadItems(resized, resizePadKey(saved, preview.id, preview.size));
  }
  const dropCell = drag.dropCell;
  // The place held for a key whose editor is still open.
  const held = arrange.pendingPlacement;
  if (drag.dragging === NEW_KEY && dropCell && drag.dragEntry) {
    const holder: PadCell = { id: PLACEHOLDER, size: placementSize(drag.dragEntry) };
    const cells = addPadKey(shown, holder, dropCell);
    shown = seatPadItems([...shown, holder], cells);
  } else if (drag.dragging && dropCell) {
    const key = shown.find((item) => item.id === drag.dragging);
    if (key) shown = seatPadItems(shown, placePadKey(shown, key, dropCell));
  } else if (held) {
    const holder: PadCell = { id: PLACEHOLDER, size: held.size };
    shown = seatPadItems([...shown, holder], addPadKey(shown, holder, held.cell));
  }
  const packed = packPadItems(shown).sort((a, b) => a.row - b.row || a.column - b.column);
  const slots = openPadSlots(packed);
  const rows = Math.max(requiredPadRows(shown), ...slots.map((slot) => slot.row + 1), 1);
  rowsRef.current = rows;
  const byId = new Map(saved.map((item) => [item.id, item]));
  return { saved, look, preview, held, packed, slots, rows, byId };
}
