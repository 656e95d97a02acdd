// The shelf's form: links to keep (pasted, dropped or brought from the browser) with their name and
// note, or a chosen collection to reopen, copy, rename or delete.
import type { DragEvent, RefObject } from 'react';
import { shortDateTime } from '../shared/text/date-format';
import { t } from '../shared/text/i18n';
import { carriesLink } from './link-drop';
import type { TabShelf as ShelfState } from './page';
import { browserName } from './ShelfConnect';

const INVALID_SHOWN = 5;

export function ShelfForm({ shelf, form }: { shelf: ShelfState; form: RefObject<HTMLDivElement | null> }) {
  const { selected, capture, connection } = shelf;
  const tabs = shelf.tabs;
  const parsed = shelf.parsed;
  const allSelected = tabs.length > 0 && shelf.indices.length === tabs.length;

  const onDrop = (event: DragEvent<HTMLTextAreaElement>) => {
    event.preventDefault();
    shelf.drop(event.dataTransfer);
  };
  const onDragOver = (event: DragEvent<HTMLTextAreaElement>) => {
    if (carriesLink([...event.dataTransfer.types])) event.preventDefault();
  };

  return (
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
  );
}
