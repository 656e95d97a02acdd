// The pages' shared wording, in Korean, one named table per area. Each table is read through
// `localizedCopy`, so a component that reads an entry gets it in the interface language at that moment
// and never names the language itself. The English side is ./i18n-en: one twin per Korean text, and an
// English version of each entry that builds a text from values, found by "table.key".
//
// Kept to a few files so the wording can be read and reviewed as one text: plain speech, the second
// person where it addresses the person at all, a question that names what is being decided, a button
// that names its result. The settings page's tables are in ./copy-settings, the quick-access bar's in
// ./copy-bar and the button editor's in ./copy-editor, so each loads with the window or view that reads
// it. What the person typed (names, paths, devices) never passes through here.
import { localizedCopy } from './i18n';

const HANGUL_FIRST = 0xac00;
const HANGUL_LAST = 0xd7a3;
const FINAL_CONSONANTS = 28;
// Digits read the Korean way: 이, 사, 오 and 구 end in a vowel.
const VOWEL_DIGITS = new Set(['2', '4', '5', '9']);

// The object particle that follows a name: "를" after a vowel, "을" after a final consonant, and both
// forms when the name does not settle it (a Latin name, a symbol, an empty name).
export function objectParticle(name: string): '을' | '를' | '을(를)' {
  const trimmed = name.trimEnd();
  const last = [...trimmed].at(-1);
  if (last === undefined) return '을(를)';
  if (last >= '0' && last <= '9') return VOWEL_DIGITS.has(last) ? '를' : '을';
  const code = last.codePointAt(0)!;
  if (code < HANGUL_FIRST || code > HANGUL_LAST) return '을(를)';
  return (code - HANGUL_FIRST) % FINAL_CONSONANTS === 0 ? '를' : '을';
}

// A name in quotes with the object particle that follows it.
export const quoted = (name: string) => `‘${name}’${objectParticle(name)}`;

// Each table is built by a call marked pure, so the build leaves out a table no page reads.
export const grid = /* @__PURE__ */ localizedCopy('grid', {
  missing: {
    file: '파일 없음',
    folder: '폴더 없음',
    program: '프로그램 없음',
    document: 'PDF 없음',
    image: '이미지 없음',
  },
  missingFix: '편집에서 다시 선택하세요.',
});

export const modeFlow = /* @__PURE__ */ localizedCopy('modeFlow', {
  unchanged: '변경하지 않음',
  editCategory: '항목 편집',
  addCategory: '항목 추가',
  includeCategory: '이 항목 담기',
  backToSetup: '설정으로 돌아가기',
  popover: '지금 환경을 저장하고 다시 불러옵니다.',
  titleNew: '새 모드',
  titleEdit: '모드 편집',
  nameLabel: '이름',
  defaultName: '새 모드',
  namePlaceholder: '예: 공부 모드',
  nameMissing: '모드 이름을 적으세요.',
  nameTaken: '같은 이름의 모드가 이미 있습니다.',
  stateLabel: '저장할 환경',
  emptyState: '아직 가져온 환경이 없습니다.',
  emptyStateNote: '지금 열린 앱과 창 배치, 소리와 밝기를 한 번에 가져옵니다.',
  fetchState: '지금 환경 가져오기',
  fetchedAt: (time: string) => `${time}에 가져온 환경`,
  savedState: '저장된 환경',
  changeItems: '항목 바꾸기',
  refetchState: '다시 가져오기',
  untouched: (names: string) => `변경하지 않음: ${names}`,
  layoutTitle: '창 배치',
  layoutList: '창 목록 보기',
  layoutHide: '창 목록 접기',
  monitorPrimary: '주 모니터',
  monitorN: (n: number) => `모니터 ${n}`,
  monitorMissing: (n: number) => `저장된 모니터 ${n}이(가) 지금은 연결되지 않았습니다.`,
  placeMaximized: '최대화',
  placeLeftHalf: '왼쪽 약 절반',
  placeRightHalf: '오른쪽 약 절반',
  placeSomewhere: '지정한 위치',
  stateMissing: '저장할 환경을 먼저 가져오세요.',
  states: (n: number) => `${n}개 상태`,
  on: '켜짐',
  off: '꺼짐',
  pickerTitle: '담을 항목 고르기',
  pickerNote: '',
  reading: '읽는 중…',
  readAt: (time: string) => `${time}에 읽음`,
  reread: '다시 읽기',
  cancel: '취소',
  remember: '이 환경 저장',
  remembering: '저장 중…',
  backToOverview: '전체 보기로 돌아가기',
  detail: '세부 항목',
  detailTitle: (name: string) => `${name} 선택`,
  detailReadOnly: '읽은 값을 그대로 담습니다. 항목 안의 값을 따로 고르는 것은 아직 지원하지 않습니다.',
  included: (chosen: number, total: number) => `${total}개 중 ${chosen}개 포함`,
  empty: '담은 항목이 없습니다.',
  emptyHint: '항목 추가를 눌러 모드에 담을 것을 고르세요.',
  readFailed: '현재 상태를 읽지 못했습니다.',
  readFailedHint: '기기가 연결되어 있는지 확인한 뒤 다시 읽으세요.',
  categories: {
    apps: '프로그램',
    browser: '브라우저 링크',
    windows: '창 배치',
    audio: '소리 출력',
    display: '화면 밝기',
    microphone: '마이크 설정',
  },
  chooseTabSet: '탭 묶음 선택',
  trying: '켜 본 환경입니다. 원래대로 돌리면 시험이 끝납니다.',
  tryOn: '켜 보기',
  tryOnBlocked: '필요한 설정을 먼저 채우세요.',
  saveBlocked: '필요한 설정과 이름을 먼저 채우세요.',
  restore: '원래대로 돌리기',
  restoreRetry: '복원 다시 시도',
  turningOn: '켜는 중…',
  save: '저장',
  saving: '저장 중…',
  turnedOn: (name: string) => `${quoted(name)} 켰습니다.`,
  turnedOff: (name: string) => `${quoted(name)} 껐습니다.`,
  turningOnName: (name: string) => `${quoted(name)} 켜는 중…`,
  turningOffName: (name: string) => `${quoted(name)} 끄는 중…`,
  partialOn: '일부 항목은 적용하지 못했습니다.',
  partialOff: '대부분 원래대로 돌아왔습니다. 일부 항목은 복원하지 못했습니다.',
  failedOn: '모드를 켜지 못했습니다. 다시 시도하세요.',
  details: '자세히 보기',
  switchTitle: (current: string) => `현재 ‘${current}’가 켜져 있습니다.`,
  switchBody: (next: string) => `‘${next}’로 바꾸시겠습니까?`,
  switch: '전환',
  deleteOnTitle: '켜져 있는 모드를 삭제할까요?',
  deleteOnBody: '삭제하기 전에 모드를 끄고 바꾼 설정을 원래대로 돌립니다.',
  deleteOn: '끄고 삭제',
  editOnTitle: '켜져 있는 모드를 편집할까요?',
  editOnBody: '편집하기 전에 모드를 끄고 바꾼 설정을 원래대로 돌립니다.',
  editOn: '끄고 편집',
  added: (name: string) => `${quoted(name)} 추가했습니다.`,
  turnOn: '켜기',
});

