// The simulated desktop's page: reads the simulated desktop once a second and after each action, and sends the
// person's actions to its server. Everything the program or a skill wrote is put in as text, never as
// markup.
const token = document.querySelector('meta[name="page-token"]').content;
const $ = (id) => document.getElementById(id);

// A request the server has not answered in ten seconds is given up, so one lost answer cannot stop
// the once-a-second reading for good.
async function call(path, body) {
  const response = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Page-Token': token },
    body: JSON.stringify(body),
    signal: AbortSignal.timeout(10000),
  });
  const reply = await response.json().catch(() => ({ ok: false, error: `HTTP ${response.status}` }));
  if (!reply.ok) throw new Error(reply.error);
  return reply.value;
}

function h(tag, attrs = {}, ...children) {
  const element = document.createElement(tag);
  for (const [key, value] of Object.entries(attrs)) {
    if (value === false || value === null || value === undefined) continue;
    if (key.startsWith('on')) element.addEventListener(key.slice(2), value);
    else element.setAttribute(key, value === true ? '' : value);
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    element.append(child instanceof Node ? child : String(child));
  }
  return element;
}
const both = (ko, en) => [ko, ' ', h('span', { class: 'en' }, en)];
const empty = (ko, en) => h('p', { class: 'empty' }, ...both(ko, en));
const failure = (part) => h('p', { class: 'error' }, '읽지 못했습니다 · not read: ', part.error);
const failed = (part) => part && typeof part === 'object' && !Array.isArray(part) && 'error' in part;

// `marks(i)`: the attributes of row i.
function table(head, rows, marks = () => ({})) {
  return h(
    'table',
    {},
    h('thead', {}, h('tr', {}, head.map(([ko, en]) => h('th', { scope: 'col' }, ...both(ko, en))))),
    h('tbody', {}, rows.map((cells, i) => h('tr', marks(i), cells.map((cell) => h('td', {}, cell))))),
  );
}

let busy = false;
function setStatus(message, error = false) {
  $('status').textContent = message;
  $('status').className = error ? 'error' : '';
}

// Runs one action, then reads the desktop again at once.
async function act(body, done) {
  try {
    const value = await call('/api/act', body);
    setStatus(done ? done(value) : '');
  } catch (error) {
    setStatus(`하지 못했습니다 · failed: ${error.message}`, true);
  }
  await refresh();
}

function put(id, content) {
  $(id).replaceChildren(...[content].flat().filter((part) => part !== null && part !== undefined));
}

function renderWindows(windows) {
  if (failed(windows)) return put('windows', failure(windows));
  const yes = (on) => (on ? '예' : '—');
  put(
    'windows',
    table(
      [['창', 'Label'], ['제목', 'Title'], ['보임', 'Visible'], ['키보드', 'Focused'], ['', '']],
      windows.map((w) => [
        h('code', {}, w.label),
        w.title,
        w.minimized ? '최소화' : yes(w.visible),
        yes(w.focused),
        h(
          'span',
          { class: 'row' },
          w.url
            ? h('a', { href: w.url, target: '_blank', rel: 'noopener noreferrer', 'data-open': w.label }, ...both('열기', 'Open'))
            : null,
          h('button', { type: 'button', onclick: () => act({ op: 'click_window', label: w.label }) }, ...both('앞으로', 'Click')),
          h(
            'button',
            { type: 'button', 'data-close': w.label, onclick: () => act({ op: 'request_close', label: w.label }) },
            ...both('닫기 단추', 'Close button'),
          ),
        ),
      ]),
      (i) => ({ 'data-window': windows[i].label, 'data-visible': String(windows[i].visible && !windows[i].minimized) }),
    ),
  );
}

