import { beforeEach, describe, expect, it } from 'vitest';
import { useTestLocale } from '../test/locale';
import { template } from '../test/templates';
import {
  availableSkillTemplates,
  directionParticle,
  isRecommended,
  matchesSkillSearch,
  normaliseDraftActions,
  normaliseWebAddress,
  settingProblem,
  suggestedName,
  webAddressLooksValid,
} from './template-setup';
import type { Action, Skill } from './types';

const setLocale = useTestLocale();
beforeEach(() => setLocale('ko'));


describe('recommending', () => {
  it('recommends by the flag, or by the monitor and output counts, an unknown count being 0', () => {
    const none = { monitors: null, outputs: null };
    const two = { monitors: 2, outputs: 2 };
    expect(isRecommended(template('notepad'), none)).toBe(true);
    expect(isRecommended(template('calculator'), two)).toBe(false);
    expect(isRecommended(template('window-placement'), none)).toBe(false);
    expect(isRecommended(template('window-placement'), { monitors: 2, outputs: null })).toBe(true);
    expect(isRecommended(template('output-device'), { monitors: 1, outputs: 1 })).toBe(false);
    expect(isRecommended(template('output-device'), two)).toBe(true);
  });
});

describe('settingProblem', () => {
  const schedule = (binding: string, start: number | null, close: number | null): Action => ({
    type: 'program_schedule',
    params: { app: { binding_id: binding, display_name: '메모장' }, start_at: start, close_at: close },
  });
  const device = (kind: 'volume' | 'brightness' | 'microphone_mute', id: string): Action => ({
    type: 'set_device',
    params: { setting: { kind, device_id: id }, value: { kind: 'percent', value: 10 } },
  });
  const toggle = (a: string, b: string): Action => ({ type: 'toggle_audio_device', params: { direction: 'output', a, b } });
  const roles = (first: string): Action => ({
    type: 'set_device',
    params: { setting: { kind: 'output_device' }, value: { kind: 'output_roles', value: [first, '', ''] } },
  });

  it('finds nothing in the fresh actions that can become a button at once', () => {
    for (const id of ['notepad', 'shutdown-timer', 'keep-awake', 'window-placement', 'capture', 'sound-mute', 'show-desktop'])
      expect(settingProblem(template(id), template(id).action()), id).toBeNull();
  });

  it.each<[string, string, Action | null, string | null]>([
    ['no action', 'notepad', null, '기능을 먼저 선택하세요.'],
    ['no action for a web template', 'open-web', null, '기능을 먼저 선택하세요.'],
    ['an empty address', 'open-web', { type: 'open_web', params: { url: '  ' } }, '열 웹사이트 주소를 입력하세요.'],
    ['a single word', 'open-web', { type: 'open_web', params: { url: 'intranet' } }, '웹 주소를 확인하세요.'],
    ['a bare host', 'open-web', { type: 'open_web', params: { url: 'example.com/a?b=1' } }, null],
    ['a fresh toggle', 'output-toggle', toggle('', ''), '번갈아 사용할 장치 두 개를 선택하세요.'],
    ['one device twice', 'output-toggle', toggle('a', 'a'), '서로 다른 장치를 선택하세요.'],
    ['two devices', 'input-toggle', toggle('a', 'b'), null],
    ['a capture to no folder', 'notepad', { type: 'capture', params: { area: 'full_screen', output: { to: 'folder', path: ' ' } } }, '캡처를 저장할 폴더를 선택하세요.'],
    ['a capture to a folder', 'capture', { type: 'capture', params: { area: 'full_screen', output: { to: 'folder', path: 'C:\\s' } } }, null],
    ['a schedule of another kind', 'program-schedule', { type: 'open_web', params: { url: 'x' } }, '예약을 다시 확인하세요.'],
    ['a schedule without a program', 'program-schedule', schedule('', 10, null), '실행할 프로그램을 선택하세요.'],
    ['a schedule without times', 'program-schedule', schedule('b', null, null), '실행 또는 닫을 시각을 지정하세요.'],
    ['a close at the start', 'program-schedule', schedule('b', 10, 10), '닫을 시각은 실행 시각보다 나중이어야 합니다.'],
    ['a close after the start', 'program-schedule', schedule('b', 10, 11), null],
    ['a close alone', 'program-schedule', schedule('b', null, 11), null],
    ['a blank path', 'open-file', { type: 'open_file_or_folder', params: { target: { path: ' ', kind: 'file' } } }, '열 파일이나 폴더를 선택하세요.'],
    ['no program', 'open-app', template('open-app').action(), '실행할 프로그램을 선택하세요.'],
    ['no tab set', 'tab-set', template('tab-set').action(), '열 탭 묶음을 선택하세요.'],
    ['an empty wallpaper', 'wallpaper', template('wallpaper').action(), '배경으로 사용할 이미지를 선택하세요.'],
    ['an empty setup', 'apply-environment', template('apply-environment').action(), '적용할 작업 환경을 가져오세요.'],
    ['an empty phrase', 'snippet', template('snippet').action(), '입력할 문구를 적으세요.'],
    ['1000 characters', 'snippet', { type: 'copy_text', params: { text: '가'.repeat(1000) } }, null],
    ['999 and one outside the basic plane', 'snippet', { type: 'type_text', params: { text: `${'a'.repeat(999)}😀` } }, null],
    ['1001 characters', 'snippet', { type: 'type_text', params: { text: 'a'.repeat(1001) } }, '문구는 1000자까지 넣을 수 있습니다.'],
    ['no output', 'output-device', roles(''), '소리를 재생할 장치를 선택하세요.'],
    ['an output', 'output-device', roles('speaker'), null],
    ['no microphone', 'microphone-mute', device('microphone_mute', ''), '바꿀 마이크를 선택하세요.'],
    ['no monitor', 'brightness', device('brightness', ''), '밝기를 바꿀 모니터를 선택하세요.'],
    ['no volume device', 'volume', device('volume', ''), '소리를 재생할 장치를 선택하세요.'],
    ['a volume device', 'volume', device('volume', 'd1'), null],
  ])('%s', (_case, id, action, sentence) => {
    expect(settingProblem(template(id), action)).toBe(sentence);
  });

  it('says it in English when the interface is English', () => {
    setLocale('en');
    expect(settingProblem(template('open-web'), template('open-web').action())).toBe('Enter the website address.');
    expect(settingProblem(template('snippet'), { type: 'copy_text', params: { text: 'a'.repeat(1001) } })).toBe(
      'Text can contain up to 1000 characters.',
    );
  });
});

