// The pages' own library of function templates: what a new button can be made from. Each template
// names one function, the deck it sits in, the picture new buttons wear, the fresh action it makes,
// what its setup screen still has to ask, and how to recognise a saved action as one of its own.
// Everything here is pure page code; no native command is called. The built-in packs of the program
// are a different thing (the deck store holds them).
//
// The Korean texts are the templates' own; the English names and search words are ./templates-en, the
// English descriptions and notes ./templates-en-notes (loaded with the rest of English), and a text
// without an English row shows in Korean.
import { objectParticle } from './text/copy';
import { englishSide, t } from './text/i18n';
import type { SkillIconName } from './ui/icons';
import { englishTemplates } from './templates-en';
import type { Action, KeyChord, Modifier, WindowPreset } from './types';

export type SkillDeck = '열기' | '브라우저' | '창·화면' | '텍스트·클립보드' | '소리·기기';

// In the order the pages show them.
export const SKILL_DECKS: readonly SkillDeck[] = ['열기', '브라우저', '창·화면', '텍스트·클립보드', '소리·기기'];

export function deckName(deck: SkillDeck): string {
  return t(deck, DECK_ENGLISH[deck]);
}

const DECK_ENGLISH: Record<SkillDeck, string> = {
  열기: 'Open',
  브라우저: 'Browser',
  '창·화면': 'Windows & display',
  '텍스트·클립보드': 'Text & clipboard',
  '소리·기기': 'Sound & devices',
};

export type SkillSetting =
  | 'none'
  | 'environment'
  | 'schedule'
  | 'wallpaper'
  | 'app'
  | 'web'
  | 'tab_set'
  | 'snippet'
  | 'path'
  | 'links'
  | 'capture'
  | 'window_placement'
  | 'volume'
  | 'output_device'
  | 'audio_toggle'
  | 'microphone'
  | 'brightness'
  | 'keep_awake'
  | 'shutdown_timer';

// This PC's counts; null while not known, which counts as 0.
export interface SkillEnvironment {
  monitors: number | null;
  outputs: number | null;
}

export interface TemplateLook {
  name: string;
  iconName: SkillIconName;
}

export interface SkillTemplate {
  readonly id: string;
  readonly deck: SkillDeck;
  // In the interface language at the moment of reading.
  readonly name: string;
  readonly description: string;
  readonly keywords: readonly string[];
  readonly usageNote: string | undefined;
  readonly testNote: string | undefined;
  readonly iconName: SkillIconName;
  readonly setting: SkillSetting;
  readonly recommended: boolean | ((environment: SkillEnvironment) => boolean);
  readonly unavailable: ((environment: SkillEnvironment) => string | null) | undefined;
  readonly systemShortcut: string | undefined;
  // The name and picture of a key made from this action, for a function that makes two kinds of key.
  readonly lookFor: ((action: Action) => TemplateLook) | undefined;
  action(): Action;
  matches(action: Action): boolean;
}

// ---- Choices inside templates ----

export interface PresetChoice<Id extends string = string> {
  id: Id;
  korean: string;
  english: string;
}

export const CURRENT_WINDOW_PRESETS: readonly PresetChoice<WindowPreset>[] = [
  { id: 'left_half', korean: '왼쪽 절반', english: 'Left half' },
  { id: 'right_half', korean: '오른쪽 절반', english: 'Right half' },
  { id: 'top_left', korean: '왼쪽 위', english: 'Top left' },
  { id: 'top_right', korean: '오른쪽 위', english: 'Top right' },
  { id: 'bottom_left', korean: '왼쪽 아래', english: 'Bottom left' },
  { id: 'bottom_right', korean: '오른쪽 아래', english: 'Bottom right' },
  { id: 'full', korean: '최대화', english: 'Maximize' },
];

export interface ChordPlacement extends PresetChoice<'left' | 'right' | 'maximize' | 'monitor'> {
  chord: KeyChord;
}