function renderTray(tray) {
  if (failed(tray)) return put('tray', failure(tray));
  if (!tray) return put('tray', empty('트레이 아이콘이 아직 없습니다.', 'No tray icon yet.'));
  put('tray', [
    h('p', {}, '도움말 · tooltip: ', h('strong', {}, tray.tooltip), tray.menu_open ? ' — 메뉴가 열려 있습니다 · menu open' : ''),
    h(
      'div',
      { class: 'row', role: 'group', 'aria-label': '트레이 메뉴 · tray menu' },
      tray.menu.map((item) =>
        h(
          'button',
          { type: 'button', 'data-tray-item': item.id, onclick: () => act({ op: 'choose_tray_item', item: item.id }) },
          item.label,
        ),
      ),
    ),
  ]);
}

function renderShortcuts(shortcuts) {
  if (failed(shortcuts)) return put('shortcuts', failure(shortcuts));
  if (shortcuts.length === 0) return put('shortcuts', empty('등록된 단축키가 없습니다.', 'None registered.'));
  put(
    'shortcuts',
    h(
      'div',
      { class: 'row' },
      shortcuts.map((accelerator) =>
        h('button', { type: 'button', 'data-shortcut': accelerator, onclick: () => press(accelerator) }, h('kbd', {}, accelerator)),
      ),
    ),
  );
}

function press(accelerator) {
  return act({ op: 'press_shortcut', accelerator }, (pressed) =>
    pressed ? `${accelerator}: 눌렀습니다 · pressed` : `${accelerator}: 등록되지 않았습니다 · not registered`,
  );
}

const KINDS = { open: ['열기', 'Open'], save: ['저장', 'Save'], message: ['메시지', 'Message'] };
const BUTTONS = {
  ok: [['ok', '확인', 'OK']],
  ok_cancel: [['ok', '확인', 'OK'], ['cancel', '취소', 'Cancel']],
  yes_no: [['yes', '예', 'Yes'], ['no', '아니요', 'No']],
};

let shownDialog = '';
function renderDialog(dialogs) {
  const key = JSON.stringify(dialogs);
  if (key === shownDialog) return; // the person may be typing a path
  shownDialog = key;
  $('dialog-section').classList.toggle('waiting', Array.isArray(dialogs) && dialogs.length > 0);
  if (failed(dialogs)) return put('dialog', failure(dialogs));
  if (dialogs.length === 0) return put('dialog', empty('기다리는 대화상자가 없습니다.', 'No dialog is waiting.'));
  const d = dialogs[0];
  const heading = h(
    'p',
    {},
    h('strong', { class: 'kind' }, ...both(...KINDS[d.kind])),
    ' ',
    h('span', { 'data-dialog-title': '' }, d.title || '(제목 없음 · untitled)'),
    dialogs.length > 1 ? ` — 뒤에 ${dialogs.length - 1}개 더 · ${dialogs.length - 1} more behind it` : '',
  );
  if (d.kind === 'message') {
    return put('dialog', [
      heading,
      h('p', { class: 'message' }, d.message),
      h(
        'div',
        { class: 'row' },
        BUTTONS[d.buttons].map(([button, ko, en]) =>
          h('button', { type: 'button', 'data-answer': button, onclick: () => answer({ paths: null, button }) }, ...both(ko, en)),
        ),
      ),
    ]);
  }
  const many = d.kind === 'open' && d.multiple;
  const filters = (d.filters ?? []).map((f) => `${f.name} (${f.extensions.map((e) => `*.${e}`).join(', ')})`).join('; ');
  const field = h(many ? 'textarea' : 'input', {
    id: 'dialog-path',
    name: 'path',
    rows: many ? 3 : null,
    placeholder: d.kind === 'open' && d.directory ? '/home/me/Documents' : '/home/me/Documents/file',
    autocomplete: 'off',
  });
  field.value = d.default_path ?? '';
  const form = h(
    'form',
    {
      class: 'stack',
      onsubmit: (event) => {
        event.preventDefault();
        const chosen = field.value.split('\n').map((p) => p.trim()).filter(Boolean);
        if (chosen.length === 0) return setStatus('경로를 적으세요 · give a path', true);
        answer({ paths: many ? chosen : chosen.slice(0, 1), button: 'ok' });
      },
    },
    h(
      'label',
      { for: 'dialog-path' },
      ...(many ? both('경로 (한 줄에 하나)', 'Paths, one a line') : d.directory ? both('폴더', 'Folder') : both('경로', 'Path')),
    ),
    field,
    filters ? h('p', { class: 'hint' }, '형식 · filters: ', filters) : null,
    h('p', { class: 'hint' }, ...both('이 컴퓨터의 경로를 적습니다.', 'A path on this machine.')),
    h(
      'div',
      { class: 'row' },
      h('button', { type: 'submit', 'data-answer': 'ok' }, ...(d.kind === 'save' ? both('저장', 'Save') : both('열기', 'Open'))),
      h('button', { type: 'button', 'data-answer': 'cancel', onclick: () => answer({ paths: null, button: 'cancel' }) }, ...both('취소', 'Cancel')),
    ),
  );
  put('dialog', [heading, form]);
}

