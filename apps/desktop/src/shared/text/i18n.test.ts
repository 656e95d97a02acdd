import { beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, installMockTransport, type MockTransport } from '../../test/mock-transport';

// Each test gets fresh module state (the locale, its revision counter and whether the twins are
// loaded) and its own twin tables; `englishLoads` counts the loads of the twin module.
let englishLoads = 0;
function mockEnglishTwins(): void {
  vi.doMock('./i18n-en', () => {
    englishLoads += 1;
    return {
      englishCopyText: { 저장: 'Save', '연결': 'Connections' },
      englishCopyFunctions: {
        'settings.count': (n: number) => `${n} buttons`,
        'settings.nested.hello': (name: string) => `Hello, ${name}`,
      },
    };
  });
}

let mock: MockTransport;
let i18n: typeof import('./i18n');

beforeEach(async () => {
  vi.resetModules();
  mockEnglishTwins();
  englishLoads = 0;
  mock = installMockTransport();
  // A new copy of the transport module comes with resetModules; install the mock into that one too.
  const transport = await import('../transport');
  transport.setTransport(mock);
  i18n = await import('./i18n');
  document.documentElement.lang = '';
});

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('initializeLocale', () => {
  it('listens before it reads, and applies the answer', async () => {
    mock.answer = (cmd) => (cmd === 'get_ui_locale' ? 'en' : null);
    await i18n.initializeLocale();
    expect(mock.listenerCount(i18n.UI_LOCALE_EVENT)).toBe(1);
    expect(mock.calls.map((c) => c.cmd)).toStrictEqual(['get_ui_locale']);
    expect(i18n.localeStore.current).toBe('en');
    expect(document.documentElement.lang).toBe('en');
  });

  it('keeps a choice an event brought while the read was under way', async () => {
    const read = deferred<unknown>();
    mock.answer = () => read.promise;
    const started = i18n.initializeLocale();
    await flush();
    mock.emit(i18n.UI_LOCALE_EVENT, 'en');
    read.resolve('ko');
    await started;
    expect(i18n.localeStore.current).toBe('en');
    expect(document.documentElement.lang).toBe('en');
  });

  it('ignores events and answers that are not a locale, and survives a failed read', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    mock.answer = () => Promise.reject({ message: '저장소를 사용할 수 없습니다', repairable: false });
    const stop = await i18n.initializeLocale();
    expect(errors).toHaveBeenCalledWith('Unable to load the display language', expect.anything());
    expect(i18n.localeStore.current).toBe('ko');
    // Set even though nothing changed.
    expect(document.documentElement.lang).toBe('ko');
    for (const payload of ['EN', 'fr', null, 5]) mock.emit(i18n.UI_LOCALE_EVENT, payload);
    expect(i18n.localeStore.current).toBe('ko');
    mock.emit(i18n.UI_LOCALE_EVENT, 'en');
    expect(i18n.localeStore.current).toBe('en');
    stop();
    expect(mock.listenerCount(i18n.UI_LOCALE_EVENT)).toBe(0);
  });
});

describe('localeStore.set', () => {
  it('sends the choice; of two quick changes the later one wins', async () => {
    await i18n.initializeLocale();
    const answers = [deferred<unknown>(), deferred<unknown>()];
    let n = 0;
    mock.answer = () => answers[n++].promise;
    const first = i18n.localeStore.set('en');
    const second = i18n.localeStore.set('ko');
    expect(mock.calls.slice(-2).map((c) => c.args)).toStrictEqual([{ locale: 'en' }, { locale: 'ko' }]);
    // The later answer comes first; the earlier, older one must not undo it.
    answers[1].resolve('ko');
    await second;
    answers[0].resolve('en');
    await first;
    expect(i18n.localeStore.current).toBe('ko');
  });

  it('lets the event decide when it comes before the answer', async () => {
    await i18n.initializeLocale();
    const answer = deferred<unknown>();
    mock.answer = () => answer.promise;
    const setting = i18n.localeStore.set('en');
    mock.emit(i18n.UI_LOCALE_EVENT, 'en');
    expect(i18n.localeStore.current).toBe('en');
    answer.resolve('en');
    await setting;
    expect(i18n.localeStore.current).toBe('en');
  });

  it('ignores values other than ko and en, and hands a refusal to the caller', async () => {
    await i18n.initializeLocale();
    mock.calls = [];
    await i18n.localeStore.set('fr');
    await i18n.localeStore.set('KO');
    expect(mock.calls).toHaveLength(0);
    const refusal = { message: 'Unsupported language. Choose Korean or English.', repairable: false };
    mock.answer = () => Promise.reject(refusal);
    await expect(i18n.localeStore.set('en')).rejects.toBe(refusal);
    expect(i18n.localeStore.current).toBe('ko');
  });
});

