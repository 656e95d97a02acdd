import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useTestLocale } from '../../test/locale';
import { deferred, installMockTransport, type MockTransport } from '../../test/mock-transport';
import { modeButtonStatus, previewStatuses, statusBusy, statusLabel } from './button-status';
import {
  builtInDescription,
  builtInSkillName,
  buttonDisplayName,
  controlDisplayName,
} from '../text/display-name';
import { deviceDisplayName, shortDeviceName } from '../text/device-name';
import { BUILTIN_PACK_NAMES, BUILTIN_SKILL_TEXTS } from '../generated/builtin-texts';
import { DEVICE_NAME_TEXTS } from '../generated/builtin-texts';
import { PadRun, runInput, runOutcome, setFilePicker, SUCCESS_MS, type PadRunHost } from './run';
import { RunState } from './state';
import { DeckStore, ModeStore, SkillStore } from '../store';
import type { Action, ActionOutcome, ExecutionSummary, SkillSummary } from '../types';

const setLocale = useTestLocale();
let mock: MockTransport;
beforeEach(() => {
  setLocale('ko');
  mock = installMockTransport();
});
afterEach(() => {
  setFilePicker(null);
  vi.useRealTimers();
});

const flush = () => new Promise((done) => setTimeout(done, 0));

const result = (state: ActionOutcome['status']['state'], reason = ''): ActionOutcome => ({
  index: 0,
  kind: 'open_app',
  status: (state === 'succeeded' || state === 'cancelled' ? { state } : state === 'failed' ? { state, reason, repairable: false } : { state, reason }) as ActionOutcome['status'],
});

const summary = (counts: Partial<ExecutionSummary>, results: ActionOutcome[] = []): ExecutionSummary => ({
  skill_id: 'a',
  skill_name: '메모',
  total: results.length,
  succeeded: 0,
  failed: 0,
  skipped: 0,
  partial: 0,
  cancelled: false,
  results,
  ...counts,
});

const skill = (id: string, extra: Partial<SkillSummary> = {}): SkillSummary => ({
  id,
  name: `버튼 ${id}`,
  icon: { kind: 'builtin', value: 'bolt' },
  action_count: 1,
  kind: 'skill',
  created_at: 1,
  updated_at: 1,
  wants_document: false,
  is_schedule: false,
  ...extra,
});

describe('runOutcome', () => {
  it.each<[string, ExecutionSummary, string, string]>([
    ['cancelled', summary({ cancelled: true, failed: 1 }), 'cancelled', '실행을 중단했습니다.'],
    ['2 skipped and 1 failed', summary({ skipped: 2, failed: 1 }, [result('failed', '없음')]), 'partial', '일부 항목은 실행하지 못했습니다.'],
    ['1 failed alone', summary({ failed: 1 }, [result('failed', "'메모장' 앱을 이 PC에서 찾지 못했습니다")]), 'failed', "'메모장' 앱을 이 PC에서 찾지 못했습니다"],
    ['a failed result without a count', summary({}, [result('failed')]), 'failed', '실행하지 못했습니다. 다시 시도하세요.'],
    ['1 partial', summary({ partial: 1 }, [result('partial', '일부만')]), 'partial', '일부만'],
    ['a partial without a reason', summary({ partial: 1 }), 'partial', '일부 항목은 실행하지 못했습니다.'],
    ['all done', summary({ succeeded: 1 }, [result('succeeded')]), 'succeeded', '실행했습니다.'],
  ])('%s', (_case, given, state, message) => {
    expect(runOutcome(given)).toStrictEqual({ state, message });
  });

  it('renders a native reason in English', () => {
    setLocale('en');
    expect(runOutcome(summary({ failed: 1 }, [result('failed', "'메모장' 앱을 이 PC에서 찾지 못했습니다")])).message).toBe(
      'The app ‘메모장’ could not be found on this PC.',
    );
  });
});