// Placements older buttons saved as key chords; still recognised and still made.
export const WINDOW_PLACEMENTS: readonly ChordPlacement[] = [
  { id: 'left', korean: '왼쪽 절반', english: 'Left half', chord: { modifiers: ['win'], key: 'Left' } },
  { id: 'right', korean: '오른쪽 절반', english: 'Right half', chord: { modifiers: ['win'], key: 'Right' } },
  { id: 'maximize', korean: '최대화', english: 'Maximize', chord: { modifiers: ['win'], key: 'Up' } },
  {
    id: 'monitor',
    korean: '다른 모니터',
    english: 'Other monitor',
    chord: { modifiers: ['win', 'shift'], key: 'Right' },
  },
];

export interface MinutesChoice {
  minutes: number;
  korean: string;
  english: string;
}

// Three hours is the most these offer.
export const KEEP_AWAKE_PRESETS: readonly MinutesChoice[] = [
  { minutes: 30, korean: '30분', english: '30 minutes' },
  { minutes: 60, korean: '1시간', english: '1 hour' },
  { minutes: 120, korean: '2시간', english: '2 hours' },
  { minutes: 180, korean: '3시간', english: '3 hours' },
];

export const SHUTDOWN_PRESETS: readonly MinutesChoice[] = [
  { minutes: 30, korean: '30분', english: '30 minutes' },
  { minutes: 60, korean: '1시간', english: '1 hour' },
  { minutes: 120, korean: '2시간', english: '2 hours' },
  { minutes: 240, korean: '4시간', english: '4 hours' },
];

export const choiceName = (choice: { korean: string; english: string }): string => t(choice.korean, choice.english);

// ---- Recognising actions ----

const chord = (modifiers: Modifier[], key: string): KeyChord => ({ modifiers, key });

function sameChord(a: KeyChord, b: KeyChord): boolean {
  if (a.key.toLowerCase() !== b.key.toLowerCase()) return false;
  const left = new Set(a.modifiers);
  const right = new Set(b.modifiers);
  return left.size === right.size && [...left].every((m) => right.has(m));
}

const isUtility = (action: Action, ...commands: string[]) =>
  action.type === 'windows_utility' && commands.includes(action.params.command);
const isBrowser = (action: Action, command: string) =>
  action.type === 'browser_utility' && action.params.command === command;
const isChord = (action: Action, wanted: KeyChord) =>
  action.type === 'send_hotkey' && sameChord(action.params.chord, wanted);
const isDevice = (action: Action, kind: string) =>
  action.type === 'set_device' && action.params.setting.kind === kind;

// ---- The library ----

interface Row {
  id: string;
  deck: SkillDeck;
  name: string;
  // Absent for the three whose description is built from the name.
  description?: string;
  keywords: string[];
  icon: SkillIconName;
  setting: SkillSetting;
  recommended: boolean | ((environment: SkillEnvironment) => boolean);
  action: () => Action;
  matches: (action: Action) => boolean;
  usage?: string;
  test?: string;
  systemShortcut?: string;
  lookFor?: (action: Action) => { korean: string; english: string; iconName: SkillIconName };
}

const utility = (command: 'notepad' | 'calculator' | 'task_manager' | 'toggle_theme' | 'sleep' | 'color_picker' | 'lock_screen') =>
  (): Action => ({ type: 'windows_utility', params: { command } });
const hotkey = (value: KeyChord) => (): Action => ({ type: 'send_hotkey', params: { chord: { ...value, modifiers: [...value.modifiers] } } });
const emptyApp = () => ({ binding_id: '', display_name: '' });
const atLeastTwo = (count: number | null) => (count ?? 0) >= 2;

const SHOW_DESKTOP = chord(['win'], 'D');
const KEEP_CURRENT_WINDOW = chord(['win'], 'Home');
const PASTE_PLAIN = chord(['ctrl', 'shift'], 'V');
const CLIPBOARD_HISTORY = chord(['win'], 'V');

