// The bar window's geometry: the report bubble placed beside the island, and after every render, once
// the fonts are in, the island's body and the box that takes the mouse told to the native side.
import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { api } from '../shared/api';
import type { FloatingSurface } from '../shared/floating';
import { boxOf, unionBox, type Box, type Point } from '../shared/ui/menu-position';
import { quickbarPopover } from './position';
import type { Edge } from '../shared/types';

export const BAR_WINDOW_WIDTH = 1200;
export const BAR_WINDOW_HEIGHT = 900;

const sameBox = (a: Box | null, b: Box | null) =>
  a === b || (a !== null && b !== null && a.left === b.left && a.top === b.top && a.width === b.width && a.height === b.height);

export interface BarGeometry {
  island: RefObject<HTMLDivElement | null>;
  surface: FloatingSurface;
  edge: Edge;
  fontsReady: boolean;
  lastBody: RefObject<Box | null>;
  lastHit: RefObject<Box | null>;
  redraw: () => void;
  // Whether a bubble is drawn now.
  noteShown: boolean;
}

// Answers the bubble's element and where it goes.
export function useBarGeometry({ island, surface, edge, fontsReady, lastBody, lastHit, redraw, noteShown }: BarGeometry) {
  const bubble = useRef<HTMLDivElement>(null);
  const [bubbleAt, setBubbleAt] = useState<Point | null>(null);

  useLayoutEffect(() => {
    const body = boxOf(island.current);
    const note = bubble.current;
    if (!body || !note) {
      if (bubbleAt !== null && !note) setBubbleAt(null);
      return;
    }
    const bounds = { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
    const next = quickbarPopover(body, { width: note.offsetWidth, height: note.offsetHeight }, bounds, edge);
    if (!bubbleAt || next.left !== bubbleAt.left || next.top !== bubbleAt.top) setBubbleAt(next);
  });
  useEffect(() => {
    const body = boxOf(island.current);
    if (!body || !fontsReady) return;
    const s = window.screen;
    surface.sizeWindowOnce(Math.min(s.availWidth || BAR_WINDOW_WIDTH, BAR_WINDOW_WIDTH), Math.min(s.availHeight || BAR_WINDOW_HEIGHT, BAR_WINDOW_HEIGHT));
    if (!sameBox(body, lastBody.current)) {
      lastBody.current = body;
      api.updateBarBody(body.left, body.top, body.width, body.height).catch(() => {});
    }
    const popups = [...document.querySelectorAll('.bar-popup, .bar-popup .pad-menu')].map(boxOf);
    const hit = unionBox([body, ...popups, bubbleAt ? boxOf(bubble.current) : null]);
    if (!hit || sameBox(hit, lastHit.current)) return;
    lastHit.current = hit;
    surface.report(hit);
  });

  // The island's size and the window's size report too.
  useEffect(() => {
    const element = island.current;
    if (!element) return;
    const observer = new ResizeObserver(() => redraw());
    observer.observe(element);
    window.addEventListener('resize', redraw);
    return () => {
      observer.disconnect();
      window.removeEventListener('resize', redraw);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // The bubble is placed again whenever its size changes without a render of its own (a font that
  // arrives late), so it keeps its gap to the island and its box in the part that takes the mouse.
  useEffect(() => {
    const node = bubble.current;
    if (!node) return;
    const observer = new ResizeObserver(() => redraw());
    observer.observe(node);
    return () => observer.disconnect();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [noteShown]);

  return { bubble, bubbleAt };
}
