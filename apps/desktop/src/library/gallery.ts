// The functions the home offers for the pad, in one list shared by the function list beside the board
// and the "새로 만들기" gallery: the offered templates of the template library and three of the pad's own
// controls, each filed under one category. Pure page code; nothing here calls the program.
import { padCopy } from '../shared/text/copy';
import { t } from '../shared/text/i18n';
import type { SkillIconName } from '../shared/ui/icons';
import type { PadControlKind } from '../pad/layout';
import { PRODUCT_FEATURES, templateById, type SkillTemplate } from '../shared/templates';

export type GalleryCategory = '전체' | '열기' | '창·화면' | '소리' | '캡처·복사' | '전원';

// In the order the pages show them; 전체 holds every entry.
export const galleryCategories: readonly GalleryCategory[] = ['전체', '열기', '창·화면', '소리', '캡처·복사', '전원'];

const CATEGORY_ENGLISH: Record<GalleryCategory, string> = {
  전체: 'All',
  열기: 'Open',
  '창·화면': 'Windows & display',
  소리: 'Audio',
  '캡처·복사': 'Capture & copy',
  전원: 'Power',
};

export function galleryCategoryName(category: GalleryCategory): string {
  return t(category, CATEGORY_ENGLISH[category]);
}

// The picture of a category's heading in the function list. The gallery's category choice draws
// 소리 with the speaker instead.
export const GALLERY_CATEGORY_ICONS: Readonly<Record<GalleryCategory, string>> = {
  전체: 'grid',
  열기: 'folder',
  '창·화면': 'monitor',
  소리: 'volume-up',
  '캡처·복사': 'clipboard',
  전원: 'power',
};

export type GalleryControl = Extract<PadControlKind, 'volume' | 'mute' | 'brightness'>;

export interface GalleryEntry {
  readonly id: string;
  // In the interface language at the moment of reading.
  readonly name: string;
  readonly note: string;
  readonly icon: SkillIconName;
  readonly category: Exclude<GalleryCategory, '전체'>;
  // A control's own search words; a template's are its template's.
  readonly keywords: readonly string[];
  readonly control?: GalleryControl;
  readonly template?: SkillTemplate;
}

const CONTROL_ROWS: Record<GalleryControl, { icon: SkillIconName; keywords: string[]; note: () => string }> = {
  volume: {
    icon: 'speaker',
    keywords: ['음량', '볼륨', '소리', '스피커', 'volume', 'speaker', 'sound', 'audio'],
    note: () => t('출력 장치와 음량을 바꿉니다.', 'Change the output device and volume.'),
  },
  mute: {
    icon: 'mute',
    keywords: ['음소거', '무음', '소리', 'mute', 'unmute', 'silent', 'sound', 'audio'],
    note: () => t('소리를 한 번에 끄고 켭니다.', 'Turn the sound off and on.'),
  },
  brightness: {
    icon: 'sun',
    keywords: ['밝기', '화면', '모니터', 'brightness', 'display', 'monitor'],
    note: () => t('모니터 밝기를 조절합니다.', 'Adjust the monitor brightness.'),
  },
};

const CONTROL_PREFIX = 'control:';

// Category by category, in reading order.
const LAYOUT: Readonly<Record<Exclude<GalleryCategory, '전체'>, readonly string[]>> = {
  열기: ['open-app', 'open-web', 'open-file', 'open-folder', 'notepad', 'calculator', 'task_manager', 'program-schedule'],
  '창·화면': ['control:brightness', 'window-placement', 'show-desktop', 'toggle_theme'],
  소리: ['control:volume', 'control:mute', 'output-toggle', 'input-toggle', 'output-device', 'microphone-mute'],
  '캡처·복사': ['capture', 'color_picker', 'clipboard-history', 'snippet'],
  전원: ['lock_screen', 'sleep', 'shutdown-timer', 'keep-awake'],
};

function controlEntry(control: GalleryControl, category: GalleryEntry['category']): GalleryEntry {
  const row = CONTROL_ROWS[control];
  return Object.freeze({
    id: `${CONTROL_PREFIX}${control}`,
    get name() {
      return padCopy.labels[control];
    },
    get note() {
      return row.note();
    },
    icon: row.icon,
    category,
    keywords: Object.freeze(row.keywords),
    control,
  });
}

function templateEntry(template: SkillTemplate, category: GalleryEntry['category']): GalleryEntry {
  return Object.freeze({
    id: template.id,
    get name() {
      return template.name;
    },
    get note() {
      return template.description;
    },
    icon: template.iconName,
    category,
    keywords: Object.freeze([]),
    template,
  });
}

// Builds the list from a layout. Every id must be an offered template or one of the three controls,
// and the environment setup never joins while setups are switched off: a layout naming anything else
// is a mistake in this file, so it stops the pages from loading instead of showing a broken list.
export function buildGalleryEntries(
  layout: Readonly<Record<string, readonly string[]>>,
  offered: ReadonlySet<string> = PRODUCT_FEATURES,
): readonly GalleryEntry[] {
  const entries: GalleryEntry[] = [];
  const seen = new Set<string>();
  for (const [category, ids] of Object.entries(layout)) {
    if (!galleryCategories.includes(category as GalleryCategory) || category === '전체')
      throw new Error(`gallery category ${category} is not one of the pages' categories`);
    for (const id of ids) {
      if (seen.has(id)) throw new Error(`gallery entry ${id} is listed twice`);
      seen.add(id);
      const at = category as GalleryEntry['category'];
      if (id.startsWith(CONTROL_PREFIX)) {
        const control = id.slice(CONTROL_PREFIX.length);
        if (!Object.hasOwn(CONTROL_ROWS, control)) throw new Error(`gallery entry ${id} is not a pad control`);
        entries.push(controlEntry(control as GalleryControl, at));
        continue;
      }
      const template = templateById(id);
      if (!template || !offered.has(id) || template.setting === 'environment')
        throw new Error(`gallery entry ${id} is not an offered template`);
      entries.push(templateEntry(template, at));
    }
  }
  return Object.freeze(entries);
}

export const galleryEntries: readonly GalleryEntry[] = buildGalleryEntries(LAYOUT);

export function galleryEntriesIn(category: GalleryCategory): readonly GalleryEntry[] {
  return category === '전체' ? galleryEntries : galleryEntries.filter((entry) => entry.category === category);
}

// Stricter than the template picker's word-by-word search: the whole query, trimmed and lower-cased,
// must occur as one piece in the name and the search words, joined by spaces. A template's words
// hold its Korean and English names and keywords, so a Korean query finds it in either language.
export function galleryEntryMatches(entry: GalleryEntry, query: string): boolean {
  const wanted = query.trim().toLowerCase();
  const words = [entry.name, ...entry.keywords, ...(entry.template?.keywords ?? [])];
  return words.join(' ').toLowerCase().includes(wanted);
}

// The tooltip of an entry in the function list.
export function galleryEntryTitle(entry: GalleryEntry): string {
  return [entry.name, galleryCategoryName(entry.category), entry.note].join(' · ');
}
