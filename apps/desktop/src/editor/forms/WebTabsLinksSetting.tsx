// The editor's setting for the three web actions: the address of a site to open (with the site's
// icon for the button), which tabs to copy and how, and which saved tab set to open. The last two need
// the companion extension, so the connection panel follows them.
import '../../styles/browser.css';
import { useCallback, useEffect, useRef, useState } from 'react';
import { api, errorMessage } from '../../shared/api';
import { t, useLocale } from '../../shared/text/i18n';
import { skillIconPaths } from '../../shared/ui/icons';
import { normaliseWebAddress, suggestedName } from '../../shared/template-setup';
import type { Action, AppChoice, TabSetSummary } from '../../shared/types';
import { BrowserConnection } from './BrowserConnection';
import { Icon } from '../../shared/ui/Icon';

type WebAction = Extract<Action, { type: 'open_web' | 'open_tab_set' }> | Extract<Action, { type: 'browser_utility' }>;

export interface WebTabsLinksSettingProps {
  action: WebAction;
  problem: string | null;
  onChange: (action: Action, suggestedName?: string, choice?: AppChoice) => void;
  appIcon?: string | null;
  onAppIcon?: (url: string | null) => void;
}

const WEB = /^https?:\/\//iu;

export function WebTabsLinksSetting(props: WebTabsLinksSettingProps) {
  useLocale();
  const { action } = props;
  if (action.type === 'open_web') return <WebAddress {...props} url={action.params.url} />;
  if (action.type === 'open_tab_set') return <TabSetChoice {...props} chosen={action.params.tab_set_id} />;
  if (action.params.command === 'copy_links') {
    const params = action.params;
    const change = (next: Partial<typeof params>) => props.onChange({ type: 'browser_utility', params: { ...params, ...next } });
    return (
      <div className="setting-form web-setting">
        <label className="setting-field">
          <span>{t('복사할 탭', 'Tabs to copy')}</span>
          <select value={params.scope} onChange={(event) => change({ scope: event.currentTarget.value as typeof params.scope })}>
            <option value="current_tab">{t('현재 탭', 'Current tab')}</option>
            <option value="current_window">{t('이 창의 모든 탭', 'All tabs in this window')}</option>
          </select>
        </label>
        <label className="setting-field">
          <span>{t('복사 형식', 'Copy format')}</span>
          <select value={params.format} onChange={(event) => change({ format: event.currentTarget.value as typeof params.format })}>
            <option value="title_url">{t('제목과 주소', 'Title and address')}</option>
            <option value="url">{t('주소만', 'Address only')}</option>
            <option value="markdown">{t('마크다운 링크', 'Markdown links')}</option>
          </select>
        </label>
        <BrowserConnection />
      </div>
    );
  }
  return null;
}

