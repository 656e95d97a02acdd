import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../test/locale';
import {
  draftKind,
  draftProblem,
  incompleteAction,
  incompleteStep,
  nestedActions,
  newGallerySkill,
  schemaVersionFor,
  wantsDocument,
  wantsInput,
  withSchemaVersion,
} from './draft';
import type { FlowStep } from './flow';
import { templateById } from './templates';
import type { Action, Skill } from './types';

const setLocale = useTestLocale();
beforeEach(() => setLocale('ko'));

const web = (url: string): Action => ({ type: 'open_web', params: { url } });
const app = (binding_id: string): Action => ({ type: 'open_app', params: { app: { binding_id, display_name: 'Editor' } } });
const copy = (text: string): Action => ({ type: 'copy_text', params: { text } });
const flow = (...steps: FlowStep[]): Action => ({ type: 'compose', params: { targets: [], steps } });
const step = (action: Action): FlowStep => ({ kind: 'action', action, on_error: 'stop' });
const skill = (actions: Action[], extra: Partial<Skill> = {}): Skill => ({
  schema_version: 7,
  id: '6f1c1c6e-8f38-4a39-9a51-0f3f1c8d2b11',
  name: '버튼',
  icon: { kind: 'builtin', value: 'bolt' },
  actions,
  ...extra,
});

describe('incomplete actions', () => {
  it.each<[string, Action, boolean]>([
    ['a flow without steps', flow(), true],
    ['a flow with a blank address inside', flow(step(web(' '))), true],
    ['a whole flow', flow(step(web('https://a.example'))), false],
    ['a wallpaper without a path', { type: 'windows_utility', params: { command: 'wallpaper', path: '  ' } }, true],
    ['another utility', { type: 'windows_utility', params: { command: 'notepad' } }, false],
    ['a schedule without a program', { type: 'program_schedule', params: { app: { binding_id: '', display_name: '' }, start_at: 10, close_at: null } }, true],
    ['a schedule without times', { type: 'program_schedule', params: { app: { binding_id: 'b', display_name: 'B' }, start_at: null, close_at: null } }, true],
    ['a schedule that only closes', { type: 'program_schedule', params: { app: { binding_id: 'b', display_name: 'B' }, start_at: null, close_at: 10 } }, false],
    ['a program without a binding', app(''), true],
    ['a blank address', web('\t'), true],
    ['a chosen document', { type: 'open_document', params: { source: { mode: 'fixed', path: '' } } }, true],
    ['a document from the run', { type: 'open_document', params: { source: { mode: 'input' } } }, false],
    ['a chord without a key', { type: 'send_hotkey', params: { chord: { modifiers: ['win'], key: '' } } }, true],
    ['a device setting without its device', { type: 'set_device', params: { setting: { kind: 'volume', device_id: '' }, value: { kind: 'percent', value: 5 } } }, true],
    ['the default output', { type: 'set_device', params: { setting: { kind: 'output_device' }, value: { kind: 'output_roles', value: [] } } }, false],
    ['a toggle between one device', { type: 'toggle_audio_device', params: { direction: 'output', a: 'x', b: 'x' } }, true],
    ['a blank copy', copy(' '), true],
    ['a typed text that is blank', { type: 'type_text', params: { text: '' } }, true],
    ['a typed text from the run', { type: 'type_text', params: { source: { mode: 'input' } } }, false],
    ['a notice', { type: 'notify', params: { title: '', message: '' } }, false],
  ])('%s: %s', (_name, action, incomplete) => {
    expect(incompleteAction(action)).toBe(incomplete);
  });

  it.each<[string, FlowStep, boolean]>([
    ['a wait of 10000 ms', { kind: 'wait', milliseconds: 10000 }, false],
    ['a wait of 10001 ms', { kind: 'wait', milliseconds: 10001 }, true],
    ['a negative wait', { kind: 'wait', milliseconds: -1 }, true],
    ['a wait that is not a number', { kind: 'wait', milliseconds: Number.NaN }, true],
    ['five sites at once', { kind: 'parallel', actions: [1, 2, 3, 4, 5].map((n) => web(`https://${n}.example`)) }, true],
    ['one site at once', { kind: 'parallel', actions: [web('https://a.example')] }, true],
    ['a copy among parallel actions', { kind: 'parallel', actions: [web('https://a.example'), copy('x')] }, true],
    ['two sites at once', { kind: 'parallel', actions: [web('https://a.example'), app('b')] }, false],
    ['a call without a skill', { kind: 'call', skill_id: '' }, true],
    ['an action taking the run input', step({ type: 'open_link', params: { source: { mode: 'input' } } }), true],
    ['a condition on an unbound program', { kind: 'if', condition: { kind: 'app_running', app: { binding_id: '', display_name: '' } }, then_steps: [step(web('https://a.example'))], else_steps: [] }, true],
    ['a condition without a device', { kind: 'if', condition: { kind: 'device_connected', id: '' }, then_steps: [step(web('https://a.example'))], else_steps: [] }, true],
    ['a condition with nothing to do', { kind: 'if', condition: { kind: 'current_tab_duplicate' }, then_steps: [], else_steps: [] }, true],
    ['an incomplete else step', { kind: 'if', condition: { kind: 'current_tab_duplicate' }, then_steps: [step(web('https://a.example'))], else_steps: [{ kind: 'call', skill_id: '' }] }, true],
    ['a whole condition', { kind: 'if', condition: { kind: 'current_tab_duplicate' }, then_steps: [step(web('https://a.example'))], else_steps: [] }, false],
    ['a restore step', { kind: 'restore', name: '' }, false],
  ])('%s', (_name, flowStep, incomplete) => {
    expect(incompleteStep(flowStep)).toBe(incomplete);
  });
});

