// The settings commands for the stand-in host, kept as the program keeps them: the start-at-sign-in
// flag, the two app keys, the stored theme (announced to every window), the site pages, and the
// version announced once after an update.
const VERSION = '1.3.2';
const SITE_PAGES = { home: '/', updates: '/updates', privacy: '/privacy', support: '/support' };
const refusal = (message) => ({ message, repairable: false });

export function settingsCommands({ updated = false } = {}) {
  const state = {
    autostart: false,
    keys: { bar: 'Alt+Space', pad: 'Alt+Shift+Space' },
    theme: null,
    lastSeen: updated ? null : VERSION,
    opened: [],
  };
  const hotkey = (which) => ({
    [`get_${which}_hotkey`]: () => ({ keys: state.keys[which], error: null }),
    [`set_${which}_hotkey`]: ({ keys }, _label, { emit }) => {
      const next = typeof keys === 'string' && keys.trim() !== '' ? keys.trim() : null;
      state.keys[which] = next;
      emit(`ostrel://${which}-hotkey-changed`, null);
      return { keys: next, error: null };
    },
  });
  const commands = {
    get_autostart: () => state.autostart,
    set_autostart: ({ on }) => {
      if (typeof on !== 'boolean') throw `invalid args \`on\` for command \`set_autostart\`: expected a boolean`;
      state.autostart = on;
      return null;
    },
    ...hotkey('bar'),
    ...hotkey('pad'),
    about: () => ({ version: VERSION, library_path: 'C:\\Users\\me\\AppData\\Roaming\\com.ostrel.desktop\\ostrel.db' }),
    get_theme: () => state.theme,
    set_theme: ({ theme = null }, _label, { emit }) => {
      if (theme !== null && theme !== 'light' && theme !== 'dark') throw refusal('알 수 없는 화면 모드입니다');
      state.theme = theme;
      emit('ostrel://theme-changed', theme);
      return null;
    },
    open_site: ({ page }) => {
      if (!Object.hasOwn(SITE_PAGES, page)) throw refusal('알 수 없는 페이지입니다');
      state.opened.push(page);
      return null;
    },
    open_data_folder: () => null,
    save_usage_log: () => null,
    take_whats_new: () => {
      if (state.lastSeen === VERSION) return null;
      state.lastSeen = VERSION;
      return VERSION;
    },
  };
  return { commands, state };
}