describe('suggestedName', () => {
  it.each([
    ['스피커', '로'],
    ['헤드셋', '으로'],
    ['채널', '로'],
    ['Speakers', '(으)로'],
    ['모니터 2', '(으)로'],
  ])('%s takes %s', (name, particle) => {
    expect(directionParticle(name)).toBe(particle);
    expect(suggestedName('output_device', name)).toBe(`${name}${particle} 전환`);
  });

  it('opens apps and tab sets, names other targets as they are, and trims', () => {
    expect(suggestedName('app', '  메모장 ')).toBe('메모장 열기');
    expect(suggestedName('tab_set', '   ')).toBe('');
    expect(suggestedName('path', ' 보고서.pdf ')).toBe('보고서.pdf');
    setLocale('en');
    expect(suggestedName('app', 'Notepad')).toBe('Open Notepad');
    expect(suggestedName('output_device', '스피커')).toBe('Switch to 스피커');
  });
});

describe('web addresses', () => {
  it.each([
    ['  example.com/path?q=1  ', 'https://example.com/path?q=1', true],
    ['naver.com:8080#top', 'https://naver.com:8080#top', true],
    ['한글.한국', 'https://한글.한국', true],
    ['ftp://files.example.com', 'ftp://files.example.com', false],
    ['HTTP://Example.com', 'HTTP://Example.com', true],
    ['intranet', 'intranet', false],
    ['exa mple.com', 'exa mple.com', false],
    ['example.c', 'example.c', false],
    ['https://', 'https://', false],
    ['https://a\u0007b', 'https://a\u0007b', false],
    ['', '', false],
  ])('%j is %j', (text, normalised, valid) => {
    expect(normaliseWebAddress(text)).toBe(normalised);
    expect(webAddressLooksValid(text)).toBe(valid);
  });

  it('normalises every web address of a draft and nothing else', () => {
    const skill: Skill = {
      schema_version: 7,
      id: 'x',
      name: 'n',
      icon: { kind: 'builtin', value: 'globe' },
      actions: [
        { type: 'open_web', params: { url: ' example.com ' } },
        { type: 'copy_text', params: { text: ' example.com ' } },
      ],
    };
    const draft = normaliseDraftActions(skill);
    expect(draft.actions).toStrictEqual([
      { type: 'open_web', params: { url: 'https://example.com' } },
      { type: 'copy_text', params: { text: ' example.com ' } },
    ]);
    expect(skill.actions[0]).toStrictEqual({ type: 'open_web', params: { url: ' example.com ' } });
    expect('off_actions' in draft).toBe(false);
  });
});

describe('search', () => {
  it('finds window-placement for 최대화 and 창 in either order, and every template for nothing', () => {
    for (const query of ['최대화 창', '  창   최대화 '])
      expect(availableSkillTemplates.filter((t) => matchesSkillSearch(t, query)).map((t) => t.id)).toStrictEqual([
        'window-placement',
      ]);
    expect(availableSkillTemplates.every((t) => matchesSkillSearch(t, '  '))).toBe(true);
  });

  it('matches English words in either interface language, ignoring case', () => {
    expect(matchesSkillSearch(template('calculator'), 'MATH')).toBe(true);
    setLocale('en');
    expect(matchesSkillSearch(template('calculator'), '계산기')).toBe(true);
    expect(matchesSkillSearch(template('calculator'), 'open calculator')).toBe(true);
    expect(matchesSkillSearch(template('calculator'), 'calculator speaker')).toBe(false);
  });
});
