// The English descriptions and notes of the template library (./templates), by template id; part of
// the English chunk (./text/english), so a window in Korean never loads them.
export interface EnglishTemplateNotes {
  description: string;
  usageNote?: string;
  testNote?: string;
}

export const englishTemplateNotes: Readonly<Record<string, EnglishTemplateNotes>> = {
  'apply-environment': {
    description: 'Save your current apps, window positions and selected PC settings to load again.',
  },
  'program-schedule': { description: 'Open or close a program at a chosen time.' },
  notepad: { description: 'Open Notepad.' },
  calculator: { description: 'Open Calculator.' },
  task_manager: { description: 'Open Task Manager.' },
  toggle_theme: { description: 'Switch the Windows and app themes together.' },
  sleep: { description: 'Put the PC to sleep.' },
  color_picker: { description: 'Pick a color on the screen and copy its HEX value.' },
  lock_screen: { description: 'Lock the PC and show the sign-in screen.' },
  'shutdown-timer': {
    description: 'Shut down the PC after a set time.',
    testNote: 'Running this schedules a real shutdown.',
  },
  'show-desktop': {
    description: 'Minimize all windows to show the desktop.',
    usageNote: 'Run it again to bring the windows back.',
  },
  wallpaper: { description: 'Apply a chosen image as the wallpaper on all monitors.' },
  'open-file': { description: 'Open a chosen file with its associated program.' },
  'open-folder': { description: 'Open a chosen folder in File Explorer.' },
  'copy-links': { description: "Copy the current tab's address or all tab addresses in this window." },
  'open-app': { description: 'Open a program you choose.' },
  'open-web': { description: 'Open a saved address in your default browser.' },
  'tab-set': { description: 'Open a saved set of tabs together.' },
  'reopen-closed-tab': {
    description: 'Reopen the last closed tab or window.',
    usageNote: 'The browser needs a tab or window in its recently closed history.',
  },
  'close-duplicate-tabs': {
    description: 'Close tabs with duplicate addresses in this window.',
    usageNote: 'Pinned tabs and browser pages are kept.',
  },
  'keep-current-tab': {
    description: 'Close other web tabs in this window.',
    usageNote: 'Pinned tabs and browser pages are kept.',
  },
  capture: { description: 'Copy a selected screen area to the clipboard as an image.' },
  'window-placement': {
    description: 'Move your previous window to a half or corner of the display, or maximize it.',
  },
  'keep-current-window': {
    description: 'Minimize other windows while keeping the window you were using.',
    usageNote: 'Run it again on the same window to restore the minimized windows.',
  },
  'paste-plain': {
    description: 'Paste without fonts or colors in supported apps.',
    usageNote: 'Place the cursor in a text field in an app that supports Ctrl+Shift+V.',
  },
  'clipboard-history': {
    description: 'Open your Windows clipboard history.',
    usageNote: 'Windows may ask you to enable clipboard history the first time.',
  },
  snippet: { description: 'Type a saved phrase or copy it to the clipboard.' },
  volume: {
    description: 'Set a chosen device to the saved volume.',
    testNote: "Trying this changes the selected device's actual volume.",
  },
  'sound-mute': { description: 'Mute or unmute the default output device.' },
  'output-device': {
    description: 'Make a chosen speaker or headset the default output device.',
    testNote: 'Running this changes the actual output device.',
  },
  'microphone-mute': {
    description: 'Mute or unmute a chosen microphone.',
    testNote: 'Running this changes the actual microphone setting.',
  },
  'output-toggle': { description: 'Switch between two chosen speakers or headsets each time you press.' },
  'input-toggle': { description: 'Switch between two chosen microphones each time you press.' },
  brightness: {
    description: 'Set a chosen monitor to the saved brightness.',
    testNote: 'Trying this changes the actual display brightness.',
  },
  'keep-awake': {
    description: 'Keep the PC and display from sleeping for a set time.',
    testNote: 'Running this prevents sleep for the selected time.',
  },
};
