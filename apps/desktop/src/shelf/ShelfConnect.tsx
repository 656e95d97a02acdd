// The shelf's connection to a browser: which browser to bring open tabs from, and how to allow it
// without an extension.
import { t } from '../shared/text/i18n';
import type { TabShelf as ShelfState } from './page';
import type { BrowserKind } from '../shared/types';

export const browserName = (browser: BrowserKind) => (browser === 'chrome' ? 'Chrome' : 'Edge');

export function ShelfConnect({ shelf }: { shelf: ShelfState }) {
  const { connection } = shelf;
  return (
    <>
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
    </>
  );
}
