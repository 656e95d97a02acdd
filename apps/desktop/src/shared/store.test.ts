import { beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, installMockTransport, type MockTransport } from '../test/mock-transport';
import { RunState } from './run/state';
import {
  AppearanceStore,
  AppIconStore,
  AppStore,
  DeckStore,
  ModeStore,
  SkillStore,
  skillKind,
  userSkills,
} from './store';
import type { ActiveMode, BrowserPack, ButtonDetail, ModeTransition, SkillSummary } from './types';

let mock: MockTransport;
beforeEach(() => {
  mock = installMockTransport();
});

const flush = () => new Promise((done) => setTimeout(done, 0));
const calls = (cmd: string) => mock.calls.filter((call) => call.cmd === cmd).length;

const summary = (id: string, name = id): SkillSummary => ({
  id,
  name,
  icon: { kind: 'builtin', value: 'bolt' },
  action_count: 1,
  kind: 'skill',
  created_at: 1,
  updated_at: 1,
  wants_document: false,
  is_schedule: false,
});

const pack = (id: string, skillIds: string[]): BrowserPack => ({
  pack_id: id,
  pack_version: 1,
  name: id,
  skills: skillIds.map((skillId) => ({
    template_id: `${id}.${skillId}`,
    description: '',
    recommended_pin: false,
    skill: { schema_version: 4, id: skillId, name: skillId, icon: { kind: 'builtin', value: 'camera' }, actions: [] },
  })),
});

const refusal = (message: string, code?: string) => ({ message, repairable: false, code: code ?? null });

describe('the skill store', () => {
  it('loads the start-up list, then fills in the details without holding the list back', async () => {
    const details = deferred<ButtonDetail[]>();
    mock.answer = (cmd) => {
      if (cmd === 'startup') return { skills: [summary('a'), summary('b')], apps_ready: true };
      if (cmd === 'list_button_details') return details.promise;
      return null;
    };
    const store = new SkillStore();
    await store.load();
    expect(store.state.skills.map((s) => s.id)).toStrictEqual(['a', 'b']);
    expect(store.state.details.size).toBe(0);
    details.resolve([{ id: 'a', missing: 'file' }]);
    await flush();
    expect(store.state.details.get('a')?.missing).toBe('file');
  });

  it('keeps the answer of the newer detail check when two answer in reverse order', async () => {
    const answers = [deferred<ButtonDetail[]>(), deferred<ButtonDetail[]>()];
    let asked = 0;
    mock.answer = () => answers[asked++].promise;
    const store = new SkillStore();
    const first = store.checkDetails();
    const second = store.checkDetails();
    answers[1].resolve([{ id: 'new', shortcut: 'Ctrl+K' }]);
    await second;
    answers[0].resolve([{ id: 'old' }]);
    await first;
    expect([...store.state.details.keys()]).toStrictEqual(['new']);
  });

  it('does not redraw for an unchanged refresh, and drops a button deleted in another window', async () => {
    let list = [summary('a'), summary('b')];
    mock.answer = (cmd) => (cmd === 'list_skills' ? list : []);
    const store = new SkillStore();
    const stop = store.follow();
    await flush();
    await store.refresh();
    const drawn = store.state.skills;
    const redraws = vi.fn();
    store.subscribe(redraws);
    await store.refresh();
    await flush();
    expect(store.state.skills).toBe(drawn);
    // Only the detail check changed the state.
    expect(redraws).toHaveBeenCalledTimes(1);
    list = [summary('b')];
    mock.emit('ostrel://library-changed', null);
    await flush();
    expect(store.state.skills.map((s) => s.id)).toStrictEqual(['b']);
    stop();
    expect(mock.listenerCount('ostrel://library-changed')).toBe(0);
  });

  it('keeps the list and shows the failure when a refresh fails; a good read clears it', async () => {
    mock.answer = (cmd) => (cmd === 'list_skills' ? [summary('a')] : []);
    const store = new SkillStore();
    await store.refresh();
    mock.answer = () => Promise.reject(refusal('저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요'));
    await store.refresh();
    expect(store.state.skills.map((s) => s.id)).toStrictEqual(['a']);
    expect(store.state.error).toBe('저장소를 사용할 수 없습니다. 저장 위치와 여유 공간을 확인하세요');
    mock.answer = (cmd) => (cmd === 'list_skills' ? [summary('a')] : []);
    await store.refresh();
    expect(store.state.error).toBeNull();
  });

  it('checks the details again when the window gains focus or becomes visible', async () => {
    mock.answer = () => [];
    const store = new SkillStore();
    const stop = store.follow();
    window.dispatchEvent(new Event('focus'));
    document.dispatchEvent(new Event('visibilitychange'));
    await flush();
    expect(calls('list_button_details')).toBe(2);
    stop();
    window.dispatchEvent(new Event('focus'));
    expect(calls('list_button_details')).toBe(2);
  });

  it('names a summary without a kind a mode when it has more than one action', () => {
    expect(skillKind({ action_count: 2 })).toBe('mode');
    expect(skillKind({ action_count: 1 })).toBe('skill');
    expect(skillKind({ action_count: 3, kind: 'skill' })).toBe('skill');
  });

  it('leaves the built-in templates out of the own buttons, and nothing before the packs load', () => {
    const skills = [summary('own'), summary('t1'), summary('t2')];
    expect(userSkills(skills, []).map((s) => s.id)).toStrictEqual(['own', 't1', 't2']);
    const templates = [pack('p', ['t1']), pack('q', ['t2'])].flatMap((p) => p.skills);
    expect(userSkills(skills, templates).map((s) => s.id)).toStrictEqual(['own']);
    expect(userSkills([summary('t1')], templates)).toStrictEqual([]);
  });
});