export const actionForm = /* @__PURE__ */ localizedCopy('actionForm', {
  browseApp: '파일에서 직접 찾기',
  appFileFilter: '프로그램',
  chooseApp: '실행할 프로그램 선택',
  chooseAppPlaceholder: '프로그램 이름 검색',
  appsLoading: '프로그램 목록을 읽는 중…',
  appsRetry: '다시 시도',
  noAppMatch: '일치하는 프로그램이 없습니다.',
  clearAppSearch: '검색 지우기',
  cancel: '취소',
  urlLabel: '웹 주소',
  urlPlaceholder: 'https://',
  urlInvalid: 'https:// 또는 http:// 로 시작하는 주소만 열 수 있습니다',
  chooseFile: '열 파일 선택',
  chooseFolder: '열 폴더 선택',
  noneChosen: '아직 고르지 않았습니다',
  documentModeLabel: 'PDF를 고르는 방법',
  documentAsk: '누를 때마다 고르기',
  documentFixed: '늘 같은 파일 열기',
  documentAskNote: '버튼을 누를 때마다 PDF를 골라 넣습니다. 고른 파일은 버튼에 저장되지 않습니다.',
  chooseDocument: 'PDF 선택',
  documentFilter: 'PDF 문서',
  hotkeyLabel: '대신 누를 키',
  hotkeyHint: '버튼을 누르기 전에 쓰던 창에 이 키를 보냅니다.',
  hotkeyRecord: '키 입력',
  hotkeyRecording: '키를 누르세요…',
  presetLabel: '자주 쓰는 키',
  fileOperationLabel: '할 일',
  fileSourceLabel: '정리할 파일',
  fileFolderLabel: '보낼 폴더',
  fileNewNameLabel: '새 이름',
  fileNewNamePlaceholder: '보고서.pdf',
  fileNoOverwrite: '같은 이름이 이미 있으면 덮어쓰지 않고 알립니다. 파일을 지우는 일은 하지 않습니다.',
  captureAreaLabel: '캡처할 범위',
  captureOutputLabel: '이미지를 남길 곳',
  captureToClipboard: '클립보드에 복사',
  captureToFolder: '폴더에 저장',
  captureRegionNote: 'Windows의 부분 캡처 화면이 열립니다. 캡처한 이미지는 클립보드에 복사됩니다.',
  captureFolderHint: '찍은 시각으로 이름을 붙여 저장합니다. 기존 파일을 덮어쓰지 않습니다.',
  deviceLabel: '바꿀 기기',
  deviceSettingsLabel: '열 설정 화면',
  deviceOpenSettings: '설정 열기',
  deviceMediaNote: '지금 소리를 내고 있는 앱에 전달합니다. 재생 중인 앱이 없으면 아무 일도 일어나지 않습니다.',
  deviceSettingsNote: '정해진 여섯 개의 Windows 설정 화면만 엽니다.',
  textLabel: '복사할 글자',
  typeTextLabel: '입력할 글자',
  typeTextPlaceholder: '예: 확인했습니다. 곧 연락드리겠습니다.',
  typeTextNote: 'KESTOVAN 창이 아니라 그 전에 쓰던 창에 입력합니다. 줄을 바꾸면 Enter를 누른 것과 같습니다.',
  typeTextCaution:
    '비밀번호처럼 남에게 보이면 안 되는 내용은 넣지 마세요. 이 글자는 버튼에 그대로 저장되고, 버튼을 내보내면 함께 포함됩니다.',
  typeTextTooLong: (limit: number) => `글자는 ${limit}자까지 입력할 수 있습니다`,
  titleLabel: '알림 제목',
  messageLabel: '알림 내용',
  chooseTabSet: '탭 묶음 선택',
  tabSetCount: (n: number) => `탭 ${n}개`,
  noTabSets:
    '아직 저장한 탭 묶음이 없습니다. Chrome이나 Edge에서 KESTOVAN 확장을 열고 ‘이 창의 탭 저장’을 누르면 여기에 나타납니다.',
});

