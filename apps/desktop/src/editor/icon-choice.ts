// What the look picker offers: the built-in pictures a button may wear, what each is called, how the
// keys move through their grid, and the colour a colour picker opens on while nothing is chosen.
import { t } from '../shared/text/i18n';
import { SKILL_ICONS, type SkillIconName } from '../shared/ui/icons';
import type { ThemeChoice } from '../shared/theme';

// Korean, then English. A picture without a row is called by its name.
const LABELS: Readonly<Record<string, readonly [string, string]>> = {
  note: ['메모', 'Note'],
  calculator: ['계산기', 'Calculator'],
  activity: ['활동', 'Activity'],
  eyedropper: ['스포이트', 'Eyedropper'],
  image: ['그림', 'Image'],
  sunrise: ['일출', 'Sunrise'],
  moon: ['달', 'Moon'],
  coffee: ['커피', 'Coffee'],
  music: ['음악', 'Music'],
  monitor: ['모니터', 'Monitor'],
  folder: ['폴더', 'Folder'],
  file: ['파일', 'File'],
  globe: ['지구', 'Globe'],
  mail: ['메일', 'Mail'],
  calendar: ['달력', 'Calendar'],
  clock: ['시계', 'Clock'],
  star: ['별', 'Star'],
  bolt: ['번개', 'Lightning'],
  book: ['책', 'Book'],
  home: ['집', 'Home'],
  camera: ['카메라', 'Camera'],
  cart: ['장바구니', 'Cart'],
  tabs: ['탭', 'Tabs'],
  'tabs-stash': ['탭 보관', 'Save tabs'],
  'tabs-restore': ['탭 되돌리기', 'Restore tabs'],
  history: ['방문 기록', 'History'],
  duplicate: ['중복 탭', 'Duplicate tabs'],
  'close-others': ['다른 탭 닫기', 'Close other tabs'],
  'close-right': ['오른쪽 탭 닫기', 'Close tabs to the right'],
  pin: ['고정', 'Pin'],
  mute: ['음소거', 'Mute'],
  link: ['링크', 'Link'],
  links: ['링크 목록', 'Links'],
  clipboard: ['클립보드', 'Clipboard'],
  'task-view': ['작업 보기', 'Task view'],
  'show-desktop': ['바탕화면 보기', 'Show desktop'],
  grid: ['창 배치', 'Window layout'],
  'arrange-left': ['왼쪽으로 배치', 'Move left'],
  'arrange-right': ['오른쪽으로 배치', 'Move right'],
  'play-pause': ['재생·일시 정지', 'Play/pause'],
  'next-track': ['다음 곡', 'Next track'],
  'previous-track': ['이전 곡', 'Previous track'],
  'volume-up': ['소리 크게', 'Volume up'],
  'volume-down': ['소리 작게', 'Volume down'],
  speaker: ['스피커', 'Speaker'],
  bluetooth: ['블루투스', 'Bluetooth'],
  mic: ['마이크', 'Microphone'],
  sun: ['밝기', 'Brightness'],
  text: ['텍스트', 'Text'],
  paste: ['붙여넣기', 'Paste'],
};

export function iconLabel(name: string): string {
  const label = Object.hasOwn(LABELS, name) ? LABELS[name] : undefined;
  return label ? t(label[0], label[1]) : name;
}

// The browser-tab pictures belong to functions this version does not offer; a button that already
// wears one keeps it on offer, so opening the picker does not lose its own picture.
const TAB_PICTURES: ReadonlySet<string> = new Set([
  'tabs-stash',
  'tabs-restore',
  'history',
  'duplicate',
  'close-others',
  'close-right',
  'pin',
]);

// The grid, in the order of the built-in table.
export function pickableIcons(current: string | null | undefined): SkillIconName[] {
  return (Object.keys(SKILL_ICONS) as SkillIconName[]).filter((name) => !TAB_PICTURES.has(name) || name === current);
}

// Where a key moves the focus in a grid of `count` pictures laid out `columns` wide; null for a key
// the grid does not take. A move that would leave the grid stays where it is.
export function gridStep(at: number, key: string, count: number, columns: number): number | null {
  const last = count - 1;
  const inside = (to: number) => (to >= 0 && to <= last ? to : at);
  switch (key) {
    case 'ArrowRight':
      return inside(at + 1);
    case 'ArrowLeft':
      return inside(at - 1);
    case 'ArrowDown':
      return inside(at + Math.max(1, columns));
    case 'ArrowUp':
      return inside(at - Math.max(1, columns));
    case 'Home':
      return 0;
    case 'End':
      return last;
    default:
      return null;
  }
}

// How many pictures the first laid-out row holds: those that share the first one's top edge.
export function laidOutColumns(tops: readonly number[]): number {
  if (tops.length === 0) return 1;
  const first = tops[0];
  let columns = 0;
  while (columns < tops.length && tops[columns] === first) columns += 1;
  return columns;
}

export type ColourRow = 'background' | 'icon';

// The dark theme counts when chosen, or when the system's own mode is chosen and it prefers dark.
export function themeIsDark(choice: ThemeChoice, systemPrefersDark: boolean): boolean {
  return choice === 'dark' || (choice === 'system' && systemPrefersDark);
}

// With nothing chosen, the picker opens on what the key shows now: its own surface for the button
// colour, the ink for the picture colour.
export function colourPickerStart(row: ColourRow, value: string, dark: boolean): string {
  if (value !== '') return value;
  if (row === 'background') return dark ? '#232427' : '#ffffff';
  return dark ? '#f4f4f5' : '#111111';
}
