// Rules over a draft skill that the button editor applies before it saves or tries one: whether the
// draft is whole, which run input it asks for, and which schema version it declares; and the new
// button a template becomes. They only let the page say what is missing in the person's words before
// it asks; the program checks everything again when it stores the skill. All pure functions over the
// model.
import type { FlowStep } from './flow';
import type { SkillTemplate } from './templates';
import { t } from './text/i18n';
import type { Action, InputKind, Skill } from './types';

export const BASE_SCHEMA = 1;
export const DOCUMENT_SCHEMA = 2;
export const DEVICE_SCHEMA = 4;
export const INPUT_SCHEMA = 5;
// What a draft with a kind or an off-action list declares below the versions that need more.
const KIND_SCHEMA = 7;

// The longest wait a flow step may hold.
const LONGEST_WAIT_MS = 10000;

const blank = (text: string | null | undefined) => (text ?? '').trim() === '';

// A skill's kind as stored; an older record without one is a mode when it holds several actions or
// a flow.
export function draftKind(skill: Pick<Skill, 'actions' | 'kind'>): 'skill' | 'mode' {
  if (skill.kind) return skill.kind;
  return skill.actions.length > 1 || skill.actions.some((action) => action.type === 'compose') ? 'mode' : 'skill';
}

export function incompleteAction(action: Action): boolean {
  switch (action.type) {
    case 'apply_environment':
      return action.params.steps.length === 0;
    case 'windows_utility':
      return action.params.command === 'wallpaper' && blank(action.params.path);
    case 'program_schedule': {
      const { app, start_at: start, close_at: close } = action.params;
      return app.binding_id === '' || ((start ?? null) === null && (close ?? null) === null);
    }
    case 'open_app':
      return action.params.app.binding_id === '';
    case 'arrange_window':
      return action.params.target.binding_id === '';
    case 'arrange_windows':
      return action.params.windows.length === 0 || action.params.windows.some((window) => window.app.binding_id === '');
    case 'open_web':
      return blank(action.params.url);
    case 'open_file_or_folder':
      return blank(action.params.target.path);
    case 'open_document':
      return action.params.source.mode === 'fixed' && blank(action.params.source.path);
    case 'open_tab_set':
      return action.params.tab_set_id === '';
    case 'send_hotkey':
      return action.params.chord.key === '';
    case 'set_device': {
      const setting = action.params.setting;
      return 'device_id' in setting && setting.device_id === '';
    }
    case 'toggle_audio_device': {
      const { a, b } = action.params;
      return a === '' || b === '' || a === b;
    }
    case 'copy_text':
      return blank(action.params.text);
    case 'type_text':
      return 'text' in action.params && blank(action.params.text);
    case 'compose':
      return action.params.steps.length === 0 || action.params.steps.some(incompleteStep);
    default:
      return false;
  }
}

export function incompleteStep(step: FlowStep): boolean {
  switch (step.kind) {
    case 'action':
      return wantsInput([step.action]) !== null || incompleteAction(step.action);
    case 'call':
      return step.skill_id === '';
    case 'parallel':
      return (
        step.actions.length < 2 ||
        step.actions.length > 4 ||
        step.actions.some((action) => (action.type !== 'open_app' && action.type !== 'open_web') || incompleteAction(action))
      );
    case 'wait':
      return !Number.isFinite(step.milliseconds) || step.milliseconds < 0 || step.milliseconds > LONGEST_WAIT_MS;
    case 'if': {
      const condition = step.condition;
      if ((condition.kind === 'app_available' || condition.kind === 'app_running') && condition.app.binding_id === '')
        return true;
      if (condition.kind === 'device_connected' && condition.id === '') return true;
      if (step.then_steps.length === 0) return true;
      return [...step.then_steps, ...(step.else_steps ?? [])].some(incompleteStep);
    }
    default:
      return false;
  }
}

