// What a template's setup checks and offers: what an action still lacks before it can be saved, the
// name offered once a target is chosen, the search over the templates, web addresses as the editor
// keeps them, and which templates this version offers and recommends. Read by the editor and by
// putting a new function on the pad, so the pages that only show templates do not load it.
import { t } from './text/i18n';
import {
  PRODUCT_FEATURES,
  skillTemplates,
  type SkillEnvironment,
  type SkillSetting,
  type SkillTemplate,
} from './templates';
import type { Action, Skill } from './types';

// The most characters (code points) a saved phrase holds.
export const SNIPPET_LIMIT = 1000;

export const availableSkillTemplates: readonly SkillTemplate[] = Object.freeze(
  skillTemplates.filter((template) => PRODUCT_FEATURES.has(template.id)),
);

export function isRecommended(template: SkillTemplate, environment: SkillEnvironment): boolean {
  const rule = template.recommended;
  return typeof rule === 'function' ? rule(environment) : rule;
}

export function unavailableReason(template: SkillTemplate, environment: SkillEnvironment): string | null {
  return template.unavailable?.(environment) ?? null;
}

// ---- What is still missing ----

const problem = {
  noAction: () => t('기능을 먼저 선택하세요.', 'Choose a function first.'),
  captureFolder: () => t('캡처를 저장할 폴더를 선택하세요.', 'Choose a folder for captures.'),
  environment: () => t('적용할 작업 환경을 가져오세요.', 'Capture the workspace to apply.'),
  wallpaper: () => t('배경으로 사용할 이미지를 선택하세요.', 'Choose an image for the wallpaper.'),
  scheduleKind: () => t('예약을 다시 확인하세요.', 'Check the schedule.'),
  program: () => t('실행할 프로그램을 선택하세요.', 'Choose the program to open.'),
  scheduleTime: () => t('실행 또는 닫을 시각을 지정하세요.', 'Choose an open or close time.'),
  scheduleOrder: () =>
    t('닫을 시각은 실행 시각보다 나중이어야 합니다.', 'The close time must be later than the open time.'),
  path: () => t('열 파일이나 폴더를 선택하세요.', 'Choose a file or folder to open.'),
  webEmpty: () => t('열 웹사이트 주소를 입력하세요.', 'Enter the website address.'),
  webInvalid: () => t('웹 주소를 확인하세요.', 'Check the web address.'),
  tabSet: () => t('열 탭 묶음을 선택하세요.', 'Choose the tab set to open.'),
  snippetEmpty: () => t('입력할 문구를 적으세요.', 'Enter the text to use.'),
  snippetLong: (limit: number) =>
    t(`문구는 ${limit}자까지 넣을 수 있습니다.`, `Text can contain up to ${limit} characters.`),
  output: () => t('소리를 재생할 장치를 선택하세요.', 'Choose an audio output device.'),
  togglePair: () => t('번갈아 사용할 장치 두 개를 선택하세요.', 'Choose two devices to switch between.'),
  toggleSame: () => t('서로 다른 장치를 선택하세요.', 'Choose two different devices.'),
  microphone: () => t('바꿀 마이크를 선택하세요.', 'Choose the microphone to change.'),
  monitor: () => t('밝기를 바꿀 모니터를 선택하세요.', 'Choose the monitor to adjust.'),
};

const blank = (text: string | null | undefined) => (text ?? '').trim() === '';

function deviceId(action: Action): string {
  if (action.type !== 'set_device') return '';
  const setting = action.params.setting;
  return 'device_id' in setting ? setting.device_id : '';
}

function snippetText(action: Action): string | null {
  if (action.type === 'copy_text') return action.params.text;
  if (action.type === 'type_text') {
    const params = action.params;
    if ('text' in params) return params.text;
    return params.source.mode === 'fixed' ? params.source.text : null;
  }
  return null;
}

function captureFolderMissing(action: Action): boolean {
  if (action.type !== 'capture' || action.params.area === 'region') return false;
  const output = action.params.output;
  return output.to === 'folder' && blank(output.path);
}

