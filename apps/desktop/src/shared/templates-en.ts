// The English names and search words of the template library (./templates), by template id: read in
// either language, since a search finds a template by its English words too and a button keeps its
// default name in both. The English descriptions and notes are ./templates-en-notes, which loads with
// the rest of English. A template or a field without an English row shows in Korean.
export interface EnglishTemplate {
  name: string;
  // Space-separated search words.
  keywords: string;
}

export const englishTemplates: Readonly<Record<string, EnglishTemplate>> = {
  'apply-environment': {
    name: 'Create setup',
    keywords: 'setup workspace environment mode work study restore save',
  },
  'program-schedule': { name: 'Schedule program', keywords: 'schedule time open close app program' },
  notepad: { name: 'Notepad', keywords: 'notepad notes text editor' },
  calculator: { name: 'Calculator', keywords: 'calculator calculate math' },
  task_manager: { name: 'Task Manager', keywords: 'task manager programs performance' },
  toggle_theme: { name: 'Switch light/dark', keywords: 'theme dark light appearance' },
  sleep: { name: 'Sleep', keywords: 'sleep suspend power' },
  color_picker: { name: 'Color picker', keywords: 'color picker colour eyedropper hex' },
  lock_screen: { name: 'Lock screen', keywords: 'lock screen sign out away security' },
  'shutdown-timer': {
    name: 'Shutdown timer',
    keywords: 'shutdown power off timer schedule cancel download render',
  },
  'show-desktop': { name: 'Show desktop', keywords: 'desktop minimize windows hide show' },
  wallpaper: { name: 'Change wallpaper', keywords: 'wallpaper background image picture photo' },
  'open-file': { name: 'Open file', keywords: 'file document pdf open' },
  'open-folder': { name: 'Open folder', keywords: 'folder explorer files directory' },
  'copy-links': { name: 'Copy tab links', keywords: 'tabs links address copy share markdown' },
  'open-app': { name: 'Open app', keywords: 'app program launch open chrome edge' },
  'open-web': { name: 'Open website', keywords: 'website web address link url homepage' },
  'tab-set': { name: 'Open tab set', keywords: 'tabs browser set group chrome edge' },
  'reopen-closed-tab': { name: 'Reopen closed tab', keywords: 'tabs browser closed reopen restore undo' },
  'close-duplicate-tabs': { name: 'Close duplicate tabs', keywords: 'tabs browser duplicate cleanup close' },
  'keep-current-tab': { name: 'Keep current tab', keywords: 'tabs browser cleanup close current' },
  capture: { name: 'Screen snip', keywords: 'capture screenshot snip screen area image region' },
  'window-placement': {
    name: 'Window layout',
    keywords: 'window layout arrange snap half corner maximize monitor move display',
  },
  'keep-current-window': { name: 'Keep current window', keywords: 'windows minimize desktop focus' },
  'paste-plain': { name: 'Paste plain text', keywords: 'paste plain text formatting copy' },
  'clipboard-history': { name: 'Clipboard history', keywords: 'clipboard copy history paste text' },
  snippet: {
    name: 'Saved text',
    keywords: 'snippet phrase text type copy reply signature address clipboard',
  },
  volume: { name: 'Set volume', keywords: 'volume sound audio speaker headset headphones' },
  'sound-mute': { name: 'Mute', keywords: 'mute unmute sound audio speaker headset' },
  'output-device': {
    name: 'Switch output device',
    keywords: 'audio output sound speaker headset headphones device',
  },
  'microphone-mute': { name: 'Mute microphone', keywords: 'microphone mic mute unmute meeting audio' },
  'output-toggle': {
    name: 'Switch between outputs',
    keywords: 'audio output speaker headset headphones toggle switch pair',
  },
  'input-toggle': {
    name: 'Switch between inputs',
    keywords: 'audio input microphone headset toggle switch pair',
  },
  brightness: { name: 'Display brightness', keywords: 'brightness display monitor dark light' },
  'keep-awake': { name: 'Keep awake', keywords: 'sleep awake display timer focus off release' },
};
