// The one way the pages show a sentence that native code wrote. Native code writes them in Korean; in
// English the page shows the twin of a sentence it recognises, and a sentence it does not recognise
// shows as it came (also one native code already wrote in English).
//
// Most sentences come from the libraries' text tables (./generated/texts, written by the build): a
// sentence is the Korean of exactly one row, so the row's key and English follow from it, and a
// change to a native sentence changes its English side with it. The rows below are the sentences
// whose tables are not written out for the pages yet.
//
// Sentences are matched whole, never in part: a program name or a path inside a sentence may itself
// hold Korean, and a partial match would translate a piece of it. A sentence is first looked up as a
// whole; then the patterns are tried in order, each of which must match from the first character to
// the last and carries the name, number or operation it captured into the English sentence.
//
// The English calls a skill a "button" and a mode a "mode", as the rest of the English interface does.
import { NATIVE_TEXTS, OPERATION_NAMES, PLATFORM_TEXTS, type NativeTextKey, type PlatformTextKey } from './generated/texts';
import { t } from './i18n';

export const TASK_FAILED = '작업을 끝내지 못했습니다';

const SLOT = /\{([a-z_]+)\}/gu;

export type TextKey = NativeTextKey | PlatformTextKey;
type Row = [TextKey, { ko: string; en: string }];

// The table rows without slots, by their Korean; the ones with slots in table order.
const tableRows = Object.entries(NATIVE_TEXTS) as Row[];
const platformRows = Object.entries(PLATFORM_TEXTS) as Row[];
const allRows = [...tableRows, ...platformRows];
const textOf = new Map(allRows);
const wholeRows = new Map(allRows.filter(([, text]) => !text.ko.match(SLOT)).map(([key, text]) => [text.ko, key]));
const slotRows = tableRows.filter(([, text]) => text.ko.match(SLOT));