// The sentence for what the action still lacks, or null when it is ready.
export function settingProblem(template: SkillTemplate | null | undefined, action: Action | null | undefined): string | null {
  if (!action) return problem.noAction();
  if (captureFolderMissing(action)) return problem.captureFolder();
  switch (template?.setting) {
    case 'environment':
      return action.type === 'apply_environment' && action.params.steps.length === 0 ? problem.environment() : null;
    case 'wallpaper':
      return action.type === 'windows_utility' && action.params.command === 'wallpaper' && blank(action.params.path)
        ? problem.wallpaper()
        : null;
    case 'schedule': {
      if (action.type !== 'program_schedule') return problem.scheduleKind();
      const { app, start_at: start, close_at: close } = action.params;
      if (app.binding_id === '') return problem.program();
      const hasStart = start !== null && start !== undefined;
      const hasClose = close !== null && close !== undefined;
      if (!hasStart && !hasClose) return problem.scheduleTime();
      if (hasStart && hasClose && close <= start) return problem.scheduleOrder();
      return null;
    }
    case 'path':
      return blank(action.type === 'open_file_or_folder' ? action.params.target.path : '') ? problem.path() : null;
    case 'app':
      return action.type !== 'open_app' || action.params.app.binding_id === '' ? problem.program() : null;
    case 'web': {
      const url = action.type === 'open_web' ? action.params.url : '';
      if (blank(url)) return problem.webEmpty();
      return webAddressLooksValid(url) ? null : problem.webInvalid();
    }
    case 'tab_set':
      return action.type !== 'open_tab_set' || action.params.tab_set_id === '' ? problem.tabSet() : null;
    case 'snippet': {
      const text = snippetText(action) ?? '';
      if (blank(text)) return problem.snippetEmpty();
      return [...text].length > SNIPPET_LIMIT ? problem.snippetLong(SNIPPET_LIMIT) : null;
    }
    case 'output_device': {
      const value = action.type === 'set_device' ? action.params.value : null;
      const first = value?.kind === 'output_roles' ? (value.value[0] ?? '') : '';
      return first === '' ? problem.output() : null;
    }
    case 'audio_toggle': {
      if (action.type !== 'toggle_audio_device' || action.params.a === '' || action.params.b === '')
        return problem.togglePair();
      return action.params.a === action.params.b ? problem.toggleSame() : null;
    }
    case 'microphone':
      return deviceId(action) === '' ? problem.microphone() : null;
    case 'brightness':
      return deviceId(action) === '' ? problem.monitor() : null;
    case 'volume':
      return deviceId(action) === '' ? problem.output() : null;
    default:
      return null;
  }
}

// ---- Suggested names ----

const HANGUL_FIRST = 0xac00;
const HANGUL_LAST = 0xd7a3;
// The final consonant ㄹ in a syllable's code.
const FINAL_RIEUL = 8;

// "로" after a vowel or a final ㄹ, "으로" after any other final consonant, and both forms when the
// last character is not a Hangul syllable.
export function directionParticle(name: string): '로' | '으로' | '(으)로' {
  const last = [...name].at(-1);
  const code = last?.codePointAt(0);
  if (code === undefined || code < HANGUL_FIRST || code > HANGUL_LAST) return '(으)로';
  const final = (code - HANGUL_FIRST) % 28;
  return final === 0 || final === FINAL_RIEUL ? '로' : '으로';
}

// The name offered once a target is chosen.
export function suggestedName(setting: SkillSetting, target: string): string {
  const name = target.trim();
  if (name === '') return '';
  switch (setting) {
    case 'app':
    case 'tab_set':
      return t(`${name} 열기`, `Open ${name}`);
    case 'output_device':
      return t(`${name}${directionParticle(name)} 전환`, `Switch to ${name}`);
    default:
      return name;
  }
}

// ---- Search ----

// Every word of the query must occur somewhere in the template's name, description and keywords, in
// any order; an empty query matches everything.
export function matchesSkillSearch(template: SkillTemplate, query: string): boolean {
  const words = query.trim().toLowerCase().split(/\s+/u).filter(Boolean);
  if (words.length === 0) return true;
  const haystack = [template.name, template.description, ...template.keywords].join(' ').toLowerCase();
  return words.every((word) => haystack.includes(word));
}

// ---- Web addresses ----

const SCHEME = /^[a-z][a-z0-9+.-]*:\/\//iu;
const BARE_HOST = /^[\p{L}\p{N}][\p{L}\p{N}.-]*\.\p{L}{2,}(?::\d+)?(?:[/?#]\S*)?$/u;

// A bare host name gets "https://" in front; anything else is only trimmed.
export function normaliseWebAddress(text: string): string {
  const trimmed = text.trim();
  if (trimmed === '' || SCHEME.test(trimmed)) return trimmed;
  return BARE_HOST.test(trimmed) ? `https://${trimmed}` : trimmed;
}

const CONTROL = /[\u0000-\u001f]/u;
const WEB = /^https?:\/\/./iu;

export function webAddressLooksValid(text: string): boolean {
  const address = normaliseWebAddress(text);
  return !CONTROL.test(address) && WEB.test(address);
}

function normaliseAction(action: Action): Action {
  return action.type === 'open_web' ? { type: 'open_web', params: { url: normaliseWebAddress(action.params.url) } } : action;
}

// The skill as the editor saves or tries it: every web address normalised.
export function normaliseDraftActions(skill: Skill): Skill {
  return {
    ...skill,
    actions: skill.actions.map(normaliseAction),
    ...(skill.off_actions ? { off_actions: skill.off_actions.map(normaliseAction) } : {}),
  };
}
