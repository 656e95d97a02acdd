// The pages' icons: lists of SVG path strings on a 24 x 24 view box, drawn in a stroke style. Most
// follow the Lucide set (./icon-paths); the Windows and device drawings are geometry of our own.
//
// The skill icon names are saved data: a skill's built-in icon reference holds one of them, so a name
// is never renamed or removed.
import { lucidePaths } from './icon-paths';

export type IconPaths = readonly string[];

const square = (x: number, y: number, size: number) => `M${x} ${y}h${size}v${size}h${-size}z`;

const own = {
  'task-view': [
    'M7 7V5a2 2 0 0 1 2-2h10a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2h-2',
    'M5 9h10a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2v-8a2 2 0 0 1 2-2z',
  ],
  grid: [square(3, 3, 8), square(13, 3, 8), square(3, 13, 8), square(13, 13, 8)],
  'arrange-left': [
    'M4 4h16a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2z',
    'M12 4v16',
    'M10 12H5',
    'M7.5 9.5 5 12l2.5 2.5',
  ],
  'arrange-right': [
    'M4 4h16a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2z',
    'M12 4v16',
    'M14 12h5',
    'M16.5 9.5 19 12l-2.5 2.5',
  ],
  'play-pause': ['M3 6v12l8-6z', 'M15 6v12', 'M20 6v12'],
  'next-track': ['M5 5v14l10-7z', 'M19 5v14'],
  'previous-track': ['M19 5v14L9 12z', 'M5 5v14'],
  'volume-up': ['M11 5 6 9H2v6h4l5 4z', 'M15.5 8.5a5 5 0 0 1 0 7', 'M19 5a10 10 0 0 1 0 14'],
  'volume-down': ['M11 5 6 9H2v6h4l5 4z', 'M15.5 8.5a5 5 0 0 1 0 7'],
  speaker: [
    'M7 2h10a2 2 0 0 1 2 2v16a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2z',
    'M8 14a4 4 0 1 0 8 0a4 4 0 1 0-8 0',
    'M12 6h.01',
  ],
  bluetooth: ['m7 7 10 10-5 5V2l5 5L7 17'],
  'close-others': [
    'M10 4h4a1 1 0 0 1 1 1v14a1 1 0 0 1-1 1h-4a1 1 0 0 1-1-1V5a1 1 0 0 1 1-1z',
    'M3 10.5l3 3',
    'M6 10.5l-3 3',
    'M18 10.5l3 3',
    'M21 10.5l-3 3',
  ],
  'coffee-off': [...lucidePaths.coffee, 'M2 2l20 20'],
  pad: [
    'M6 3h12a3 3 0 0 1 3 3v12a3 3 0 0 1-3 3H6a3 3 0 0 1-3-3V6a3 3 0 0 1 3-3z',
    square(7, 7, 4),
    square(13, 7, 4),
    square(7, 13, 4),
    square(13, 13, 4),
  ],
} as const satisfies Record<string, IconPaths>;

const L = lucidePaths;

export const SKILL_ICONS = {
  note: L.note,
  calculator: L.calculator,
  activity: L.activity,
  eyedropper: L.eyedropper,
  image: L.image,
  sunrise: L.sunrise,
  moon: L.moon,
  contrast: L.contrast,
  coffee: L.coffee,
  music: L.music,
  monitor: L.monitor,
  folder: L.folder,
  file: L.file,
  globe: L.globe,
  mail: L.mail,
  calendar: L.calendar,
  clock: L.clock,
  star: L.star,
  bolt: L.bolt,
  book: L.book,
  home: L.home,
  camera: L.camera,
  cart: L.cart,
  tabs: L.tabs,
  'tabs-stash': L['tabs-stash'],
  'tabs-restore': L['tabs-restore'],
  history: L.history,
  duplicate: L.duplicate,
  'close-others': own['close-others'],
  'close-right': L['close-right'],
  pin: L.pin,
  mute: L.mute,
  link: L.link,
  links: L.links,
  clipboard: L.clipboard,
  'task-view': own['task-view'],
  'show-desktop': L['show-desktop'],
  grid: own.grid,
  'arrange-left': own['arrange-left'],
  'arrange-right': own['arrange-right'],
  'play-pause': own['play-pause'],
  'next-track': own['next-track'],
  'previous-track': own['previous-track'],
  'volume-up': own['volume-up'],
  'volume-down': own['volume-down'],
  speaker: own.speaker,
  bluetooth: own.bluetooth,
  mic: L.mic,
  lock: L.lock,
  power: L.power,
  'power-off': L['power-off'],
  'coffee-off': own['coffee-off'],
  sun: L.sun,
  text: L.text,
  paste: L.paste,
} as const satisfies Record<string, IconPaths>;

export type SkillIconName = keyof typeof SKILL_ICONS;

// A new skill starts with it, and a face whose built-in icon is not in the set draws it.
export const DEFAULT_SKILL_ICON: SkillIconName = 'bolt';

export function isSkillIconName(name: unknown): name is SkillIconName {
  return typeof name === 'string' && Object.hasOwn(SKILL_ICONS, name);
}

export function skillIconPaths(name: string): IconPaths {
  return isSkillIconName(name) ? SKILL_ICONS[name] : SKILL_ICONS[DEFAULT_SKILL_ICON];
}

export const UI_ICONS = {
  scan: L.scan,
  folderPlus: L.folderPlus,
  cycle: L.cycle,
  progress: L.progress,
  disconnected: L.disconnected,
  stop: L.stop,
  controls: L.controls,
  plus: L.plus,
  home: SKILL_ICONS.home,
  dashboard: L.dashboard,
  search: L.search,
  edit: L.edit,
  play: L.play,
  close: L.close,
  minus: L.minus,
  arrowLeft: L.arrowLeft,
  chevronLeft: L.chevronLeft,
  refresh: L.refresh,
  chevronUp: L.chevronUp,
  chevronDown: L.chevronDown,
  chevronRight: L.chevronRight,
  trash: L.trash,
  check: L.check,
  settings: L.settings,
  alert: L.alert,
  sun: SKILL_ICONS.sun,
  moon: SKILL_ICONS.moon,
  monitor: SKILL_ICONS.monitor,
  panelTop: L.panelTop,
  panelRight: L.panelRight,
  pad: own.pad,
  power: SKILL_ICONS.power,
  more: L.more,
  eye: L.eye,
  eyeOff: L.eyeOff,
  keyboard: L.keyboard,
  languages: L.languages,
  info: L.info,
  shield: L.shield,
  fileText: L.fileText,
  externalLink: L.externalLink,
} as const satisfies Record<string, IconPaths>;

export type UiIconName = keyof typeof UI_ICONS;

export function uiIconPaths(name: string): IconPaths | undefined {
  return Object.hasOwn(UI_ICONS, name) ? UI_ICONS[name as UiIconName] : undefined;
}

// The program's mark, also its icon: a square with an arrow leaving its top right.
export const MARK_PATHS: IconPaths = [
  'M3.25 3.25h17.5v17.5H3.25z',
  'M9.5 7.5h8.2',
  'M15.25 4.75 18 7.5l-2.75 2.75',
];