export const padCopy = /* @__PURE__ */ localizedCopy('padCopy', {
  muteLabel: '음소거',
  muteOnHint: '누르면 소리를 다시 켭니다',
  muteOffHint: '누르면 소리를 끕니다',
  blocked: '실행이 끝나면 다시 시도하세요.',
  title: '패드',
  edit: '편집',
  back: '뒤로',
  hide: '패드 숨기기',
  labels: {
    capture: '부분 화면 캡처',
    open: '열기 추가',
    mute: '음소거',
    output: '출력 장치',
    volume: '음량',
    brightness: '밝기',
  },
  descriptions: {
    capture: '영역을 골라 복사',
    open: '프로그램·파일·링크',
    mute: '소리를 끄거나 켬',
    output: '누를 때마다 다음 장치',
    volume: '현재 출력 장치 조절',
  },
  on: '켜짐',
  off: '꺼짐',
  loading: '불러오는 중…',
  retry: '다시 시도',
  noOutput: '연결된 출력 장치 없음',
  noDeviceValue: '기기 상태를 확인하지 못했습니다. 다시 시도하세요.',
  changedOutput: '출력 장치가 바뀌었습니다. 다시 조절하세요.',
  outputNext: (name: string) => `${name}(으)로 전환`,
  outputOnly: '연결된 출력 장치가 하나입니다',
  editHint:
    '타일을 끌어 옮기고 오른쪽 아래 손잡이로 크기를 바꿔 보세요. 키보드에서는 Alt+Shift+방향키를 사용하세요.',
  controls: '조절기',
  saved: '저장한 버튼',
  create: '새로 만들기',
  createOpen: '열기 버튼 만들기',
  empty: '패드가 비어 있습니다.',
  emptySaved: '아직 저장한 버튼이 없습니다.',
  added: '패드에 담았습니다.',
  removed: '패드에서 뺐습니다.',
  moved: '자리를 옮겼습니다.',
  resized: '크기를 바꿨습니다.',
  add: '담기',
  pinned: '패드에 있음',
  remove: '패드에서 빼기',
  small: '작게',
  wide: '넓게',
  size: '크기',
  before: '앞으로 이동',
  after: '뒤로 이동',
  limit: '저장한 버튼은 9개까지 담을 수 있습니다.',
  moveLabel: (name: string, index: number) =>
    `${name} · ${index + 1}번째 · Alt+Shift+방향키로 순서 바꾸기`,
});

// A run's outcome, wherever a button is pressed.
export const execution = /* @__PURE__ */ localizedCopy('execution', {
  ran: '실행했습니다.',
  ranPartly: '일부는 실행하지 못했습니다.',
  cancelled: '실행을 중단했습니다.',
  runFailed: '실행하지 못했습니다. 다시 시도하세요.',
  busy: '다른 작업을 처리 중입니다. 끝난 뒤 다시 시도하세요',
  busyNamed: (name: string) => `${name} 실행 중입니다. 끝난 뒤 다시 시도하세요`,
});

export const modeLinksCopy = /* @__PURE__ */ localizedCopy('modeLinksCopy', {
  label: '모드를 켤 때 열 링크',
  hint: '한 줄에 주소 하나씩 적으세요. Windows 기본 브라우저에서 엽니다.',
  empty: '열 링크를 직접 추가하세요',
  invalid: 'http:// 또는 https://로 시작하는 웹 주소를 확인하세요.',
  limit: '링크는 50개까지 저장할 수 있습니다.',
  legacy: '기존 탭 묶음은 그대로 유지됩니다. 링크를 입력하면 입력한 목록으로 바뀝니다.',
  count: (count: number) => `링크 ${count}개`,
});
