import { act } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { DEFAULT_BUTTON_APPEARANCE } from '../shared/button-appearance';
import type { ButtonStatus } from '../shared/run/button-status';
import { useTestLocale } from '../test/locale';
import { ButtonPreview } from './ButtonPreview';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
const setLocale = useTestLocale();
afterEach(() => document.body.replaceChildren());

function preview(name: string, status: ButtonStatus, ready: boolean, appearance = { ...DEFAULT_BUTTON_APPEARANCE }): HTMLElement {
  const host = document.createElement('div');
  document.body.append(host);
  act(() =>
    createRoot(host).render(
      <ButtonPreview name={name} icon={{ kind: 'builtin', value: 'star' }} appearance={appearance} status={status} ready={ready} />,
    ),
  );
  return host.querySelector<HTMLElement>('.button-preview')!;
}

describe('ButtonPreview', () => {
  it('is named by the draft and its status, and an unnamed draft reads as such in either language', () => {
    setLocale('ko');
    const cases: [string, ButtonStatus, string][] = [
      ['메모', 'idle', '메모 미리보기 · 기본'],
      ['  ', 'running', '이름 없는 버튼 미리보기 · 실행 중'],
    ];
    for (const [name, status, label] of cases) expect(preview(name, status, true).getAttribute('aria-label')).toBe(label);
    setLocale('en');
    expect(preview('Notes', 'failed', true).getAttribute('aria-label')).toBe('Preview Notes · Failed');
    expect(preview('', 'off', true).getAttribute('aria-label')).toBe('Preview unnamed button · Off');
  });

  it('shows "+" until the draft has a function, then the face with its status badge and shape', () => {
    setLocale('ko');
    const empty = preview('메모', 'idle', false);
    expect(empty.querySelector('.button-preview-plus')).not.toBeNull();
    expect(empty.querySelector('.button-face')).toBeNull();
    const made = preview('메모', 'failed', true, { ...DEFAULT_BUTTON_APPEARANCE, radius: 50, rotation: 10, background: '#15803d' });
    expect(made.querySelector('.button-preview-plus')).toBeNull();
    expect(made.querySelector('.button-face .button-name')?.textContent).toBe('메모');
    expect(made.querySelector('.status-badge')?.getAttribute('data-status')).toBe('failed');
    expect(made.style.getPropertyValue('--key-radius')).toBe('50%');
    expect(made.style.transform).toMatch(/^rotate\(10deg\)/);
    expect(made.style.background).toBe('#15803d');
  });
});
