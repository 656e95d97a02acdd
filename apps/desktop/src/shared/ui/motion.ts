// Motion tokens, the reduced-motion rule, and the move animation of grid cells.

export const DURATIONS = {
  press: 80,
  quick: 120,
  base: 200,
  surface: 240,
  slow: 320,
  value: 160,
} as const;

// How long a success mark stays before the control returns to rest.
export const SUCCESS_MS = 1000;

export const EASE_OUT = 'cubic-bezier(.2,0,0,1)';
export const EASE_IN = 'cubic-bezier(.4,0,1,1)';

// A spring that overshoots slightly before it settles, as a piecewise-linear curve.
const SPRING_POINTS: readonly [number, number][] = [
  [0, 0], [6, 0.0413], [13, 0.1394], [19, 0.2645], [25, 0.3965], [31, 0.5225], [38, 0.6354],
  [44, 0.7316], [50, 0.8104], [56, 0.8727], [63, 0.9202], [69, 0.955], [75, 0.9796], [81, 0.9961],
  [88, 1.0064], [94, 1.0121], [100, 1],
];
export const MOTION_SPRING = `linear(${SPRING_POINTS.map(([at, value]) => `${value} ${at}%`).join(', ')})`;

const REDUCED_MOTION = '(prefers-reduced-motion: reduce)';

// Called once by the shared entry.
export function installMotionTokens(root: HTMLElement = document.documentElement): void {
  for (const [name, ms] of Object.entries(DURATIONS)) root.style.setProperty(`--dur-${name}`, `${ms}ms`);
  root.style.setProperty('--ease-out', EASE_OUT);
  root.style.setProperty('--ease-in', EASE_IN);
  root.style.setProperty('--motion-spring', MOTION_SPRING);
}

export function prefersReducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia(REDUCED_MOTION).matches;
}

export function motionDuration(ms: number): number {
  return prefersReducedMotion() ? 0 : ms;
}

function springEasing(): string {
  return typeof CSS !== 'undefined' && CSS.supports?.('transition-timing-function', 'linear(0, 1)')
    ? MOTION_SPRING
    : EASE_OUT;
}

// Animates a grid cell from its old place to its new one whenever the cells around it are
// rearranged. Use as a React ref (`ref={flip}`): the returned function removes it. Offsets are read
// from layout, never from the drawn position, so an animation in flight does not feed into the next
// measurement; a resize of the grid moves cells at once.
export function flip(cell: HTMLElement | null): (() => void) | undefined {
  if (!cell) return undefined;
  const parent = cell.parentElement;
  if (!parent) return undefined;

  let left = cell.offsetLeft;
  let top = cell.offsetTop;
  let width = parent.clientWidth;
  let fontsReady = false;
  let frame = 0;
  let running: Animation | null = null;
  let removed = false;

  const stop = () => {
    running?.cancel();
    running = null;
  };

  const measure = () => {
    frame = 0;
    const nextLeft = cell.offsetLeft;
    const nextTop = cell.offsetTop;
    const nextWidth = parent.clientWidth;
    const dx = left - nextLeft;
    const dy = top - nextTop;
    left = nextLeft;
    top = nextTop;
    if (!fontsReady || nextWidth !== width || prefersReducedMotion()) {
      width = nextWidth;
      stop();
      return;
    }
    if (dx === 0 && dy === 0) return;
    stop();
    running = cell.animate(
      [{ transform: `translate(${dx}px, ${dy}px)` }, { transform: 'translate(0, 0)' }],
      { duration: DURATIONS.surface, easing: springEasing() },
    );
  };

  const schedule = () => {
    if (frame) cancelAnimationFrame(frame);
    frame = requestAnimationFrame(measure);
  };

  void (document.fonts?.ready ?? Promise.resolve()).then(() => {
    if (removed) return;
    fontsReady = true;
    left = cell.offsetLeft;
    top = cell.offsetTop;
    width = parent.clientWidth;
  });

  const resize = new ResizeObserver(schedule);
  resize.observe(parent);
  const children = new MutationObserver(schedule);
  children.observe(parent, { childList: true });
  const own = new MutationObserver(schedule);
  own.observe(cell, { attributes: true, attributeFilter: ['style', 'data-size'] });
  const reduced = matchMedia(REDUCED_MOTION);
  reduced.addEventListener('change', stop);

  return () => {
    removed = true;
    if (frame) cancelAnimationFrame(frame);
    stop();
    resize.disconnect();
    children.disconnect();
    own.disconnect();
    reduced.removeEventListener('change', stop);
  };
}
