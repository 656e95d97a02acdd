// The hint bubble of a pad's keys: any element inside the pad with a `data-pad-hint` names itself.
// A pointer shows it after half a second, a keyboard focus at once; a key whose whole name is already
// on screen gets none. Pressing a key suppresses its bubble until the pointer moves to another key.
import '../styles/pad-surface.css';
import { useEffect, useId, useLayoutEffect, useRef, useState } from 'react';
import { positionInFrame, type Point } from '../shared/ui/menu-position';
import type { Edge } from '../shared/types';

export const SHOW_MS = 500;
export const HIDE_MS = 100;
const GAP = 8;
const SUPPRESSING_KEYS = new Set(['Enter', ' ', 'Delete', 'Backspace', 'ContextMenu']);

export interface PadTooltipProps {
  root: HTMLElement | null;
  swallowEscape?: boolean;
  floating?: Edge | null;
}

function hintTarget(node: EventTarget | null, root: HTMLElement): HTMLElement | null {
  if (!(node instanceof Element)) return null;
  const target = node.closest<HTMLElement>('[data-pad-hint]');
  return target && root.contains(target) ? target : null;
}

// True when the target's own label already shows the whole hint.
export function nameIsWhole(target: HTMLElement): boolean {
  const hint = (target.dataset.padHint ?? '').trim();
  for (const label of target.querySelectorAll<HTMLElement>('.button-name, .control-label')) {
    if (label.textContent?.trim() !== hint) continue;
    if (label.getClientRects().length === 0 || getComputedStyle(label).visibility === 'hidden') continue;
    // Cut at the end of its line, or below its last line.
    if (label.scrollWidth <= label.clientWidth && label.scrollHeight <= label.clientHeight) return true;
  }
  return false;
}