describe('the run input a draft asks for', () => {
  it('opens flows up, in order: parallel actions, then and else steps', () => {
    const inner = flow(
      { kind: 'parallel', actions: [web('https://a.example'), app('b')] },
      { kind: 'if', condition: { kind: 'current_tab_duplicate' }, then_steps: [step(copy('then'))], else_steps: [step(copy('else'))] },
      { kind: 'wait', milliseconds: 5 },
    );
    expect(nestedActions([copy('first'), inner])).toStrictEqual([
      copy('first'),
      web('https://a.example'),
      app('b'),
      copy('then'),
      copy('else'),
    ]);
  });

  it('is decided by the first action that takes its source from the run, inside flows too', () => {
    const typed: Action = { type: 'type_text', params: { source: { mode: 'input' } } };
    const document: Action = { type: 'open_document', params: { source: { mode: 'input' } } };
    expect(wantsInput([copy('x'), flow(step(typed)), document])).toBe('text');
    expect(wantsInput([{ type: 'open_document', params: { source: { mode: 'fixed', path: 'C:\\a.pdf' } } }])).toBeNull();
    expect(wantsDocument([flow(step(document))])).toBe(true);
    expect(wantsDocument([typed, document])).toBe(false);
  });
});

describe('the declared schema version', () => {
  it.each<[string, Action[], number]>([
    ['a toggle', [{ type: 'toggle_audio_device', params: { direction: 'input', a: 'a', b: 'b' } }], 9],
    ['a toggle only inside a flow', [flow(step({ type: 'toggle_audio_device', params: { direction: 'input', a: 'a', b: 'b' } }))], 6],
    ['a utility', [{ type: 'windows_utility', params: { command: 'notepad' } }], 8],
    ['a device setting', [{ type: 'set_device', params: { setting: { kind: 'output_device' }, value: { kind: 'output_roles', value: ['x'] } } }], 6],
    ['a text typed from the run', [{ type: 'type_text', params: { source: { mode: 'input' } } }], 5],
    ['a fixed typed text', [{ type: 'type_text', params: { text: 'x' } }], 4],
    ['a capture', [{ type: 'capture', params: { area: 'region' } }], 4],
    ['keeping awake', [{ type: 'study_mode', params: { operation: 'stop' } }], 3],
    ['a document', [{ type: 'open_document', params: { source: { mode: 'input' } } }], 2],
    ['a site', [web('https://a.example')], 1],
  ])('%s needs %i', (_name, actions, version) => {
    expect(schemaVersionFor(actions)).toBe(version);
  });

  it('declares 7 below 8 for a skill with a kind or off actions, and leaves a right one untouched', () => {
    expect(withSchemaVersion(skill([copy('x')], { kind: 'skill', schema_version: 1 })).schema_version).toBe(7);
    expect(withSchemaVersion(skill([copy('x')], { kind: undefined, off_actions: [], schema_version: 1 })).schema_version).toBe(7);
    expect(withSchemaVersion(skill([copy('x')], { kind: undefined, schema_version: 7 })).schema_version).toBe(1);
    expect(withSchemaVersion(skill([{ type: 'windows_utility', params: { command: 'notepad' } }], { kind: 'skill' })).schema_version).toBe(8);
    const right = skill([copy('x')], { kind: 'skill' });
    expect(withSchemaVersion(right)).toBe(right);
  });
});

