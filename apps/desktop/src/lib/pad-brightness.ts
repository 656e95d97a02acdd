// The outcome of a brightness change for one monitor.

export interface BrightnessResult {
  id: string;
  name: string;
  // The percent read back after the change; null when the monitor failed.
  value: number | null;
  error: string | null;
}
