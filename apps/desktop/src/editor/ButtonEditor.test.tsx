import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ButtonEditorModel, editorFailureTarget } from './model';
import { errorMessage } from '../shared/api';
import { runState } from '../shared/run/state';
import type { Starts } from '../shared/flow';
import type { Action, Skill } from '../shared/types';
import { useTestLocale } from '../test/locale';
import { installMockTransport, uiError, type MockTransport } from '../test/mock-transport';
import { ButtonEditor, type ButtonEditorProps } from './ButtonEditor';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const setLocale = useTestLocale();
let mock: MockTransport;
let root: Root | null = null;
const models: ButtonEditorModel[] = [];

const ID = '6f1c1c6e-8f38-4a39-9a51-0f3f1c8d2b11';
const BUSY = { message: '다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요', repairable: false, code: 'busy' };
const notepad: Action = { type: 'windows_utility', params: { command: 'notepad' } };
const openApp = (binding_id: string, display_name: string): Action => ({ type: 'open_app', params: { app: { binding_id, display_name } } });
const schedule: Action = {
  type: 'program_schedule',
  params: { app: { binding_id: 'b1', display_name: 'Editor' }, start_at: 4102444800, close_at: null },
};
const saved = (actions: Action[], extra: Partial<Skill> = {}): Skill => ({
  schema_version: 8,
  id: ID,
  name: '메모장 열기',
  icon: { kind: 'builtin', value: 'note' },
  kind: 'skill',
  actions,
  ...extra,
});

// The program's side: a stored skill and its starts; every save is written down.
function program(skill: Skill | null, starts: Starts = { enabled: true, methods: [] }) {
  const saves: Record<string, unknown>[] = [];
  const refusals: unknown[] = [];
  mock.answer = (cmd, args) => {
    switch (cmd) {
      case 'get_skill':
        return skill;
      case 'list_button_appearances':
        return {};
      case 'get_starts':
        return starts;
      case 'monitor_count':
        return 1;
      case 'list_devices':
      case 'get_reservations':
        return [];
      case 'save_skill_setup': {
        const refusal = refusals.shift();
        if (refusal) throw refusal;
        saves.push(args!);
        return null;
      }
      default:
        return null;
    }
  };
  return { saves, refusals };
}

const settle = () => act(async () => {});
const advance = (ms: number) =>
  act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });

async function render(props: Partial<ButtonEditorProps> = {}): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  await act(async () => root!.render(<ButtonEditor skillId={ID} {...props} />));
  await settle();
  return host;
}

function type(input: HTMLInputElement | HTMLTextAreaElement, value: string): void {
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(input), 'value')!.set!;
  act(() => {
    setter.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

const nameField = (host: HTMLElement) => host.querySelector<HTMLInputElement>('.setup-field input')!;
const buttonNamed = (host: HTMLElement, name: string) =>
  [...host.querySelectorAll<HTMLButtonElement>('button')].find((button) => button.textContent === name);

function model(skillId: string | null, callbacks = {}) {
  const made = new ButtonEditorModel({ skillId, callbacks: () => callbacks });
  models.push(made);
  return made;
}

beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
  vi.useFakeTimers();
});
afterEach(() => {
  act(() => root?.unmount());
  root = null;
  for (const made of models.splice(0)) made.dispose();
  document.body.replaceChildren();
  vi.useRealTimers();
});

