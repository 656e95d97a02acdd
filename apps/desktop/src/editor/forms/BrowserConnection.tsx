// Whether the companion extension is connected for the chosen browser, and a guide to loading it into
// Chrome or Edge. At most one check runs at a time: a check asked for meanwhile becomes exactly one
// more check when it ends, and an answer counts only for the browser it was asked about. While the
// guide is open the panel checks again every 2.5 s and whenever the window comes back, so the status
// turns once the person has loaded the extension. The panel's own texts are Korean in both languages.
import '../../styles/browser.css';
import { useCallback, useEffect, useRef, useState } from 'react';
import { api, errorMessage } from '../../shared/api';
import { UI_ICONS } from '../../shared/ui/icons';
import type { BrowserKind } from '../../shared/types';
import { Icon } from '../../shared/ui/Icon';

export const GUIDE_CHECK_MS = 2500;
export const COPIED_MS = 1600;

const NAMES: Record<BrowserKind, string> = { chrome: 'Chrome', edge: 'Edge' };
const LOAD_UNPACKED: Record<BrowserKind, string> = {
  chrome: '압축해제된 확장 프로그램을 로드합니다',
  edge: '압축 풀린 파일 로드',
};
const COPY_FAILED = '복사하지 못했습니다. 경로를 직접 선택해 복사하세요.';

// The answer of the last check: a browser, no live client, or not known.
type Connection = BrowserKind | null | undefined;

export function connectionStatus(chosen: BrowserKind, connection: Connection, checking: boolean): string {
  const name = NAMES[chosen];
  if (checking) return `${name} 연결 확인 중…`;
  if (connection === chosen) return `${name} 연결됨`;
  if (connection === 'chrome' || connection === 'edge') return `${NAMES[connection]} 연결됨 · ${name} 선택`;
  if (connection === null) return `${name} 연결 안 됨`;
  return `${name} 연결 상태를 확인하지 못했습니다.`;
}

// Writes the text through the page's clipboard, else through a selected hidden text area.
export async function copyText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    const area = document.createElement('textarea');
    area.value = text;
    area.readOnly = true;
    area.setAttribute('aria-hidden', 'true');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.append(area);
    area.select();
    try {
      return document.execCommand('copy');
    } catch {
      return false;
    } finally {
      area.remove();
    }
  }
}