const ROWS: readonly Row[] = [
  {
    id: 'apply-environment',
    deck: '창·화면',
    name: 'Setup 만들기',
    description: '현재 앱과 창 배치, 소리와 밝기를 저장해 다시 불러옵니다.',
    keywords: ['Setup', '셋업', '환경', '모드', '공부', '작업', '저장'],
    icon: 'grid',
    setting: 'environment',
    recommended: false,
    action: () => ({ type: 'apply_environment', params: { targets: [], steps: [] } }),
    matches: (a) => a.type === 'apply_environment',
  },
  {
    id: 'program-schedule',
    deck: '열기',
    name: '프로그램 예약',
    description: '정한 시각에 프로그램을 열거나 닫습니다.',
    keywords: ['예약', '실행', '종료', '시간'],
    icon: 'clock',
    setting: 'schedule',
    recommended: false,
    action: () => ({ type: 'program_schedule', params: { app: emptyApp(), start_at: null, close_at: null } }),
    matches: (a) => a.type === 'program_schedule',
  },
  {
    id: 'notepad',
    deck: '열기',
    name: '메모장',
    keywords: ['메모장'],
    icon: 'note',
    setting: 'none',
    recommended: true,
    action: utility('notepad'),
    matches: (a) => isUtility(a, 'notepad'),
  },
  {
    id: 'calculator',
    deck: '열기',
    name: '계산기',
    keywords: ['계산기'],
    icon: 'calculator',
    setting: 'none',
    recommended: false,
    action: utility('calculator'),
    matches: (a) => isUtility(a, 'calculator'),
  },
  {
    id: 'task_manager',
    deck: '열기',
    name: '작업 관리자',
    keywords: ['작업 관리자'],
    icon: 'activity',
    setting: 'none',
    recommended: false,
    action: utility('task_manager'),
    matches: (a) => isUtility(a, 'task_manager'),
    systemShortcut: 'Ctrl + Shift + Esc',
  },
  {
    id: 'toggle_theme',
    deck: '창·화면',
    name: '다크·라이트 전환',
    description: 'Windows와 앱의 테마를 함께 전환합니다.',
    keywords: ['다크·라이트 전환'],
    icon: 'contrast',
    setting: 'none',
    recommended: false,
    action: utility('toggle_theme'),
    matches: (a) => isUtility(a, 'toggle_theme'),
  },
  {
    id: 'sleep',
    deck: '소리·기기',
    name: '절전 모드',
    description: 'PC를 절전 상태로 전환합니다.',
    keywords: ['절전 모드'],
    icon: 'moon',
    setting: 'none',
    recommended: false,
    action: utility('sleep'),
    matches: (a) => isUtility(a, 'sleep'),
  },
  {
    id: 'color_picker',
    deck: '창·화면',
    name: '색 추출기',
    description: '화면에서 고른 색을 HEX 값으로 복사합니다.',
    keywords: ['색 추출기'],
    icon: 'eyedropper',
    setting: 'none',
    recommended: false,
    action: utility('color_picker'),
    matches: (a) => isUtility(a, 'color_picker'),
  },
  {
    id: 'lock_screen',
    deck: '소리·기기',
    name: '화면 잠금',
    description: 'PC를 잠가 로그인 화면으로 전환합니다.',
    keywords: ['화면 잠금'],
    icon: 'lock',
    setting: 'none',
    recommended: false,
    action: utility('lock_screen'),
    matches: (a) => isUtility(a, 'lock_screen'),
    systemShortcut: 'Win + L',
  },
  {
    id: 'shutdown-timer',
    deck: '소리·기기',
    name: '종료 예약',
    description: '정한 시간이 지나면 PC를 종료합니다.',
    keywords: ['종료', '끄기', '전원', '예약', '취소', '타이머', '다운로드', '렌더링', 'shutdown'],
    icon: 'power',
    setting: 'shutdown_timer',
    recommended: false,
    action: () => ({ type: 'windows_utility', params: { command: 'shutdown_timer', minutes: 60 } }),
    matches: (a) => isUtility(a, 'shutdown_timer', 'cancel_shutdown'),
    test: '실행하면 실제로 종료가 예약됩니다.',
    lookFor: (a) =>
      isUtility(a, 'cancel_shutdown')
        ? { korean: '종료 예약 취소', english: 'Cancel shutdown', iconName: 'power-off' }
        : { korean: '종료 예약', english: 'Shutdown timer', iconName: 'power' },
  },
  {
    id: 'show-desktop',
    deck: '창·화면',
    name: '바탕화면 보기',
    description: '모든 창을 내리고 바탕화면을 표시합니다.',
    keywords: ['바탕화면', '데스크톱', '창', '최소화', 'desktop'],
    icon: 'monitor',
    setting: 'none',
    recommended: false,
    action: hotkey(SHOW_DESKTOP),
    matches: (a) => isChord(a, SHOW_DESKTOP),
    usage: '다시 실행하면 창이 돌아옵니다.',
    systemShortcut: 'Win + D',
  },
  {
    id: 'wallpaper',
    deck: '창·화면',
    name: '배경화면 변경',
    description: '고른 이미지를 모든 모니터의 배경화면으로 적용합니다.',
    keywords: ['배경', '이미지', '사진'],
    icon: 'image',
    setting: 'wallpaper',
    recommended: false,
    action: () => ({ type: 'windows_utility', params: { command: 'wallpaper', path: '' } }),
    matches: (a) => isUtility(a, 'wallpaper'),
  },
  {
    id: 'open-file',
    deck: '열기',
    name: '파일 열기',
    description: '고른 파일을 연결된 프로그램으로 엽니다.',
    keywords: ['파일', '문서', '자료', 'PDF'],
    icon: 'file',
    setting: 'path',
    recommended: true,
    action: () => ({ type: 'open_file_or_folder', params: { target: { path: '', kind: 'file' } } }),
    matches: (a) => a.type === 'open_file_or_folder' && a.params.target.kind === 'file',
  },
  {
    id: 'open-folder',
    deck: '열기',
    name: '폴더 열기',
    description: '고른 폴더를 탐색기에서 엽니다.',
    keywords: ['폴더', '탐색기', '작업', '자료'],
    icon: 'folder',
    setting: 'path',
    recommended: false,
    action: () => ({ type: 'open_file_or_folder', params: { target: { path: '', kind: 'folder' } } }),
    matches: (a) => a.type === 'open_file_or_folder' && a.params.target.kind === 'folder',
  },
  {
    id: 'copy-links',
    deck: '브라우저',
    name: '탭 주소 복사',
    description: '현재 탭이나 이 창의 탭 주소를 복사합니다.',
    keywords: ['탭', '주소', '링크', '공유', '복사', '마크다운'],
    icon: 'link',
    setting: 'links',
    recommended: false,
    action: () => ({
      type: 'browser_utility',
      params: { command: 'copy_links', scope: 'current_tab', format: 'title_url' },
    }),
    matches: (a) => isBrowser(a, 'copy_links'),
  },
  {
    id: 'open-app',
    deck: '열기',
    name: '프로그램 열기',
    description: '미리 고른 프로그램을 실행합니다.',
    keywords: ['앱', '프로그램', '실행', '열기', 'chrome', '크롬'],
    icon: 'grid',
    setting: 'app',
    recommended: true,
    action: () => ({ type: 'open_app', params: { app: emptyApp() } }),
    matches: (a) => a.type === 'open_app',
  },
  {
    id: 'open-web',
    deck: '열기',
    name: '웹사이트 열기',
    description: '저장한 주소를 기본 브라우저에서 엽니다.',
    keywords: ['웹', '사이트', '주소', '링크', 'url', '홈페이지'],
    icon: 'globe',
    setting: 'web',
    recommended: false,
    action: () => ({ type: 'open_web', params: { url: '' } }),
    matches: (a) => a.type === 'open_web',
  },
  {
    id: 'tab-set',
    deck: '열기',
    name: '탭 묶음 열기',
    description: '저장한 탭 묶음을 한꺼번에 엽니다.',
    keywords: ['탭', '브라우저', '묶음', '모음', '크롬', '엣지'],
    icon: 'tabs',
    setting: 'tab_set',
    recommended: true,
    action: () => ({ type: 'open_tab_set', params: { tab_set_id: '', display_name: '' } }),
    matches: (a) => a.type === 'open_tab_set',
  },
  {
    id: 'reopen-closed-tab',
    deck: '브라우저',
    name: '닫은 탭 다시 열기',
    description: '마지막에 닫은 탭이나 창을 다시 엽니다.',
    keywords: ['탭', '브라우저', '닫은', '복구', '되돌리기'],
    icon: 'history',
    setting: 'none',
    recommended: true,
    action: () => ({ type: 'browser_utility', params: { command: 'restore_recently_closed' } }),
    matches: (a) => isBrowser(a, 'restore_recently_closed'),
    usage: '브라우저에 다시 열 수 있는 기록이 있어야 합니다.',
  },
  {
    id: 'close-duplicate-tabs',
    deck: '브라우저',
    name: '중복 탭 닫기',
    description: '이 창에서 같은 주소로 열린 중복 탭을 닫습니다.',
    keywords: ['탭', '브라우저', '중복', '정리', '닫기'],
    icon: 'duplicate',
    setting: 'none',
    recommended: false,
    action: () => ({ type: 'browser_utility', params: { command: 'close_duplicates' } }),
    matches: (a) => isBrowser(a, 'close_duplicates'),
    usage: '고정한 탭과 브라우저 내부 페이지는 그대로 둡니다.',
  },
  {
    id: 'keep-current-tab',
    deck: '브라우저',
    name: '현재 탭만 남기기',
    description: '이 창의 현재 탭 외에 다른 웹 탭을 닫습니다.',
    keywords: ['탭', '브라우저', '정리', '닫기', '하나만'],
    icon: 'close-others',
    setting: 'none',
    recommended: false,
    action: () => ({ type: 'browser_utility', params: { command: 'close_others' } }),
    matches: (a) => isBrowser(a, 'close_others'),
    usage: '고정한 탭과 브라우저 내부 페이지는 그대로 둡니다.',
  },
  {
    id: 'capture',
    deck: '창·화면',
    name: '부분 화면 캡처',
    description: '고른 영역을 클립보드에 이미지로 복사합니다.',
    keywords: ['캡처', '화면', '전체', '이미지', '전체 화면 캡처', '화면 일부 캡처', '스크린샷', '영역', '찍기'],
    icon: 'camera',
    setting: 'none',
    recommended: true,
    action: () => ({ type: 'capture', params: { area: 'region' } }),
    matches: (a) => a.type === 'capture' && (a.params.area === 'full_screen' || a.params.area === 'region'),
    systemShortcut: 'Win + Shift + S',
  },
  {
    id: 'window-placement',
    deck: '창·화면',
    name: '창 배치',
    description: '쓰던 창을 화면의 절반·모서리에 놓거나 최대화합니다.',
    keywords: [
      '창', '배치', '정리', '화면', '나란히', '최대화', '모니터', '옮기기', '이동', '듀얼', '창 왼쪽', '창 오른쪽',
      '창을 왼쪽에 배치', '창을 오른쪽에 배치', '창 최대화', '다른 모니터로 이동', '창을 다른 모니터로 이동',
    ],
    icon: 'monitor',
    setting: 'window_placement',
    recommended: (environment) => atLeastTwo(environment.monitors),
    action: () => ({ type: 'windows_utility', params: { command: 'current_window', preset: 'left_half' } }),
    matches: (a) => windowPlacementFor(a) !== null,
  },
  {
    id: 'keep-current-window',
    deck: '창·화면',
    name: '현재 창만 남기기',
    description: '쓰던 창을 제외한 다른 창을 최소화합니다.',
    keywords: ['창', '화면', '최소화', '정리', '집중'],
    icon: 'show-desktop',
    setting: 'none',
    recommended: false,
    action: hotkey(KEEP_CURRENT_WINDOW),
    matches: (a) => isChord(a, KEEP_CURRENT_WINDOW),
    usage: '같은 창에서 다시 실행하면 최소화한 창이 돌아옵니다.',
  },
  {
    id: 'paste-plain',
    deck: '텍스트·클립보드',
    name: '서식 없이 붙여넣기',
    description: '지원하는 앱에서 글꼴과 색 없이 붙여넣습니다.',
    keywords: ['붙여넣기', '서식', '글자', '텍스트', '복사'],
    icon: 'paste',
    setting: 'none',
    recommended: true,
    action: hotkey(PASTE_PLAIN),
    matches: (a) => isChord(a, PASTE_PLAIN),
    usage: 'Ctrl+Shift+V를 지원하는 앱의 입력칸에 커서를 두세요.',
  },
  {
    id: 'clipboard-history',
    deck: '텍스트·클립보드',
    name: '클립보드 기록',
    description: 'Windows에 남아 있는 복사 기록을 엽니다.',
    keywords: ['클립보드', '복사', '기록', '붙여넣기', '글자'],
    icon: 'clipboard',
    setting: 'none',
    recommended: true,
    action: hotkey(CLIPBOARD_HISTORY),
    matches: (a) => isChord(a, CLIPBOARD_HISTORY),
    usage: '처음 열 때 Windows에서 클립보드 기록을 켜야 할 수 있습니다.',
    systemShortcut: 'Win + V',
  },
  {
    id: 'snippet',
    deck: '텍스트·클립보드',
    name: '자주 쓰는 문구',
    description: '저장한 문장을 입력하거나 클립보드에 복사합니다.',
    keywords: ['문구', '문장', '글자', '입력', '서명', '주소', '텍스트', '복사', '답장', '클립보드', '자주 쓰는 문구 복사'],
    icon: 'text',
    setting: 'snippet',
    recommended: false,
    action: () => ({ type: 'type_text', params: { text: '' } }),
    matches: (a) => a.type === 'copy_text' || (a.type === 'type_text' && !('source' in a.params && a.params.source.mode === 'input')),
  },
  {
    id: 'volume',
    deck: '소리·기기',
    name: '음량 맞추기',
    description: '고른 장치의 음량을 저장한 값으로 맞춥니다.',
    keywords: ['음량', '볼륨', '소리', '스피커', '헤드셋'],
    icon: 'speaker',
    setting: 'volume',
    recommended: false,
    action: () => ({
      type: 'set_device',
      params: { setting: { kind: 'volume', device_id: '' }, value: { kind: 'percent', value: 30 } },
    }),
    matches: (a) => isDevice(a, 'volume'),
    test: '실행하면 선택한 장치의 실제 음량이 바뀝니다.',
  },
  {
    id: 'sound-mute',
    deck: '소리·기기',
    name: '음소거',
    description: '기본 출력 장치의 소리를 끄거나 다시 켭니다.',
    keywords: ['음소거', '소리', '스피커', '헤드셋'],
    icon: 'speaker',
    setting: 'none',
    recommended: false,
    action: () => ({ type: 'device_control', params: { command: 'toggle_mute' } }),
    matches: (a) => a.type === 'device_control' && a.params.command === 'toggle_mute',
  },
  {
    id: 'output-device',
    deck: '소리·기기',
    name: '출력 장치 전환',
    description: '고른 스피커나 헤드셋을 기본 출력 장치로 지정합니다.',
    keywords: ['소리', '스피커', '헤드셋', '이어폰', '출력', '오디오', '장치'],
    icon: 'speaker',
    setting: 'output_device',
    recommended: (environment) => atLeastTwo(environment.outputs),
    action: () => ({
      type: 'set_device',
      params: { setting: { kind: 'output_device' }, value: { kind: 'output_roles', value: ['', '', ''] } },
    }),
    matches: (a) => isDevice(a, 'output_device'),
    test: '실행하면 실제 출력 장치가 바뀝니다.',
  },
  {
    id: 'microphone-mute',
    deck: '소리·기기',
    name: '마이크 음소거',
    description: '고른 마이크를 음소거하거나 해제합니다.',
    keywords: ['마이크', '음소거', '소리', '회의', '끄기', '켜기'],
    icon: 'mic',
    setting: 'microphone',
    recommended: false,
    action: () => ({
      type: 'set_device',
      params: { setting: { kind: 'microphone_mute', device_id: '' }, value: { kind: 'toggle', value: true } },
    }),
    matches: (a) => isDevice(a, 'microphone_mute'),
    test: '실행하면 실제 마이크 설정이 바뀝니다.',
  },
  {
    id: 'output-toggle',
    deck: '소리·기기',
    name: '출력 장치 번갈아 전환',
    description: '누를 때마다 고른 스피커·헤드셋 두 장치를 번갈아 사용합니다.',
    keywords: ['소리', '출력', '스피커', '헤드셋', '이어폰', '전환', '번갈아'],
    icon: 'speaker',
    setting: 'audio_toggle',
    recommended: false,
    action: () => ({ type: 'toggle_audio_device', params: { direction: 'output', a: '', b: '' } }),
    matches: (a) => a.type === 'toggle_audio_device' && a.params.direction === 'output',
  },
  {
    id: 'input-toggle',
    deck: '소리·기기',
    name: '입력 장치 번갈아 전환',
    description: '누를 때마다 고른 마이크 두 장치를 번갈아 사용합니다.',
    keywords: ['소리', '입력', '마이크', '헤드셋', '전환', '번갈아'],
    icon: 'mic',
    setting: 'audio_toggle',
    recommended: false,
    action: () => ({ type: 'toggle_audio_device', params: { direction: 'input', a: '', b: '' } }),
    matches: (a) => a.type === 'toggle_audio_device' && a.params.direction === 'input',
  },
  {
    id: 'brightness',
    deck: '소리·기기',
    name: '화면 밝기',
    description: '고른 모니터의 밝기를 저장한 값으로 맞춥니다.',
    keywords: ['밝기', '화면', '모니터', '디스플레이', '어둡게', '밝게'],
    icon: 'sun',
    setting: 'brightness',
    recommended: false,
    action: () => ({
      type: 'set_device',
      params: { setting: { kind: 'brightness', device_id: '' }, value: { kind: 'percent', value: 50 } },
    }),
    matches: (a) => isDevice(a, 'brightness'),
    test: '실행하면 실제 화면 밝기가 바뀝니다.',
  },
  {
    id: 'keep-awake',
    deck: '소리·기기',
    name: '화면 켜 두기',
    description: '정한 시간 동안 화면과 PC가 절전으로 들어가지 않게 합니다.',
    keywords: ['절전', '절전 방지', '잠자기', '화면', '꺼짐', '방지', '해제', '타이머', '다운로드', '렌더링'],
    icon: 'coffee',
    setting: 'keep_awake',
    recommended: false,
    action: () => ({ type: 'study_mode', params: { operation: 'start', minutes: 60, keep_screen_on: true } }),
    matches: (a) => a.type === 'study_mode',
    test: '실행하면 그 시간 동안 실제로 절전이 막힙니다.',
    lookFor: (a) =>
      a.type === 'study_mode' && a.params.operation === 'stop'
        ? { korean: '화면 켜 두기 해제', english: 'Release keep awake', iconName: 'coffee-off' }
        : { korean: '화면 켜 두기', english: 'Keep awake', iconName: 'coffee' },
  },
];