function answer(choice) {
  shownDialog = '';
  return act({ op: 'answer_open_dialog', ...choice }, (answered) =>
    answered ? '대화상자에 답했습니다 · answered' : '대화상자가 이미 닫혔습니다 · it had closed',
  );
}

function list(items, none) {
  if (failed(items)) return failure(items);
  if (items.length === 0) return empty(...none);
  return h('ol', {}, items.map((item) => h('li', {}, item)));
}

function renderDesktop(desktop) {
  if (failed(desktop)) return put('desktop', failure(desktop));
  const others = desktop.processes.filter((p) => !p.own);
  const windows = desktop.windows.filter((w) => w.title !== '' && w.visible);
  const start = (app) =>
    act({ op: 'start_app', id: app.id }, () => `${app.name}: 시작했습니다 · started`);
  const close = (w) =>
    act({ op: 'close_program_window', handle: w.handle }, () => `${w.title}: 닫았습니다 · closed`);
  put('desktop', [
    h('h3', {}, ...both('설치된 앱 (시작 메뉴)', 'Installed apps, as the Start menu lists them')),
    desktop.apps.length === 0
      ? empty('설치된 앱이 없습니다.', 'None installed.')
      : table(
          [['앱', 'App'], ['프로그램 파일', 'Program file'], ['', '']],
          desktop.apps.map((app) => [
            app.name,
            app.program ? h('code', { class: 'path' }, app.program) : '—',
            h('button', { type: 'button', 'data-start': app.name, onclick: () => start(app) }, ...both('시작', 'Start')),
          ]),
        ),
    h('h3', {}, ...both('프로세스', 'Processes')),
    others.length === 0
      ? empty('시작된 프로그램이 없습니다.', 'No other program runs.')
      : table([['PID', 'PID'], ['프로그램', 'Image']], others.map((p) => [String(p.pid), h('code', { class: 'path' }, p.image)])),
    h('h3', {}, ...both('보이는 창 (앞에서부터)', 'Visible windows, front first')),
    windows.length === 0
      ? empty('보이는 창이 없습니다.', 'None.')
      : table(
          [['제목', 'Title'], ['클래스', 'Class'], ['PID', 'PID'], ['상태', 'State'], ['', '']],
          windows.map((w) => [
            w.title,
            h('code', { class: 'name' }, w.class),
            String(w.pid),
            w.foreground ? '맨 앞 · foreground' : w.minimized ? '최소화 · minimized' : '',
            w.own || w.pid === 0
              ? null
              : h('button', { type: 'button', 'data-close-program': w.title, onclick: () => close(w) }, ...both('닫기', 'Close')),
          ]),
          (i) => ({ 'data-desktop-window': windows[i].title }),
        ),
  ]);
}

function renderTyped(typed) {
  if (failed(typed)) return put('typed', failure(typed));
  put('typed', [
    list(typed.lines.slice(-20).map((line) => h('code', {}, line)), ['입력한 키가 없습니다.', 'Nothing typed yet.']),
    typed.lines.length > 20 ? h('p', { class: 'hint' }, `마지막 20개 · the last 20 of ${typed.lines.length}`) : null,
    typed.received.length === 0
      ? null
      : table(
          [['창', 'Window'], ['받은 글', 'Text it received']],
          typed.received.map((r) => [r.title, h('pre', { 'data-received': r.title }, r.text)]),
        ),
  ]);
}

