export interface SegmentedOption {
  value: string;
  label: string;
  disabled?: boolean;
}

export interface SegmentedProps {
  value: string;
  options: SegmentedOption[];
  onchange: (value: string) => void;
  label: string;
  disabled?: boolean;
}

// One button per option, the current one pressed. Pressing a button reports its value, also when it
// is the current one; the page owns the value.
export function Segmented({ value, options, onchange, label, disabled = false }: SegmentedProps) {
  return (
    <div className="ds-segmented" role="group" aria-label={label}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          aria-pressed={option.value === value}
          disabled={disabled || option.disabled}
          onClick={() => onchange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