// Whole sentences, byte for byte, final full stop included: two sentences that differ only by it are
// two rows.
export const messages: ReadonlyMap<string, string> = new Map([
  ...[...wholeRows].map(([korean, key]): [string, string] => [korean, textOf.get(key)!.en]),
  ['이 Skill을 읽을 수 없습니다', 'This button could not be read.'],
  ['공부 모드 상태를 읽지 못했습니다', 'Could not read the study mode status.'],
  ['공부 모드를 바꾸지 못했습니다', 'Could not change study mode.'],
  ['기기 종류를 다시 확인하세요.', 'Check the device type.'],
  ['단축키 입력을 다시 시작하세요', 'Start recording the shortcut again.'],
  ['단축키는 설정 화면에서 지정하세요', 'Record the shortcut in the editor.'],
  ['버튼 모양을 읽지 못했습니다', 'Could not read the button appearance.'],
  ['버튼 모양을 저장하지 못했습니다', 'Could not save the button appearance.'],
  ['버튼 색상, 모서리 또는 이미지를 확인하세요', 'Check the button color, corners, or image.'],
  ['설정 화면을 선택한 뒤 단축키를 지정하세요', 'Focus the editor, then record the shortcut.'],
  ['알 수 없는 앱 종류입니다', 'Unknown app type.'],
  ['예약을 저장하지 못했습니다.', 'Could not save the schedule.'],
  ['음량·음소거·출력 장치·밝기 값을 다시 확인하세요', 'Check the volume, mute, output device, and brightness settings.'],
  ['이 키는 단축키로 지정할 수 없습니다. 다른 키를 선택하세요.', 'This key cannot be used as a shortcut. Choose another key.'],
  ['이 키는 사용할 수 없습니다. 다른 키를 선택하세요.', 'This key cannot be used. Choose another key.'],
  ['다른 프로그램이 이미 이 키를 쓰고 있습니다. 다른 키를 지정하세요.', 'Another program already uses this shortcut. Choose a different one.'],
  // The app keys' own conflicts, ahead of the pattern for a button that holds the keys.
  ['이미 ‘빠른 실행바’에서 사용 중입니다. 다른 키를 누르세요.', 'The quick access bar already uses this key. Press another one.'],
  ['이미 ‘패드 호출 키’에서 사용 중입니다. 다른 키를 누르세요.', 'The pad shortcut already uses this key. Press another one.'],
  [
    '적용 전 기기 값을 읽지 못해 모드를 적용하지 않았습니다. 기기를 연결하거나 모드에서 해당 항목을 제외하세요.',
    'The mode was not applied because the device settings could not be read first. Connect the device or remove that item from the mode.',
  ],
  ['조절 화면을 찾지 못했습니다', 'The controls window could not be found.'],
  ['조절을 취소했습니다', 'Adjustment canceled.'],
  ['켜진 Mode가 없습니다', 'No mode is on.'],
  ['켜진 Mode를 먼저 끄세요. 끄기 동작은 유지해야 합니다', 'Turn off the active mode first. Its turn-off actions must stay.'],
  ['파일이 너무 큽니다', 'The file is too large.'],
  ['패드 배치를 저장하지 못했습니다', 'Could not save the pad layout.'],
  ['패드 배치를 저장하지 못했습니다.', 'Could not save the pad layout.'],
  ['패드 크기를 저장하지 못했습니다.', 'Could not save the pad size.'],
  ['패드 위치를 저장하지 못했습니다.', 'Could not save the key positions on the pad.'],
  ['빠른 실행바를 저장하지 못했습니다.', 'Could not save the quick access bar.'],
  ['빠른 실행바 설정을 불러오지 못했습니다.', 'Could not load the quick access bar settings.'],
  ['빠른 실행바 설정을 저장하지 못했습니다.', 'Could not save the quick access bar settings.'],
  ['빠른 실행바 크기를 확인하세요.', 'Check the quick access bar size.'],
  ['밝기 값을 다시 확인하세요', 'Check the brightness value.'],
  ['조절할 수 있는 모니터가 없습니다', 'No monitor can be adjusted.'],
  ['밝기를 조절할 모니터를 확인하세요.', 'Check the monitor to adjust.'],
  ['처음 안내 상태를 불러오지 못했습니다.', 'Could not load the introduction status.'],
  ['브라우저 연결을 확인해 주세요', 'Check the browser connection.'],
  ['프로그램 파일(.exe)을 선택하세요.', 'Choose a program file (.exe).'],
  ['프로그램을 찾지 못했습니다. 파일을 다시 선택하세요.', 'The program could not be found. Choose the file again.'],
  [
    '현재 창 배치를 읽지 못해 모드를 적용하지 않았습니다. 다시 시도하세요.',
    'The mode was not applied because the current window layout could not be read. Try again.',
  ],
  ['브라우저 연결을 확인하세요', 'Check the browser connection.'],
  ['브라우저 작업이 많습니다. 잠시 후 다시 실행하세요', 'The browser is busy. Try again shortly.'],
  ['브라우저 데이터를 안전하게 처리할 수 없습니다', 'The browser data could not be processed safely.'],
  ['바로 실행 목록을 저장할 수 없습니다', 'Could not save the quick-launch list.'],
  ['Mode 안에는 단일 기능 Skill만 넣을 수 있습니다', 'Modes can only include buttons with one function.'],
  ['공유할 Skill을 찾지 못했습니다', 'Could not find the button to share.'],
  ['기기 대상을 선택하세요', 'Choose a target device.'],
  ['기기 설정을 바꾸지 않았습니다', 'Device settings were left unchanged.'],
  ['기다리기를 중단했습니다', 'Stopped waiting.'],
  ['다른 Skill 호출이 순환하거나 너무 깊습니다', 'Button calls form a cycle or are nested too deeply.'],
  ['웹 주소가 비어 있거나 너무 깁니다.', 'The web address is empty or too long.'],
  ['http:// 또는 https://로 시작하는 주소를 입력하세요.', 'Enter an address starting with http:// or https://.'],
  ['동시 실행을 마치지 못했습니다', 'The parallel run did not finish.'],
  ['동시에 실행한 동작을 마치지 못했습니다', 'The actions run in parallel did not finish.'],
  ['동작을 마치지 못해 다음 단계를 멈췄습니다', 'The action did not finish, so subsequent steps were stopped.'],
  ['만들어질 파일 이름을 확인하세요', 'Check the name of the new file.'],
  ['브라우저에서 응답하지 않았습니다. 다시 실행하세요', 'The browser did not respond. Try again.'],
  ['설정을 기억하지 못했습니다', 'Could not save the current settings for restoration.'],
  ['실행 개수 또는 시간을 초과해 중단했습니다', 'Stopped because the action count or time limit was exceeded.'],
  ['실행 개수가 500개를 넘어 중단했습니다', 'Stopped because the action count exceeded 500.'],
  ['실행 동작이 500개를 넘습니다', 'There are more than 500 actions.'],
  ['실행을 중단했습니다. 이미 실행한 동작은 유지됩니다', 'Stopped. Actions already completed are kept.'],
  ['실행할 PDF와 연결된 앱을 확인하세요', 'Check the PDF and its associated app.'],
  ['앞선 준비를 끝내지 못해 공부 모드를 켜지 않았습니다', 'Study mode was not started because preparation did not finish.'],
  ['앱 대상을 선택하세요', 'Choose a target app.'],
  ['이 Skill이 받는 대상이 아닙니다', 'This target is not supported by the button.'],
  ['이 버튼은 PDF를 넣어야 실행됩니다. 내 버튼 관리에서 넣으세요', 'This button requires a PDF. Add one in the button editor.'],
  ['이 버튼이 받는 재료가 아닙니다', 'This input is not supported by the button.'],
  ['이 웹 주소는 열 수 없습니다', 'This web address cannot be opened.'],
  ['이미 실행 중인 프로그램입니다.', 'The program is already running.'],
  ['이미 저장한 값과 같습니다.', 'The value already matches the saved setting.'],
  ['일부 설정을 복원하지 못했습니다', 'Some settings could not be restored.'],
  ['일부 탭을 처리하지 못했습니다. 결과를 확인하세요', 'Some tabs could not be processed. Check the result.'],
  ['실행 결과를 확인하세요.', 'Check whether it ran.'],
  ['작업 환경 적용은 복원을 저장하지 않습니다', 'Applying a workspace does not save restoration data.'],
  ['작업 환경 적용은 이전 상태를 복원하지 않습니다', 'Applying a workspace does not restore the previous state.'],
  ['탭을 보관하지 못했습니다. 탭은 닫지 않았습니다', 'Could not save the tabs. They were left open.'],
  ['파일을 선택하세요', 'Choose a file.'],
  ['현재 상태를 읽지 못해 이 항목을 바꾸지 않았습니다.', 'This item was left unchanged because its current state could not be read.'],
  ['현재 탭의 중복 여부를 확인하지 못했습니다', 'Could not check whether the current tab is a duplicate.'],
  ['호출을 펼친 동작이 500개를 넘습니다', 'The expanded button calls contain more than 500 actions.'],
  ['호출할 Skill을 찾지 못했습니다', 'The called button could not be found.'],
  ['호출할 Skill을 확인하세요', 'Check the called button.'],
  ['이 Skill의 자료 전달 화면은 아직 준비되지 않았습니다', 'The input screen for this button is not available yet.'],
]);

