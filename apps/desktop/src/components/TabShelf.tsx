// The tab shelf page of the home window: collections of links kept on this PC, brought from the open
// tabs of a connected browser or pasted and dropped, then reopened, copied, renamed or deleted. It
// is switched off in this version: nothing opens it, but it works as it will. Every way off the page
// goes through `leave`, which drops the browser connection first.
import { forwardRef, useEffect, useImperativeHandle, useMemo, useRef, type DragEvent } from 'react';
import { shortDateTime } from '../lib/date-format';
import { switchedOn } from '../lib/features';
import { t, useLocale } from '../lib/i18n';
import { carriesLink } from '../lib/link-drop';
import { useModel } from '../lib/observable';
import { TabShelf as ShelfState } from '../lib/tab-shelf-page';
import type { BrowserKind } from '../lib/types';
import { Modal } from './Modal';

// Reached only while this is on; it is off in this version (a browser test may switch it on).
export const TAB_SHELF_ENABLED = switchedOn('tab-shelf');

export interface TabShelfHandle {
  // Finishes or abandons the shelf's work, then runs `then`.
  leave(then: () => void): void;
}

export interface TabShelfProps {
  onClose: () => void;
  // For tests: the page's state.
  state?: ShelfState;
}

const INVALID_SHOWN = 5;

