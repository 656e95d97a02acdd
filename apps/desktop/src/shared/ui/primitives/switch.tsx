import type { ButtonHTMLAttributes } from 'react';
import { cn } from '../cn';

export interface SwitchProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'onChange'> {
  checked: boolean;
  onCheckedChange?: (checked: boolean) => void;
  size?: 'sm' | 'default';
}

// An accessible on/off switch. It holds no state: the page owns `checked`.
export function Switch({ checked, onCheckedChange, size = 'default', className, onClick, ...rest }: SwitchProps) {
  return (
    <button
      type="button"
      role="switch"
      aria-checked={checked}
      {...rest}
      className={cn('cn-switch', className)}
      data-state={checked ? 'checked' : 'unchecked'}
      data-size={size}
      onClick={(event) => {
        onClick?.(event);
        if (!event.defaultPrevented) onCheckedChange?.(!checked);
      }}
    >
      <span data-slot="thumb" />
    </button>
  );
}