describe('runInput', () => {
  it('asks for a PDF for a document button, and answers cancelled when nothing is chosen', async () => {
    const picker = vi.fn().mockResolvedValueOnce(null).mockResolvedValueOnce('C:\\a.pdf');
    setFilePicker(picker);
    const button = skill('a', { wants_document: true, name: '논문' });
    expect(await runInput(button)).toStrictEqual({ cancelled: true });
    expect(await runInput(button)).toStrictEqual({ cancelled: false, document: 'C:\\a.pdf' });
    expect(picker).toHaveBeenCalledWith({ title: '논문 · PDF 고르기', filters: [{ name: 'PDF', extensions: ['pdf'] }] });
  });

  it('asks nothing for the mode that is on or a button without a document, and refuses other input', async () => {
    const picker = vi.fn();
    setFilePicker(picker);
    mock.answer = () => ({ id: 'a', name: 'm', state: 'active' });
    expect(await runInput(skill('a', { wants_document: true }))).toStrictEqual({ cancelled: false, document: null });
    mock.answer = () => null;
    expect(await runInput(skill('b'))).toStrictEqual({ cancelled: false, document: null });
    await expect(runInput(skill('c', { wants_input: 'web' }))).rejects.toMatchObject({
      message: '이 버튼의 자료 전달 화면은 아직 준비되지 않았습니다.',
    });
    expect(picker).not.toHaveBeenCalled();
  });
});

function makeHost(overrides: Partial<PadRunHost> = {}) {
  const host = {
    paused: false,
    unavailable: false,
    name: (s: SkillSummary) => s.name,
    edit: vi.fn(),
    closeMenu: vi.fn(),
    asked: vi.fn(),
    remind: vi.fn(),
    reload: vi.fn(async () => {}),
    ...overrides,
  };
  return host;
}

function makePad(host = makeHost()) {
  const stores = { runs: new RunState(), skills: new SkillStore(), decks: new DeckStore(), modes: new ModeStore() };
  return { pad: new PadRun(host, stores), host, stores };
}