function WebAddress({ url, problem, onChange, appIcon, onAppIcon }: WebTabsLinksSettingProps & { url: string }) {
  const latest = useRef(url);
  latest.current = url;
  const askIcon = useCallback(
    (address: string) => {
      if (!onAppIcon || !WEB.test(address)) return;
      void api.siteIcon(address).then(
        (icon) => {
          // Only for the address still set: a newer one asks for its own.
          if (icon !== null && normaliseWebAddress(latest.current) === address) onAppIcon(icon);
        },
        () => {},
      );
    },
    [onAppIcon],
  );
  // A button saved before it had a site icon asks for one once.
  const asked = useRef(false);
  useEffect(() => {
    if (asked.current) return;
    asked.current = true;
    if (url.trim() !== '' && !appIcon) askIcon(normaliseWebAddress(url));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const invalid = problem !== null && url.trim() !== '';
  return (
    <div className="setting-form web-setting">
      <label className="setting-field">
        <span className="setting-heading">{t('열 웹사이트 주소', 'Website to open')}</span>
        <input
          type="url"
          value={url}
          placeholder="https://"
          spellCheck={false}
          aria-invalid={invalid || undefined}
          onChange={(event) => onChange({ type: 'open_web', params: { url: event.currentTarget.value } })}
          onBlur={(event) => {
            const text = event.currentTarget.value;
            const normal = normaliseWebAddress(text);
            if (normal !== text) onChange({ type: 'open_web', params: { url: normal } });
            if (normal !== '') askIcon(normal);
          }}
        />
      </label>
      {problem && (
        <p className="setting-problem" role="status" data-danger={url.trim() !== '' || undefined}>
          {problem}
        </p>
      )}
    </div>
  );
}

function TabSetChoice({ chosen, problem, onChange }: WebTabsLinksSettingProps & { chosen: string }) {
  const [sets, setSets] = useState<TabSetSummary[]>([]);
  const [loading, setLoading] = useState(false);
  const [loaded, setLoaded] = useState(false);
  const [failure, setFailure] = useState('');
  const reading = useRef(false);
  const alive = useRef(true);

  // A read asked for while one runs is dropped.
  const read = useCallback(async () => {
    if (reading.current) return;
    reading.current = true;
    setLoading(true);
    try {
      const answer = await api.listTabSets();
      if (!alive.current) return;
      setSets(answer);
      setFailure('');
    } catch (error) {
      if (alive.current) setFailure(errorMessage(error));
    } finally {
      reading.current = false;
      if (alive.current) {
        setLoading(false);
        setLoaded(true);
      }
    }
  }, []);

  useEffect(() => {
    alive.current = true;
    void read();
    const back = () => void read();
    window.addEventListener('focus', back);
    document.addEventListener('visibilitychange', back);
    return () => {
      alive.current = false;
      window.removeEventListener('focus', back);
      document.removeEventListener('visibilitychange', back);
    };
  }, [read]);

  return (
    <div className="setting-form web-setting">
      <h3 className="setting-heading">{t('열 탭 묶음', 'Tab set to open')}</h3>
      {loading && !loaded ? (
        <p className="setting-note">{t('저장한 탭 묶음을 확인하는 중…', 'Loading saved tab sets…')}</p>
      ) : sets.length === 0 ? (
        <p className="setting-note">
          {t(
            '아직 저장한 탭 묶음이 없습니다. Chrome이나 Edge에서 KESTOVAN 확장을 열고 ‘이 창의 탭 저장’을 누르면 여기에 나타납니다.',
            'No saved tab sets yet. Open the KESTOVAN extension in Chrome or Edge and save the tabs in this window.',
          )}
        </p>
      ) : (
        <div role="radiogroup" aria-label={t('열 탭 묶음', 'Tab set to open')} className="tab-set-choices">
          {sets.map((set) => (
            <label key={set.id} className="tab-set-choice">
              <input
                type="radio"
                name="tab-set"
                checked={set.id === chosen}
                onChange={() =>
                  onChange(
                    { type: 'open_tab_set', params: { tab_set_id: set.id, display_name: set.display_name } },
                    suggestedName('tab_set', set.display_name),
                  )
                }
              />
              <Icon path={skillIconPaths('tabs')} size={18} />
              <span className="tab-set-name">{set.display_name}</span>
              <span className="tab-set-count">{t(`탭 ${set.tab_count}개`, `${set.tab_count} tabs`)}</span>
            </label>
          ))}
        </div>
      )}
      <button type="button" className="link" disabled={loading} onClick={() => void read()}>
        {t('탭 묶음 새로고침', 'Refresh tab sets')}
      </button>
      <p className="setting-note">
        {t('Chrome이나 Edge에 KESTOVAN 확장이 연결되어 있어야 합니다.', 'Connect the KESTOVAN extension in Chrome or Edge first.')}
      </p>
      <BrowserConnection />
      {problem && sets.length > 0 && (
        <p className="setting-problem" role="status">
          {problem}
        </p>
      )}
      {failure !== '' && (
        <p className="setting-problem" data-danger role="alert">
          {failure}
        </p>
      )}
    </div>
  );
}