export function PadTooltip({ root, swallowEscape = true, floating = null }: PadTooltipProps) {
  const id = useId();
  const [shown, setShown] = useState<HTMLElement | null>(null);
  const [text, setText] = useState('');
  const [position, setPosition] = useState<Point>({ left: 0, top: 0 });
  const bubble = useRef<HTMLDivElement>(null);
  const state = useRef({
    keyboard: false,
    suppressed: null as HTMLElement | null,
    showTimer: 0 as ReturnType<typeof setTimeout> | 0,
    hideTimer: 0 as ReturnType<typeof setTimeout> | 0,
    shown: null as HTMLElement | null,
    described: null as string | null,
  });

  useEffect(() => {
    if (!root) return;
    const s = state.current;
    const clearTimers = () => {
      if (s.showTimer) clearTimeout(s.showTimer);
      if (s.hideTimer) clearTimeout(s.hideTimer);
      s.showTimer = 0;
      s.hideTimer = 0;
    };
    const hide = () => {
      clearTimers();
      const target = s.shown;
      if (!target) return;
      if (s.described === null) target.removeAttribute('aria-describedby');
      else target.setAttribute('aria-describedby', s.described);
      s.shown = null;
      setShown(null);
    };
    const show = (target: HTMLElement) => {
      clearTimers();
      if (target === s.suppressed || target === s.shown || !root.contains(target) || nameIsWhole(target)) return;
      hide();
      s.shown = target;
      s.described = target.getAttribute('aria-describedby');
      target.setAttribute('aria-describedby', [s.described, id].filter(Boolean).join(' '));
      setText(target.dataset.padHint ?? '');
      setShown(target);
    };
    const over = (event: PointerEvent) => {
      const target = hintTarget(event.target, root);
      if (bubble.current?.contains(event.target as Node)) return clearTimers();
      if (!target) return;
      if (target !== s.suppressed) s.suppressed = null;
      if (target === s.shown) {
        if (s.hideTimer) clearTimeout(s.hideTimer);
        s.hideTimer = 0;
        return;
      }
      if (s.showTimer) clearTimeout(s.showTimer);
      s.showTimer = setTimeout(() => show(target), SHOW_MS);
    };
    const out = (event: PointerEvent) => {
      const target = hintTarget(event.target, root);
      if (!target) return;
      const into = event.relatedTarget as Node | null;
      if (into && (target.contains(into) || bubble.current?.contains(into))) return;
      if (s.showTimer && !s.shown) {
        clearTimeout(s.showTimer);
        s.showTimer = 0;
      }
      if (!s.shown) return;
      if (s.keyboard && root.contains(document.activeElement) && hintTarget(document.activeElement, root)) return;
      if (s.hideTimer) clearTimeout(s.hideTimer);
      s.hideTimer = setTimeout(hide, HIDE_MS);
    };
    const focusIn = (event: FocusEvent) => {
      const target = hintTarget(event.target, root);
      if (!target) return;
      const ring = target.matches(':focus-visible');
      if (s.keyboard || (ring && target !== s.suppressed)) {
        s.suppressed = null;
        s.keyboard = true;
        show(target);
      }
    };
    const focusOut = () => queueMicrotask(() => {
      if (!hintTarget(document.activeElement, root)) hide();
    });
    const keydown = (event: KeyboardEvent) => {
      s.keyboard = true;
      if (SUPPRESSING_KEYS.has(event.key) || event.key === 'Escape') {
        const visible = s.shown;
        s.suppressed = visible ?? hintTarget(event.target, root);
        hide();
        if (event.key === 'Escape' && visible && swallowEscape) {
          event.preventDefault();
          event.stopImmediatePropagation();
        }
      }
    };
    const press = (event: PointerEvent) => {
      if (!root.contains(event.target as Node)) return;
      s.keyboard = false;
      s.suppressed = hintTarget(event.target, root);
      hide();
    };
    const moved = () => {
      const focused = hintTarget(document.activeElement, root);
      if (s.keyboard && focused) {
        if (focused === s.shown) setPosition((p) => ({ ...p }));
        else show(focused);
      } else hide();
    };
    const hints = new MutationObserver(() => {
      if (s.shown) setText(s.shown.dataset.padHint ?? '');
    });
    hints.observe(root, { subtree: true, attributes: true, attributeFilter: ['data-pad-hint'] });
    root.addEventListener('pointerover', over);
    root.addEventListener('pointerout', out);
    root.addEventListener('focusin', focusIn);
    root.addEventListener('focusout', focusOut);
    root.addEventListener('pointerdown', press, true);
    root.addEventListener('scroll', moved, true);
    window.addEventListener('keydown', keydown, true);
    window.addEventListener('resize', moved);
    return () => {
      hints.disconnect();
      root.removeEventListener('pointerover', over);
      root.removeEventListener('pointerout', out);
      root.removeEventListener('focusin', focusIn);
      root.removeEventListener('focusout', focusOut);
      root.removeEventListener('pointerdown', press, true);
      root.removeEventListener('scroll', moved, true);
      window.removeEventListener('keydown', keydown, true);
      window.removeEventListener('resize', moved);
      hide();
    };
  }, [root, swallowEscape, id]);

  useLayoutEffect(() => {
    if (!shown || !root || !bubble.current) return;
    const frame = root.getBoundingClientRect();
    const target = shown.getBoundingClientRect();
    const size = bubble.current.getBoundingClientRect();
    if (!floating) {
      setPosition(positionInFrame(frame, target, size));
      return;
    }
    let left = target.left + (target.width - size.width) / 2;
    let top = target.top + (target.height - size.height) / 2;
    if (floating === 'right') left = frame.left - size.width - GAP;
    else if (floating === 'left') left = frame.right + GAP;
    if (floating === 'bottom') top = frame.top - size.height - GAP;
    else if (floating === 'top' || floating === 'none') top = frame.bottom + GAP;
    left = Math.max(GAP, Math.min(left, window.innerWidth - size.width - GAP));
    top = Math.max(GAP, Math.min(top, window.innerHeight - size.height - GAP));
    setPosition({ left: left - frame.left, top: top - frame.top });
  }, [shown, text, root, floating]);

  if (!shown) return null;
  return (
    <div
      ref={bubble}
      id={id}
      role="tooltip"
      className="pad-tooltip"
      data-full={shown.dataset.padHintFull === 'true' || undefined}
      data-floating={floating ?? undefined}
      style={{ left: position.left, top: position.top }}
    >
      {text}
    </div>
  );
}