describe('PadRun', () => {
  it('runs a button, shows it running, and forgets the success after a second', async () => {
    vi.useFakeTimers();
    const reply = deferred<ExecutionSummary>();
    mock.answer = (cmd) => (cmd === 'run_skill' ? reply.promise : null);
    const { pad, host } = makePad();
    const button = skill('a');
    const running = pad.run(button);
    await vi.advanceTimersByTimeAsync(0);
    expect(pad.status(button)).toBe('running');
    expect(pad.working(button)).toBe(true);
    expect(mock.calls.find((c) => c.cmd === 'run_skill')?.args).toStrictEqual({ id: 'a', document: null, targets: {} });
    reply.resolve(summary({ succeeded: 1 }));
    await running;
    expect(pad.status(button)).toBe('succeeded');
    expect(host.closeMenu).toHaveBeenCalledOnce();
    await vi.advanceTimersByTimeAsync(SUCCESS_MS - 1);
    expect(pad.status(button)).toBe('succeeded');
    await vi.advanceTimersByTimeAsync(1);
    expect(pad.status(button)).toBe('idle');
    pad.dispose();
  });

  it('turns a busy refusal into guidance, with no failure badge and no retry', async () => {
    mock.answer = (cmd) =>
      cmd === 'run_skill'
        ? Promise.reject({ message: '다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요', repairable: false, code: 'busy' })
        : null;
    const { pad, stores } = makePad();
    stores.runs.start();
    await flush();
    mock.emit('ostrel://action-started', { index: 0, kind: 'capture', skill_id: 'x', skill_name: '화면 캡처', total: 1 });
    mock.emit('ostrel://skill-finished', { skill_id: 'x' });
    const button = skill('a');
    // Announced and finished already: the refusal has no name to give.
    await pad.run(button);
    expect(pad.blocked).toBe('다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요');
    expect([pad.status(button), pad.trouble, pad.retrySkill]).toStrictEqual(['idle', null, null]);
  });

  it('refuses a press while the host is unavailable, naming the running button', async () => {
    const host = makeHost({ unavailable: true });
    const { pad, stores } = makePad(host);
    stores.runs.start();
    await flush();
    mock.emit('ostrel://action-started', { index: 0, kind: 'capture', skill_id: 'x', skill_name: '화면 캡처', total: 1 });
    await pad.run(skill('a'));
    expect(pad.blocked).toBe('화면 캡처 실행 중입니다. 끝난 뒤 다시 시도하세요');
    expect(host.remind).toHaveBeenCalledWith('x');
    expect(mock.calls.some((c) => c.cmd === 'run_skill')).toBe(false);
  });

  it('shows a failure with its reason and offers it again; dismissing forgets it', async () => {
    mock.answer = (cmd) =>
      cmd === 'run_skill' ? summary({ failed: 1 }, [result('failed', "'메모장' 앱을 이 PC에서 찾지 못했습니다")]) : null;
    const { pad } = makePad();
    const button = skill('a');
    await pad.run(button);
    expect(pad.trouble).toBe("버튼 a · '메모장' 앱을 이 PC에서 찾지 못했습니다");
    expect(pad.retrySkill).toBe(button);
    expect(pad.status(button)).toBe('failed');
    expect(pad.note(button)).toBe('실패');
    pad.dismiss();
    expect([pad.status(button), pad.trouble]).toStrictEqual(['idle', null]);
  });

  it('rewords a failure on a switch of language, and takes it back on the button’s next success from anywhere', async () => {
    mock.answer = (cmd) =>
      cmd === 'run_skill' ? summary({ failed: 1 }, [result('failed', "'메모장' 앱을 이 PC에서 찾지 못했습니다")]) : null;
    const { pad, stores } = makePad();
    stores.runs.start();
    await flush();
    const [a, b] = [skill('a'), skill('b')];
    await pad.run(a);
    setLocale('en');
    expect(pad.trouble).toBe('버튼 a · The app ‘메모장’ could not be found on this PC.');
    setLocale('ko');
    // Another button's success, a failed run and a cancelled one of this button change nothing.
    const finished = (id: string, counts: Partial<ExecutionSummary>) =>
      mock.emit('ostrel://skill-finished', { ...summary(counts, [result('succeeded')]), skill_id: id });
    finished('b', { succeeded: 1 });
    finished('a', { failed: 1 });
    finished('a', { cancelled: true });
    expect([pad.status(a), pad.retrySkill, pad.status(b)]).toStrictEqual(['failed', a, 'idle']);
    // Its next success (a shortcut, another window) clears both the mark and the notice.
    finished('a', { succeeded: 1 });
    expect([pad.status(a), pad.trouble, pad.retrySkill]).toStrictEqual(['idle', null, null]);
    pad.dispose();
  });

  it('leaves no trace when the document dialog is closed, and says nothing of a cancelled run', async () => {
    setFilePicker(async () => null);
    mock.answer = (cmd) => (cmd === 'run_skill' ? summary({ cancelled: true }) : null);
    const { pad } = makePad();
    await pad.run(skill('a', { wants_document: true }));
    expect(mock.calls.some((c) => c.cmd === 'run_skill')).toBe(false);
    await pad.run(skill('b'));
    expect([pad.trouble, pad.status(skill('b')), pad.pickingInput, pad.busy]).toStrictEqual([null, 'idle', false, null]);
  });

  it('sends a missing target to the editor and a schedule to its editor, without running', async () => {
    mock.answer = (cmd) => (cmd === 'list_button_details' ? [{ id: 'a', missing: 'file' }] : null);
    const { pad, host, stores } = makePad();
    await stores.skills.checkDetails();
    const gone = skill('a');
    expect(pad.status(gone)).toBe('attention');
    expect(pad.note(gone)).toBe('파일 없음');
    await pad.run(gone);
    expect(pad.trouble).toBe('버튼 a · 파일 없음. 편집에서 다시 선택하세요.');
    expect(pad.fixSkill).toBe(gone);
    await pad.run(skill('s', { is_schedule: true }));
    expect(host.edit).toHaveBeenCalledWith('s');
    expect(mock.calls.some((c) => c.cmd === 'run_skill')).toBe(false);
  });

  it('asks before switching from the mode that is on, and words its verbs', async () => {
    mock.answer = (cmd) => (cmd === 'get_active_mode' ? { id: 'm1', name: '공부', state: 'active' } : null);
    const { pad, host, stores } = makePad();
    stores.modes.follow();
    await flush();
    const other = skill('m2', { kind: 'mode', action_count: 2 });
    await pad.run(other);
    expect(pad.switching).toBe(other);
    expect(host.asked).toHaveBeenCalledOnce();
    expect(pad.verb(other)).toBe('켜기');
    expect(pad.verb(skill('m1', { kind: 'mode' }))).toBe('끄기');
    expect(pad.verb(skill('e'), { type: 'apply_environment' })).toBe('불러오기');
    expect(pad.verb(skill('e'))).toBe('실행');
  });

  it('runs the built-in capture, or says it is still loading', async () => {
    const { pad, stores } = makePad();
    await pad.capture();
    expect(pad.trouble).toBe('불러오는 중…');
    mock.answer = (cmd) => {
      if (cmd === 'list_basic_packs')
        return [
          {
            pack_id: 'windows-basics',
            pack_version: 1,
            name: 'w',
            skills: [
              {
                template_id: 'windows.capture-region',
                description: '',
                recommended_pin: true,
                skill: { schema_version: 4, id: 'cap', name: '화면 캡처', icon: { kind: 'builtin', value: 'camera' }, actions: [{ type: 'capture', params: { area: 'region' } }] },
              },
            ],
          },
        ];
      if (cmd === 'run_skill') return summary({ succeeded: 1 });
      return [];
    };
    await stores.decks.load();
    await pad.capture();
    expect(mock.calls.find((c) => c.cmd === 'run_skill')?.args).toMatchObject({ id: 'cap' });
    expect(pad.captureStatus()).toBe('succeeded');
    pad.dispose();
  });
});

