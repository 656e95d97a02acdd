import { describe, expect, it } from 'vitest';
import { PercentWheel, type WheelInput } from './percent-wheel';

const PIXEL = 0;
const LINE = 1;
const PAGE = 2;

function wheel(deltaY: number, at: number, extra: Partial<WheelInput> = {}): WheelInput & { prevented: boolean } {
  const event = {
    deltaX: 0,
    deltaY,
    deltaMode: PIXEL,
    ctrlKey: false,
    timeStamp: at,
    prevented: false,
    preventDefault() {
      event.prevented = true;
    },
    ...extra,
  };
  return event;
}

// Feeds the events in order to one wheel starting at `start`, keeping what each write set.
function run(start: number | null, events: WheelInput[], enabled = true) {
  const wheelRule = new PercentWheel();
  let value = start;
  const writes: number[] = [];
  const consumed = events.map((event) =>
    wheelRule.adjust(event, value, enabled, (next) => {
      writes.push(next);
      value = next;
    }),
  );
  return { writes, consumed };
}

describe('the wheel over a level', () => {
  it.each([
    ['one notch down at 51', 51, [wheel(100, 0)], [49]],
    ['one notch up at 51', 51, [wheel(-100, 0)], [53]],
    ['down at 1, then again at 0', 1, [wheel(100, 0), wheel(100, 50)], [0]],
    ['up at 99 stops at 100', 99, [wheel(-100, 0)], [100]],
    ['40 px three times within the rest time', 50, [wheel(40, 0), wheel(40, 100), wheel(40, 200)], [48]],
    ['40 px three times with a long pause', 50, [wheel(40, 0), wheel(40, 100), wheel(40, 500)], []],
    ['a turn the other way forgets the partial step', 50, [wheel(60, 0), wheel(-60, 50), wheel(60, 100)], []],
    ['a line delta of 3 is one step', 50, [wheel(3, 0, { deltaMode: LINE })], [48]],
    ['a page delta of 1 is one step', 50, [wheel(-1, 0, { deltaMode: PAGE })], [52]],
    ['a big pixel delta makes several steps', 50, [wheel(300, 0)], [44]],
  ])('%s', (_name, start, events, writes) => {
    expect(run(start, events).writes).toEqual(writes);
  });

  it('leaves the event to the page with Ctrl, a mostly horizontal move, no value or a held slider', () => {
    const cases: [number | null, ReturnType<typeof wheel>, boolean][] = [
      [50, wheel(100, 0, { ctrlKey: true }), true],
      [50, wheel(10, 0, { deltaX: 40 }), true],
      [50, wheel(0, 0), true],
      [50, wheel(Number.NaN, 0), true],
      [null, wheel(100, 0), true],
      [50, wheel(100, 0), false],
    ];
    for (const [start, event, enabled] of cases) {
      const outcome = run(start, [event], enabled);
      expect(outcome.writes).toEqual([]);
      expect(outcome.consumed).toEqual([false]);
      expect(event.prevented).toBe(false);
    }
  });

  it('a refused event forgets the movement gathered before it', () => {
    expect(run(50, [wheel(60, 0), wheel(60, 10, { ctrlKey: true }), wheel(60, 20)]).writes).toEqual([]);
  });

  it('consumes a partial step without writing', () => {
    const event = wheel(40, 0);
    expect(run(50, [event])).toEqual({ writes: [], consumed: [true] });
    expect(event.prevented).toBe(true);
  });
});
