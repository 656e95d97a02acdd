// One saved button's key on a pad, drawn by the floating pad and the home board alike. Every other
// attribute and handler goes to its button.
import { forwardRef, type ButtonHTMLAttributes, type CSSProperties } from 'react';
import { keyVars, visibleAppearance } from '../shared/button-appearance';
import type { ButtonStatus } from '../shared/run/button-status';
import type { PadTileSize } from './layout';
import type { ButtonAppearance, IconRef, SkillSummary } from '../shared/types';
import { ButtonFace } from '../shared/ui/ButtonFace';
import { StatusBadge } from '../shared/ui/StatusBadge';

export interface PadKeyProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'name'> {
  skill: SkillSummary;
  name: string;
  icon: IconRef | null | undefined;
  appearance: Partial<ButtonAppearance> | null | undefined;
  size: PadTileSize;
  status: ButtonStatus;
  busy: boolean;
}

export const PadKey = forwardRef<HTMLButtonElement, PadKeyProps>(function PadKey(
  { skill, name, icon, appearance, size, status, busy, className, style, ...rest },
  ref,
) {
  const vars = keyVars(appearance);
  const visible = visibleAppearance(appearance);
  const face = visible.image_data_url || visible.app_icon_data_url ? 'image' : visible.background ? 'colour' : 'plain';
  const css = {
    '--key-radius': vars.radius === 'none' ? undefined : vars.radius,
    '--key-shadow': vars.shadow,
    '--key-border': vars.border,
    '--key-rotation': vars.rotation,
    ...style,
  } as CSSProperties;
  const transition = status === 'applying' || status === 'restoring' ? status : undefined;
  return (
    <button
      ref={ref}
      type="button"
      className={['pad-key', 'ds-key', className].filter(Boolean).join(' ')}
      data-skill={skill.id}
      data-name={name}
      data-pad-hint={name}
      data-face={face}
      data-size={size}
      data-transition={transition}
      aria-busy={busy}
      style={css}
      {...rest}
    >
      <StatusBadge status={status} />
      <ButtonFace name={name} icon={icon} appearance={appearance} iconSize={size === '2x2' ? 32 : 24} label={size !== '1x1'} />
    </button>
  );
});
