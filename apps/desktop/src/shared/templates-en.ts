// The English side of the template library (./templates): each template's name, description, search
// words and notes, by template id. A template or a field without an English row shows in Korean.
export interface EnglishTemplate {
  name: string;
  description: string;
  // Space-separated search words.
  keywords: string;
  usageNote?: string;
  testNote?: string;
}

export const englishTemplates: Readonly<Record<string, EnglishTemplate>> = {
  'apply-environment': {
    name: 'Create setup',
    description: 'Save your current apps, window positions and selected PC settings to load again.',
    keywords: 'setup workspace environment mode work study restore save',
  },
  'program-schedule': {
    name: 'Schedule program',
    description: 'Open or close a program at a chosen time.',
    keywords: 'schedule time open close app program',
  },
  notepad: { name: 'Notepad', description: 'Open Notepad.', keywords: 'notepad notes text editor' },
  calculator: { name: 'Calculator', description: 'Open Calculator.', keywords: 'calculator calculate math' },
  task_manager: { name: 'Task Manager', description: 'Open Task Manager.', keywords: 'task manager programs performance' },
  toggle_theme: {
    name: 'Switch light/dark',
    description: 'Switch the Windows and app themes together.',
    keywords: 'theme dark light appearance',
  },
  sleep: { name: 'Sleep', description: 'Put the PC to sleep.', keywords: 'sleep suspend power' },
  color_picker: {
    name: 'Color picker',
    description: 'Pick a color on the screen and copy its HEX value.',
    keywords: 'color picker colour eyedropper hex',
  },
  lock_screen: {
    name: 'Lock screen',
    description: 'Lock the PC and show the sign-in screen.',
    keywords: 'lock screen sign out away security',
  },
  'shutdown-timer': {
    name: 'Shutdown timer',
    description: 'Shut down the PC after a set time.',
    keywords: 'shutdown power off timer schedule cancel download render',
    testNote: 'Running this schedules a real shutdown.',
  },
  'show-desktop': {
    name: 'Show desktop',
    description: 'Minimize all windows to show the desktop.',
    keywords: 'desktop minimize windows hide show',
    usageNote: 'Run it again to bring the windows back.',
  },
  wallpaper: {
    name: 'Change wallpaper',
    description: 'Apply a chosen image as the wallpaper on all monitors.',
    keywords: 'wallpaper background image picture photo',
  },
  'open-file': {
    name: 'Open file',
    description: 'Open a chosen file with its associated program.',
    keywords: 'file document pdf open',
  },
  'open-folder': {
    name: 'Open folder',
    description: 'Open a chosen folder in File Explorer.',
    keywords: 'folder explorer files directory',
  },
  'copy-links': {
    name: 'Copy tab links',
    description: "Copy the current tab's address or all tab addresses in this window.",
    keywords: 'tabs links address copy share markdown',
  },
  'open-app': {
    name: 'Open app',
    description: 'Open a program you choose.',
    keywords: 'app program launch open chrome edge',
  },
  'open-web': {
    name: 'Open website',
    description: 'Open a saved address in your default browser.',
    keywords: 'website web address link url homepage',
  },
  'tab-set': {
    name: 'Open tab set',
    description: 'Open a saved set of tabs together.',
    keywords: 'tabs browser set group chrome edge',
  },
  'reopen-closed-tab': {
    name: 'Reopen closed tab',
    description: 'Reopen the last closed tab or window.',
    keywords: 'tabs browser closed reopen restore undo',
    usageNote: 'The browser needs a tab or window in its recently closed history.',
  },
  'close-duplicate-tabs': {
    name: 'Close duplicate tabs',
    description: 'Close tabs with duplicate addresses in this window.',
    keywords: 'tabs browser duplicate cleanup close',
    usageNote: 'Pinned tabs and browser pages are kept.',
  },
  'keep-current-tab': {
    name: 'Keep current tab',
    description: 'Close other web tabs in this window.',
    keywords: 'tabs browser cleanup close current',
    usageNote: 'Pinned tabs and browser pages are kept.',
  },
  capture: {
    name: 'Screen snip',
    description: 'Copy a selected screen area to the clipboard as an image.',
    keywords: 'capture screenshot snip screen area image region',
  },
  'window-placement': {
    name: 'Window layout',
    description: 'Move your previous window to a half or corner of the display, or maximize it.',
    keywords: 'window layout arrange snap half corner maximize monitor move display',
  },
  'keep-current-window': {
    name: 'Keep current window',
    description: 'Minimize other windows while keeping the window you were using.',
    keywords: 'windows minimize desktop focus',
    usageNote: 'Run it again on the same window to restore the minimized windows.',
  },
  'paste-plain': {
    name: 'Paste plain text',
    description: 'Paste without fonts or colors in supported apps.',
    keywords: 'paste plain text formatting copy',
    usageNote: 'Place the cursor in a text field in an app that supports Ctrl+Shift+V.',
  },
  'clipboard-history': {
    name: 'Clipboard history',
    description: 'Open your Windows clipboard history.',
    keywords: 'clipboard copy history paste text',
    usageNote: 'Windows may ask you to enable clipboard history the first time.',
  },
  snippet: {
    name: 'Saved text',
    description: 'Type a saved phrase or copy it to the clipboard.',
    keywords: 'snippet phrase text type copy reply signature address clipboard',
  },
  volume: {
    name: 'Set volume',
    description: 'Set a chosen device to the saved volume.',
    keywords: 'volume sound audio speaker headset headphones',
    testNote: "Trying this changes the selected device's actual volume.",
  },
  'sound-mute': {
    name: 'Mute',
    description: 'Mute or unmute the default output device.',
    keywords: 'mute unmute sound audio speaker headset',
  },
  'output-device': {
    name: 'Switch output device',
    description: 'Make a chosen speaker or headset the default output device.',
    keywords: 'audio output sound speaker headset headphones device',
    testNote: 'Running this changes the actual output device.',
  },
  'microphone-mute': {
    name: 'Mute microphone',
    description: 'Mute or unmute a chosen microphone.',
    keywords: 'microphone mic mute unmute meeting audio',
    testNote: 'Running this changes the actual microphone setting.',
  },
  'output-toggle': {
    name: 'Switch between outputs',
    description: 'Switch between two chosen speakers or headsets each time you press.',
    keywords: 'audio output speaker headset headphones toggle switch pair',
  },
  'input-toggle': {
    name: 'Switch between inputs',
    description: 'Switch between two chosen microphones each time you press.',
    keywords: 'audio input microphone headset toggle switch pair',
  },
  brightness: {
    name: 'Display brightness',
    description: 'Set a chosen monitor to the saved brightness.',
    keywords: 'brightness display monitor dark light',
    testNote: 'Trying this changes the actual display brightness.',
  },
  'keep-awake': {
    name: 'Keep awake',
    description: 'Keep the PC and display from sleeping for a set time.',
    keywords: 'sleep awake display timer focus off release',
    testNote: 'Running this prevents sleep for the selected time.',
  },
};