describe('the deck store', () => {
  it('reads the deck and the packs together and lays the templates out pack by pack', async () => {
    mock.answer = (cmd) =>
      cmd === 'list_basic_packs' ? [pack('browser', ['b1']), pack('windows', ['w1', 'w2'])] : [{ skill_id: 'w1' }];
    const store = new DeckStore();
    await store.load();
    expect(store.state.templates.map((t) => t.skill.id)).toStrictEqual(['b1', 'w1', 'w2']);
    expect(store.state.bindings).toStrictEqual([{ skill_id: 'w1' }]);
    expect(store.template('windows.w2')?.skill.id).toBe('w2');
    expect(store.state.loading).toBe(false);
  });

  it('keeps the packs and shows the failure of either read', async () => {
    mock.answer = (cmd) => (cmd === 'list_basic_packs' ? [pack('browser', ['b1'])] : []);
    const store = new DeckStore();
    await store.load();
    mock.answer = (cmd) =>
      cmd === 'list_quick_deck' ? Promise.reject(refusal('바로 실행 목록을 저장할 수 없습니다')) : [];
    await store.load();
    expect(store.state.templates.map((t) => t.skill.id)).toStrictEqual(['b1']);
    expect(store.state.error).toBe('바로 실행 목록을 저장할 수 없습니다');
    expect(store.state.loading).toBe(false);
    // A program that does not serve the deck yet still gives the packs, and no failure.
    mock.answer = (cmd) =>
      cmd === 'list_quick_deck' ? Promise.reject('Command list_quick_deck not found') : [pack('device', ['d1'])];
    await store.load();
    expect([store.state.error, store.state.templates.map((t) => t.skill.id)]).toStrictEqual([null, ['d1']]);
    // Anything else that is not the program's own failure shows as the one fixed sentence.
    vi.spyOn(console, 'error').mockImplementation(() => {});
    mock.answer = () => Promise.reject('Command list_basic_packs not found');
    await store.load();
    expect(store.state.error).toBe('작업을 끝내지 못했습니다');
  });
});