describe('a button that saves itself', () => {
  it('writes a typed name only once the field is left, or at once on Enter', async () => {
    const { saves } = program(saved([notepad]));
    const host = await render();
    const name = nameField(host);
    expect(name.value).toBe('메모장 열기');
    act(() => name.focus());
    type(name, '메모');
    await advance(1000);
    expect(saves).toHaveLength(0);
    act(() => name.blur());
    await advance(0);
    expect(saves).toHaveLength(1);
    expect(saves[0]).toMatchObject({ skill: { id: ID, name: '메모', kind: 'skill', schema_version: 8 }, shortcut: null, pendingApp: null });
    expect(host.querySelector('.editor-save-status')?.textContent).toContain('저장됨');

    act(() => name.focus());
    type(name, '메모장 ');
    await advance(1000);
    expect(saves).toHaveLength(1);
    act(() => name.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })));
    await settle();
    expect(saves).toHaveLength(2);
    // The name goes out trimmed.
    expect((saves[1].skill as Skill).name).toBe('메모장');
  });

  it('writes a picked program about 200 ms later, and sends the pick with the first write only', async () => {
    const { saves } = program(saved([openApp('b1', 'Editor')], { name: 'Editor 열기' }));
    const editor = model(ID);
    await editor.load();
    editor.setAction(openApp('b2', 'Paint'), 'Paint 열기', { display_name: 'Paint', target: 'C:\\paint.exe', kind: 'path' });
    await vi.advanceTimersByTimeAsync(199);
    expect(saves).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(saves).toHaveLength(1);
    expect(saves[0].pendingApp).toStrictEqual({ binding_id: 'b2', display_name: 'Paint', kind: 'path', target: 'C:\\paint.exe' });
    // A saved name is the person's own: the suggestion does not replace it.
    expect((saves[0].skill as Skill).name).toBe('Editor 열기');
    editor.setShortcut('Alt+P');
    await vi.advanceTimersByTimeAsync(200);
    expect(saves).toHaveLength(2);
    expect(saves[1]).toMatchObject({ shortcut: 'Alt+P', pendingApp: null });
  });

  it('waits through a run: the write refused as busy says so, and goes through once the run is over', async () => {
    const { saves, refusals } = program(saved([notepad]));
    refusals.push(BUSY, BUSY);
    const host = await render();
    const name = nameField(host);
    act(() => name.focus());
    type(name, '새 이름');
    act(() => name.blur());
    await advance(0);
    const status = () => host.querySelector('.editor-save-status');
    expect(status()?.textContent).toBe('버튼 실행이 끝나면 저장합니다.');
    expect(host.querySelector('[role="alert"]')).toBeNull();
    await advance(1200);
    expect(status()?.textContent).toBe('버튼 실행이 끝나면 저장합니다.');
    expect(saves).toHaveLength(0);
    await advance(1200);
    expect(saves).toHaveLength(1);
    expect(status()?.getAttribute('data-state')).toBe('saved');
  });

  it('writes a change made during a write right after it, without the older reply undoing it', async () => {
    const saves: Skill[] = [];
    let release: (() => void) | null = null;
    program(saved([notepad]));
    const base = mock.answer;
    mock.answer = (cmd, args) => {
      if (cmd !== 'save_skill_setup') return base(cmd, args);
      saves.push(args!.skill as Skill);
      return saves.length === 1 ? new Promise<null>((done) => (release = () => done(null))) : null;
    };
    const editor = model(ID);
    await editor.load();
    editor.setName('하나');
    await vi.advanceTimersByTimeAsync(200);
    expect(saves.map((skill) => skill.name)).toStrictEqual(['하나']);
    editor.setName('둘');
    await vi.advanceTimersByTimeAsync(200);
    expect(saves).toHaveLength(1);
    release!();
    await vi.advanceTimersByTimeAsync(0);
    expect(saves.map((skill) => skill.name)).toStrictEqual(['하나', '둘']);
    expect(editor.skill.name).toBe('둘');
    expect(editor.dirty).toBe(false);
  });

  it('does not write a new button whose name was emptied, and says what it waits for', async () => {
    const { saves } = program(null);
    const host = await render({ skillId: null });
    act(() => [...host.querySelectorAll<HTMLButtonElement>('[data-template="notepad"]')][0].click());
    await advance(200);
    expect(saves).toHaveLength(1);
    const name = nameField(host);
    act(() => name.focus());
    type(name, '');
    act(() => name.blur());
    await advance(200);
    expect(saves).toHaveLength(1);
    expect(host.querySelector('.editor-save-status')?.textContent).toBe('올바르게 입력하면 저장됩니다.');
  });
});

