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
