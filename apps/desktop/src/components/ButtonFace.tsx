// A button's face on the pad, the bar and the home board: its picture (a chosen image, else the
// program's or site's icon) or its built-in icon, over its key colour, with the name below unless the
// face is compact without a label.
import type { CSSProperties } from 'react';
import { faceStyle, visibleAppearance } from '../lib/button-appearance';
import { skillIconPaths } from '../lib/icons';
import type { ButtonAppearance, IconRef } from '../lib/types';
import { Icon } from './Icon';

export interface ButtonFaceProps {
  name: string;
  icon: IconRef | null | undefined;
  appearance: Partial<ButtonAppearance> | null | undefined;
  iconSize?: number;
  label?: boolean;
}

export function ButtonFace({ name, icon, appearance, iconSize = 24, label = true }: ButtonFaceProps) {
  const visible = visibleAppearance(appearance);
  const style = faceStyle(visible);
  const picture = visible.image_data_url || visible.app_icon_data_url || null;
  const shape = !visible.image_data_url && Boolean(visible.app_icon_data_url);
  const css = {
    background: style.background,
    color: style.color ?? undefined,
    '--face-icon': style.iconColor ?? undefined,
  } as CSSProperties;
  return (
    <span className="button-face" data-picture={picture ? (shape ? 'shape' : 'plate') : undefined} style={css}>
      {picture ? (
        <img className="button-face-picture" src={picture} alt="" draggable={false} />
      ) : (
        <span className="button-face-icon">
          <Icon path={skillIconPaths(icon?.kind === 'builtin' ? icon.value : '')} size={iconSize} />
        </span>
      )}
      {label && <span className="button-name">{name}</span>}
    </span>
  );
}