describe('the footer', () => {
  it('keeps a save button and no try button for a program schedule', async () => {
    const { saves } = program(saved([schedule], { name: '예약' }));
    const host = await render();
    expect(buttonNamed(host, '실행해 보기')).toBeUndefined();
    const save = buttonNamed(host, '예약 저장')!;
    expect(save.disabled).toBe(false);
    expect(host.querySelector('.setup-shortcut')).toBeNull();
    await act(async () => save.click());
    expect(saves).toHaveLength(1);
    expect(saves[0]).toMatchObject({ shortcut: null, pendingApp: null });
  });

  it('opens a saved button with its shortcut only while its starts are on', async () => {
    program(saved([notepad]), { enabled: false, methods: [{ kind: 'shortcut', keys: 'Alt+N' }] });
    const off = model(ID);
    await off.load();
    expect(off.shortcut).toBe('');
    program(saved([notepad]), { enabled: true, methods: [{ kind: 'shortcut', keys: 'Alt+N' }] });
    const on = model(ID);
    await on.load();
    expect(on.shortcut).toBe('Alt+N');
  });

  it('says a button that is gone, with a way to load it again', async () => {
    program(null);
    const host = await render();
    expect(host.querySelector('[role="alert"] p')?.textContent).toBe('이 버튼을 찾지 못했습니다. 홈으로 돌아가 다시 선택하세요.');
    expect(buttonNamed(host, '다시 불러오기')).toBeDefined();
  });

  // The field comes from the key of the failure's row, so both languages place it alike while the
  // sentence shown differs; a start's conflict comes in the interface language, with its row's key,
  // and shows as it came.
  it.each([
    [
      { message: '‘메모’ already uses this shortcut. Choose a different one.', key: 'starts.held_by_skill', args: { name: '메모' } },
      'shortcut',
      '‘메모’ already uses this shortcut. Choose a different one.',
    ],
    [uiError('app.held_by_skill', { name: '메모' }), 'shortcut', 'Already used by ‘메모’. Choose another key.'],
    [uiError('app.key_refused'), 'shortcut', 'This key cannot be used. Choose another key.'],
    [uiError('app.held_elsewhere'), null, 'Another program already uses this shortcut. Choose a different one.'],
    [uiError('app.session_malformed'), 'shortcut', 'Start recording the shortcut again.'],
    [
      { ...uiError('starts.held_elsewhere'), message: 'Windows or another app may be using this shortcut. Choose a different one.' },
      'shortcut',
      'Windows or another app may be using this shortcut. Choose a different one.',
    ],
    [uiError('validation.empty_name'), 'name', 'Enter a name.'],
    [uiError('validation.name_too_long', { limit: '80' }), 'name', 'Names can contain up to 80 characters.'],
    [{ message: '저장하지 못했습니다' }, null, '저장하지 못했습니다'],
    // A sentence of no row is read by nobody, whatever it says.
    [{ message: '이미 ‘메모’에서 사용 중입니다. 다른 키를 누르세요.' }, null, '이미 ‘메모’에서 사용 중입니다. 다른 키를 누르세요.'],
    [{ message: 'That shortcut is taken' }, null, 'That shortcut is taken'],
    [uiError('runs.check_appearance'), null, 'Check the button color, corners, or image.'],
  ] as const)('places %j at %s in both languages', (sent, target, english) => {
    const failure = { repairable: false, ...sent };
    for (const [locale, shown] of [['ko', sent.message], ['en', english]] as const) {
      setLocale(locale);
      expect(editorFailureTarget(failure)).toBe(target);
      expect(errorMessage(failure)).toBe(shown);
    }
  });

  it('places nothing for a failure that is not the program\'s own record', () => {
    expect(editorFailureTarget('이름을 입력하세요')).toBeNull();
    expect(editorFailureTarget(undefined)).toBeNull();
  });

  it('shows a refused name under the name field in English too, not in the footer', async () => {
    setLocale('en');
    const { refusals } = program(saved([schedule], { name: '예약' }));
    refusals.push(uiError('validation.empty_name'));
    const host = await render();
    await act(async () => buttonNamed(host, 'Save schedule')!.click());
    await settle();
    expect(host.querySelector('.setup-field [role="alert"]')?.textContent).toBe('Enter a name.');
    expect(host.querySelector('.editor-feedback')?.textContent).toBe('');
  });

  it('shows a refused shortcut in its section in English too', async () => {
    setLocale('en');
    const { refusals } = program(saved([notepad]));
    refusals.push(uiError('app.held_by_skill', { name: '메모' }));
    const editor = model(ID);
    await editor.load();
    editor.setShortcut('Alt+Q');
    await advance(200);
    expect(editor.failureTarget).toBe('shortcut');
    expect(editor.failure).toBe('Already used by ‘메모’. Choose another key.');
  });
});

