import { Slider as KitSlider } from '../primitives/slider';

export interface DsSliderProps {
  value: number;
  oninput: (value: number) => void;
  onchange?: (value: number) => void;
  label: string;
  disabled?: boolean;
  min?: number;
  max?: number;
  step?: number;
  size?: 'normal' | 'compact';
}

// One horizontal slider with a single thumb: oninput on every change while dragging or stepping,
// onchange when the change is committed.
export function Slider({ value, oninput, onchange, label, disabled, min = 0, max = 100, step = 1, size = 'normal' }: DsSliderProps) {
  return (
    <KitSlider
      value={[value]}
      onValueChange={([v]) => oninput(v)}
      onValueCommit={onchange && (([v]) => onchange(v))}
      label={label}
      disabled={disabled}
      min={min}
      max={max}
      step={step}
      compact={size === 'compact'}
    />
  );
}