describe('button statuses', () => {
  it('labels each status in the current language and knows the busy ones', () => {
    expect(statusLabel('partial')).toBe('일부 완료');
    setLocale('en');
    expect(statusLabel('cancelled')).toBe('Canceled');
    expect(['running', 'applying', 'restoring', 'changing'].every((s) => statusBusy(s as never))).toBe(true);
    expect(statusBusy('failed')).toBe(false);
  });

  it('gives a mode its status from the active mode and the transition', () => {
    const finishedWithError = { id: 'a', name: 'A', phase: 'restoring' as const, finished: true, error: '복원 실패' };
    expect(modeButtonStatus('a', { id: 'b', name: 'B', state: 'active' }, finishedWithError)).toBe('attention');
    expect(modeButtonStatus('a', { id: 'a', name: 'A', state: 'needs_attention' }, null)).toBe('attention');
    expect(modeButtonStatus('a', { id: 'a', name: 'A', state: 'active' }, { ...finishedWithError, finished: false })).toBe('restoring');
    expect(modeButtonStatus('a', { id: 'a', name: 'A', state: 'active' }, null)).toBe('on');
    expect(modeButtonStatus('a', null, null)).toBe('off');
    expect(previewStatuses('open')).toStrictEqual(['idle', 'failed']);
    expect(previewStatuses('capture')).toHaveLength(6);
  });
});

