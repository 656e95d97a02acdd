// Written by the build (ostrel-contract) from the program's command, record, event and text
// tables. Do not edit: change the native table, rebuild, and copy the build's output here
// (make contract).
// The texts of the built-in packs in both languages: each pack's name by its id, and each built-in
// button's name and description by its fixed skill id; and the pad controls' own names by kind.

export interface BilingualText {
  readonly ko: string;
  readonly en: string;
}

export interface BuiltinSkillTexts {
  readonly template_id: string;
  readonly name: BilingualText;
  readonly description: BilingualText;
}

export const BUILTIN_PACK_NAMES: Readonly<Record<string, BilingualText>> = {
  'browser-basics': { ko: '브라우저 기본팩', en: 'Browser basics' },
  'windows-basics': { ko: 'Windows 기본팩', en: 'Windows basics' },
  'device-basics': { ko: '기기·미디어 기본팩', en: 'Device & media basics' },
};

export const BUILTIN_SKILL_TEXTS: Readonly<Record<string, BuiltinSkillTexts>> = {
  'b10b0000-0000-4000-8000-000000000001': {
    template_id: 'browser.stash-tabs',
    name: { ko: '탭 잠깐 치우기', en: 'Put tabs away' },
    description: { ko: '탭을 이 PC에 보관한 뒤 고정되지 않은 웹 탭을 닫습니다.', en: 'Keep your tabs on this PC, then close the web tabs that are not pinned.' },
  },
  'b10b0000-0000-4000-8000-000000000002': {
    template_id: 'browser.restore-last-stash',
    name: { ko: '방금 치운 탭 되돌리기', en: 'Bring back put-away tabs' },
    description: { ko: '가장 최근에 보관한 탭을 원래 순서대로 엽니다.', en: 'Open the tabs you put away most recently, in their original order.' },
  },
  'b10b0000-0000-4000-8000-000000000003': {
    template_id: 'browser.restore-recently-closed',
    name: { ko: '마지막 닫은 탭 다시 열기', en: 'Reopen last closed tab' },
    description: { ko: '브라우저에서 마지막으로 닫은 탭이나 창을 되돌립니다.', en: 'Reopen the last closed tab or window.' },
  },
  'b10b0000-0000-4000-8000-000000000004': {
    template_id: 'browser.close-duplicates',
    name: { ko: '중복 탭 닫기', en: 'Close duplicate tabs' },
    description: { ko: '같은 주소의 탭을 정리하고 고정 탭과 현재 탭을 우선 남깁니다.', en: 'Close tabs with the same address, keeping pinned tabs and the current tab first.' },
  },
  'b10b0000-0000-4000-8000-000000000005': {
    template_id: 'browser.close-others',
    name: { ko: '현재 탭만 남기기', en: 'Keep current tab' },
    description: { ko: '현재 창에서 현재 탭과 고정 탭을 남기고 웹 탭을 닫습니다.', en: 'Close the web tabs in this window, keeping the current tab and pinned tabs.' },
  },
  'b10b0000-0000-4000-8000-000000000006': {
    template_id: 'browser.close-right',
    name: { ko: '오른쪽 탭 닫기', en: 'Close tabs to the right' },
    description: { ko: '현재 창에서 오른쪽 웹 탭을 닫고 고정 탭은 남깁니다.', en: 'Close the web tabs to the right in this window, keeping pinned tabs.' },
  },
  'b10b0000-0000-4000-8000-000000000007': {
    template_id: 'browser.toggle-pin',
    name: { ko: '현재 탭 고정/해제', en: 'Pin / unpin tab' },
    description: { ko: '현재 탭의 고정 상태를 바꿉니다.', en: 'Pin or unpin the current tab.' },
  },
  'b10b0000-0000-4000-8000-000000000008': {
    template_id: 'browser.toggle-mute',
    name: { ko: '현재 탭 음소거/해제', en: 'Mute / unmute tab' },
    description: { ko: '현재 탭의 소리 상태를 바꿉니다.', en: 'Mute or unmute the current tab.' },
  },
  'b10b0000-0000-4000-8000-000000000009': {
    template_id: 'browser.copy-current-link',
    name: { ko: '현재 페이지 링크 복사', en: 'Copy page link' },
    description: { ko: '현재 웹페이지의 제목과 주소를 클립보드에 복사합니다.', en: 'Copy the current page\'s title and address to the clipboard.' },
  },
  'b10b0000-0000-4000-8000-000000000010': {
    template_id: 'browser.copy-window-links',
    name: { ko: '열린 탭 링크 모두 복사', en: 'Copy all tab links' },
    description: { ko: '현재 창의 웹 탭 제목과 주소를 탭 순서대로 복사합니다.', en: 'Copy the titles and addresses of this window\'s web tabs in tab order.' },
  },
  'b10c0000-0000-4000-8000-000000000001': {
    template_id: 'windows.capture-region',
    name: { ko: '화면 캡처', en: 'Screen capture' },
    description: { ko: 'Windows의 부분 캡처를 열고, 찍은 그림을 클립보드에 넣습니다.', en: 'Open the Windows snipping tool and put the picture on the clipboard.' },
  },
  'b10c0000-0000-4000-8000-000000000002': {
    template_id: 'windows.clipboard-history',
    name: { ko: '클립보드 기록', en: 'Clipboard history' },
    description: { ko: '최근에 복사한 것들을 모아 보여 줍니다.', en: 'Open your Windows clipboard history.' },
  },
  'b10c0000-0000-4000-8000-000000000003': {
    template_id: 'windows.task-view',
    name: { ko: '작업 보기', en: 'Task view' },
    description: { ko: '지금 열려 있는 창을 한눈에 펼칩니다.', en: 'See all open windows at a glance.' },
  },
  'b10c0000-0000-4000-8000-000000000004': {
    template_id: 'windows.show-desktop',
    name: { ko: '바탕화면 보기', en: 'Show desktop' },
    description: { ko: '열린 창을 모두 내려 바탕화면을 봅니다.', en: 'Minimize all windows to show the desktop.' },
  },
  'b10c0000-0000-4000-8000-000000000005': {
    template_id: 'windows.file-explorer',
    name: { ko: '파일 탐색기', en: 'File Explorer' },
    description: { ko: '파일 탐색기를 새로 엽니다.', en: 'Open a new File Explorer window.' },
  },
  'b10c0000-0000-4000-8000-000000000006': {
    template_id: 'windows.snap-layout',
    name: { ko: '창 배치 고르기', en: 'Choose window layout' },
    description: { ko: '지금 창을 어디에 붙일지 고르는 화면을 엽니다.', en: 'Choose where to snap the current window.' },
  },
  'b10c0000-0000-4000-8000-000000000007': {
    template_id: 'windows.snap-left',
    name: { ko: '창 왼쪽으로', en: 'Window to the left' },
    description: { ko: '지금 쓰던 창을 화면 왼쪽 절반에 붙입니다.', en: 'Snap the window you were using to the left half of the display.' },
  },
  'b10c0000-0000-4000-8000-000000000008': {
    template_id: 'windows.snap-right',
    name: { ko: '창 오른쪽으로', en: 'Window to the right' },
    description: { ko: '지금 쓰던 창을 화면 오른쪽 절반에 붙입니다.', en: 'Snap the window you were using to the right half of the display.' },
  },
  'b10d0000-0000-4000-8000-000000000001': {
    template_id: 'device.play-pause',
    name: { ko: '재생 / 일시정지', en: 'Play / pause' },
    description: { ko: '지금 소리를 내고 있는 앱의 재생을 켜거나 멈춥니다.', en: 'Play or pause the app that is playing sound.' },
  },
  'b10d0000-0000-4000-8000-000000000002': {
    template_id: 'device.next-track',
    name: { ko: '다음 곡', en: 'Next track' },
    description: { ko: '다음 곡으로 넘깁니다.', en: 'Skip to the next track.' },
  },
  'b10d0000-0000-4000-8000-000000000003': {
    template_id: 'device.previous-track',
    name: { ko: '이전 곡', en: 'Previous track' },
    description: { ko: '이전 곡으로 돌아갑니다.', en: 'Go back to the previous track.' },
  },
  'b10d0000-0000-4000-8000-000000000004': {
    template_id: 'device.toggle-mute',
    name: { ko: '음소거 / 해제', en: 'Mute / unmute' },
    description: { ko: '이 PC의 소리를 껐다 켭니다.', en: 'Turn this PC\'s sound off or back on.' },
  },
  'b10d0000-0000-4000-8000-000000000005': {
    template_id: 'device.volume-up',
    name: { ko: '볼륨 올리기', en: 'Volume up' },
    description: { ko: '소리를 한 단계 올립니다.', en: 'Turn the volume up one step.' },
  },
  'b10d0000-0000-4000-8000-000000000006': {
    template_id: 'device.volume-down',
    name: { ko: '볼륨 내리기', en: 'Volume down' },
    description: { ko: '소리를 한 단계 내립니다.', en: 'Turn the volume down one step.' },
  },
  'b10d0000-0000-4000-8000-000000000007': {
    template_id: 'device.sound-settings',
    name: { ko: '소리 설정', en: 'Sound settings' },
    description: { ko: 'Windows 소리 설정을 엽니다.', en: 'Open the Windows sound settings.' },
  },
  'b10d0000-0000-4000-8000-000000000008': {
    template_id: 'device.bluetooth-settings',
    name: { ko: 'Bluetooth 설정', en: 'Bluetooth settings' },
    description: { ko: 'Windows Bluetooth 설정을 엽니다.', en: 'Open the Windows Bluetooth settings.' },
  },
  'b10d0000-0000-4000-8000-000000000009': {
    template_id: 'device.display-settings',
    name: { ko: '화면 설정', en: 'Display settings' },
    description: { ko: 'Windows 화면 설정을 엽니다.', en: 'Open the Windows display settings.' },
  },
};

// The name a pad control goes by while its stored name is empty or one of its kind's two names.
export const PAD_CONTROL_NAMES = {
  capture: { ko: '캡처', en: 'Capture' },
  open: { ko: '열기', en: 'Open' },
  mute: { ko: '음소거', en: 'Mute' },
  volume: { ko: '음량', en: 'Volume' },
  brightness: { ko: '밝기', en: 'Brightness' },
  output: { ko: '출력 장치', en: 'Audio output' },
} as const satisfies Readonly<Record<string, BilingualText>>;

export type PadControlName = keyof typeof PAD_CONTROL_NAMES;

// The names the program gives devices that tell none of their own, by key; a device's record carries
// the Korean as its name. "{number}" counts the monitors. They stand here, beside the other names
// of the program's own, because every window shows them; the sentences of ./texts load with English.
export const DEVICE_NAME_TEXTS = {
  'device.built_in_display': { ko: '내장 디스플레이', en: 'Built-in display' },
  'device.speakers': { ko: '스피커', en: 'Speakers' },
  'device.microphone': { ko: '마이크', en: 'Microphone' },
  'device.numbered_monitor': { ko: '모니터 {number}', en: 'Monitor {number}' },
} as const satisfies Readonly<Record<string, BilingualText>>;
