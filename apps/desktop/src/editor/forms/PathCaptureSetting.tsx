// The settings that choose a place on this PC through the file dialog: the wallpaper's image, the file
// or folder a button opens, and where a full-screen capture goes. An answer from the dialog that
// arrives after the action was changed by something else is dropped.
import { useEffect, useRef, useState } from 'react';
import { errorMessage } from '../../shared/api';
import { chooseOnePath, type OpenDialogOptions } from '../../shared/file-dialog';
import { t, useLocale } from '../../shared/text/i18n';
import type { Action, CaptureOutput } from '../../shared/types';

type PathAction = Extract<Action, { type: 'windows_utility' | 'open_file_or_folder' | 'capture' }>;

export interface PathCaptureSettingProps {
  action: PathAction;
  fullCaptureOutput: CaptureOutput;
  problem: string | null;
  onChange: (action: Action, suggestedName?: string) => void;
}

// The last part of a path that is not empty, split at either separator.
export function lastPathPart(path: string): string {
  return path.split(/[\\/]/u).filter(Boolean).at(-1) ?? '';
}

export function PathCaptureSetting({ action, fullCaptureOutput, problem, onChange }: PathCaptureSettingProps) {
  useLocale();
  const [choosing, setChoosing] = useState(false);
  const [failure, setFailure] = useState('');
  const latest = useRef(action);
  latest.current = action;
  const alive = useRef(true);
  useEffect(
    () => () => {
      alive.current = false;
    },
    [],
  );

  // Opens the dialog; `then` runs with the chosen path while the action is still the one it was for.
  const choose = (options: OpenDialogOptions, then: (path: string) => void) => {
    const asked = latest.current;
    setChoosing(true);
    setFailure('');
    chooseOnePath(options).then(
      (path) => {
        if (!alive.current) return;
        setChoosing(false);
        if (path !== null && latest.current === asked) then(path);
      },
      (error: unknown) => {
        if (!alive.current) return;
        setChoosing(false);
        setFailure(errorMessage(error));
      },
    );
  };

  let form: React.ReactNode = null;
  if (action.type === 'windows_utility' && action.params.command === 'wallpaper') {
    const path = action.params.path;
    form = (
      <>
        <button
          type="button"
          className="ui-button"
          disabled={choosing}
          onClick={() =>
            choose(
              {
                title: t('이미지 선택', 'Choose an image'),
                filters: [{ name: t('이미지', 'Images'), extensions: ['png', 'jpg', 'jpeg', 'bmp'] }],
              },
              (chosen) => onChange({ type: 'windows_utility', params: { command: 'wallpaper', path: chosen } }),
            )
          }
        >
          {path ? t('다른 이미지 선택', 'Choose another image') : t('이미지 선택', 'Choose an image')}
        </button>
        {path && <p className="setting-path">{lastPathPart(path)}</p>}
        <p className="setting-note">{t('모든 모니터에 적용합니다.', 'Applies to all monitors.')}</p>
      </>
    );
  } else if (action.type === 'open_file_or_folder') {
    const { path, kind } = action.params.target;
    const folder = kind === 'folder';
    form = (
      <>
        <p className="setting-label">{folder ? t('열 폴더', 'Folder to open') : t('열 파일', 'File to open')}</p>
        {path && <p className="setting-path">{path}</p>}
        <button
          type="button"
          className="ui-button"
          disabled={choosing}
          onClick={() =>
            choose(
              {
                title: folder ? t('열 폴더 선택', 'Choose a folder to open') : t('열 파일 선택', 'Choose a file to open'),
                directory: folder,
              },
              (chosen) => {
                const name = lastPathPart(chosen);
                onChange(
                  { type: 'open_file_or_folder', params: { target: { path: chosen, kind } } },
                  t(`${name} 열기`, `Open ${name}`),
                );
              },
            )
          }
        >
          {choosing ? t('선택 중…', 'Choosing…') : path ? t('다른 대상 선택', 'Choose another target') : t('찾아보기', 'Browse')}
        </button>
      </>
    );
  } else if (action.type === 'capture') {
    const area = action.params.area;
    const output = action.params.area === 'region' ? null : action.params.output;
    form = (
      <>
        <label className="setting-label">
          {t('캡처할 범위', 'Capture area')}
          <select
            className="cn-input"
            value={area === 'region' ? 'region' : 'full_screen'}
            onChange={(event) =>
              onChange(
                event.currentTarget.value === 'region'
                  ? { type: 'capture', params: { area: 'region' } }
                  : { type: 'capture', params: { area: 'full_screen', output: fullCaptureOutput } },
              )
            }
          >
            <option value="region">{t('일부 영역', 'Selected area')}</option>
            <option value="full_screen">{t('전체 화면', 'Full screen')}</option>
          </select>
        </label>
        {output === null ? (
          <p className="setting-note">
            {t(
              '실행하면 Windows 캡처 도구가 열립니다. 영역을 고르면 클립보드에 복사됩니다. KESTOVAN에서 폴더 저장은 지정할 수 없습니다.',
              'Opens the Windows Snipping Tool. Select an area to copy it to the clipboard. Folder saving is managed by Windows.',
            )}
          </p>
        ) : (
          <>
            <p className="setting-label">{t('이미지를 남길 곳', 'Save image to')}</p>
            <div className="ds-segmented" role="radiogroup" aria-label={t('이미지를 남길 곳', 'Save image to')}>
              <button
                type="button"
                role="radio"
                aria-checked={output.to === 'clipboard'}
                onClick={() => onChange({ type: 'capture', params: { area: 'full_screen', output: { to: 'clipboard' } } })}
              >
                {t('클립보드', 'Clipboard')}
              </button>
              <button
                type="button"
                role="radio"
                aria-checked={output.to === 'folder'}
                disabled={choosing}
                onClick={() =>
                  choose({ title: t('캡처를 저장할 폴더 선택', 'Choose a folder for captures'), directory: true }, (chosen) =>
                    onChange({ type: 'capture', params: { area: 'full_screen', output: { to: 'folder', path: chosen } } }),
                  )
                }
              >
                {t('폴더 선택', 'Choose folder')}
              </button>
            </div>
            <p className="setting-note">{t('연결된 모든 모니터를 한 이미지로 캡처합니다.', 'Captures all connected monitors in one image.')}</p>
            <p className="setting-note">
              {output.to === 'folder'
                ? output.path
                : t('캡처한 뒤 원하는 곳에 붙여넣을 수 있습니다.', 'Paste the captured image wherever you need it.')}
            </p>
          </>
        )}
      </>
    );
  }

  return (
    <div className="setting-form" data-setting={action.type}>
      {form}
      {problem && <p className="setting-problem">{problem}</p>}
      {failure && (
        <p className="setting-problem" data-danger role="alert">
          {failure}
        </p>
      )}
    </div>
  );
}