describe('display names', () => {
  const notepad = { type: 'windows_utility', params: { command: 'notepad' } } as const;

  it('follows the language for a built-in name and keeps a chosen one', () => {
    expect(buttonDisplayName('메모장', notepad)).toBe('메모장');
    expect(buttonDisplayName('내 메모', notepad)).toBe('내 메모');
    setLocale('en');
    expect(buttonDisplayName('메모장', notepad)).toBe('Notepad');
    expect(buttonDisplayName('내 메모', notepad)).toBe('내 메모');
    expect(buttonDisplayName('Open program', { type: 'open_app', params: { app: { binding_id: 'b', display_name: 'x' } } })).toBe('Open app');
    expect(buttonDisplayName('메모장', null)).toBe('메모장');
  });

  it('shows a built-in button by its fixed id in the current language while it keeps one of its names', () => {
    const snapLeft = 'b10c0000-0000-4000-8000-000000000007';
    const chord: Action = { type: 'send_hotkey', params: { chord: { modifiers: ['win'], key: 'Left' } } };
    expect(buttonDisplayName('창 왼쪽으로', chord, snapLeft)).toBe('창 왼쪽으로');
    expect(builtInDescription('지금 쓰던 창을 화면 왼쪽 절반에 붙입니다.', '창 왼쪽으로', chord, snapLeft)).toBe(
      '지금 쓰던 창을 화면 왼쪽 절반에 붙입니다.',
    );
    setLocale('en');
    expect(buttonDisplayName('창 왼쪽으로', chord, snapLeft)).toBe('Window to the left');
    expect(buttonDisplayName('Window to the left', chord, snapLeft)).toBe('Window to the left');
    expect(builtInDescription('지금 쓰던 창을 화면 왼쪽 절반에 붙입니다.', '창 왼쪽으로', chord, snapLeft)).toBe(
      'Snap the window you were using to the left half of the display.',
    );
    // The same name on a button of the person's own, or a name of another, is shown as it came.
    expect(buttonDisplayName('창 왼쪽으로', chord, 'b10c0000-0000-4000-8000-00000000ffff')).toBe('창 왼쪽으로');
    expect(buttonDisplayName('창 왼쪽으로', chord)).toBe('창 왼쪽으로');
    expect(buttonDisplayName('왼쪽 창', chord, snapLeft)).toBe('왼쪽 창');
    // What a run reports of a built-in button.
    expect(builtInSkillName('b10c0000-0000-4000-8000-000000000001', '화면 캡처')).toBe('Screen capture');
    expect(builtInSkillName('x', '화면 캡처')).toBe('화면 캡처');
    expect(builtInSkillName(null, '화면 캡처')).toBe('화면 캡처');
    // Every pack and every built-in button has both texts, the English without Hangul.
    for (const text of [
      ...Object.values(BUILTIN_PACK_NAMES),
      ...Object.values(BUILTIN_SKILL_TEXTS).flatMap((entry) => [entry.name, entry.description]),
    ]) {
      expect(text.ko).toMatch(/\p{Script=Hangul}/u);
      expect(text.en).not.toMatch(/\p{Script=Hangul}/u);
    }
    expect(Object.keys(BUILTIN_SKILL_TEXTS)).toHaveLength(27);
  });

  it('translates the made-up device names and shortens bracketed ones', () => {
    setLocale('en');
    expect(deviceDisplayName('모니터 12')).toBe('Monitor 12');
    expect(deviceDisplayName('스피커')).toBe('Speakers');
    expect(deviceDisplayName('Realtek')).toBe('Realtek');
    expect(shortDeviceName('스피커 (Realtek (R) Audio)')).toBe('Speakers');
    expect(shortDeviceName('Headset [USB]  ')).toBe('Headset');
    expect(shortDeviceName('(Realtek)')).toBe('(Realtek)');
  });

  it('knows the made-up device names by the program\'s table, and no other name', () => {
    for (const [name, english] of [
      ['내장 디스플레이', 'Built-in display'],
      ['마이크', 'Microphone'],
      ['모니터 1', 'Monitor 1'],
      ['모니터 1 ', '모니터 1 '],
      ['모니터 A', '모니터 A'],
      ['큰 모니터 2', '큰 모니터 2'],
      ['Speakers', 'Speakers'],
    ] as const) {
      setLocale('en');
      expect(deviceDisplayName(name)).toBe(english);
      setLocale('ko');
      expect(deviceDisplayName(name)).toBe(name);
    }
    for (const row of Object.values(DEVICE_NAME_TEXTS)) {
      setLocale('en');
      expect(deviceDisplayName(row.ko.replace('{number}', '3'))).toBe(row.en.replace('{number}', '3'));
    }
  });

  it('shows a control’s default name in the current language, any other as written', () => {
    expect(controlDisplayName('output')).toBe('출력 장치');
    setLocale('en');
    expect(controlDisplayName('volume', '음량')).toBe('Volume');
    expect(controlDisplayName('volume', 'Volume')).toBe('Volume');
    expect(controlDisplayName('volume', '스피커 소리')).toBe('스피커 소리');
  });
});