describe('leaving', () => {
  it('asks the question that fits the draft, and keeps editing or leaves on the answer', async () => {
    program(saved([schedule], { name: '예약' }));
    const onClose = vi.fn();
    const onKeepEditing = vi.fn();
    const unchanged = model(ID, { onClose, onKeepEditing });
    await unchanged.load();
    unchanged.requestClose();
    expect(onClose).toHaveBeenCalledTimes(1);
    unchanged.escape();
    expect(unchanged.leaveQuestion).toStrictEqual({
      title: '편집을 마치시겠습니까?',
      body: '저장된 내용은 그대로 유지됩니다.',
      keep: '계속 편집',
      leave: '나가기',
    });
    unchanged.answerLeave(true);
    expect(onKeepEditing).toHaveBeenCalledTimes(1);

    unchanged.setName('다른 예약');
    unchanged.requestClose();
    expect(unchanged.leave).toBe(true);
    expect(unchanged.leaveQuestion).toStrictEqual({
      title: '저장하지 않고 나가시겠습니까?',
      body: '바꾼 내용은 저장되지 않습니다.',
      keep: '계속 편집',
      leave: '저장하지 않고 나가기',
    });
    unchanged.answerLeave(false);
    expect(onClose).toHaveBeenCalledTimes(2);

    program(saved([notepad, notepad], { kind: 'mode', name: '모드' }));
    const mode = model(ID);
    await mode.load();
    mode.setName('바꾼 모드');
    expect(mode.leaveQuestion.body).toBe('바꾼 이름, 버튼 모양, 단축키와 동작이 저장되지 않습니다.');

    program(null);
    const fresh = model(null);
    await fresh.load();
    const scheduleTemplate = (await import('../shared/templates')).templateById('program-schedule')!;
    fresh.pick(scheduleTemplate);
    expect(fresh.leaveQuestion.keep).toBe('계속 만들기');
  });

  it('writes a self-saving button before it closes, and stays open when the write fails', async () => {
    const { saves, refusals } = program(saved([notepad]));
    const onClose = vi.fn();
    const editor = model(ID, { onClose });
    await editor.load();
    editor.saver.focusText();
    editor.setName('닫기 전');
    editor.requestClose();
    await vi.advanceTimersByTimeAsync(0);
    expect(saves).toHaveLength(1);
    expect(onClose).toHaveBeenCalledTimes(1);

    refusals.push({ message: '저장하지 못했습니다', repairable: false });
    editor.setName('실패');
    editor.requestClose();
    await vi.advanceTimersByTimeAsync(0);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(editor.saver.state).toBe('failed');
    expect(editor.saver.error).toBe('저장하지 못했습니다');
  });

  it('lets go of a change that is not whole when a self-saving button closes', async () => {
    const { saves } = program(saved([{ type: 'open_web', params: { url: 'https://a.example' } }], { name: '사이트' }));
    const onClose = vi.fn();
    const editor = model(ID, { onClose });
    await editor.load();
    editor.setAction({ type: 'open_web', params: { url: 'not an address' } });
    editor.requestClose();
    await vi.advanceTimersByTimeAsync(300);
    expect(saves).toHaveLength(0);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('trying and deleting', () => {
  const summary = (status: Record<string, unknown>, extra: Record<string, unknown> = {}) => ({
    skill_id: ID,
    skill_name: '메모장 열기',
    total: 1,
    succeeded: status.state === 'succeeded' ? 1 : 0,
    failed: status.state === 'failed' ? 1 : 0,
    skipped: 0,
    partial: 0,
    cancelled: false,
    results: [{ index: 0, kind: 'windows_utility', status }],
    ...extra,
  });

  it('tries the draft as it would be saved, says a failed action at the action, and a clean run for a second', async () => {
    program(saved([notepad], { name: '' }));
    const base = mock.answer;
    const answers = [
      summary({ state: 'failed', reason: '그 파일이나 폴더를 이 PC에서 찾지 못했습니다', repairable: true }),
      summary({ state: 'succeeded' }),
    ];
    mock.answer = (cmd, args) => (cmd === 'try_skill' ? answers.shift() : base(cmd, args));
    const editor = model(ID);
    await editor.load();
    await editor.tryRun();
    const tried = mock.calls.find((call) => call.cmd === 'try_skill')!.args!;
    // A nameless draft is tried under its function's name, with no document and no program pick.
    expect(tried).toMatchObject({ skill: { name: '메모장' }, document: null, targets: {}, pendingApp: null });
    expect(editor.failure).toBe('그 파일이나 폴더를 이 PC에서 찾지 못했습니다');
    expect(editor.failureTarget).toBe('action');
    await editor.tryRun();
    expect(editor.failure).toBe('');
    expect(editor.result?.succeeded).toBe(1);
    await vi.advanceTimersByTimeAsync(1000);
    expect(editor.result).toBeNull();
  });

  it('does not try while another run holds the program, and deletes through the question', async () => {
    program(saved([notepad]));
    const base = mock.answer;
    mock.answer = (cmd, args) => {
      if (cmd === 'try_skill') throw BUSY;
      if (cmd === 'delete_skill') return true;
      return base(cmd, args);
    };
    const onClose = vi.fn();
    const editor = model(ID, { onClose });
    await editor.load();
    await editor.tryRun();
    // Said as guidance, not as a failure of this button.
    expect(editor.failure).toBe('');
    expect(runState.blockedReason).toBe('다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요');
    editor.askDelete();
    expect(editor.deleting).toBe(true);
    await editor.confirmDelete();
    expect(mock.calls.find((call) => call.cmd === 'delete_skill')?.args).toStrictEqual({ id: ID });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('the editor at the keyboard', () => {
  it('closes an embedded editor on Escape once its change is written, but not while a shortcut records', async () => {
    const { saves } = program(saved([notepad]));
    const onClose = vi.fn();
    const host = await render({ embedded: true, onClose });
    act(() => host.querySelector<HTMLButtonElement>('.setup-section-toggle')!.click());
    act(() => buttonNamed(host, '키 지정')!.click());
    await settle();
    act(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    await advance(0);
    // Escape ended the recording only.
    expect(onClose).not.toHaveBeenCalled();
    expect(host.querySelector('.shortcut-field')?.getAttribute('data-recording')).toBeNull();

    const name = nameField(host);
    act(() => name.focus());
    type(name, '메모장 둘');
    act(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 's', code: 'KeyS', ctrlKey: true, bubbles: true })));
    await advance(0);
    expect(saves).toHaveLength(1);
    act(() => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    await advance(0);
    expect(saves).toHaveLength(1);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('writes a chosen picture and colours, the picture taking the place of the program\'s own icon', async () => {
    const { saves } = program(saved([openApp('b1', 'Editor')], { name: 'Editor 열기' }));
    const answer = mock.answer;
    mock.answer = (cmd, args) =>
      cmd === 'list_button_appearances' ? { [ID]: { background: '', radius: 5, app_icon_data_url: 'data:image/png;base64,AAAA' } } : answer(cmd, args);
    const onClose = vi.fn();
    const host = await render({ embedded: true, onClose });
    const iconButton = host.querySelector<HTMLButtonElement>('.appearance-icon-button')!;
    act(() => iconButton.click());
    // Escape inside the grid closes the grid, not the editor.
    act(() => document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true })));
    await advance(0);
    expect(onClose).not.toHaveBeenCalled();
    expect(host.querySelector('.icon-picker')).toBeNull();
    act(() => iconButton.click());
    act(() => host.querySelector<HTMLButtonElement>('.icon-picker-item[aria-label="별"]')!.click());
    const colour = host.querySelector<HTMLInputElement>('[data-row="background"] input[type="color"]')!;
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    act(() => {
      setter.call(colour, '#15803d');
      colour.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await advance(200);
    expect(saves).toHaveLength(1);
    expect((saves[0].skill as Skill).icon).toStrictEqual({ kind: 'builtin', value: 'star' });
    expect(saves[0].appearance).toMatchObject({ background: '#15803d', icon_color: '', app_icon_data_url: null });
  });

  it('keeps a chosen picture when the site\'s own icon arrives later, and takes the icon while the function\'s picture shows', async () => {
    const site: Action = { type: 'open_web', params: { url: 'https://example.com' } };
    const icon = 'data:image/png;base64,AAAA';
    program(saved([site], { name: '예시', icon: { kind: 'builtin', value: 'star' } }));
    const chosen = model(ID);
    await chosen.load();
    chosen.setAppIcon(icon);
    expect(chosen.appearance.app_icon_data_url ?? null).toBeNull();
    chosen.setIcon(chosen.template!.iconName);
    chosen.setAppIcon(icon);
    expect(chosen.appearance.app_icon_data_url).toBe(icon);
    // Choosing a picture again drops the site's icon, and a later one does not bring it back.
    chosen.setIcon('star');
    expect(chosen.appearance.app_icon_data_url).toBeNull();
    chosen.setAppIcon(icon);
    expect(chosen.appearance.app_icon_data_url).toBeNull();
  });

  it('reads in English when the interface is English', async () => {
    setLocale('en');
    program(saved([schedule], { name: 'Editor at nine' }));
    const host = await render({ embedded: true });
    expect(buttonNamed(host, 'Save schedule')).toBeDefined();
    expect(buttonNamed(host, 'Close editor')).toBeDefined();
    expect(buttonNamed(host, 'Delete')).toBeDefined();
    expect(host.querySelector('.setting-label')?.textContent).toBe('Name');
  });
});
