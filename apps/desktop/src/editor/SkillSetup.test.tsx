import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ButtonEditorModel } from './model';
import { templateById } from '../shared/templates';
import type { Action, CaptureOutput } from '../shared/types';
import { useTestLocale } from '../test/locale';
import { installMockTransport, type MockTransport } from '../test/mock-transport';
import { lastPathPart, PathCaptureSetting } from './forms/PathCaptureSetting';
import { SnippetSetting } from './forms/SnippetSetting';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  document.body.replaceChildren();
});

function render(node: React.ReactNode): HTMLElement {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root!.render(node));
  return host;
}

describe('the snippet form', () => {
  it('counts characters as they are seen, and says the limit past 1000', () => {
    const onChange = vi.fn();
    const emoji = '😀'.repeat(1000);
    const host = render(<SnippetSetting action={{ type: 'type_text', params: { text: emoji } }} problem={null} onChange={onChange} />);
    expect(host.querySelector('.setting-note')?.textContent).toContain('1000 / 1000자');
    expect(host.querySelector('.setting-problem')).toBeNull();
    act(() => root!.render(<SnippetSetting action={{ type: 'type_text', params: { text: `${emoji}a` } }} problem={null} onChange={onChange} />));
    const problem = host.querySelector('.setting-problem');
    expect(problem?.textContent).toBe('문구는 1000자까지 넣을 수 있습니다.');
    expect(problem?.hasAttribute('data-danger')).toBe(true);
  });

  it('keeps the text when switched to copying, and fills an empty one from an example', () => {
    const onChange = vi.fn();
    const host = render(<SnippetSetting action={{ type: 'type_text', params: { text: '안녕' } }} problem={null} onChange={onChange} />);
    const select = host.querySelector('select')!;
    act(() => {
      select.value = 'copy_text';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(onChange).toHaveBeenLastCalledWith({ type: 'copy_text', params: { text: '안녕' } });
    act(() => root!.render(<SnippetSetting action={{ type: 'copy_text', params: { text: '' } }} problem={null} onChange={onChange} />));
    expect(host.textContent).toContain('복사 후 원하는 곳에 직접 붙여넣습니다.');
    act(() => [...host.querySelectorAll('button')].find((b) => b.textContent === '회의 메모 예시')!.click());
    expect(onChange).toHaveBeenLastCalledWith({ type: 'copy_text', params: { text: '회의 주제:\n결정한 내용:\n다음 할 일:' } });
  });
});

describe('the path and capture forms', () => {
  it('suggests "NAME 열기" from the last part of a chosen path', async () => {
    mock.answer = (cmd) => (cmd === 'plugin:dialog|open' ? 'C:\\Users\\me\\Reports\\' : null);
    const onChange = vi.fn();
    const action: Action = { type: 'open_file_or_folder', params: { target: { path: '', kind: 'folder' } } };
    const host = render(<PathCaptureSetting action={action} fullCaptureOutput={{ to: 'clipboard' }} problem={null} onChange={onChange} />);
    expect(host.textContent).toContain('열 폴더');
    await act(async () => [...host.querySelectorAll('button')].find((b) => b.textContent === '찾아보기')!.click());
    expect(mock.calls.find((call) => call.cmd === 'plugin:dialog|open')?.args).toStrictEqual({
      options: { title: '열 폴더 선택', directory: true, multiple: false, filters: [] },
    });
    expect(onChange).toHaveBeenCalledWith(
      { type: 'open_file_or_folder', params: { target: { path: 'C:\\Users\\me\\Reports\\', kind: 'folder' } } },
      'Reports 열기',
    );
    expect(lastPathPart('/home/me/a.txt')).toBe('a.txt');
  });

  it('brings back the folder a full-screen capture had after a detour through a region', () => {
    const editor = new ButtonEditorModel({ skillId: null, callbacks: () => ({}) });
    editor.pick(templateById('capture')!);
    const folder: CaptureOutput = { to: 'folder', path: 'D:\\Shots' };
    editor.setAction({ type: 'capture', params: { area: 'full_screen', output: folder } });
    editor.setAction({ type: 'capture', params: { area: 'region' } });
    const onChange = vi.fn();
    const host = render(
      <PathCaptureSetting action={{ type: 'capture', params: { area: 'region' } }} fullCaptureOutput={editor.fullCaptureOutput} problem={null} onChange={onChange} />,
    );
    const select = host.querySelector('select')!;
    act(() => {
      select.value = 'full_screen';
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(onChange).toHaveBeenCalledWith({ type: 'capture', params: { area: 'full_screen', output: folder } });
    editor.dispose();
  });
});

describe('picking a function', () => {
  it('asks before a saved, edited button changes function, and names a new one after its function', async () => {
    mock.answer = (cmd) => {
      if (cmd === 'get_skill')
        return { schema_version: 8, id: 'a', name: '내 메모', icon: { kind: 'builtin', value: 'note' }, kind: 'skill', actions: [{ type: 'windows_utility', params: { command: 'notepad' } }] };
      if (cmd === 'get_starts') return { enabled: true, methods: [] };
      if (cmd === 'list_button_appearances') return {};
      return null;
    };
    const editor = new ButtonEditorModel({ skillId: 'a', callbacks: () => ({}) });
    await editor.load();
    editor.pick(templateById('calculator')!);
    expect(editor.switchTo?.id).toBe('calculator');
    editor.answerSwitch(false);
    expect(editor.template?.id).toBe('notepad');
    editor.pick(templateById('calculator')!);
    editor.answerSwitch(true);
    expect(editor.template?.id).toBe('calculator');
    expect(editor.skill.name).toBe(templateById('calculator')!.name);
    editor.dispose();

    const fresh = new ButtonEditorModel({ skillId: null, callbacks: () => ({}) });
    fresh.pick(templateById('snippet')!);
    expect(fresh.skill).toMatchObject({ name: '자주 쓰는 문구', icon: { kind: 'builtin', value: 'text' }, kind: 'skill' });
    // A typed name stays when the function changes its suggestion.
    fresh.setName('인사말');
    fresh.setAction({ type: 'copy_text', params: { text: 'hi' } }, '다른 이름');
    expect(fresh.skill.name).toBe('인사말');
    expect(fresh.build(false).schema_version).toBe(7);
    fresh.dispose();
  });
});
