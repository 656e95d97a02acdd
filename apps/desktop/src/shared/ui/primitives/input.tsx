import type { InputHTMLAttributes } from 'react';
import { cn } from '../cn';

export interface InputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange'> {
  value?: string;
  // Reports every edit; the page owns the value and passes it back.
  onValueChange?: (value: string) => void;
  onChange?: InputHTMLAttributes<HTMLInputElement>['onChange'];
}

// A text input of any type, file inputs included.
export function Input({ className, value, onValueChange, onChange, type = 'text', ...rest }: InputProps) {
  return (
    <input
      {...rest}
      type={type}
      className={cn('cn-input', className)}
      value={type === 'file' ? undefined : value}
      onChange={(event) => {
        onChange?.(event);
        onValueChange?.(event.currentTarget.value);
      }}
    />
  );
}