function describeBuilt(name: string): string {
  return `${name}${objectParticle(name)} 엽니다.`;
}

// A template's English notes while the pages speak English (they come with the English chunk).
function englishNotes(id: string) {
  return englishSide()?.englishTemplateNotes[id];
}

function makeTemplate(row: Row): SkillTemplate {
  const english = englishTemplates[row.id];
  const keywords = [...row.keywords, row.name, english?.name ?? '', ...(english?.keywords.split(' ') ?? [])];
  const koreanDescription = row.description ?? describeBuilt(row.name);
  const lookFor = row.lookFor;
  return Object.freeze({
    id: row.id,
    deck: row.deck,
    get name() {
      return t(row.name, english?.name ?? row.name);
    },
    get description() {
      return englishNotes(row.id)?.description ?? koreanDescription;
    },
    keywords: Object.freeze(keywords),
    get usageNote() {
      return row.usage === undefined ? undefined : (englishNotes(row.id)?.usageNote ?? row.usage);
    },
    get testNote() {
      return row.test === undefined ? undefined : (englishNotes(row.id)?.testNote ?? row.test);
    },
    iconName: row.icon,
    setting: row.setting,
    recommended: row.recommended,
    unavailable: undefined,
    systemShortcut: row.systemShortcut,
    lookFor: lookFor
      ? (action: Action) => {
          const look = lookFor(action);
          return { name: t(look.korean, look.english), iconName: look.iconName };
        }
      : undefined,
    action: row.action,
    matches: row.matches,
  });
}

