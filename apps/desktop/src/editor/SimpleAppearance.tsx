// The look rows of an editor: the picture, the picture's colour and the key's colour. Each colour is
// either the theme's own ("기본", kept as empty text) or one picked with the system colour picker. The
// rows only report choices; the editor turns them into its record.
import '../styles/appearance.css';
import { useEffect, useId, useRef, useState, useSyncExternalStore, type KeyboardEvent } from 'react';
import { colourPickerStart, iconLabel, themeIsDark, type ColourRow } from './icon-choice';
import { t, useLocale } from '../shared/text/i18n';
import { skillIconPaths } from '../shared/ui/icons';
import { useThemeStore } from '../shared/theme';
import { Icon } from '../shared/ui/Icon';
import { IconPicker } from './IconPicker';

export interface SimpleAppearanceProps {
  icon?: string | null;
  background: string;
  iconColor?: string;
  disabled?: boolean;
  // Each row shows only when its callback is given; the key colour always shows.
  onIcon?: (name: string) => void;
  onIconColor?: (colour: string) => void;
  onColor: (colour: string) => void;
}

const DARK_QUERY = '(prefers-color-scheme: dark)';

function subscribeToSystemTheme(changed: () => void): () => void {
  if (typeof matchMedia !== 'function') return () => {};
  const query = matchMedia(DARK_QUERY);
  query.addEventListener('change', changed);
  return () => query.removeEventListener('change', changed);
}
const systemPrefersDark = () => typeof matchMedia === 'function' && matchMedia(DARK_QUERY).matches;

export function SimpleAppearance({ icon, background, iconColor = '', disabled = false, onIcon, onIconColor, onColor }: SimpleAppearanceProps) {
  useLocale();
  const { choice } = useThemeStore();
  const dark = themeIsDark(choice, useSyncExternalStore(subscribeToSystemTheme, systemPrefersDark));
  const [picking, setPicking] = useState(false);
  const iconButton = useRef<HTMLButtonElement>(null);
  const iconLabelId = useId();

  // Choosing or cancelling closes the grid and gives the focus back to the icon button.
  const returnFocus = useRef(false);
  const closePicker = () => {
    returnFocus.current = true;
    setPicking(false);
  };
  useEffect(() => {
    if (picking || !returnFocus.current) return;
    returnFocus.current = false;
    iconButton.current?.focus();
  }, [picking]);

  return (
    <div className="simple-appearance">
      {onIcon && (
        <div className="appearance-row" data-row="picture">
          <span id={iconLabelId} className="appearance-row-label">
            {t('아이콘', 'Icon')}
          </span>
          <button
            ref={iconButton}
            type="button"
            className="appearance-icon-button"
            aria-labelledby={iconLabelId}
            aria-describedby={`${iconLabelId}-value`}
            aria-expanded={picking}
            disabled={disabled}
            onClick={() => setPicking((open) => !open)}
          >
            <Icon path={skillIconPaths(icon ?? '')} size={20} />
            <span id={`${iconLabelId}-value`}>{iconLabel(icon ?? '')}</span>
          </button>
          {picking && (
            <IconPicker
              current={icon}
              onChoose={(name) => {
                onIcon(name);
                closePicker();
              }}
              onCancel={closePicker}
            />
          )}
        </div>
      )}
      {onIconColor && (
        <ColourChoice row="icon" label={t('아이콘 색', 'Icon color')} value={iconColor} dark={dark} disabled={disabled} onChange={onIconColor} />
      )}
      <ColourChoice row="background" label={t('버튼 색', 'Button color')} value={background} dark={dark} disabled={disabled} onChange={onColor} />
    </div>
  );
}

function ColourChoice(props: { row: ColourRow; label: string; value: string; dark: boolean; disabled: boolean; onChange(colour: string): void }) {
  const { row, label, value, dark, disabled, onChange } = props;
  const labelId = useId();
  const input = useRef<HTMLInputElement>(null);
  const choices = useRef<(HTMLButtonElement | null)[]>([]);
  const own = value !== '';
  const start = colourPickerStart(row, value, dark);

  const openPicker = () => {
    const field = input.current;
    if (!field) return;
    field.value = start;
    try {
      field.showPicker();
    } catch {
      field.click();
    }
  };

  // The arrows move between the two choices; landing on the theme's own selects it, while the other
  // waits for a colour from the picker.
  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>, at: 0 | 1) => {
    if (!['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown'].includes(event.key)) return;
    event.preventDefault();
    const to = at === 0 ? 1 : 0;
    choices.current[to]?.focus();
    if (to === 0) onChange('');
  };

  return (
    <div className="appearance-row" data-row={row}>
      <span id={labelId} className="appearance-row-label">
        {label}
      </span>
      <div className="appearance-choices" role="radiogroup" aria-labelledby={labelId}>
        {([0, 1] as const).map((at) => (
          <button
            key={at}
            ref={(element) => {
              choices.current[at] = element;
            }}
            type="button"
            role="radio"
            className="appearance-choice"
            aria-checked={(at === 1) === own}
            tabIndex={(at === 1) === own ? 0 : -1}
            disabled={disabled}
            onKeyDown={(event) => onKeyDown(event, at)}
            onClick={at === 0 ? () => onChange('') : openPicker}
          >
            {at === 0 ? (
              t('기본', 'Default')
            ) : (
              <>
                <span className="appearance-dot" data-own={own || undefined} style={{ background: start }} aria-hidden="true" />
                {t('직접 고르기', 'Pick a color')}
              </>
            )}
          </button>
        ))}
        <input
          ref={input}
          type="color"
          className="appearance-colour-input"
          tabIndex={-1}
          aria-hidden="true"
          defaultValue={start}
          onChange={(event) => onChange(event.currentTarget.value)}
        />
      </div>
    </div>
  );
}
