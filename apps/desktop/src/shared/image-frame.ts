// The display crop of a button's chosen picture: the part of the image a key face shows, found once
// per picture from its pixels and kept for the pictures seen last.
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
