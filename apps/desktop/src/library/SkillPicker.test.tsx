import { act, useState } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useTestLocale } from '../test/locale';
import type { SkillTemplate } from '../shared/templates';
import { pickerDecks, pickerTemplates, SkillPicker, type PickerDeck } from './SkillPicker';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let root: Root | null = null;
beforeEach(() => setLocale('ko'));
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

const unknown = { monitors: null, outputs: null };

function Picker({ onPick }: { onPick: (template: SkillTemplate) => void }) {
  const [deck, setDeck] = useState<PickerDeck>('전체');
  const [query, setQuery] = useState('');
  return <SkillPicker chosen="capture" environment={unknown} onPick={onPick} deck={deck} onDeck={setDeck} query={query} onQuery={setQuery} />;
}

function type(input: HTMLInputElement, value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  setter.call(input, value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
}

describe('the function picker', () => {
  it('offers the decks that hold an offered template, and puts the recommended ones first', () => {
    expect(pickerDecks()).toStrictEqual(['전체', '열기', '창·화면', '텍스트·클립보드', '소리·기기']);
    const open = pickerTemplates('열기', '', unknown).map((t) => t.id);
    expect(open).toStrictEqual(['notepad', 'open-file', 'open-app', 'program-schedule', 'calculator', 'task_manager', 'open-folder', 'open-web']);
    const windows = (monitors: number | null) => pickerTemplates('창·화면', '', { monitors, outputs: null }).map((t) => t.id);
    expect(windows(null).slice(0, 2)).toStrictEqual(['capture', 'toggle_theme']);
    expect(windows(2).slice(0, 2)).toStrictEqual(['capture', 'window-placement']);
    // A search looks over every deck.
    expect(pickerTemplates('소리·기기', '창 최대화', unknown).map((t) => t.id)).toStrictEqual(['window-placement']);
  });

  it('switches decks, gives the tabs way to the search line, and clears a search that found nothing', async () => {
    const onPick = vi.fn();
    const host = document.createElement('div');
    document.body.append(host);
    root = createRoot(host);
    await act(async () => root!.render(<Picker onPick={onPick} />));
    expect(document.activeElement?.getAttribute('data-template')).toBe('capture');
    const tabs = () => [...host.querySelectorAll<HTMLButtonElement>('[role="tab"]')];
    expect(host.querySelector('[role="tablist"]')?.getAttribute('aria-label')).toBe('기능 묶음');
    await act(async () => tabs()[4].click());
    expect(tabs()[4].getAttribute('aria-selected')).toBe('true');
    expect(host.querySelectorAll('[data-template]')).toHaveLength(11);
    const input = host.querySelector('input')!;
    await act(async () => type(input, '없는 기능'));
    expect(tabs()).toHaveLength(0);
    expect(host.textContent).toContain('검색 결과 · 전체 기능');
    expect(host.textContent).toContain('일치하는 기능이 없습니다.');
    await act(async () => host.querySelector<HTMLButtonElement>('.skill-picker-empty button')!.click());
    expect(tabs()[4].getAttribute('aria-selected')).toBe('true');
    const lock = host.querySelector<HTMLButtonElement>('[data-template="lock_screen"]')!;
    expect(lock.querySelector('.skill-picker-chord')?.textContent).toBe('Windows 단축키 Win + L');
    await act(async () => lock.click());
    expect(onPick.mock.calls[0][0].id).toBe('lock_screen');
  });
});
