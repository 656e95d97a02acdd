import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../test/locale';
import {
  buildGalleryEntries,
  galleryCategories,
  galleryCategoryName,
  galleryEntries,
  galleryEntriesIn,
  galleryEntryMatches,
  galleryEntryTitle,
} from './gallery';
import { PRODUCT_FEATURES } from '../shared/templates';

const setLocale = useTestLocale();
beforeEach(() => setLocale('ko'));

const find = (query: string) => galleryEntries.filter((entry) => galleryEntryMatches(entry, query)).map((entry) => entry.id);

describe('the gallery list', () => {
  it('holds the 26 entries category by category, in reading order', () => {
    expect(galleryEntries).toHaveLength(26);
    const byCategory = Object.fromEntries(
      galleryCategories.slice(1).map((category) => [category, galleryEntriesIn(category).map((entry) => entry.id)]),
    );
    expect(byCategory).toStrictEqual({
      열기: ['open-app', 'open-web', 'open-file', 'open-folder', 'notepad', 'calculator', 'task_manager', 'program-schedule'],
      '창·화면': ['control:brightness', 'window-placement', 'show-desktop', 'toggle_theme'],
      소리: ['control:volume', 'control:mute', 'output-toggle', 'input-toggle', 'output-device', 'microphone-mute'],
      '캡처·복사': ['capture', 'color_picker', 'clipboard-history', 'snippet'],
      전원: ['lock_screen', 'sleep', 'shutdown-timer', 'keep-awake'],
    });
    expect(galleryEntriesIn('전체')).toBe(galleryEntries);
    // Every offered template is in the list but the ones the pad has its own control for.
    const listed = new Set(galleryEntries.map((entry) => entry.id));
    expect([...PRODUCT_FEATURES].filter((id) => !listed.has(id)).sort()).toStrictEqual(['brightness', 'sound-mute', 'volume']);
  });

  it('names the categories and the entries in the interface language, with their pictures and notes', () => {
    expect(galleryCategories.map(galleryCategoryName)).toStrictEqual(['전체', '열기', '창·화면', '소리', '캡처·복사', '전원']);
    const volume = galleryEntries.find((entry) => entry.id === 'control:volume')!;
    const notepad = galleryEntries.find((entry) => entry.id === 'notepad')!;
    expect([volume.name, volume.icon, volume.note]).toStrictEqual(['음량', 'speaker', '출력 장치와 음량을 바꿉니다.']);
    expect([notepad.name, notepad.icon, notepad.note]).toStrictEqual(['메모장', 'note', '메모장을 엽니다.']);
    expect(galleryEntryTitle(volume)).toBe('음량 · 소리 · 출력 장치와 음량을 바꿉니다.');
    setLocale('en');
    expect(galleryCategories.map(galleryCategoryName)).toStrictEqual([
      'All',
      'Open',
      'Windows & display',
      'Audio',
      'Capture & copy',
      'Power',
    ]);
    expect([volume.name, volume.note]).toStrictEqual(['Volume', 'Change the output device and volume.']);
    expect(galleryEntries.find((entry) => entry.id === 'control:mute')!.note).toBe('Turn the sound off and on.');
    expect(galleryEntries.find((entry) => entry.id === 'control:brightness')!.note).toBe('Adjust the monitor brightness.');
    expect(notepad.name).toBe('Notepad');
  });

  it.each([
    ['스피커', ['control:volume', 'output-toggle', 'output-device']],
    ['  스피커  ', ['control:volume', 'output-toggle', 'output-device']],
    ['SPEAKER', ['control:volume', 'output-toggle', 'output-device']],
    // The query is one piece: its words in its order, not each word anywhere.
    ['스피커 헤드셋', ['output-toggle', 'output-device']],
    ['헤드셋 스피커', []],
    ['unmute', ['control:mute', 'microphone-mute']],
    ['모니터', ['control:brightness', 'window-placement']],
    ['셋업', []],
    ['Setup', []],
    ['없는 기능', []],
  ])('a search for %j finds %j', (query, ids) => {
    expect(find(query)).toStrictEqual(ids);
  });

  it('finds a template by its Korean words with the interface in English', () => {
    setLocale('en');
    expect(find('캡처')).toStrictEqual(['capture']);
    expect(find('screenshot')).toStrictEqual(['capture']);
  });

  it('refuses a list that names anything but an offered template or a pad control', () => {
    expect(() => buildGalleryEntries({ 열기: ['apply-environment'] })).toThrow(/apply-environment/u);
    expect(() => buildGalleryEntries({ 열기: ['copy-links'] })).toThrow(/copy-links/u);
    expect(() => buildGalleryEntries({ 열기: ['no-such-thing'] })).toThrow(/no-such-thing/u);
    expect(() => buildGalleryEntries({ 소리: ['control:capture'] })).toThrow(/control:capture/u);
    expect(() => buildGalleryEntries({ 소리: ['control:constructor'] })).toThrow(/control:constructor/u);
    expect(() => buildGalleryEntries({ 소리: ['notepad', 'notepad'] })).toThrow(/twice/u);
    expect(() => buildGalleryEntries({ 전체: ['notepad'] })).toThrow(/전체/u);
    // Even switched on, the environment setup stays out of the list.
    expect(() => buildGalleryEntries({ 열기: ['apply-environment'] }, new Set(['apply-environment']))).toThrow();
  });
});
