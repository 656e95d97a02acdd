import { useEffect, useRef } from 'react';
import { cn } from '../cn';
import { UI_ICONS } from '../icons';
import { t, useLocale } from '../../text/i18n';
import { Icon } from '../Icon';

export interface SearchFieldProps {
  value?: string;
  label: string;
  placeholder?: string;
  oninput: (value: string) => void;
  disabled?: boolean;
  className?: string;
  clearLabel?: string;
  autofocus?: boolean;
}

// A search icon and a search input in one framed box, which shows the focus ring for anything inside.
export function SearchField({
  value = '',
  label,
  placeholder,
  oninput,
  disabled,
  className,
  clearLabel,
  autofocus = false,
}: SearchFieldProps) {
  useLocale();
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (autofocus) input.current?.focus();
  }, [autofocus]);
  return (
    <div className={cn('ds-search', className)} data-disabled={disabled || undefined}>
      <Icon path={UI_ICONS.search} size={16} />
      <input
        ref={input}
        type="search"
        className="contained-focus"
        aria-label={label}
        placeholder={placeholder}
        value={value}
        disabled={disabled}
        onChange={(event) => oninput(event.currentTarget.value)}
      />
      {value !== '' && (
        <button
          type="button"
          className="ds-search-clear"
          aria-label={clearLabel ?? t('검색 지우기', 'Clear search')}
          title={clearLabel ?? t('검색 지우기', 'Clear search')}
          disabled={disabled}
          onClick={() => {
            oninput('');
            input.current?.focus();
          }}
        >
          <Icon path={UI_ICONS.close} size={16} />
        </button>
      )}
    </div>
  );
}
