import type { ReactNode } from 'react';
import { cn } from '../cn';
import { uiIconPaths, type IconPaths } from '../icons';
import { Icon } from '../Icon';

export interface IconButtonProps {
  icon: string | IconPaths;
  label: string;
  onclick?: () => void;
  size?: 'small' | 'normal';
  disabled?: boolean;
  children?: ReactNode;
  className?: string;
}

// A borderless square button named by its label. An unknown icon name draws no icon.
export function IconButton({ icon, label, onclick, size = 'normal', disabled, children, className }: IconButtonProps) {
  const paths = typeof icon === 'string' ? uiIconPaths(icon) : icon;
  return (
    <button
      type="button"
      className={cn('ds-icon-button', className)}
      data-size={size}
      title={label}
      aria-label={label}
      disabled={disabled}
      onClick={onclick}
    >
      {paths && <Icon path={paths} size={20} />}
      {children}
    </button>
  );
}
