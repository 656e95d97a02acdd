// How a saved button looks: the defaults of a new button, the limits drawing holds a stored value to,
// the colours and shape values a key face is drawn with, and the display crop of a chosen picture.
// The record itself is the native side's (`ButtonAppearance`); the program validates and stores it.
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

// ---- The display crop of a picture ----

export interface ImageFrame {
  x: number;
  y: number;
  width: number;
  height: number;
  // A logo or figure without a plate: drawn whole, not cropped to fill.
  shape: boolean;
}

const OPAQUE = 250;
const SEEN = 16;

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

function boxFrame(box: Box, shape = false): ImageFrame {
  return { x: box.left, y: box.top, width: box.right - box.left + 1, height: box.bottom - box.top + 1, shape };
}

function allOpaque(pixels: ArrayLike<number>, width: number, box: Box): boolean {
  for (let y = box.top; y <= box.bottom; y++)
    for (let x = box.left; x <= box.right; x++) if (pixels[(y * width + x) * 4 + 3] < OPAQUE) return false;
  return true;
}

// The part of a picture (RGBA pixels, row by row) worth showing on a key: a plate's inside without
// its soft edge, or the whole seen outline of a shape. The stored picture is never rewritten.
export function imageFrame(width: number, height: number, pixels: ArrayLike<number>): ImageFrame {
  const whole: ImageFrame = { x: 0, y: 0, width: Math.max(0, width), height: Math.max(0, height), shape: false };
  if (width < 1 || height < 1 || pixels.length !== width * height * 4) return whole;
  const opaque: Box = { left: width, top: height, right: -1, bottom: -1 };
  const seen: Box = { left: width, top: height, right: -1, bottom: -1 };
  let count = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const alpha = pixels[(y * width + x) * 4 + 3];
      if (alpha >= SEEN) grow(seen, x, y);
      if (alpha >= OPAQUE) {
        grow(opaque, x, y);
        count += 1;
      }
    }
  }
  if (count === 0) return whole;
  const boxWidth = opaque.right - opaque.left + 1;
  const boxHeight = opaque.bottom - opaque.top + 1;
  if (count / (boxWidth * boxHeight) < 0.85) return boxFrame(seen, true);
  const shorter = Math.min(boxWidth, boxHeight);
  for (let inset = 0; inset <= Math.floor(0.15 * shorter); inset++) {
    const dx = Math.round((inset * boxWidth) / shorter);
    const dy = Math.round((inset * boxHeight) / shorter);
    const frame: Box = { left: opaque.left + dx, top: opaque.top + dy, right: opaque.right - dx, bottom: opaque.bottom - dy };
    if (frame.left > frame.right || frame.top > frame.bottom) break;
    if (allOpaque(pixels, width, frame)) return boxFrame(frame);
  }
  return boxFrame(opaque);
}

function grow(box: Box, x: number, y: number): void {
  if (x < box.left) box.left = x;
  if (x > box.right) box.right = x;
  if (y < box.top) box.top = y;
  if (y > box.bottom) box.bottom = y;
}

const FRAME_SIDE = 256;
const CACHE_ENTRIES = 64;
const CACHE_CHARACTERS = 500_000;
const frames = new Map<string, ImageFrame | null>();
let cachedCharacters = 0;

function remember(source: string, frame: ImageFrame | null): void {
  if (source.length > CACHE_CHARACTERS) return;
  for (const [oldest] of frames) {
    if (frames.size < CACHE_ENTRIES && cachedCharacters + source.length <= CACHE_CHARACTERS) break;
    frames.delete(oldest);
    cachedCharacters -= oldest.length;
  }
  frames.set(source, frame);
  cachedCharacters += source.length;
}

// The crop of a loaded picture in its own pixels, or null when the whole picture is best (or it could
// not be read). Worked out on a copy at most 256 pixels a side; answers are kept by source.
export function loadedImageFrame(image: HTMLImageElement): ImageFrame | null {
  const source = image.currentSrc || image.src;
  if (frames.has(source)) return frames.get(source) ?? null;
  let frame: ImageFrame | null = null;
  try {
    const naturalWidth = image.naturalWidth;
    const naturalHeight = image.naturalHeight;
    const scale = Math.min(1, FRAME_SIDE / Math.max(naturalWidth, naturalHeight));
    const width = Math.max(1, Math.round(naturalWidth * scale));
    const height = Math.max(1, Math.round(naturalHeight * scale));
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (context) {
      context.drawImage(image, 0, 0, width, height);
      const crop = imageFrame(width, height, context.getImageData(0, 0, width, height).data);
      const isWhole = crop.x === 0 && crop.y === 0 && crop.width === width && crop.height === height;
      if (!isWhole || crop.shape) {
        const back = naturalWidth / width;
        const up = naturalHeight / height;
        frame = { x: crop.x * back, y: crop.y * up, width: crop.width * back, height: crop.height * up, shape: crop.shape };
      }
    }
  } catch {
    frame = null;
  }
  remember(source, frame);
  return frame;
}