describe('what keeps a draft from being stored', () => {
  it('names the first problem, in order', () => {
    expect(draftProblem(skill([copy('x')], { name: ' ' }))).toBe('버튼 이름을 적으세요.');
    expect(draftProblem(skill([]))).toBe('실행할 기능을 하나 선택하세요.');
    expect(draftProblem(skill([copy('x'), copy('y')], { kind: 'skill' }))).toBe('여러 기능을 연결하려면 모드로 바꿔 주세요.');
    expect(draftProblem(skill([flow(step(copy('x')))], { kind: 'skill' }))).toBe('여러 기능을 연결하려면 모드로 바꿔 주세요.');
    expect(draftProblem(skill([copy('x'), copy(' ')]))).toBe('켤 때 실행할 기능의 대상과 빈칸을 확인하세요.');
    expect(draftProblem(skill([copy('x')], { kind: 'mode', off_actions: [web('')] }))).toBe('끌 때 실행할 기능의 대상과 빈칸을 확인하세요.');
    expect(draftProblem(skill([copy('x')], { kind: 'skill' }))).toBeNull();
    setLocale('en');
    expect(draftProblem(skill([]))).toBe('Choose a function to run.');
  });

  it('reads a kindless record with several actions or a flow as a mode', () => {
    expect(draftKind({ actions: [copy('x'), copy('y')] })).toBe('mode');
    expect(draftKind({ actions: [flow()] })).toBe('mode');
    expect(draftKind({ actions: [copy('x')], kind: undefined })).toBe('skill');
    expect(draftKind({ actions: [copy('x'), copy('y')], kind: 'skill' })).toBe('skill');
  });
});

describe('newGallerySkill', () => {
  it.each([
    ['notepad', 8],
    ['program-schedule', 8],
    ['shutdown-timer', 8],
    ['output-toggle', 9],
    ['input-toggle', 9],
    ['capture', 7],
    ['open-app', 7],
    ['snippet', 7],
    ['keep-awake', 7],
  ])('makes %s a skill declaring version %i', (id, version) => {
    const template = templateById(id)!;
    const skill = newGallerySkill(template);
    expect(skill).toStrictEqual({
      schema_version: version,
      id: skill.id,
      kind: 'skill',
      name: template.name,
      icon: { kind: 'builtin', value: template.iconName },
      actions: [template.action()],
      off_actions: [],
    });
    expect(skill.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/u);
  });

  it('takes a fresh id each time and the name in the language of the moment', () => {
    const template = templateById('notepad')!;
    expect(newGallerySkill(template).id).not.toBe(newGallerySkill(template).id);
    setLocale('en');
    expect(newGallerySkill(template).name).toBe('Notepad');
  });
});