function renderClipboard(clipboard) {
  if (failed(clipboard)) return put('clipboard', failure(clipboard));
  put('clipboard', [
    clipboard.text === null ? empty('글이 없습니다.', 'No text.') : h('pre', { 'data-clipboard': '' }, clipboard.text),
    clipboard.image ? h('p', {}, ...both('그림도 들어 있습니다.', 'It holds a picture too.')) : null,
  ]);
}

function renderAudio(audio) {
  if (failed(audio)) return put('audio', failure(audio));
  if (audio.length === 0) return put('audio', empty('오디오 장치가 없습니다.', 'No audio device.'));
  put(
    'audio',
    table(
      [['이름', 'Name'], ['방향', 'Flow'], ['음량', 'Volume'], ['상태', 'State']],
      audio.map((a) => [
        [a.name, ' ', h('code', {}, a.id)],
        a.flow === 'render' ? '출력 · output' : '입력 · input',
        `${a.percent}%${a.muted ? ' · 음소거 muted' : ''}`,
        [a.active ? '사용 중 · active' : '꺼짐 · off', a.default ? ' · 기본 default' : ''],
      ]),
    ),
  );
}

function renderBrightness(brightness) {
  if (failed(brightness)) return put('brightness', failure(brightness));
  const rows = [
    ...brightness.panels.map((p) => [p.name, `${p.brightness}%`]),
    ...brightness.monitors.map((m) => [m.description, m.maximum ? `${m.level} / ${m.maximum}` : String(m.level)]),
  ];
  if (rows.length === 0)
    return put('brightness', empty('밝기를 알려 주는 화면이 없습니다.', 'No screen here reports its brightness.'));
  put('brightness', table([['화면', 'Screen'], ['밝기', 'Level']], rows));
}

function render(state) {
  renderDialog(state.dialogs);
  renderWindows(state.windows);
  renderTray(state.tray);
  renderShortcuts(state.shortcuts);
  put('launches', list(failed(state.launches) ? state.launches : state.launches.map((l) => h('code', {}, l)), ['아직 없습니다.', 'Nothing yet.']));
  renderDesktop(state.desktop);
  renderTyped(state.typed);
  renderClipboard(state.clipboard);
  renderAudio(state.audio);
  renderBrightness(state.brightness);
  put(
    'notifications',
    list(
      failed(state.notifications)
        ? state.notifications
        : state.notifications.map((n) => h('span', { 'data-notification': '' }, h('strong', {}, n.title), ' ', n.text)),
      ['알림이 없습니다.', 'None shown.'],
    ),
  );
}

async function refresh() {
  if (busy) return;
  busy = true;
  try {
    render(await call('/api/state', {}));
    document.body.dataset.ready = 'true';
  } catch (error) {
    setStatus(`프로그램에 닿지 못했습니다 · the program does not answer: ${error.message}`, true);
  } finally {
    busy = false;
  }
}

for (const button of document.querySelectorAll('[data-tray]')) {
  const kind = button.dataset.tray;
  button.addEventListener('click', () =>
    act({ op: 'click_tray', button: kind === 'right' ? 'right' : 'left', kind: kind === 'double' ? 'double_click' : 'click' }),
  );
}
$('press-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const accelerator = $('accelerator').value.trim();
  if (accelerator) press(accelerator);
});
$('app-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const name = $('app-name').value.trim();
  if (!name) return;
  act({ op: 'install_app', name }, () => `${name}: 설치했습니다 · installed`);
  $('app-name').value = '';
});
$('audio-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const id = $('audio-id').value.trim();
  act(
    { op: 'add_audio_output', id, name: $('audio-name').value.trim() || id, percent: Number($('audio-percent').value) },
    () => `${id}: 추가했습니다 · added`,
  );
});

refresh();
setInterval(refresh, 1000);