// The Korean names of operations as native code puts them into its sentences.
export const operations: ReadonlyMap<string, string> = new Map([
  ...OPERATION_NAMES.map((name): [string, string] => [name.ko, name.en]),
  // What a button fed from the browser is missing, as the run names it.
  ['입력할 대상', 'input target'],
]);

// What a button fed from the browser is missing.
const inputNames: ReadonlyMap<string, string> = new Map([
  ['주소', 'an address'],
  ['글자', 'text'],
]);

// An operation that has no row stays in Korean inside the English sentence.
function operationName(operation: string): string {
  return operations.get(operation) ?? operation;
}

// A captured name may span lines and hold quotes of its own, so it is matched greedily over every
// character; a captured number is ASCII digits only.
const NAME = '([\\s\\S]+)';
const NUMBER = '([0-9]+)';

interface Pattern {
  match: RegExp;
  english: (...parts: string[]) => string;
}

function pattern(source: string, english: (...parts: string[]) => string): Pattern {
  return { match: new RegExp(`^${source}$`, 'u'), english };
}

// A table row with slots as a pattern: a number slot ("{position}", "{limit}") takes ASCII digits, any
// other a name; the English takes each captured value at its own slot, an operation by its English
// name.
function tablePattern(korean: string, english: string): Pattern {
  const names: string[] = [];
  const source = korean
    .split(SLOT)
    .map((piece, i) => {
      if (i % 2 === 0) return piece.replace(/[.*+?^${}()|[\]\\]/gu, '\\$&');
      names.push(piece);
      return piece === 'position' || piece === 'limit' ? NUMBER : NAME;
    })
    .join('');
  return pattern(source, (...parts) =>
    english.replace(SLOT, (slot, name: string) => {
      const value = parts[names.indexOf(name)];
      if (value === undefined) return slot;
      return name === 'operation' ? operationName(value) : value;
    }),
  );
}

