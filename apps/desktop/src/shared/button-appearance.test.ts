import { describe, expect, it } from 'vitest';
import {
  buttonTextColour,
  clampAppearance,
  DEFAULT_BUTTON_APPEARANCE,
  faceStyle,
  fitScale,
  keyVars,
  normaliseAppearance,
  visibleAppearance,
} from './button-appearance';
import { imageFrame } from './image-frame';

// An RGBA picture whose alpha at each pixel is `alpha(x, y)`.
function picture(width: number, height: number, alpha: (x: number, y: number) => number): Uint8ClampedArray {
  const pixels = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) pixels[(y * width + x) * 4 + 3] = alpha(x, y);
  return pixels;
}

describe('colours', () => {
  it.each([
    ['#ffffff', '#000000'],
    ['#000000', '#ffffff'],
    ['#FfFf00', '#000000'],
    ['#1e3a8a', '#ffffff'],
    ['', '#000000'],
    ['#fff', '#000000'],
    ['ffffff', '#000000'],
  ])('text on %j is %s', (background, text) => {
    expect(buttonTextColour(background)).toBe(text);
  });

  it('draws a face in the key colour, the picture colour only when it is a colour', () => {
    expect(faceStyle(null)).toStrictEqual({ background: 'transparent', color: null, iconColor: null, radius: 'none' });
    expect(faceStyle({ background: '#000000', icon_color: '#12ab34' })).toStrictEqual({
      background: '#000000',
      color: '#ffffff',
      iconColor: '#12ab34',
      radius: 'none',
    });
    expect(faceStyle({ icon_color: 'red' }).iconColor).toBeNull();
  });
});

describe('shape values', () => {
  it('rounds fitScale to four places', () => {
    expect(fitScale(45)).toBe(0.7071);
    expect(fitScale(-45)).toBe(0.7071);
    expect(fitScale(0)).toBe(1);
    expect(fitScale(90)).toBe(1);
  });

  it('clamps stored values into their bounds, a value that is not finite to the lower bound', () => {
    expect(clampAppearance('radius', 80)).toBe(50);
    expect(clampAppearance('rotation', -400)).toBe(-180);
    expect(clampAppearance('shadow_depth', Number.NaN)).toBe(0);
    expect(clampAppearance('rotation', Number.POSITIVE_INFINITY)).toBe(-180);
  });

  it('writes the key shape as CSS, "none" where the key keeps its own', () => {
    expect(keyVars(null)).toStrictEqual({ radius: 'none', shadow: 'none', border: 'none', rotation: 'none' });
    expect(
      keyVars({ radius: 60, shadow_depth: 12, stroke_width: 2, stroke_color: '#ff0000', rotation: 45 }),
    ).toStrictEqual({
      radius: '50%',
      shadow: '0 5px 12px rgb(0 0 0 / 0.28)',
      border: '2px solid #ff0000',
      rotation: 'rotate(45deg) scale(0.7071)',
    });
    expect(keyVars({ stroke_width: 1 }).border).toBe('1px solid var(--keyline)');
  });

  it('keeps every stored field for editors, and only colours and pictures for the surfaces', () => {
    const stored = { ...DEFAULT_BUTTON_APPEARANCE, background: '#111111', radius: 30, rotation: 10, app_icon_data_url: 'data:image/png;base64,' };
    expect(normaliseAppearance({ radius: 30 })).toStrictEqual({ ...DEFAULT_BUTTON_APPEARANCE, radius: 30 });
    const visible = visibleAppearance(stored);
    expect(visible).toStrictEqual({ ...DEFAULT_BUTTON_APPEARANCE, background: '#111111', app_icon_data_url: 'data:image/png;base64,' });
    expect(keyVars(visible)).toStrictEqual({ radius: 'none', shadow: 'none', border: 'none', rotation: 'none' });
  });
});

describe('imageFrame', () => {
  it('takes the whole box of a fully opaque square', () => {
    expect(imageFrame(10, 10, picture(10, 10, () => 255))).toStrictEqual({ x: 0, y: 0, width: 10, height: 10, shape: false });
  });

  it('takes the seen box of a round logo, marked as a shape', () => {
    // A disc filling about 78% of its box, with a soft ring around it.
    const size = 40;
    const alpha = (x: number, y: number) => {
      const d = Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2);
      return d <= 16 ? 255 : d <= 18 ? 100 : 0;
    };
    const frame = imageFrame(size, size, picture(size, size, alpha));
    expect(frame.shape).toBe(true);
    expect(frame).toStrictEqual({ x: 2, y: 2, width: 36, height: 36, shape: true });
  });

  it('moves in past a soft edge of a plate until every pixel is opaque', () => {
    // An opaque 20 x 20 plate on a transparent 24 x 24 picture, its outer ring only half opaque:
    // the box of the opaque pixels is the plate, but its corners are not.
    const alpha = (x: number, y: number) => {
      if (x < 2 || y < 2 || x > 21 || y > 21) return 0;
      const corner = (x === 2 || x === 21) && (y === 2 || y === 21);
      return corner ? 128 : 255;
    };
    expect(imageFrame(24, 24, picture(24, 24, alpha))).toStrictEqual({ x: 3, y: 3, width: 18, height: 18, shape: false });
  });

  it('answers the whole picture when there is nothing to crop or the buffer does not fit', () => {
    const whole = { x: 0, y: 0, width: 4, height: 4, shape: false };
    expect(imageFrame(4, 4, picture(4, 4, () => 0))).toStrictEqual(whole);
    expect(imageFrame(4, 4, new Uint8ClampedArray(10))).toStrictEqual(whole);
    expect(imageFrame(0, 4, [])).toStrictEqual({ x: 0, y: 0, width: 0, height: 4, shape: false });
  });
});