describe('the mode store', () => {
  const on: ActiveMode = { id: 'm', name: '공부 모드', state: 'needs_attention' };
  const applying: ModeTransition = { id: 'm', name: '공부 모드', phase: 'applying', finished: false, error: null };

  it('lets an event that came before the first read win over the read', async () => {
    const mode = deferred<ActiveMode | null>();
    mock.answer = (cmd) => (cmd === 'get_active_mode' ? mode.promise : null);
    const store = new ModeStore(new RunState());
    const stop = store.follow();
    await flush();
    mock.emit('mode-state-changed', on);
    mode.resolve(null);
    await flush();
    expect(store.state.current).toStrictEqual(on);
    mock.emit('mode-transition', applying);
    expect(store.busy).toBe(true);
    stop();
    mock.emit('mode-state-changed', null);
    expect(store.state.current).toStrictEqual(on);
  });

  it('takes each read whose kind saw no event', async () => {
    mock.answer = (cmd) => (cmd === 'get_active_mode' ? on : applying);
    const store = new ModeStore(new RunState());
    store.follow();
    await flush();
    expect(store.state).toStrictEqual({ current: on, transition: applying, stopping: false });
  });

  it('stops the mode it expects and reads it back, and hands a busy refusal to the run state', async () => {
    const runs = new RunState();
    const store = new ModeStore(runs);
    mock.answer = (cmd) => (cmd === 'get_active_mode' ? on : null);
    store.follow();
    await flush();
    mock.answer = (cmd, args) => {
      if (cmd === 'stop_active_mode') {
        expect(args).toStrictEqual({ expectedId: 'm' });
        return Promise.reject(refusal('다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요', 'busy'));
      }
      return on;
    };
    await store.stop();
    expect(runs.blockedReason).toBe('다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요');
    expect(runs.blockedAttempt).toBe(1);
    expect(store.state.stopping).toBe(false);
    mock.answer = (cmd) => (cmd === 'get_active_mode' ? null : null);
    await store.stop();
    expect(store.state.current).toBeNull();
    // With no mode on, nothing is asked.
    const before = calls('stop_active_mode');
    await store.stop();
    expect(calls('stop_active_mode')).toBe(before);
  });
});

describe('the appearance store', () => {
  it('reloads on the event, keeps its items on failure, and takes an editor’s entry at once', async () => {
    const look = { background: '#000000' } as never;
    mock.answer = () => ({ a: look });
    const store = new AppearanceStore();
    const stop = store.follow();
    await store.load();
    expect(store.get('a')).toBe(look);
    expect(store.get('toString')).toBeUndefined();
    mock.answer = () => Promise.reject(refusal('버튼 모양을 읽지 못했습니다'));
    mock.emit('ostrel://button-appearances-changed', null);
    await flush();
    expect(store.get('a')).toBe(look);
    expect(store.state.error).toBe('버튼 모양을 읽지 못했습니다');
    store.put('b', look);
    expect(store.get('b')).toBe(look);
    stop();
  });
});

describe('the app stores', () => {
  it('reads the installed apps once per window, and again only after a failure', async () => {
    mock.answer = () => Promise.reject(refusal('작업을 끝내지 못했습니다'));
    const store = new AppStore();
    await store.ensureLoaded();
    expect(store.state).toMatchObject({ loaded: false, loading: false, error: '작업을 끝내지 못했습니다' });
    mock.answer = () => [{ display_name: '메모장', target: 'notepad', kind: 'apps_folder' }];
    await Promise.all([store.ensureLoaded(), store.ensureLoaded()]);
    await store.ensureLoaded();
    expect(calls('list_apps')).toBe(2);
    expect(store.state.apps).toHaveLength(1);
    expect(store.state.error).toBeNull();
  });

  it('makes one icon read per key for askers at once, and never asks again after a failed read', async () => {
    const icon = deferred<string | null>();
    mock.answer = () => icon.promise;
    const store = new AppIconStore();
    const app = { kind: 'path' as const, target: 'C:\\a.exe' };
    expect(store.peek(app)).toBeUndefined();
    const both = Promise.all([store.get(app), store.get(app)]);
    icon.resolve('data:image/png;base64,AA');
    expect(await both).toStrictEqual(['data:image/png;base64,AA', 'data:image/png;base64,AA']);
    expect(calls('app_icon')).toBe(1);
    expect(store.peek(app)).toBe('data:image/png;base64,AA');
    mock.answer = () => Promise.reject(new Error('gone'));
    expect(await store.get(app, true)).toBeNull();
    expect(await store.get(app, true)).toBeNull();
    expect(calls('app_icon')).toBe(2);
    expect(mock.calls.at(-1)?.args).toStrictEqual({ kind: 'path', target: 'C:\\a.exe', large: true });
  });
});
