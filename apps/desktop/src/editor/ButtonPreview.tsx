// The button editor's preview key: the draft as the pad will draw it, with its shape (corners,
// shadow, border, rotation), its status badge, and a "+" on the key's colours while the draft has no
// function yet.
import type { CSSProperties } from 'react';
import { faceStyle, keyVars, visibleAppearance } from '../shared/button-appearance';
import { statusLabel, type ButtonStatus } from '../shared/run/button-status';
import { t } from '../shared/text/i18n';
import { UI_ICONS } from '../shared/ui/icons';
import type { ButtonAppearance, IconRef } from '../shared/types';
import { ButtonFace } from '../shared/ui/ButtonFace';
import { Icon } from '../shared/ui/Icon';
import { StatusBadge } from '../shared/ui/StatusBadge';

export interface ButtonPreviewProps {
  name: string;
  icon: IconRef | null | undefined;
  appearance: Partial<ButtonAppearance> | null | undefined;
  status: ButtonStatus;
  // The draft has a function: without one the key shows "+".
  ready: boolean;
  // The accessible name's first part instead of the name and "preview".
  label?: string;
}

export function previewName(name: string, status: ButtonStatus, label?: string): string {
  const shown = name.trim() || t('이름 없는 버튼', 'unnamed button');
  return `${label ?? t(`${shown} 미리보기`, `Preview ${shown}`)} · ${statusLabel(status)}`;
}

export function ButtonPreview({ name, icon, appearance, status, ready, label }: ButtonPreviewProps) {
  const vars = keyVars(appearance);
  const visible = visibleAppearance(appearance);
  const face = faceStyle(visible);
  const css = {
    '--key-radius': vars.radius === 'none' ? undefined : vars.radius,
    '--key-shadow': vars.shadow,
    background: visible.background || undefined,
    color: face.color ?? undefined,
    border: vars.border === 'none' ? undefined : vars.border,
    transform: vars.rotation === 'none' ? undefined : vars.rotation,
  } as CSSProperties;
  return (
    <div className="button-preview ds-key" role="img" aria-label={previewName(name, status, label)} data-ready={ready} style={css}>
      <StatusBadge status={status} />
      {ready ? (
        // A picture covers the key, as on the pad's smallest key: the name stays in the field below.
        <ButtonFace name={name} icon={icon} appearance={appearance} label={!(visible.image_data_url || visible.app_icon_data_url)} />
      ) : (
        <span className="button-preview-plus">
          <Icon path={UI_ICONS.plus} size={28} />
        </span>
      )}
    </div>
  );
}