// The whole library, in its order, which is also the order `templateFor` tries them in.
export const skillTemplates: readonly SkillTemplate[] = Object.freeze(ROWS.map(makeTemplate));

// What this version offers for new buttons. The environment setup would join them only while
// environment setups are switched on, which they are not.
export const PRODUCT_FEATURES: ReadonlySet<string> = new Set([
  'open-app',
  'open-file',
  'open-folder',
  'open-web',
  'program-schedule',
  'capture',
  'window-placement',
  'clipboard-history',
  'snippet',
  'volume',
  'sound-mute',
  'brightness',
  'notepad',
  'calculator',
  'task_manager',
  'toggle_theme',
  'sleep',
  'color_picker',
  'microphone-mute',
  'output-device',
  'output-toggle',
  'input-toggle',
  'keep-awake',
  'lock_screen',
  'shutdown-timer',
  'show-desktop',
]);

const byId = new Map(skillTemplates.map((template) => [template.id, template]));

export function templateById(id: string): SkillTemplate | undefined {
  return byId.get(id);
}

// The first template of the whole library, offered or not, whose matcher accepts the action.
export function templateFor(action: Action | null | undefined): SkillTemplate | undefined {
  if (!action) return undefined;
  return skillTemplates.find((template) => template.matches(action));
}

