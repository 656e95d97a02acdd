// The percentage a slider control reads out: when the control moves to another device whose level is
// known, the number glides from the old device's value to the new one's instead of jumping, so the
// change of device reads as a change of the number. Any other change (a drag, a wheel step, a change
// from outside) jumps. Under reduced motion every change jumps.
import { DURATIONS, motionDuration } from '../shared/ui/motion';

// The ease-out curve of the motion tokens, near enough for a number.
const easeOut = (progress: number) => 1 - (1 - progress) ** 3;

export class NumberGlide {
  private device: string | null = null;
  private from: number | null = null;
  private to: number | null = null;
  private start = 0;
  private duration = 0;

  // Takes the number to show for the current device (null while unknown) at time `now`, and answers
  // the number to draw now.
  update(value: number | null, device: string | null, now: number): number | null {
    if (value === null) return this.at(now);
    if (value === this.to && (device === null || device === this.device)) return this.at(now);
    const moved = device !== null && this.device !== null && device !== this.device;
    const shown = this.at(now);
    this.duration = moved && shown !== null ? motionDuration(DURATIONS.value) : 0;
    this.from = this.duration > 0 ? shown : value;
    this.to = value;
    this.start = now;
    if (device !== null) this.device = device;
    return this.at(now);
  }

  // Whether the number is still on its way.
  moving(now: number): boolean {
    return this.duration > 0 && now - this.start < this.duration;
  }

  private at(now: number): number | null {
    if (this.to === null || this.from === null || !this.moving(now)) return this.to;
    const progress = easeOut((now - this.start) / this.duration);
    return Math.round(this.from + (this.to - this.from) * progress);
  }
}
