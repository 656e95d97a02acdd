import type { AnchorHTMLAttributes, ButtonHTMLAttributes, ReactNode } from 'react';
import { cn } from '../cn';

export type ButtonVariant = 'default' | 'outline' | 'secondary' | 'ghost' | 'destructive' | 'link';
export type ButtonSize = 'default' | 'xs' | 'sm' | 'lg' | 'icon' | 'icon-xs' | 'icon-sm' | 'icon-lg';

interface Common {
  variant?: ButtonVariant;
  size?: ButtonSize;
  className?: string;
  children?: ReactNode;
}

export type ButtonProps = Common &
  (
    | ({ href?: undefined } & ButtonHTMLAttributes<HTMLButtonElement>)
    | ({ href: string; disabled?: boolean } & AnchorHTMLAttributes<HTMLAnchorElement>)
  );

// A button, or a link when given an address. A disabled link loses its address, is announced as
// disabled and leaves the tab order.
export function Button(props: ButtonProps) {
  const { variant = 'default', size = 'default', className, children } = props;
  const classes = cn('cn-button', className);
  if (props.href !== undefined) {
    const { href, disabled, variant: _v, size: _s, className: _c, ...rest } = props;
    return (
      <a
        {...rest}
        className={classes}
        data-variant={variant}
        data-size={size}
        href={disabled ? undefined : href}
        aria-disabled={disabled || undefined}
        tabIndex={disabled ? -1 : rest.tabIndex}
      >
        {children}
      </a>
    );
  }
  const { variant: _v, size: _s, className: _c, type = 'button', ...rest } = props;
  return (
    <button {...rest} type={type} className={classes} data-variant={variant} data-size={size}>
      {children}
    </button>
  );
}
