// Where the pad window's parts go: the drawer placed along its edge (and its first key given the
// keyboard once it opens), and after every render the box that takes the mouse told to the native
// side, again whenever the pad changes size.
import { useEffect, useLayoutEffect } from 'react';
import { unionBox } from '../shared/ui/menu-position';
import type { PadItem } from './layout';
import { drawerOffset, restingBox } from './geometry';
import type { PadWindow } from './use-pad-window';

export function usePadPlacement(padWindow: PadWindow, items: readonly PadItem[], shut: boolean): void {
  const {
    drawer,
    edge,
    anchor,
    corner,
    visible,
    closing,
    setOffset,
    dialogOpen,
    fontsReady,
    redraw,
    padRef,
    slideRef,
    menuBox,
    noticeRef,
    focusFirstKey,
    lastReport,
    menus,
    surface,
  } = padWindow;

  // ---- Placing the drawer ----
  useLayoutEffect(() => {
    if (!drawer || !padRef.current) return;
    const pad = padRef.current;
    const along = edge === 'left' || edge === 'right';
    const extent = along ? pad.offsetHeight : pad.offsetWidth;
    const room = along ? window.innerHeight : window.innerWidth;
    setOffset(drawerOffset(room, extent, anchor));
    if (focusFirstKey.current && !shut) {
      focusFirstKey.current = false;
      pad.querySelector<HTMLElement>('.pad-grid button:not(:disabled), .pad-grid [tabindex="0"]')?.focus({ preventScroll: true });
    }
  }, [drawer, items, edge, anchor, corner, visible, closing, fontsReady, shut]);

  // ---- Reporting the hit box, after every render ----
  useEffect(() => {
    menus.afterRender();
    const pad = padRef.current;
    if (!pad || !fontsReady) return;
    let key: string;
    let send: () => void;
    if (drawer && shut) {
      key = 'nothing';
      send = () => surface.reportNothing();
    } else if (dialogOpen) {
      const whole = { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
      key = JSON.stringify(whole);
      send = () => surface.report(whole);
    } else {
      const slide = drawer ? slideRef.current : null;
      const noticeShown = noticeRef.current && !noticeRef.current.hidden ? noticeRef.current : null;
      const boxes = [restingBox(pad, slide), restingBox(menuBox.current, slide), restingBox(noticeShown, slide)];
      const box = unionBox(boxes);
      if (!box) return;
      key = JSON.stringify(box);
      send = () => surface.report(box);
    }
    if (key === lastReport.current) return;
    lastReport.current = key;
    send();
  });

  // Size changes of the pad report too.
  useEffect(() => {
    const element = padRef.current;
    if (!element) return;
    const observer = new ResizeObserver(() => redraw());
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

}
