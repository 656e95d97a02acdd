import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import type { BrowserPack, ExecutionSummary, SkillSummary } from '../shared/types';
import { Library } from './Library';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;

const CAPTURE_ID = 'b10c0000-0000-4000-8000-000000000001';
const packs: BrowserPack[] = [
  {
    pack_id: 'windows-basics',
    pack_version: 1,
    name: 'Windows 기본팩',
    skills: [
      {
        template_id: 'windows.capture-region',
        description: 'Windows의 부분 캡처를 열고, 찍은 그림을 클립보드에 넣습니다.',
        recommended_pin: true,
        skill: {
          schema_version: 4,
          id: CAPTURE_ID,
          name: '화면 캡처',
          icon: { kind: 'builtin', value: 'camera' },
          actions: [{ type: 'capture', params: { area: 'region' } }],
        },
      },
    ],
  },
];
const own: SkillSummary = {
  id: '11111111-2222-4333-8444-555555555555',
  name: '메모장',
  icon: { kind: 'builtin', value: 'note' },
  action_count: 1,
  kind: 'skill',
  created_at: 1,
  updated_at: 1,
  wants_document: false,
  is_schedule: false,
};
const asListed: SkillSummary = { ...own, id: CAPTURE_ID, name: '화면 캡처', created_at: 0, updated_at: 0 };

async function render(): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root!.render(<Library />));
  await act(async () => {});
  return host;
}

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

const keys = (host: HTMLElement) => [...host.querySelectorAll<HTMLButtonElement>('.library-key')];

describe('the library', () => {
  it('lists the own buttons apart from the built-in ones, runs one and shows its progress and outcome', async () => {
    const run = deferred<ExecutionSummary>();
    mock.answer = (cmd) => {
      switch (cmd) {
        case 'startup':
          return { skills: [own, asListed], apps_ready: true };
        case 'list_basic_packs':
          return packs;
        case 'list_button_details':
          return [{ id: own.id, action: { type: 'windows_utility', params: { command: 'notepad' } } }];
        case 'run_skill':
          return run.promise;
        case 'list_quick_deck':
        case 'list_button_appearances':
          return cmd === 'list_quick_deck' ? [] : {};
        default:
          return null;
      }
    };
    const host = await render();
    const sections = [...host.querySelectorAll('section')];
    expect(sections.map((s) => s.getAttribute('aria-label'))).toStrictEqual(['내 버튼', '기본 버튼']);
    expect([...sections[0].querySelectorAll('.library-key-name')].map((n) => n.textContent)).toStrictEqual(['메모장']);
    expect([...sections[1].querySelectorAll('.library-key-name')].map((n) => n.textContent)).toStrictEqual(['화면 캡처']);

    const capture = keys(host)[1];
    expect(capture.getAttribute('aria-label')).toBe('화면 캡처 실행');
    await act(async () => capture.click());
    expect(mock.calls.find((c) => c.cmd === 'run_skill')?.args).toStrictEqual({ id: CAPTURE_ID, document: null, targets: {} });
    expect(capture.getAttribute('aria-busy')).toBe('true');
    expect(capture.querySelector('.status-badge')?.getAttribute('title')).toBe('실행 중');
    await act(async () =>
      run.resolve({
        skill_id: CAPTURE_ID,
        skill_name: '화면 캡처',
        total: 1,
        succeeded: 1,
        failed: 0,
        skipped: 0,
        partial: 0,
        cancelled: false,
        results: [{ index: 0, kind: 'capture', status: { state: 'succeeded' } }],
      }),
    );
    expect(capture.getAttribute('data-status')).toBe('succeeded');
    expect(capture.getAttribute('aria-label')).toBe('화면 캡처 실행 · 완료');

    // A built-in name follows the language.
    await act(async () => setLocale('en'));
    expect(keys(host)[0].querySelector('.library-key-name')?.textContent).toBe('Notepad');
  });

  it('shows every built-in button with its name and description in the current language', async () => {
    const clipboard: BrowserPack = {
      pack_id: 'windows-basics',
      pack_version: 1,
      name: 'Windows 기본팩',
      skills: [
        ...packs[0].skills,
        {
          template_id: 'windows.clipboard-history',
          description: '최근에 복사한 것들을 모아 보여 줍니다.',
          recommended_pin: false,
          skill: {
            schema_version: 1,
            id: 'b10c0000-0000-4000-8000-000000000002',
            name: '클립보드 기록',
            icon: { kind: 'builtin', value: 'clipboard' },
            actions: [{ type: 'send_hotkey', params: { chord: { modifiers: ['win'], key: 'V' } } }],
          },
        },
      ],
    };
    const listed = { ...asListed, id: 'b10c0000-0000-4000-8000-000000000002', name: '클립보드 기록' };
    mock.answer = (cmd) => {
      if (cmd === 'startup') return { skills: [asListed, listed], apps_ready: true };
      if (cmd === 'list_basic_packs') return [clipboard];
      if (cmd === 'list_quick_deck' || cmd === 'list_button_details') return [];
      return cmd === 'list_button_appearances' ? {} : null;
    };
    const host = await render();
    const shown = () =>
      keys(host).map((key) => [
        key.querySelector('.library-key-name')?.textContent,
        key.querySelector('.library-key-note')?.textContent,
      ]);
    expect(shown()).toStrictEqual([
      ['화면 캡처', 'Windows의 부분 캡처를 열고, 찍은 그림을 클립보드에 넣습니다.'],
      ['클립보드 기록', '최근에 복사한 것들을 모아 보여 줍니다.'],
    ]);
    await act(async () => setLocale('en'));
    // Each built-in button shows its own English twin, also where its pack name is none of the names of
    // the template its action matches (the capture button).
    expect(shown()).toStrictEqual([
      ['Screen capture', 'Open the Windows snipping tool and put the picture on the clipboard.'],
      ['Clipboard history', 'Open your Windows clipboard history.'],
    ]);
    await act(async () => setLocale('ko'));
    expect(shown()[0]).toStrictEqual(['화면 캡처', 'Windows의 부분 캡처를 열고, 찍은 그림을 클립보드에 넣습니다.']);
  });

  it('searches in memory, and shows a failed read with its retry', async () => {
    mock.answer = (cmd) => {
      if (cmd === 'startup') return Promise.reject({ message: '저장한 Skill을 읽을 수 없습니다', repairable: false });
      if (cmd === 'list_basic_packs') return packs;
      if (cmd === 'list_quick_deck') return [];
      return cmd === 'list_button_appearances' ? {} : null;
    };
    const host = await render();
    expect(host.querySelector('[role="alert"]')?.textContent).toContain('저장한 Skill을 읽을 수 없습니다');
    const before = mock.calls.length;
    const input = host.querySelector('input')!;
    await act(async () => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setter.call(input, '없는 말');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(keys(host)).toHaveLength(0);
    expect(host.textContent).toContain('일치하는 버튼이 없습니다.');
    expect(mock.calls.length).toBe(before);
    mock.answer = (cmd) => {
      if (cmd === 'startup') return { skills: [own], apps_ready: true };
      if (cmd === 'list_basic_packs') return packs;
      return cmd.startsWith('get_') ? null : [];
    };
    await act(async () => host.querySelector<HTMLButtonElement>('[role="alert"] button')!.click());
    expect(host.querySelector('[role="alert"]')).toBeNull();
  });
});