function stepActions(step: FlowStep): Action[] {
  switch (step.kind) {
    case 'action':
      return nestedActions([step.action]);
    case 'parallel':
      return step.actions;
    case 'if':
      return [...step.then_steps, ...(step.else_steps ?? [])].flatMap(stepActions);
    default:
      return [];
  }
}

// The actions a list holds once every flow is opened up into the actions of its steps.
export function nestedActions(actions: readonly Action[]): Action[] {
  return actions.flatMap((action) => (action.type === 'compose' ? action.params.steps.flatMap(stepActions) : [action]));
}

// The run input the actions need: the first action that takes its source from the run decides.
export function wantsInput(actions: readonly Action[]): InputKind | null {
  for (const action of nestedActions(actions)) {
    if (action.type === 'open_document' && action.params.source.mode === 'input') return 'document';
    if (action.type === 'open_link' && action.params.source.mode === 'input') return 'web';
    if (action.type === 'type_text' && 'source' in action.params && action.params.source.mode === 'input') return 'text';
  }
  return null;
}

export const wantsDocument = (actions: readonly Action[]): boolean => wantsInput(actions) === 'document';

// The version the skill's own actions need (flows are not looked into).
export function schemaVersionFor(actions: readonly Action[]): number {
  const any = (test: (action: Action) => boolean) => actions.some(test);
  if (any((a) => a.type === 'toggle_audio_device')) return 9;
  if (any((a) => a.type === 'apply_environment' || a.type === 'windows_utility' || a.type === 'program_schedule')) return 8;
  if (any((a) => a.type === 'compose' || a.type === 'set_device')) return 6;
  if (any((a) => a.type === 'open_link' || (a.type === 'type_text' && 'source' in a.params && a.params.source.mode === 'input')))
    return INPUT_SCHEMA;
  if (any((a) => a.type === 'device_control' || a.type === 'capture' || a.type === 'type_text' || a.type === 'file_work'))
    return DEVICE_SCHEMA;
  if (any((a) => a.type === 'study_mode')) return 3;
  if (any((a) => a.type === 'open_document')) return DOCUMENT_SCHEMA;
  return BASE_SCHEMA;
}

// The skill declaring the version it needs; a kind or an off-action list declares 7 below 8.
export function withSchemaVersion(skill: Skill): Skill {
  const required = schemaVersionFor(skill.actions);
  const declared =
    required >= 8 ? required : skill.kind || skill.off_actions !== undefined ? KIND_SCHEMA : required;
  return skill.schema_version === declared ? skill : { ...skill, schema_version: declared };
}

// The first thing that keeps the draft from being stored, in the person's words; null when whole.
export function draftProblem(skill: Skill): string | null {
  if (blank(skill.name)) return t('버튼 이름을 적으세요.', 'Enter a button name.');
  if (skill.actions.length === 0) return t('실행할 기능을 하나 선택하세요.', 'Choose a function to run.');
  if (draftKind(skill) === 'skill' && (skill.actions.length !== 1 || skill.actions[0].type === 'compose'))
    return t('여러 기능을 연결하려면 모드로 바꿔 주세요.', 'Switch to a mode to combine multiple functions.');
  if (skill.actions.some(incompleteAction))
    return t(
      '켤 때 실행할 기능의 대상과 빈칸을 확인하세요.',
      'Check targets and required fields for actions to run when turned on.',
    );
  if ((skill.off_actions ?? []).some(incompleteAction))
    return t(
      '끌 때 실행할 기능의 대상과 빈칸을 확인하세요.',
      'Check targets and required fields for actions to run when turned off.',
    );
  return null;
}

// The new button a picked template becomes: a fresh id, the template's name in the interface
// language of the moment, its picture and one fresh action, declaring the version that action needs.
export function newGallerySkill(template: SkillTemplate): Skill {
  return withSchemaVersion({
    schema_version: 1,
    id: crypto.randomUUID(),
    kind: 'skill',
    name: template.name,
    icon: { kind: 'builtin', value: template.iconName },
    actions: [template.action()],
    off_actions: [],
  });
}