export const TabShelf = forwardRef<TabShelfHandle, TabShelfProps>(function TabShelf({ onClose, state }, ref) {
  useLocale();
  const form = useRef<HTMLDivElement>(null);
  const shelf = useMemo(
    () =>
      state ??
      new ShelfState({
        focusForm: () =>
          requestAnimationFrame(() =>
            form.current?.querySelector<HTMLElement>('textarea[data-import], input[type="checkbox"][data-tab]')?.focus(),
          ),
      }),
    [state],
  );
  useModel(shelf);
  useImperativeHandle(ref, () => ({ leave: (then) => shelf.leave(then) }), [shelf]);
  useEffect(() => void shelf.load(), [shelf]);

  // Escape leaves the page like the back button, unless a dialog is open (it closes the dialog).
  const latest = useRef({ shelf, onClose });
  latest.current = { shelf, onClose };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || latest.current.shelf.confirm) return;
      event.preventDefault();
      if (!latest.current.shelf.busy) latest.current.onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const { busy, selected, capture, connection } = shelf;
  const tabs = shelf.tabs;
  const filtered = shelf.filtered;
  const parsed = shelf.parsed;
  const allSelected = tabs.length > 0 && shelf.indices.length === tabs.length;
  const browserName = (browser: BrowserKind) => (browser === 'chrome' ? 'Chrome' : 'Edge');

  const onDrop = (event: DragEvent<HTMLTextAreaElement>) => {
    event.preventDefault();
    shelf.drop(event.dataTransfer);
  };
  const onDragOver = (event: DragEvent<HTMLTextAreaElement>) => {
    if (carriesLink([...event.dataTransfer.types])) event.preventDefault();
  };

  const footer = busy ? (
    <span>{t('처리 중…', 'Working…')}</span>
  ) : shelf.trouble ? (
    <span role="alert">{shelf.trouble}</span>
  ) : (
    <span>
      {shelf.notice ||
        t('Setup과 별도로 보관합니다. 다시 열어도 보관본은 남습니다.', 'Kept separately from Setups. Reopening keeps the saved copy.')}
    </span>
  );

  return (
    <div className="ds-page shelf-page" data-page="shelf">
      <header className="shelf-head">
        <button type="button" className="cn-button" data-variant="ghost" disabled={busy} onClick={onClose}>
          {t('홈으로', 'Back to home')}
        </button>
        <div className="shelf-title">
          <h1>{t('탭 보관함', 'Saved tabs')}</h1>
          <p>{t('잠시 보관하고, 필요할 때 이어서 보세요.', 'Keep it for later. Pick up when you are ready.')}</p>
        </div>
        <button type="button" className="cn-button" data-variant="outline" disabled={busy} onClick={() => shelf.choose(null)}>
          {t('새로 담기', 'Keep more links')}
        </button>
      </header>
      <div className="shelf-body" inert={busy || undefined} aria-busy={busy || undefined}>
        <section className="shelf-list" aria-label={t('보관 목록', 'Saved collections')}>
          <input
            type="search"
            className="cn-input"
            aria-label={t('제목·메모·주소 검색', 'Search titles, notes and links')}
            placeholder={t('제목·메모·주소 검색', 'Search saved work')}
            value={shelf.query}
            onChange={(event) => shelf.setQuery(event.currentTarget.value)}
          />
          <p className="shelf-count">{t(`${filtered.length}개 보관본`, `${filtered.length} saved collections`)}</p>
          {shelf.trouble && !shelf.loading && shelf.entries.length === 0 && (
            <button type="button" className="link" onClick={() => void shelf.load()}>
              {t('목록 다시 읽기', 'Reload saved tabs')}
            </button>
          )}
          {shelf.loading ? (
            <p>{t('보관함을 읽고 있습니다…', 'Loading saved tabs…')}</p>
          ) : shelf.entries.length === 0 ? (
            <p>{t('보관한 탭이 없습니다. 링크를 담거나 브라우저에서 가져오세요.', 'Nothing saved yet. Paste links or bring tabs from your browser.')}</p>
          ) : filtered.length === 0 ? (
            <p>{t('검색 결과가 없습니다.', 'No matching collections.')}</p>
          ) : (
            <ul>
              {filtered.map((entry) => (
                <li key={entry.id}>
                  <button
                    type="button"
                    className="shelf-entry"
                    aria-pressed={entry.id === selected?.id}
                    onClick={() => shelf.choose(entry)}
                  >
                    <span className="shelf-entry-name">{entry.name}</span>
                    <span className="shelf-entry-meta">
                      {t(
                        `${shortDateTime(new Date(entry.created_at))} · ${entry.tabs.length}개 링크`,
                        `${shortDateTime(new Date(entry.created_at))} · ${entry.tabs.length} links`,
                      )}
                    </span>
                    {entry.note !== '' && <span className="shelf-entry-note">{entry.note}</span>}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </section>
        <div className="shelf-main">
          <div className="shelf-connect">
            <label>
              <span>{t('가져올 브라우저', 'Browser to connect')}</span>
              <select className="cn-input" value={shelf.browser} onChange={(event) => shelf.setBrowser(event.currentTarget.value as BrowserKind)}>
                <option value="chrome">Chrome</option>
                <option value="edge">Edge</option>
              </select>
            </label>
            <button type="button" className="cn-button" data-variant="outline" onClick={() => shelf.connect()}>
              {t('열린 탭 가져오기', 'Bring open tabs')}
            </button>
            {connection && (
              <button type="button" className="cn-button" data-variant="ghost" onClick={() => void shelf.disconnect()}>
                {t('연결 끊기', 'Disconnect')}
              </button>
            )}
          </div>
          <details className="shelf-howto">
            <summary>{t('확장 없이 연결하는 방법', 'Connect without an extension')}</summary>
            <ol>
              <li>
                <p>
                  {t(
                    `${browserName(shelf.browser)} 주소창에 아래 주소를 붙여넣으세요.`,
                    `Paste this address into ${browserName(shelf.browser)}.`,
                  )}
                </p>
                <input
                  readOnly
                  className="cn-input"
                  aria-label={t('브라우저 연결 설정 주소', 'Browser connection settings address')}
                  value={`${shelf.browser}://inspect/#remote-debugging`}
                  onFocus={(event) => event.currentTarget.select()}
                />
              </li>
              <li>{t('현재 브라우저의 원격 디버깅 허용을 켜세요.', 'Enable Allow remote debugging for this browser instance.')}</li>
              <li>
                {t(
                  '열린 탭 가져오기를 누른 뒤 브라우저의 연결 요청을 승인하세요.',
                  'Choose Bring open tabs, then approve the browser connection.',
                )}
              </li>
            </ol>
            <p>
              {t(
                'Chrome 144 이상과 지원되는 Edge에서 사용할 수 있습니다. 연결 권한은 브라우저 제어를 허용하며, KESTOVAN는 탭 주소·제목과 요청한 열기·닫기만 처리합니다.',
                'Available in Chrome 144+ and supported Edge versions. The permission allows browser control; KESTOVAN only handles tab links, titles and the open or close actions you request.',
              )}
            </p>
          </details>
          <div className="shelf-form" ref={form}>
            <div className="shelf-form-head">
              <h2>{selected ? selected.name : t('일단 담아두기', 'Keep for later')}</h2>
              <span>{selected ? shortDateTime(new Date(selected.created_at)) : t('이 PC에만 저장', 'Saved on this PC')}</span>
            </div>
            {!selected && !capture && (
              <label className="shelf-import">
                <span>{t('담을 링크', 'Links to keep')}</span>
                <textarea
                  className="cn-input"
                  data-import
                  rows={5}
                  value={shelf.raw}
                  placeholder={t(
                    '주소를 줄마다 붙여넣거나 링크를 끌어 넣으세요.\nOneTab에서 복사한 목록도 담을 수 있습니다.',
                    'Paste one link per line or drop links here.\nYou can also paste a list copied from OneTab.',
                  )}
                  onChange={(event) => shelf.setRaw(event.currentTarget.value)}
                  onDragOver={onDragOver}
                  onDrop={onDrop}
                />
                {parsed.invalid.length > 0 && (
                  <span role="alert">
                    {t(
                      `${parsed.invalid.slice(0, INVALID_SHOWN).join(', ')}번째 줄의 웹 주소를 확인하세요.`,
                      `Check the web links on lines ${parsed.invalid.slice(0, INVALID_SHOWN).join(', ')}.`,
                    )}
                  </span>
                )}
                {parsed.overflow && <span role="alert">{t('한 번에 200개까지 담을 수 있습니다.', 'Keep up to 200 links at a time.')}</span>}
                {parsed.duplicates > 0 && (
                  <span>
                    {t(`같은 주소 ${parsed.duplicates}개는 한 번만 담습니다.`, `${parsed.duplicates} repeated links are included once.`)}
                  </span>
                )}
              </label>
            )}
            <details className="shelf-details" key={selected?.id ?? shelf.requestId}>
              <summary>
                {t('이름·메모', 'Name and note')} <span>{t('선택 사항', 'Optional')}</span>
              </summary>
              <label>
                <span>{t('이름', 'Name')}</span>
                <input
                  className="cn-input"
                  maxLength={80}
                  value={shelf.name}
                  placeholder={t('비워두면 첫 번째 탭으로 이름을 붙입니다', 'Leave blank to use the first tab title')}
                  onChange={(event) => shelf.setName(event.currentTarget.value)}
                />
              </label>
              <label>
                <span>{t('다음에 할 일', 'Where to pick up')}</span>
                <textarea
                  className="cn-input"
                  rows={2}
                  maxLength={2000}
                  value={shelf.note}
                  placeholder={t('선택 사항 · 어디까지 봤는지 한 줄 남기세요', 'Optional · Leave a note for next time')}
                  onChange={(event) => shelf.setNote(event.currentTarget.value)}
                />
              </label>
            </details>
            {tabs.length > 0 && (
              <div className="shelf-tabs">
                <div className="shelf-tabs-head">
                  <label className="shelf-check">
                    <input type="checkbox" checked={allSelected} onChange={() => shelf.toggleAll()} />
                    {t('전체 선택', 'Select all')}
                  </label>
                  <span>{t(`${shelf.indices.length} / ${tabs.length}개`, `${shelf.indices.length} / ${tabs.length}`)}</span>
                </div>
                <ul aria-label={t('링크 선택', 'Choose links')}>
                  {tabs.map((tab, index) => (
                    <li key={`${index}:${tab.url}`}>
                      <label>
                        <input
                          type="checkbox"
                          data-tab={index}
                          checked={shelf.indices.includes(index)}
                          onChange={() => shelf.toggle(index)}
                        />
                        <span className="shelf-tab-title">{tab.title || tab.url}</span>
                        <span className="shelf-tab-url">{tab.url}</span>
                      </label>
                    </li>
                  ))}
                </ul>
              </div>
            )}
            {capture && (
              <p className="shelf-note">
                {t(
                  '연결된 브라우저가 제공한 웹 탭입니다. 목록 순서는 탭 표시줄과 다를 수 있습니다.',
                  'Web tabs supplied by the connected browser. Their order may differ from the tab strip.',
                )}
              </p>
            )}
            {selected && (
              <>
                <p className="shelf-note">
                  {t(
                    '주소를 새로 엽니다. 기존 탭 중복과 페이지 안의 입력·스크롤 상태는 복원하지 않습니다.',
                    'Opens the saved links. Existing tabs are not deduplicated; page input and scroll positions are not restored.',
                  )}
                </p>
                {connection && (
                  <label className="shelf-check">
                    <input
                      type="checkbox"
                      checked={shelf.openInConnected}
                      onChange={(event) => shelf.setOpenInConnected(event.currentTarget.checked)}
                    />
                    {t(`연결된 ${browserName(connection.browser)}에서 열기`, `Open in connected ${browserName(connection.browser)}`)}
                  </label>
                )}
              </>
            )}
            <div className="shelf-actions">
              {selected ? (
                <>
                  <button type="button" className="cn-button" data-variant="default" disabled={shelf.indices.length === 0} onClick={() => void shelf.open()}>
                    {t(`선택한 ${shelf.indices.length}개 열기`, `Open ${shelf.indices.length} selected`)}
                  </button>
                  <button type="button" className="cn-button" data-variant="outline" disabled={shelf.indices.length === 0} onClick={() => void shelf.copy()}>
                    {t('주소 복사', 'Copy links')}
                  </button>
                  {shelf.dirty && (
                    <button type="button" className="cn-button" data-variant="outline" disabled={shelf.name.trim() === ''} onClick={() => void shelf.saveChanges()}>
                      {t('변경 저장', 'Save changes')}
                    </button>
                  )}
                  <button type="button" className="cn-button" data-variant="destructive" onClick={() => shelf.ask('delete')}>
                    {t('보관본 삭제', 'Delete saved copy')}
                  </button>
                </>
              ) : (
                <>
                  <button type="button" className="cn-button" data-variant="default" disabled={!shelf.canSave} onClick={() => void shelf.save(false)}>
                    {t('보관', 'Keep')}
                  </button>
                  {capture && (
                    <button type="button" className="cn-button" data-variant="outline" disabled={!shelf.canSave} onClick={() => shelf.ask('close')}>
                      {t('보관하고 닫기', 'Keep and close')}
                    </button>
                  )}
                </>
              )}
            </div>
          </div>
        </div>
      </div>
      <footer className="shelf-footer" aria-live="polite">
        {footer}
      </footer>
      {shelf.confirm && <ShelfQuestion shelf={shelf} />}
    </div>
  );
});

function ShelfQuestion({ shelf }: { shelf: ShelfState }) {
  const dialogs = {
    discard: {
      title: t('저장하지 않은 변경', 'Unsaved changes'),
      text: t('변경 사항을 버리고 이동하시겠습니까?', 'Discard these changes and leave?'),
      confirm: t('버리고 이동', 'Discard and leave'),
      run: () => shelf.discardAndGo(),
    },
    delete: {
      title: t('보관본 삭제', 'Delete saved copy'),
      text: t('이 보관본을 삭제하시겠습니까? 열린 탭은 닫지 않습니다.', 'Delete this saved copy? Open tabs will stay open.'),
      confirm: t('삭제', 'Delete'),
      run: () => void shelf.remove(),
    },
    close: {
      title: t('보관하고 탭 닫기', 'Keep and close tabs'),
      text: t(
        `선택한 ${shelf.indices.length}개 탭의 주소·제목을 저장한 뒤 닫습니다. 작성 중인 내용은 먼저 저장하세요.`,
        `Save the links and titles of ${shelf.indices.length} selected tabs, then close them. Save any unfinished page input first.`,
      ),
      confirm: t('보관하고 닫기', 'Keep and close'),
      run: () => void shelf.save(true),
    },
  };
  const dialog = dialogs[shelf.confirm!];
  return (
    <Modal title={dialog.title} onClose={() => shelf.dismiss()} busy={shelf.busy} staticBackdrop>
      <p>{dialog.text}</p>
      <div className="home-dialog-actions">
        <button type="button" className="cn-button" data-variant="outline" disabled={shelf.busy} onClick={() => shelf.dismiss()}>
          {t('취소', 'Cancel')}
        </button>
        <button
          type="button"
          className="cn-button"
          data-variant={shelf.confirm === 'discard' ? 'default' : 'destructive'}
          disabled={shelf.busy}
          onClick={dialog.run}
        >
          {dialog.confirm}
        </button>
      </div>
    </Modal>
  );
}
