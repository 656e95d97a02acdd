// Choosing a program for a skill: the installed programs with their icons, narrowed by typing, and a
// way to browse for a program file instead. A click on a row is the choice; choosing stores nothing,
// it hands the host a prepared reference that reuses the binding of the same program when there is one.
import '../styles/home-panel.css';
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { api, isUiError } from '../shared/api';
import { prepareApp, whereabouts } from './bindings';
import { errorText } from '../shared/text/native-text';
import { fuzzyFilter } from './fuzzy';
import { t, useLocale } from '../shared/text/i18n';
import { SKILL_ICONS } from '../shared/ui/icons';
import { chooseFile } from '../shared/run/run';
import { appIconStore, appStore, useStore, type AppIconStore } from '../shared/store';
import type { AppChoice, AppRef } from '../shared/types';
import { SearchField } from '../shared/ui/ds/SearchField';
import { Icon } from '../shared/ui/Icon';
import { Modal } from '../shared/ui/Modal';

export const MAX_RESULTS = 40;
export const ICON_LANES = 4;

export interface AppPickerProps {
  current: string | null;
  onPick(ref: AppRef, choice: AppChoice): void;
  onCancel(): void;
}

const title = () => t('실행할 프로그램 선택', 'Choose a program to open');

function failureText(error: unknown): string {
  return isUiError(error) ? errorText(error) : t('작업을 끝내지 못했습니다', 'Could not finish the operation.');
}

// Reads the icons of the rows in list order, a few at a time: `lanes` readers each take the next row
// of the plan and wait for its icon before taking another. Answers the function that stops them.
export function readIcons(rows: readonly AppChoice[], icons: Pick<AppIconStore, 'get' | 'peek'>, lanes = ICON_LANES): () => void {
  let stopped = false;
  const plan = rows.filter((row) => icons.peek(row) === undefined);
  let next = 0;
  const lane = async () => {
    while (!stopped && next < plan.length) {
      const row = plan[next];
      next += 1;
      await icons.get(row, false);
    }
  };
  for (let i = 0; i < Math.min(lanes, plan.length); i += 1) void lane();
  return () => {
    stopped = true;
  };
}

export function AppPicker({ current, onPick, onCancel }: AppPickerProps) {
  useLocale();
  const apps = useStore(appStore);
  const icons = useStore(appIconStore);
  const [query, setQuery] = useState('');
  const [failure, setFailure] = useState('');
  const [saving, setSaving] = useState(false);
  const list = useRef<HTMLDivElement>(null);
  const savingRef = useRef(false);

  useEffect(() => {
    void appStore.ensureLoaded();
  }, []);

  const rows = useMemo(
    () => fuzzyFilter(apps.apps, query, (app) => app.display_name).slice(0, MAX_RESULTS),
    [apps.apps, query],
  );
  const repeated = useMemo(() => {
    const seen = new Map<string, number>();
    for (const row of rows) seen.set(row.display_name, (seen.get(row.display_name) ?? 0) + 1);
    return seen;
  }, [rows]);

  useEffect(() => readIcons(rows, appIconStore), [rows, icons]);

  const scrolled = useRef(false);
  useLayoutEffect(() => {
    if (scrolled.current || rows.length === 0) return;
    scrolled.current = true;
    const marked = list.current?.querySelector<HTMLElement>('[data-current]');
    marked?.scrollIntoView?.({ block: 'center' });
  }, [rows]);

  const choose = async (work: () => Promise<AppChoice | null>) => {
    if (savingRef.current) return;
    savingRef.current = true;
    setSaving(true);
    setFailure('');
    try {
      const choice = await work();
      if (choice) onPick(await prepareApp(choice), choice);
    } catch (error) {
      setFailure(failureText(error));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const browse = () =>
    choose(async () => {
      const path = await chooseFile({ title: title(), filters: [{ name: t('프로그램', 'Program'), extensions: ['exe'] }] });
      return path === null ? null : api.inspectAppFile(path);
    });

  let body;
  if (apps.error) {
    body = (
      <p className="app-picker-state" role="alert">
        {apps.error}{' '}
        <button type="button" className="app-picker-link" onClick={() => void appStore.ensureLoaded()}>
          {t('다시 시도', 'Try again')}
        </button>
      </p>
    );
  } else if (apps.loading && apps.apps.length === 0) {
    body = (
      <p className="app-picker-state" role="status">
        {t('프로그램 목록을 읽는 중…', 'Loading programs…')}
      </p>
    );
  } else if (rows.length === 0) {
    body = (
      <p className="app-picker-state">
        {t('일치하는 프로그램이 없습니다.', 'No matching programs.')}
        {query.trim() !== '' && (
          <>
            {' '}
            <button type="button" className="app-picker-link" onClick={() => setQuery('')}>
              {t('검색 지우기', 'Clear search')}
            </button>
          </>
        )}
      </p>
    );
  } else {
    body = rows.map((row) => {
      const icon = appIconStore.peek(row);
      return (
        <button
          key={`${row.kind}|${row.target}`}
          type="button"
          className="app-picker-row"
          data-current={row.display_name === current || undefined}
          disabled={saving}
          onClick={() => void choose(async () => row)}
        >
          <span className="app-picker-icon" data-icon={icon === undefined ? 'waiting' : icon === null ? 'none' : 'ready'}>
            {icon ? <img src={icon} alt="" width={24} height={24} /> : icon === null ? <Icon path={SKILL_ICONS.grid} size={20} /> : null}
          </span>
          <span className="app-picker-name">
            {row.display_name}
            {(repeated.get(row.display_name) ?? 0) > 1 && <span className="app-picker-where">{whereabouts(row)}</span>}
          </span>
        </button>
      );
    });
  }

  return (
    <Modal title={title()} onClose={onCancel} busy={saving} medium staticBackdrop>
      <div className="app-picker">
        <SearchField
          label={t('프로그램 이름 검색', 'Search programs')}
          placeholder={t('프로그램 이름 검색', 'Search programs')}
          clearLabel={t('검색 지우기', 'Clear search')}
          value={query}
          oninput={setQuery}
          autofocus
        />
        {failure && (
          <p className="app-picker-failure" role="alert">
            {failure}
          </p>
        )}
        <div className="app-picker-list" ref={list}>
          {body}
        </div>
        <div className="app-picker-actions">
          <button type="button" className="cn-button" data-variant="outline" disabled={saving} onClick={() => void browse()}>
            {t('파일에서 직접 찾기', 'Browse for a file')}
          </button>
          <button type="button" className="cn-button" data-variant="outline" disabled={saving} onClick={onCancel}>
            {t('취소', 'Cancel')}
          </button>
        </div>
      </div>
    </Modal>
  );
}
