import type { KeyboardEvent, MouseEvent } from 'react';
import { Switch as KitSwitch } from '../primitives/switch';

export interface DsSwitchProps {
  checked: boolean;
  onchange: (checked: boolean) => void;
  label: string;
  disabled?: boolean;
  // Stays focusable and announced as disabled, but a click, Enter or Space calls onblocked instead,
  // so the page can say why it is off limits.
  ariaDisabled?: boolean;
  onblocked?: () => void;
}

export function Switch({ checked, onchange, label, disabled, ariaDisabled = false, onblocked }: DsSwitchProps) {
  const block = (event: MouseEvent | KeyboardEvent) => {
    event.preventDefault();
    event.stopPropagation();
    onblocked?.();
  };
  return (
    <KitSwitch
      checked={checked}
      aria-label={label}
      disabled={disabled}
      aria-disabled={ariaDisabled || undefined}
      onCheckedChange={onchange}
      onClick={ariaDisabled ? block : undefined}
      onKeyDown={
        ariaDisabled
          ? (event) => {
              if (event.key === 'Enter' || event.key === ' ') block(event);
            }
          : undefined
      }
    />
  );
}
