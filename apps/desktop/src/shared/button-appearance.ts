// How a saved button looks: the defaults of a new button, the limits drawing holds a stored value to,
// and the colours and shape values a key face is drawn with (./image-frame finds the display crop of
// a chosen picture). The record itself is the native side's (`ButtonAppearance`); the program
// validates and stores it.
import type { ButtonAppearance } from './types';

export const DEFAULT_BUTTON_APPEARANCE: Readonly<ButtonAppearance> = Object.freeze({
  background: '',
  radius: 5,
  image_data_url: null,
  image_zoom: 1,
  image_x: 0,
  image_y: 0,
  shadow_depth: 0,
  shadow_color: '',
  stroke_width: 0,
  stroke_color: '',
  rotation: 0,
  app_icon_data_url: null,
  icon_color: '',
});

export const APPEARANCE_LIMITS = Object.freeze({
  radius: { min: 0, max: 50 },
  shadow_depth: { min: 0, max: 24 },
  stroke_width: { min: 0, max: 8 },
  rotation: { min: -180, max: 180 },
});

type Limited = keyof typeof APPEARANCE_LIMITS;

// A stored value held to its bounds; a value that is not a finite number is the lower bound.
export function clampAppearance(field: Limited, value: unknown): number {
  const { min, max } = APPEARANCE_LIMITS[field];
  if (typeof value !== 'number' || !Number.isFinite(value)) return min;
  return Math.min(max, Math.max(min, value));
}

const HEX_COLOUR = /^#[0-9a-fA-F]{6}$/u;

export function isHexColour(text: unknown): text is string {
  return typeof text === 'string' && HEX_COLOUR.test(text);
}

function linear(channel: number): number {
  const value = channel / 255;
  return value <= 0.04045 ? value / 12.92 : ((value + 0.055) / 1.055) ** 2.4;
}

// Black or white, whichever stands out more against a key colour.
export function buttonTextColour(background: string): '#000000' | '#ffffff' {
  if (!isHexColour(background)) return '#000000';
  const [red, green, blue] = [1, 3, 5].map((at) => linear(Number.parseInt(background.slice(at, at + 2), 16)));
  const luminance = 0.2126 * red + 0.7152 * green + 0.0722 * blue;
  const dark = (luminance + 0.05) / 0.05;
  const light = 1.05 / (luminance + 0.05);
  return dark >= light ? '#000000' : '#ffffff';
}

// The defaults overlaid by the stored fields. Editors work on this.
export function normaliseAppearance(stored: Partial<ButtonAppearance> | null | undefined): ButtonAppearance {
  return { ...DEFAULT_BUTTON_APPEARANCE, ...(stored ?? {}) };
}

// What the surfaces draw: the colours and pictures only. Shape, shadow, border and rotation stay
// stored and validated but are not drawn.
export function visibleAppearance(stored: Partial<ButtonAppearance> | null | undefined): ButtonAppearance {
  const appearance = normaliseAppearance(stored);
  return {
    ...DEFAULT_BUTTON_APPEARANCE,
    background: appearance.background,
    image_data_url: appearance.image_data_url ?? null,
    app_icon_data_url: appearance.app_icon_data_url ?? null,
    icon_color: appearance.icon_color,
  };
}

// How much a square turned by the given degrees shrinks so its corners stay inside its cell.
export function fitScale(degrees: number): number {
  const angle = (Math.abs(degrees) * Math.PI) / 180;
  return Math.round((1 / (Math.abs(Math.cos(angle)) + Math.abs(Math.sin(angle)))) * 10000) / 10000;
}

export interface KeyVars {
  radius: string;
  shadow: string;
  border: string;
  rotation: string;
}

// The theme's key line colour, for a border without a colour of its own.
const KEY_LINE = 'var(--keyline)';
const SHADOW = 'rgb(0 0 0 / 0.28)';

// The key's shape values as CSS, "none" where the appearance keeps the key's own.
export function keyVars(stored: Partial<ButtonAppearance> | null | undefined): KeyVars {
  const appearance = normaliseAppearance(stored);
  const radius = clampAppearance('radius', appearance.radius);
  const depth = clampAppearance('shadow_depth', appearance.shadow_depth);
  const width = clampAppearance('stroke_width', appearance.stroke_width);
  const rotation = clampAppearance('rotation', appearance.rotation);
  return {
    radius: appearance.radius === 5 ? 'none' : `${radius}%`,
    shadow: depth > 0 ? `0 ${Math.round(depth * 0.4)}px ${depth}px ${appearance.shadow_color || SHADOW}` : 'none',
    border: width > 0 ? `${width}px solid ${appearance.stroke_color || KEY_LINE}` : 'none',
    rotation: rotation !== 0 ? `rotate(${rotation}deg) scale(${fitScale(rotation)})` : 'none',
  };
}

export interface FaceStyle {
  background: string;
  // Null: the theme's text colour.
  color: string | null;
  // Null: the picture takes the text colour.
  iconColor: string | null;
  radius: string;
}

export function faceStyle(stored: Partial<ButtonAppearance> | null | undefined): FaceStyle {
  const appearance = normaliseAppearance(stored);
  return {
    background: appearance.background || 'transparent',
    color: appearance.background ? buttonTextColour(appearance.background) : null,
    iconColor: isHexColour(appearance.icon_color) ? appearance.icon_color : null,
    radius: keyVars(appearance).radius,
  };
}
