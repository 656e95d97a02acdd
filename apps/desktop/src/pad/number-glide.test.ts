import { afterEach, describe, expect, it, vi } from 'vitest';
import { NumberGlide } from './number-glide';

const reduceMotion = (reduce: boolean) =>
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: reduce && query.includes('reduce'), addEventListener() {}, removeEventListener() {} }));

afterEach(() => vi.unstubAllGlobals());

describe('NumberGlide', () => {
  it('glides over 160 ms to another device with a known level, and jumps on any other change', () => {
    reduceMotion(false);
    const glide = new NumberGlide();
    expect(glide.update(30, 'speakers', 0)).toBe(30);
    // A drag on the same device jumps.
    expect(glide.update(40, 'speakers', 10)).toBe(40);
    expect(glide.moving(10)).toBe(false);
    // Switching: the level is unknown for a while and the number holds.
    expect(glide.update(null, null, 20)).toBe(40);
    // The new device answers 80: the number sets off from 40 and gets there after 160 ms.
    const start = glide.update(80, 'headphones', 100);
    expect(start).toBe(40);
    const middle = glide.update(80, 'headphones', 180)!;
    expect(middle).toBeGreaterThan(40);
    expect(middle).toBeLessThan(80);
    expect(glide.moving(259)).toBe(true);
    expect(glide.update(80, 'headphones', 260)).toBe(80);
    expect(glide.moving(260)).toBe(false);
    // The first reading of a control has nothing to glide from.
    expect(new NumberGlide().update(55, 'headphones', 0)).toBe(55);
  });

  it('jumps to the new device under reduced motion', () => {
    reduceMotion(true);
    const glide = new NumberGlide();
    glide.update(30, 'speakers', 0);
    expect(glide.update(80, 'headphones', 100)).toBe(80);
    expect(glide.moving(100)).toBe(false);
  });
});
