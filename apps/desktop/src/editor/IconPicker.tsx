// A grid of the built-in pictures to choose a button's picture from. It is one Tab stop: the arrow
// keys, Home and End move within it, a click or Enter chooses, and Escape cancels.
import '../styles/appearance.css';
import { useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { gridStep, iconLabel, laidOutColumns, pickableIcons } from './icon-choice';
import { t, useLocale } from '../shared/text/i18n';
import { skillIconPaths } from '../shared/ui/icons';
import { Icon } from '../shared/ui/Icon';

export interface IconPickerProps {
  // The picture the button wears now; it is marked and takes the focus first.
  current: string | null | undefined;
  onChoose: (name: string) => void;
  onCancel: () => void;
}

export function IconPicker({ current, onChoose, onCancel }: IconPickerProps) {
  useLocale();
  const names = pickableIcons(current);
  const grid = useRef<HTMLDivElement>(null);
  const [focused, setFocused] = useState(() => Math.max(0, names.indexOf(current as (typeof names)[number])));

  useLayoutEffect(() => {
    grid.current?.querySelectorAll<HTMLButtonElement>('button')[focused]?.focus();
  }, [focused]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      onCancel();
      return;
    }
    const buttons = [...(grid.current?.querySelectorAll<HTMLButtonElement>('button') ?? [])];
    const columns = laidOutColumns(buttons.map((button) => button.offsetTop));
    const next = gridStep(focused, event.key, names.length, columns);
    if (next === null) return;
    event.preventDefault();
    setFocused(next);
  };

  return (
    <div ref={grid} className="icon-picker" role="group" aria-label={t('아이콘 선택', 'Choose an icon')} onKeyDown={onKeyDown}>
      {names.map((name, index) => (
        <button
          key={name}
          type="button"
          className="icon-picker-item"
          aria-label={iconLabel(name)}
          title={iconLabel(name)}
          aria-pressed={name === current}
          tabIndex={index === focused ? 0 : -1}
          onFocus={() => setFocused(index)}
          onClick={() => onChoose(name)}
        >
          <Icon path={skillIconPaths(name)} size={20} />
        </button>
      ))}
    </div>
  );
}