// ---- Window placements ----

export type PlacementChoice = PresetChoice<WindowPreset> | ChordPlacement;

export function windowPlacementFor(action: Action | null | undefined): PlacementChoice | null {
  if (!action) return null;
  if (action.type === 'windows_utility' && action.params.command === 'current_window') {
    const preset = action.params.preset;
    return CURRENT_WINDOW_PRESETS.find((choice) => choice.id === preset) ?? null;
  }
  if (action.type === 'send_hotkey') {
    const pressed = action.params.chord;
    return WINDOW_PLACEMENTS.find((choice) => sameChord(choice.chord, pressed)) ?? null;
  }
  return null;
}

export function windowPlacementAction(id: string): Action | null {
  const preset = CURRENT_WINDOW_PRESETS.find((choice) => choice.id === id);
  if (preset) return { type: 'windows_utility', params: { command: 'current_window', preset: preset.id } };
  const placement = WINDOW_PLACEMENTS.find((choice) => choice.id === id);
  return placement ? hotkey(placement.chord)() : null;
}

// ---- Built-in names ----

// Every template's Korean and English names, which tell a default button name from a chosen one.
export const builtInNames: ReadonlyMap<string, readonly string[]> = new Map(
  ROWS.map((row) => {
    const english = englishTemplates[row.id]?.name ?? row.name;
    const names = [row.name, english];
    if (row.id === 'open-app') names.push('Open program');
    return [row.id, Object.freeze(names)];
  }),
);
