import { describe, expect, it } from 'vitest';
import { imageFrame } from './image-frame';

// An RGBA picture whose alpha at each pixel is `alpha(x, y)`.
function picture(width: number, height: number, alpha: (x: number, y: number) => number): Uint8ClampedArray {
  const pixels = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) pixels[(y * width + x) * 4 + 3] = alpha(x, y);
  return pixels;
}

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