function rowPattern(key: TextKey): Pattern {
  const text = textOf.get(key)!;
  return tablePattern(text.ko, text.en);
}

const slotPatterns = [...slotRows, ...platformRows.filter(([, text]) => text.ko.match(SLOT))].map(([key, text]) => ({
  key,
  names: [...text.ko.matchAll(SLOT)].map((slot) => slot[1]),
  pattern: tablePattern(text.ko, text.en),
}));

// Sentences that carry a name or a cause, tried first: a name may hold anything.
const quotedPatterns: readonly Pattern[] = [
  // A scheduled close that may not have happened, with its cause after it. Tried first: the cause is
  // often a sentence of the operation patterns below, whose greedy operation would otherwise swallow
  // this opening too ("닫기 결과를 확인하세요. 프로그램 닫기에 시간이 너무 걸려 멈췄습니다" would read as a
  // timeout of an operation named by the whole opening, half Korean in the English).
  pattern(`닫기 결과를 확인하세요\\. ([\\s\\S]*)`, (cause) => `Check whether it closed. ${errorText(cause)}`),
  pattern(`이미 ‘${NAME}’에서 사용 중입니다\\. 다른 키를 누르세요\\.`, (name) => `Already used by ‘${name}’. Choose another key.`),
  rowPattern('platform.destination_exists'),
  // The flow runner writes this one with curly quotes; straight ones are read too.
  pattern(`(?:'|‘)${NAME}(?:'|’) 대상을 선택하세요`, (name) => `Choose a target for ‘${name}’.`),
  rowPattern('platform.app_not_found'),
  rowPattern('platform.window_not_found'),
  rowPattern('platform.window_ambiguous'),
  pattern(
    `'${NAME}' 창 ${NUMBER}개를 찾지 못해 ${NUMBER}개만 옮겼습니다`,
    (name, missing, placed) => `Moved ${placed} windows for ‘${name}’; ${missing} could not be found.`,
  ),
  // The action engine writes this one with straight quotes, other code with curly ones.
  pattern(`(?:'|‘)${NAME}(?:'|’) 탭 모음이 이 PC에 더 이상 없습니다`, (name) => `The tab set ‘${name}’ is no longer on this PC.`),
  pattern(`‘${NAME}’ 기기가 연결되어 있지 않습니다`, (name) => `The device ‘${name}’ is not connected.`),
  pattern(
    `이 버튼은 브라우저에서 보낸 ${NAME}이\\(가\\) 있어야 실행됩니다`,
    (what) => `This button needs ${inputNames.get(what) ?? what} sent from the browser.`,
  ),
];

// Sentences that name an operation, tried last: their operation is matched greedily.
const operationPatterns: readonly Pattern[] = [
  rowPattern('platform.timeout'),
  rowPattern('platform.permission_denied'),
  rowPattern('platform.not_supported'),
  rowPattern('platform.unexpected'),
];

export const patterns: readonly Pattern[] = [
  ...quotedPatterns,
  ...slotRows.map(([key]) => rowPattern(key)),
  ...operationPatterns,
];

// The key of the table row a sentence was written from, with the values of its slots; none for a
// sentence of no table.
export function errorKey(sentence: string): { key: TextKey; args: Record<string, string> } | undefined {
  const whole = wholeRows.get(sentence);
  if (whole !== undefined) return { key: whole, args: {} };
  for (const { key, names, pattern: row } of slotPatterns) {
    const parts = row.match.exec(sentence);
    if (parts) return { key, args: Object.fromEntries(names.map((name, i) => [name, parts[i + 1]])) };
  }
  return undefined;
}

export function errorText(sentence: string): string {
  const english = messages.get(sentence);
  if (english !== undefined) return t(sentence, english);
  for (const { match, english: build } of patterns) {
    const parts = match.exec(sentence);
    if (parts) return t(sentence, build(...parts.slice(1)));
  }
  return sentence;
}