export function BrowserConnection() {
  const [browser, setBrowser] = useState<BrowserKind>('chrome');
  const [connection, setConnection] = useState<Connection>(undefined);
  const [checking, setChecking] = useState(false);
  const [failure, setFailure] = useState('');
  const [guideOpen, setGuideOpen] = useState(false);
  const [folder, setFolder] = useState('');
  const [folderLoading, setFolderLoading] = useState(false);
  const [copied, setCopied] = useState<'address' | 'folder' | null>(null);

  const chosen = useRef<BrowserKind>('chrome');
  const running = useRef(false);
  const again = useRef(false);
  const generation = useRef(0);
  const unmounted = useRef(false);
  const interacted = useRef(false);
  const open = useRef(false);
  const folderRead = useRef({ known: false, loading: false });
  const copyTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const check = useCallback(async () => {
    if (running.current) {
      again.current = true;
      return;
    }
    running.current = true;
    const asked = chosen.current;
    const mine = ++generation.current;
    const current = () => !unmounted.current && generation.current === mine && chosen.current === asked;
    setFailure('');
    setChecking(true);
    try {
      const answer = await api.browserConnection(asked);
      if (current()) setConnection(answer === 'chrome' || answer === 'edge' ? answer : null);
    } catch (error) {
      if (current()) {
        setConnection(undefined);
        setFailure(errorMessage(error));
      }
    } finally {
      if (current()) setChecking(false);
      running.current = false;
      if (again.current && !unmounted.current) {
        again.current = false;
        void check();
      }
    }
  }, []);

  const readFolder = useCallback(async () => {
    if (folderRead.current.known || folderRead.current.loading) return;
    folderRead.current.loading = true;
    setFolderLoading(true);
    try {
      const path = await api.companionFolder();
      if (unmounted.current) return;
      folderRead.current.known = true;
      setFolder(path);
    } catch (error) {
      if (!unmounted.current) setFailure(errorMessage(error));
    } finally {
      folderRead.current.loading = false;
      if (!unmounted.current) setFolderLoading(false);
    }
  }, []);

  const toggleGuide = useCallback(
    (next: boolean) => {
      interacted.current = true;
      open.current = next;
      setGuideOpen(next);
      if (next) void readFolder();
    },
    [readFolder],
  );

  useEffect(() => {
    unmounted.current = false;
    void check();
    const timer = setInterval(() => {
      if (open.current) void check();
    }, GUIDE_CHECK_MS);
    const back = () => {
      if (open.current) void check();
    };
    window.addEventListener('focus', back);
    document.addEventListener('visibilitychange', back);
    return () => {
      unmounted.current = true;
      generation.current += 1;
      clearInterval(timer);
      window.removeEventListener('focus', back);
      document.removeEventListener('visibilitychange', back);
      if (copyTimer.current) clearTimeout(copyTimer.current);
    };
  }, [check]);

  // The guide opens by itself the first time the extension is found missing, never again.
  useEffect(() => {
    if (connection === null && !interacted.current) toggleGuide(true);
  }, [connection, toggleGuide]);

  const choose = (next: BrowserKind) => {
    chosen.current = next;
    setBrowser(next);
    void check();
  };

  const copy = async (which: 'address' | 'folder', text: string) => {
    if (text === '') return;
    setFailure('');
    if (!(await copyText(text))) {
      if (!unmounted.current) setFailure(COPY_FAILED);
      return;
    }
    if (unmounted.current) return;
    setCopied(which);
    if (copyTimer.current) clearTimeout(copyTimer.current);
    copyTimer.current = setTimeout(() => setCopied(null), COPIED_MS);
  };

  const openFolder = async () => {
    setFailure('');
    try {
      await api.openCompanionFolder();
    } catch (error) {
      if (!unmounted.current) setFailure(errorMessage(error));
    }
  };

  const address = `${browser}://extensions`;
  const missing = !checking && connection !== browser;
  return (
    <div className="browser-connection">
      <div className="browser-connection-status" data-muted={missing || undefined}>
        {missing && <Icon path={UI_ICONS.alert} size={16} />}
        <span role="status" aria-live="polite">
          {connectionStatus(browser, connection, checking)}
        </span>
        <button type="button" className="link" disabled={checking} onClick={() => void check()}>
          연결 다시 확인
        </button>
      </div>
      <button
        type="button"
        className="browser-guide-toggle"
        aria-expanded={guideOpen}
        onClick={() => toggleGuide(!guideOpen)}
      >
        <Icon path={guideOpen ? UI_ICONS.chevronUp : UI_ICONS.chevronDown} size={14} />
        브라우저 연결 안내
      </button>
      {guideOpen && (
        <div className="browser-guide" role="region" aria-label="브라우저 연결 안내">
          <label className="browser-guide-field">
            <span>브라우저 선택</span>
            <select value={browser} onChange={(event) => choose(event.currentTarget.value as BrowserKind)}>
              <option value="chrome">Chrome</option>
              <option value="edge">Edge</option>
            </select>
          </label>
          <ol className="browser-guide-steps">
            <li>
              <p>{NAMES[browser]} 확장 관리 주소를 엽니다.</p>
              <div className="browser-guide-row">
                <input readOnly aria-label="확장 관리 주소" value={address} />
                <button type="button" onClick={() => void copy('address', address)}>
                  {copied === 'address' ? '복사됨' : '주소 복사'}
                </button>
              </div>
            </li>
            <li>
              <p>개발자 모드를 켜고 ‘{LOAD_UNPACKED[browser]}’를 선택한 뒤 아래 폴더를 엽니다.</p>
              <div className="browser-guide-row">
                <input readOnly aria-label="확장 폴더 경로" value={folderLoading ? '경로를 불러오는 중…' : folder} />
                <button
                  type="button"
                  disabled={folder === '' || folderLoading}
                  onClick={() => void copy('folder', folder)}
                >
                  {copied === 'folder' ? '복사됨' : '폴더 경로 복사'}
                </button>
                <button type="button" disabled={folderLoading} onClick={() => void openFolder()}>
                  폴더 열기
                </button>
              </div>
            </li>
            <li>
              <p>확장을 불러온 뒤 이 화면으로 돌아오면 연결 상태를 자동으로 확인합니다.</p>
            </li>
          </ol>
          <p className="browser-guide-note">앱을 업데이트했다면 브라우저의 KESTOVAN 확장에서 새로고침을 누르세요.</p>
        </div>
      )}
      {failure !== '' && (
        <p className="browser-connection-failure" role="alert">
          {failure}
        </p>
      )}
    </div>
  );
}
