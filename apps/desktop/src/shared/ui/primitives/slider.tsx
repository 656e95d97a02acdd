import { useRef, type KeyboardEvent, type PointerEvent } from 'react';
import { cn } from '../cn';

export interface SliderProps {
  value: number[];
  onValueChange?: (value: number[]) => void;
  // The change is committed: the pointer released, a key step done.
  onValueCommit?: (value: number[]) => void;
  min?: number;
  max?: number;
  step?: number;
  orientation?: 'horizontal' | 'vertical';
  disabled?: boolean;
  // Names each thumb.
  label?: string;
  compact?: boolean;
  className?: string;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

// A slider with a track, a filled range and one thumb per value, driven by keys and the pointer as an
// accessible slider is.
export function Slider({
  value,
  onValueChange,
  onValueCommit,
  min = 0,
  max = 100,
  step = 1,
  orientation = 'horizontal',
  disabled = false,
  label,
  compact = false,
  className,
}: SliderProps) {
  const track = useRef<HTMLDivElement>(null);
  const dragging = useRef<{ thumb: number; values: number[] } | null>(null);
  const vertical = orientation === 'vertical';
  const span = max - min || 1;
  const snap = (v: number) => clamp(Math.round((v - min) / step) * step + min, min, max);
  const fraction = (v: number) => (clamp(v, min, max) - min) / span;

  const withThumb = (values: number[], thumb: number, next: number) => {
    const copy = [...values];
    copy[thumb] = next;
    return copy;
  };

  const valueAt = (event: PointerEvent) => {
    const box = track.current!.getBoundingClientRect();
    const at = vertical ? (box.bottom - event.clientY) / box.height : (event.clientX - box.left) / box.width;
    return snap(min + clamp(at, 0, 1) * span);
  };

  const nearestThumb = (v: number) => {
    let best = 0;
    value.forEach((current, i) => {
      if (Math.abs(current - v) < Math.abs(value[best] - v)) best = i;
    });
    return best;
  };

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    if (disabled || event.button !== 0) return;
    const v = valueAt(event);
    const thumb = nearestThumb(v);
    const values = withThumb(value, thumb, v);
    dragging.current = { thumb, values };
    event.currentTarget.setPointerCapture(event.pointerId);
    (event.currentTarget.querySelectorAll<HTMLElement>('[role="slider"]')[thumb])?.focus();
    if (v !== value[thumb]) onValueChange?.(values);
  };

  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    const drag = dragging.current;
    if (!drag) return;
    const v = valueAt(event);
    if (v === drag.values[drag.thumb]) return;
    drag.values = withThumb(drag.values, drag.thumb, v);
    onValueChange?.(drag.values);
  };

  const onPointerUp = () => {
    const drag = dragging.current;
    dragging.current = null;
    if (drag) onValueCommit?.(drag.values);
  };

  const onKeyDown = (thumb: number) => (event: KeyboardEvent<HTMLSpanElement>) => {
    if (disabled) return;
    const current = value[thumb];
    const big = step * 10;
    const moves: Record<string, number> = {
      ArrowRight: current + step,
      ArrowUp: current + step,
      ArrowLeft: current - step,
      ArrowDown: current - step,
      PageUp: current + big,
      PageDown: current - big,
      Home: min,
      End: max,
    };
    if (!(event.key in moves)) return;
    event.preventDefault();
    const next = snap(moves[event.key]);
    if (next === current) return;
    const values = withThumb(value, thumb, next);
    onValueChange?.(values);
    onValueCommit?.(values);
  };

  const low = value.length > 1 ? Math.min(...value) : min;
  const high = value.length > 1 ? Math.max(...value) : value[0] ?? min;
  const rangeStyle = vertical
    ? { bottom: `${fraction(low) * 100}%`, height: `${(fraction(high) - fraction(low)) * 100}%` }
    : { left: `${fraction(low) * 100}%`, width: `${(fraction(high) - fraction(low)) * 100}%` };

  return (
    <div
      className={cn('cn-slider', className)}
      data-orientation={orientation}
      data-compact={compact || undefined}
      aria-disabled={disabled || undefined}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
      onPointerCancel={onPointerUp}
    >
      <div ref={track} data-slot="track">
        <div data-slot="range" style={rangeStyle} />
        {value.map((v, i) => (
          <span
            key={i}
            data-slot="thumb"
            role="slider"
            tabIndex={disabled ? -1 : 0}
            aria-label={label}
            aria-valuemin={min}
            aria-valuemax={max}
            aria-valuenow={v}
            aria-orientation={orientation}
            aria-disabled={disabled || undefined}
            style={vertical ? { bottom: `${fraction(v) * 100}%` } : { left: `${fraction(v) * 100}%` }}
            onKeyDown={onKeyDown(i)}
          />
        ))}
      </div>
    </div>
  );
}