describe('texts', () => {
  it('t and copyText follow the locale; a text without a twin stays Korean', async () => {
    expect(i18n.t('닫기', 'Close')).toBe('닫기');
    expect(i18n.copyText('저장')).toBe('저장');
    await i18n.initializeLocale();
    mock.emit(i18n.UI_LOCALE_EVENT, 'en');
    await i18n.loadEnglishTexts();
    expect(i18n.t('닫기', 'Close')).toBe('Close');
    expect(i18n.copyText('저장')).toBe('Save');
    expect(i18n.copyText('없는 문장')).toBe('없는 문장');
  });

  it('localizedCopy translates texts, functions and nested tables at each read', async () => {
    await i18n.initializeLocale();
    const table = i18n.localizedCopy('settings', {
      save: '저장',
      untranslated: '번역 없음',
      count: (n: number) => `버튼 ${n}개`,
      koreanOnly: (n: number) => `${n}번`,
      limit: 5,
      nested: { connect: '연결', hello: (name: string) => `${name}님 안녕하세요` },
    });
    const count = table.count;
    const nested = table.nested;
    expect([table.save, table.untranslated, count(3), table.koreanOnly(2), table.limit]).toStrictEqual([
      '저장',
      '번역 없음',
      '버튼 3개',
      '2번',
      5,
    ]);
    expect([nested.connect, nested.hello('민지')]).toStrictEqual(['연결', '민지님 안녕하세요']);

    mock.emit(i18n.UI_LOCALE_EVENT, 'en');
    await i18n.loadEnglishTexts();
    // The same wrapper and the same nested view follow the change.
    expect(table.count).toBe(count);
    expect(table.nested).toBe(nested);
    expect([table.save, table.untranslated, count(3), table.koreanOnly(2), table.limit]).toStrictEqual([
      'Save',
      '번역 없음',
      '3 buttons',
      '2번',
      5,
    ]);
    expect([nested.connect, nested.hello('Minji')]).toStrictEqual(['Connections', 'Hello, Minji']);
  });

  it('reads the English texts only for English, and has them in before a first page in English', async () => {
    await i18n.initializeLocale();
    expect(englishLoads).toBe(0);

    vi.resetModules();
    mockEnglishTwins();
    const transport = await import('../transport');
    transport.setTransport(mock);
    const fresh = await import('./i18n');
    mock.answer = (cmd) => (cmd === 'get_ui_locale' ? 'en' : null);
    await fresh.initializeLocale();
    expect(englishLoads).toBe(1);
    // No wait between the start and the first page: its copy is English already.
    expect([fresh.copyText('저장'), fresh.t('닫기', 'Close')]).toStrictEqual(['Save', 'Close']);
  });

  it('tells its watchers of a switch to English once the English texts are in, and of nothing twice', async () => {
    await i18n.initializeLocale();
    const heard: string[] = [];
    i18n.localeStore.subscribe(() => heard.push(i18n.copyText('저장')));
    mock.emit(i18n.UI_LOCALE_EVENT, 'en');
    expect(heard).toStrictEqual([]);
    await i18n.loadEnglishTexts();
    await flush();
    expect(heard).toStrictEqual(['Save']);
    mock.emit(i18n.UI_LOCALE_EVENT, 'ko');
    mock.emit(i18n.UI_LOCALE_EVENT, 'en');
    expect(heard).toStrictEqual(['Save', '저장', 'Save']);
    expect(englishLoads).toBe(1);
  });

  it('isUiLocale takes only the two exact texts', () => {
    expect(['ko', 'en', 'KO', 'en-US', '', null, 1].map(i18n.isUiLocale)).toStrictEqual([
      true,
      true,
      false,
      false,
      false,
      false,
      false,
    ]);
  });
});
