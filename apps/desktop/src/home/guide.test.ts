import { beforeEach, describe, expect, it, vi } from 'vitest';
import { installMockTransport, type MockTransport } from '../test/mock-transport';
import { FirstRunGuide, guideStage } from './guide';
import { EVENT_ONBOARDING_RESET } from '../shared/types';

let mock: MockTransport;
const advances = () => mock.calls.filter((call) => call.cmd === 'advance_pad_onboarding').map((call) => call.args?.stage);
const settle = async () => {
  for (let i = 0; i < 4; i += 1) await Promise.resolve();
};

beforeEach(() => {
  mock = installMockTransport();
});

describe('FirstRunGuide', () => {
  it.each<[object, number]>([
    [{ tip_stage: 1, first_success: true, after_success_tip: true }, 1],
    [{ after_success_tip: true, first_success: true }, 3],
    [{ first_success: true }, 2],
    [{}, 0],
  ])('reads %j as stage %i', (onboarding, stage) => {
    expect(guideStage(onboarding)).toBe(stage);
  });

  it('a failed read counts as finished, and no tour is shown or stored', async () => {
    mock.answer = (cmd) => (cmd === 'get_pad_onboarding' ? Promise.reject({ message: 'x', repairable: false }) : null);
    const guide = new FirstRunGuide(true);
    guide.start();
    await settle();
    expect([guide.stage, guide.showing]).toEqual([3, false]);
    expect(advances()).toEqual([]);
  });

  it('only raises the stage, ignores advancing before the first read, and a reset starts over', async () => {
    mock.answer = (cmd) => (cmd === 'get_pad_onboarding' ? { tip_stage: 1 } : 1);
    const reset = vi.fn();
    const guide = new FirstRunGuide(false, reset);
    guide.advance(3);
    expect(advances()).toEqual([]);
    guide.start();
    await settle();
    expect([guide.stage, guide.showing]).toEqual([1, false]);
    guide.advance(3);
    guide.advance(2);
    expect([guide.stage, advances()]).toEqual([3, [3, 3]]);
    mock.emit(EVENT_ONBOARDING_RESET, null);
    expect(guide.stage).toBe(0);
    expect(reset).toHaveBeenCalledTimes(1);
    expect(advances()).toEqual([3, 3, 3]);
  });

  it('with setups on, a first home shows the tour once and stores it as seen', async () => {
    mock.answer = (cmd) => (cmd === 'get_pad_onboarding' ? { tip_stage: 0 } : 3);
    const guide = new FirstRunGuide(true);
    guide.start();
    await settle();
    expect([guide.stage, guide.showing, advances()]).toEqual([0, true, [3]]);
  });
});
