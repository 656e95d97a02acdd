// A button's face on the pad, the bar and the home board: its picture (a chosen image, else the
// program's or site's icon) or its built-in icon, over its key colour, with the name below unless the
// face is compact without a label.
//
// A picture is shown by its worth-showing part once it has loaded: a plate is cut to fill the key, a
// program's or site's logo without a plate is drawn whole, centred and smaller.
import { useState, type CSSProperties, type SyntheticEvent } from 'react';
import { faceStyle, visibleAppearance } from '../button-appearance';
import { loadedImageFrame, type ImageFrame } from '../image-frame';
import { skillIconPaths } from './icons';
import type { ButtonAppearance, IconRef } from '../types';
import { Icon } from './Icon';

export interface ButtonFaceProps {
  name: string;
  icon: IconRef | null | undefined;
  appearance: Partial<ButtonAppearance> | null | undefined;
  iconSize?: number;
  label?: boolean;
}

// The crop as the picture's own view box: the part outside the frame is left out.
function viewBox(frame: ImageFrame, image: { width: number; height: number }): string {
  const right = Math.max(0, image.width - frame.x - frame.width);
  const bottom = Math.max(0, image.height - frame.y - frame.height);
  return `inset(${frame.y}px ${right}px ${bottom}px ${frame.x}px)`;
}

interface Loaded {
  source: string;
  frame: ImageFrame | null;
  width: number;
  height: number;
}

export function ButtonFace({ name, icon, appearance, iconSize = 24, label = true }: ButtonFaceProps) {
  const visible = visibleAppearance(appearance);
  const style = faceStyle(visible);
  const picture = visible.image_data_url || visible.app_icon_data_url || null;
  const appIcon = !visible.image_data_url && Boolean(visible.app_icon_data_url);
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const known = loaded && loaded.source === picture ? loaded : null;
  // Until the picture is read, a program's icon is taken for a logo, which is what most of them are.
  const shape = appIcon && (known ? Boolean(known.frame?.shape) : true);
  const onLoad = (event: SyntheticEvent<HTMLImageElement>) => {
    const image = event.currentTarget;
    const source = image.getAttribute('src') ?? '';
    setLoaded({ source, frame: loadedImageFrame(image), width: image.naturalWidth, height: image.naturalHeight });
  };
  const css = {
    background: style.background,
    color: style.color ?? undefined,
    '--face-icon': style.iconColor ?? undefined,
  } as CSSProperties;
  const crop = known?.frame ? ({ objectViewBox: viewBox(known.frame, known) } as CSSProperties) : undefined;
  return (
    <span className="button-face" data-picture={picture ? (shape ? 'shape' : 'plate') : undefined} style={css}>
      {picture ? (
        <img className="button-face-picture" src={picture} alt="" draggable={false} style={crop} onLoad={onLoad} />
      ) : (
        <span className="button-face-icon">
          <Icon path={skillIconPaths(icon?.kind === 'builtin' ? icon.value : '')} size={iconSize} />
        </span>
      )}
      {label && <span className="button-name">{name}</span>}
    </span>
  );
}
