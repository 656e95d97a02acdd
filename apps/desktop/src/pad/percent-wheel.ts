// The wheel over a level: one mouse-wheel notch moves the level 2 percent, and trackpad movement adds
// up until it makes a whole step. A pause longer than the rest time, or a turn the other way, forgets
// the movement not yet spent, so a slow drift never jumps a step by surprise.

export const WHEEL_STEP_PERCENT = 2;
export const WHEEL_REST_MS = 300;
// The delta that makes one step, by the event's delta unit (pixels, lines, pages).
const DELTA_PER_STEP = [100, 3, 1] as const;

export interface WheelInput {
  deltaX: number;
  deltaY: number;
  deltaMode: number;
  ctrlKey: boolean;
  timeStamp: number;
  preventDefault(): void;
}

export class PercentWheel {
  private partial = 0;
  private previousAt = -Infinity;

  // Applies one wheel event to `value`; calls `write` with the new level at most once. Answers whether
  // the event was consumed (a consumed event must not scroll the page).
  adjust(event: WheelInput, value: number | null, enabled: boolean, write: (next: number) => void): boolean {
    const { deltaX, deltaY } = event;
    if (
      !enabled ||
      value === null ||
      event.ctrlKey ||
      deltaY === 0 ||
      !Number.isFinite(deltaY) ||
      Math.abs(deltaX) > Math.abs(deltaY)
    ) {
      this.forget();
      return false;
    }
    event.preventDefault();
    const perStep = DELTA_PER_STEP[event.deltaMode] ?? DELTA_PER_STEP[0];
    const steps = -deltaY / perStep;
    if (event.timeStamp - this.previousAt > WHEEL_REST_MS || Math.sign(steps) !== Math.sign(this.partial))
      this.partial = 0;
    this.previousAt = event.timeStamp;
    this.partial += steps;
    const whole = Math.trunc(this.partial);
    this.partial -= whole;
    if (whole === 0) return true;
    const next = Math.min(100, Math.max(0, value + WHEEL_STEP_PERCENT * whole));
    if (next !== value) write(next);
    return true;
  }

  forget(): void {
    this.partial = 0;
    this.previousAt = -Infinity;
  }
}
