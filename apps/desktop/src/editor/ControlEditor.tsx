// The editor of a pad control in the home's side panel: its name, the device it follows, its look
// and, for brightness, whether monitors are adjusted together. It saves as the person edits: a pick
// is written shortly after, typing when the field is left or Enter is pressed. An emptied name is never
// written; the control keeps its last one.
import '../styles/home-panel.css';
import '../styles/editor.css';
import { forwardRef, useEffect, useImperativeHandle, useRef, useState } from 'react';
import { BrightnessSync, DeviceChoice } from './ControlDevices';
import { api, errorMessage } from '../shared/api';
import { padCopy } from '../shared/text/copy';
import { t, useLocale } from '../shared/text/i18n';
import { UI_ICONS } from '../shared/ui/icons';
import { useModel } from '../shared/observable';
import type { PadAudio } from '../pad/devices/audio';
import type { PadBrightness } from '../pad/devices/brightness';
import { controlIcon, controlRef, type PadControlKind, type PadDecoration } from '../pad/layout';
import { padStore } from '../pad/store';
import { controlName } from '../home/HomeBoardCells';
import { Icon } from '../shared/ui/Icon';
import { SimpleAppearance } from './SimpleAppearance';

export const PICK_WRITE_MS = 200;
export const CONTROL_NAME_MAX = 64;

export interface ControlEditorHandle {
  requestClose(): Promise<void>;
  isDirty(): boolean;
}

export interface ControlEditorProps {
  control: PadControlKind;
  controlId?: string | null;
  isNew: boolean;
  closeRequest: number;
  audio?: PadAudio | null;
  brightness?: PadBrightness | null;
  onClose(): void;
  onWindowClose(): void;
  onDelete(): void;
  onPreview(look: PadDecoration): void;
  onSaved(): void;
}

const label = (kind: PadControlKind) => padCopy.labels[kind];

