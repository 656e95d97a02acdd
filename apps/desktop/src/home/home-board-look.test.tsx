import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, expect, it } from 'vitest';
import { DEFAULT_BUTTON_APPEARANCE } from '../shared/button-appearance';
import type { PadAudio } from '../pad/devices/audio';
import type { PadBrightness } from '../pad/devices/brightness';
import type { Packed, PadItem } from '../pad/layout';
import type { ButtonAppearance, SkillSummary } from '../shared/types';
import { BoardCell } from './HomeBoardCells';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
afterEach(() => document.body.replaceChildren());

const SKILL = { id: '6f1c1c6e-8f38-4a39-9a51-0f3f1c8d2b11', name: '메모장', icon: { kind: 'builtin', value: 'star' } } as SkillSummary;
const KEY: Packed<PadItem> = { id: `skill:${SKILL.id}`, size: '1x1', skill: SKILL, column: 0, row: 0 };

// The colours a saved key's cell is drawn with, for a look.
function colours(appearance: ButtonAppearance | undefined): [string, string] {
  const host = document.createElement('div');
  document.body.append(host);
  const root = createRoot(host);
  act(() =>
    root.render(
      <BoardCell
        item={KEY}
        look={null}
        appearance={appearance}
        current={false}
        moving={false}
        badges
        busy={false}
        audio={{} as PadAudio}
        brightness={{} as PadBrightness}
        onPress={() => {}}
        onPointerDown={() => {}}
        onKeyDown={() => {}}
        onDelete={() => {}}
      />,
    ),
  );
  const cell = host.querySelector<HTMLElement>('[data-pad-item]')!;
  const drawn: [string, string] = [cell.style.getPropertyValue('--key-bg'), cell.style.getPropertyValue('--key-ink')];
  act(() => root.unmount());
  return drawn;
}

it.each([
  ['no look saved', undefined, ['', '']],
  ['the theme\'s own colours', DEFAULT_BUTTON_APPEARANCE, ['', '']],
  ['a dark key, its ink light', { ...DEFAULT_BUTTON_APPEARANCE, background: '#15803d' }, ['#15803d', '#ffffff']],
  ['a light key, its ink dark', { ...DEFAULT_BUTTON_APPEARANCE, background: '#fef3c7' }, ['#fef3c7', '#000000']],
  ['a picture colour of its own', { ...DEFAULT_BUTTON_APPEARANCE, background: '#15803d', icon_color: '#fef3c7' }, ['#15803d', '#fef3c7']],
  ['a picture colour on the theme\'s key', { ...DEFAULT_BUTTON_APPEARANCE, icon_color: '#2563eb' }, ['', '#2563eb']],
] as const)('draws a saved key with %s', (_, appearance, expected) => {
  expect(colours(appearance)).toEqual(expected);
});
