// What the home page follows for its life: the run state, the guide, the keys and presses on the
// window (Escape closes what is open, innermost first), the open dialogs, the saved keys' looks,
// another window's change of the layout, and the page's width.
import { useEffect, useState } from 'react';
import { focusSettingField } from '../pad/board-focus';
import { padStore } from '../pad/store';
import { runState } from '../shared/run/state';
import { appearanceStore, modeStore, skillStore, useStore } from '../shared/store';
import type { HomeModels } from './use-home-models';

// Where a new button's setting is drawn in the side panel.
const PANEL_SETTING = '.home-panel .setting-form, .home-panel .device-setting';

export function useHomeEffects(home: HomeModels) {
  const { pageRef, setWidth, controlEditor, session, run, arrange, edit, menus, guide, preferences, quickEdit, drag } = home;
  useEffect(() => runState.start(), []);
  useEffect(() => () => run.dispose(), [run]);
  // Whether a run, a press or a mode change holds the devices: the runner explains a refused press.
  const running = runState.busy || modeStore.busy;
  useEffect(() => session.updateBlocked(), [session, running]);
  useEffect(() => guide.start(), [guide]);
  // Window-level keys and presses: Escape first ends a drag still held, else closes what is open,
  // innermost first; a press outside the open menu closes it. (The page-wide context menu rule is the
  // app shell's.)
  useEffect(() => {
    const keydown = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      if (drag.pressed) {
        event.preventDefault();
        drag.abandon();
        return;
      }
      if (event.defaultPrevented) return;
      if (document.querySelector('dialog[open]') || pageRef.current?.closest('[inert]')) return;
      if (menus.open !== null) {
        event.preventDefault();
        menus.close();
      } else if (edit.galleryOpen) {
        event.preventDefault();
        edit.closeGallery();
      } else if (edit.control) {
        event.preventDefault();
        void controlEditor.current?.requestClose();
      }
    };
    const pointerdown = (event: PointerEvent) => {
      if (menus.outside(event.target)) menus.close(false);
    };
    window.addEventListener('keydown', keydown);
    window.addEventListener('pointerdown', pointerdown, true);
    return () => {
      window.removeEventListener('keydown', keydown);
      window.removeEventListener('pointerdown', pointerdown, true);
    };
  }, [menus, edit, drag]);

  useEffect(() => session.start(), [session]);
  // Whether any dialog is open in the page, watched for as long as the page lives.
  const [dialogOpen, setDialogOpen] = useState(false);
  useEffect(() => {
    const check = () => setDialogOpen(document.querySelector('dialog[open]') !== null);
    const watch = new MutationObserver(check);
    watch.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['open'] });
    check();
    return () => watch.disconnect();
  }, []);
  // A new button made from a function: its own setting field gets the keyboard once it is drawn.
  const draftEditor = edit.editor && edit.editor.id === null && edit.editor.template ? edit.editor : null;
  useEffect(() => {
    if (!draftEditor) return;
    return focusSettingField(() => pageRef.current?.querySelector(PANEL_SETTING) ?? null);
  }, [draftEditor]);
  // The saved keys' looks, as the board draws them.
  const appearances = useStore(appearanceStore);
  const skills = useStore(skillStore);
  useEffect(() => {
    const stop = appearanceStore.follow();
    void appearanceStore.load();
    return stop;
  }, []);
  useEffect(() => preferences.attach(), [preferences]);
  useEffect(() => () => quickEdit.cancel(), [quickEdit]);
  useEffect(() => () => drag.cancel(), [drag]);
  // Another window's change of the layout drops a drag or a size preview that no longer fits.
  const external = padStore.externalRevision;
  useEffect(() => {
    drag.cancel();
    if (arrange.sizePreview) arrange.previewSize(arrange.sizePreview.id, null);
  }, [external, drag, arrange]);

  useEffect(() => {
    const page = pageRef.current;
    if (!page) return;
    const observer = new ResizeObserver(() => setWidth(page.clientWidth || window.innerWidth));
    observer.observe(page);
    return () => observer.disconnect();
  }, []);

  return { running, dialogOpen, appearances, skills, external };
}