export const ControlEditor = forwardRef<ControlEditorHandle, ControlEditorProps>(function ControlEditor(props, ref) {
  const { control, controlId, isNew, closeRequest, audio, brightness } = props;
  useLocale();
  useModel(padStore);
  useModel(audio);
  useModel(brightness);
  const reference = controlId ? controlRef(controlId) : control;
  const [loaded, setLoaded] = useState(false);
  const [loadError, setLoadError] = useState('');
  const [draft, setDraft] = useState<PadDecoration>({});
  const [typed, setTyped] = useState<string | null>(null);
  const [typing, setTyping] = useState(false);
  const [writing, setWriting] = useState(false);
  const [failure, setFailure] = useState('');
  const baseline = useRef('');
  const latest = useRef<PadDecoration>({});
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const callbacks = useRef(props);
  callbacks.current = props;

  const load = async () => {
    setLoadError('');
    await padStore.load();
    if (!padStore.layout) {
      setLoadError(padStore.error || t('버튼을 불러오지 못했습니다.', 'Could not load this control.'));
      return;
    }
    const saved = { ...(padStore.layout.look?.controls[reference] ?? {}) };
    baseline.current = JSON.stringify(saved);
    latest.current = saved;
    setDraft(saved);
    setLoaded(true);
  };
  useEffect(() => {
    void load();
    return () => {
      if (timer.current !== null) clearTimeout(timer.current);
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [reference]);

  useEffect(() => {
    if (loaded) callbacks.current.onPreview(draft);
  }, [draft, loaded]);

  const ready = () => loaded && JSON.stringify(latest.current) !== baseline.current && latest.current.name?.trim() !== '';

  // Writes what waits; answers whether nothing is left unsaved.
  const write = async (): Promise<boolean> => {
    if (timer.current !== null) {
      clearTimeout(timer.current);
      timer.current = null;
    }
    if (!ready()) return true;
    const sent = latest.current;
    const text = JSON.stringify(sent);
    setWriting(true);
    try {
      padStore.adopt(await api.savePadControlAppearance(reference, sent, isNew));
      baseline.current = text;
      setFailure('');
      callbacks.current.onSaved();
      return true;
    } catch (error) {
      setFailure(errorMessage(error));
      return false;
    } finally {
      setWriting(false);
    }
  };

  const change = (next: PadDecoration, when: 'pick' | 'typing') => {
    latest.current = next;
    setDraft(next);
    if (when === 'typing') return;
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(() => void write(), PICK_WRITE_MS);
  };

  const close = async (toWindow: boolean) => {
    if (!(await write())) return;
    if (toWindow) callbacks.current.onWindowClose();
    else callbacks.current.onClose();
  };

  useImperativeHandle(ref, () => ({
    requestClose: () => close(false),
    isDirty: () => loaded && JSON.stringify(latest.current) !== baseline.current,
  }));

  const closeSeen = useRef(closeRequest);
  useEffect(() => {
    if (closeRequest === closeSeen.current) return;
    closeSeen.current = closeRequest;
    void close(true);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [closeRequest]);

  const shownName = controlName(control, padStore.layout?.look ? { frame: {}, controls: { [reference]: draft } } : null, reference);
  const nameValue = typed ?? shownName;
  const dirty = loaded && JSON.stringify(draft) !== baseline.current;
  const audioKind = control === 'volume' || control === 'mute' || control === 'output';

  return (
    <section className="control-editor" aria-label={label(control)}>
      <header className="control-editor-head">
        <h2>{label(control)}</h2>
        <button type="button" className="ds-icon-button" aria-label={t('편집 닫기', 'Close editor')} onClick={() => void close(false)}>
          <Icon path={UI_ICONS.close} size={16} />
        </button>
      </header>
      {loadError ? (
        <div className="control-editor-failure" role="alert">
          <p>{loadError}</p>
          <button type="button" className="cn-button" data-variant="outline" onClick={() => void load()}>
            {t('다시 불러오기', 'Reload')}
          </button>
        </div>
      ) : !loaded ? (
        <p role="status">{t('불러오는 중…', 'Loading…')}</p>
      ) : (
        <>
          <label className="control-editor-field">
            <span>{t('이름', 'Name')}</span>
            <input
              className="cn-input"
              type="text"
              maxLength={CONTROL_NAME_MAX}
              value={nameValue}
              onFocus={() => setTyping(true)}
              onChange={(event) => {
                const text = event.currentTarget.value;
                setTyped(text);
                if (text.trim() !== '') change({ ...latest.current, name: text }, 'typing');
              }}
              onBlur={() => {
                setTyping(false);
                void write();
              }}
              onKeyDown={(event) => {
                if (event.key === 'Enter') void write();
              }}
            />
          </label>
          {!typing && (typed ?? '').trim() === '' && typed !== null && (
            <p className="control-editor-note" role="status">
              {t('이름을 입력하세요. 비워 두면 전의 이름이 남습니다.', 'Enter a name. Left empty, the previous name stays.')}
            </p>
          )}
          {audioKind && audio && (
            <DeviceChoice
              label={t('출력 장치', 'Output device')}
              follow={t('기본 출력 장치 따라가기', 'Follow default output')}
              missing={t('연결되지 않은 장치', 'Disconnected device')}
              devices={audio.outputs}
              value={draft.device_id ?? null}
              onChange={(device_id) => change({ ...latest.current, device_id }, 'pick')}
              note={t('이 버튼에만 적용합니다.', 'Applies to this control only.')}
            />
          )}
          {control === 'brightness' && brightness && (
            <>
              <DeviceChoice
                label={t('모니터', 'Monitor')}
                follow={t('선택한 모니터 따라가기', 'Follow selected monitor')}
                missing={t('연결되지 않은 모니터', 'Disconnected monitor')}
                devices={brightness.devices}
                value={draft.device_id ?? null}
                onChange={(device_id) => change({ ...latest.current, device_id }, 'pick')}
              />
              <BrightnessSync brightness={brightness} />
            </>
          )}
          <SimpleAppearance
            icon={draft.icon ?? controlIcon(control)}
            background={draft.background ?? ''}
            iconColor={draft.icon_color ?? ''}
            onIcon={control === 'mute' ? undefined : (icon) => change({ ...latest.current, icon }, 'pick')}
            onColor={(colour) => change({ ...latest.current, background: colour || null }, 'pick')}
            onIconColor={(colour) => change({ ...latest.current, icon_color: colour || null }, 'pick')}
          />
        </>
      )}
      <footer className="control-editor-foot">
        {failure && (
          <p className="control-editor-failure-line" role="alert">
            {failure}
          </p>
        )}
        {!isNew && controlId && (
          <button type="button" className="cn-button" data-variant="destructive" onClick={props.onDelete}>
            {t('삭제', 'Delete')}
          </button>
        )}
        <span className="control-editor-status" role="status">
          {writing ? t('저장 중…', 'Saving…') : loaded && !dirty ? t('저장됨', 'Saved') : ''}
        </span>
      </footer>
    </section>
  );
});
