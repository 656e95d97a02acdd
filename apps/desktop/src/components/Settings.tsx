// The settings page of the home window: one column of four sections (what the person changes first,
// the two summoning keys, what the program keeps, what the program is). Every control takes effect at
// once; there is no save button, and nothing here quits the program. The home root creates the page
// when it opens and drops it when it closes, so each opening reads its values again.
import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { api, errorMessage, type HotkeyState, type SitePage } from '../lib/api';
import { bar, pad, settings, startup } from '../lib/copy';
import { localeStore, t, useLocale, type UiLocale } from '../lib/i18n';
import { SKILL_ICONS, UI_ICONS, type IconPaths } from '../lib/icons';
import { privacyPolicy, SITE_HOST } from '../lib/privacy-policy';
import { themeStore, useThemeStore, type ThemeChoice } from '../lib/theme';
import type { About } from '../lib/types';
import { IconButton } from './ds/IconButton';
import { Segmented } from './ds/Segmented';
import { Switch } from './ds/Switch';
import { Icon } from './Icon';
import { ShortcutField } from './ShortcutField';

export interface SettingsProps {
  onClose: () => void;
}

type Updating = 'bar' | 'pad' | 'autostart' | 'theme' | 'language' | null;
type LongText = 'privacy' | 'licenses' | null;

interface Licence {
  name: string;
  version: string;
  license: string;
  url: string;
}
interface ThirdParty {
  assets: Licence[];
  pages: Licence[];
  native: Licence[];
}

const FONT_LICENSE = '/fonts/OFL.txt';
// Room kept free under the page body beside the failure line's own height.
const FAILURE_ROOM = 48;

const loadThirdParty = (): Promise<ThirdParty> =>
  import('../lib/third-party.json').then((module) => module.default as ThirdParty);

// The font's licence text; any answer that is not a success leaves it out.
async function loadFontLicense(): Promise<string> {
  const response = await fetch(FONT_LICENSE);
  return response.ok ? response.text() : '';
}

function Row({
  name,
  icon,
  label,
  note,
  title,
  children,
  below,
}: {
  name: string;
  icon: IconPaths;
  label: string;
  note?: ReactNode;
  title?: string;
  children?: ReactNode;
  below?: ReactNode;
}) {
  return (
    <div className="settings-row" data-row={name} title={title}>
      <span className="settings-row-icon">
        <Icon path={icon} size={20} />
      </span>
      <div className="settings-row-text">
        <span className="settings-row-label">{label}</span>
        {note !== undefined && <span className="settings-row-note">{note}</span>}
        {below}
      </div>
      {children !== undefined && <div className="settings-row-control">{children}</div>}
    </div>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  const id = useId();
  return (
    <section className="settings-section" aria-labelledby={id}>
      <h2 className="settings-section-title" id={id}>
        {title}
      </h2>
      <div className="settings-section-rows">{children}</div>
    </section>
  );
}

function ExternalButton({ label, onClick, disabled }: { label: string; onClick: () => void; disabled?: boolean }) {
  return (
    <button type="button" className="ui-button" data-size="small" disabled={disabled} onClick={onClick}>
      {label}
      <Icon path={UI_ICONS.externalLink} size={16} />
    </button>
  );
}

// One summoning key: its name, a note that says what the key does (or what setting one would do),
// and, once the page is ready, the key field with the last refusal under it.
function KeyRow({
  which,
  copy,
  keys,
  error,
  ready,
  onRecordingChange,
  onShortcut,
}: {
  which: 'bar' | 'pad';
  copy: { label: string; labelNote: string; labelOff: string };
  keys: string;
  error: string;
  ready: boolean;
  onRecordingChange: (recording: boolean) => void;
  onShortcut: (keys: string) => void;
}) {
  return (
    <Row
      name={which}
      icon={UI_ICONS.keyboard}
      label={copy.label}
      note={keys ? copy.labelNote : copy.labelOff}
      below={
        ready && (
          <ShortcutField
            shortcut={keys}
            exceptId={which}
            labelled={false}
            failureTarget="shortcut"
            failure={error}
            onRecordingChange={onRecordingChange}
            onShortcut={onShortcut}
          />
        )
      }
    />
  );
}

// "View" while the text under the row is closed, "Hide" while it is open.
function LongTextToggle({ open, controls, onClick }: { open: boolean; controls: string; onClick: () => void }) {
  return (
    <button
      type="button"
      className="ui-button"
      data-size="small"
      aria-expanded={open}
      aria-controls={controls}
      onClick={onClick}
    >
      {open ? settings.privacyHide : settings.privacyOpen}
    </button>
  );
}

function LicenceGroup({ title, entries }: { title: string; entries: Licence[] }) {
  return (
    <div className="settings-licences-group">
      <h3>
        {title} <span className="settings-licences-count">{entries.length}</span>
      </h3>
      <ul>
        {entries.map((entry) => (
          <li key={`${entry.name}-${entry.version}`}>
            <span className="settings-licence-name">{entry.name}</span>
            <span className="settings-licence-version">{entry.version}</span>
            <span className="settings-licence-license">{entry.license}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}

export function Settings({ onClose }: SettingsProps) {
  const locale = useLocale();
  const theme = useThemeStore();
  const [about, setAbout] = useState<About | null>(null);
  const [autostart, setAutostart] = useState(false);
  const [barKeys, setBarKeys] = useState('');
  const [padKeys, setPadKeys] = useState('');
  const [barError, setBarError] = useState('');
  const [padError, setPadError] = useState('');
  const [ready, setReady] = useState(false);
  const [updating, setUpdating] = useState<Updating>(null);
  const [failure, setFailure] = useState<string | null>(null);
  // Read when a key arrives rather than when the Escape listener was made: the field reports the end
  // of its recording from an effect, and an Escape pressed right after must not meet a listener that
  // still sees it recording.
  const recording = useRef(false);
  const setRecording = useCallback((value: boolean) => {
    recording.current = value;
  }, []);
  const [opened, setOpened] = useState<LongText>(null);
  const [thirdParty, setThirdParty] = useState<ThirdParty | null>(null);
  const [fontLicense, setFontLicense] = useState('');
  const licencesAsked = useRef(false);
  const privacyId = useId();
  const licencesId = useId();

  const fail = useCallback((error: unknown) => setFailure(errorMessage(error)), []);

  // The four values at once; the page is ready only when all four answered.
  const loadSettings = useCallback(async () => {
    setFailure(null);
    setReady(false);
    try {
      const [on, barState, padState, aboutValue] = await Promise.all([
        api.getAutostart(),
        api.getBarHotkey(),
        api.getPadHotkey(),
        api.about(),
      ]);
      setAutostart(on);
      setBarKeys(barState.keys ?? '');
      setBarError(barState.error ?? '');
      setPadKeys(padState.keys ?? '');
      setPadError(padState.error ?? '');
      setAbout(aboutValue);
      setReady(true);
    } catch (error) {
      fail(error);
    }
  }, [fail]);

  useEffect(() => {
    void loadSettings();
  }, [loadSettings]);

  const toggleAutostart = async () => {
    const previous = autostart;
    const wanted = !previous;
    setFailure(null);
    setUpdating('autostart');
    setAutostart(wanted);
    try {
      await api.setAutostart(wanted);
      setAutostart(await api.getAutostart());
    } catch (error) {
      setAutostart(previous);
      fail(error);
    } finally {
      setUpdating(null);
    }
  };

  const chooseLanguage = async (value: string) => {
    if (value !== 'ko' && value !== 'en') return;
    setFailure(null);
    setUpdating('language');
    try {
      await localeStore.set(value as UiLocale);
    } catch (error) {
      fail(error);
    } finally {
      setUpdating(null);
    }
  };

  const chooseTheme = async (value: string) => {
    setFailure(null);
    setUpdating('theme');
    try {
      await themeStore.set(value as ThemeChoice);
    } catch (error) {
      fail(error);
    } finally {
      setUpdating(null);
    }
  };

  const setKeys = async (
    which: 'bar' | 'pad',
    keys: string,
    send: (keys: string | null) => Promise<HotkeyState>,
    show: (keys: string) => void,
    refuse: (error: string) => void,
  ) => {
    setUpdating(which);
    setFailure(null);
    try {
      const answer = await send(keys === '' ? null : keys);
      show(answer.keys ?? '');
      refuse(answer.error ?? '');
    } catch (error) {
      // A refused key keeps the old one working: only the row's message changes.
      refuse(errorMessage(error));
    } finally {
      setUpdating(null);
    }
  };

  const openSite = (page: SitePage) => {
    setFailure(null);
    api.openSite(page).catch(fail);
  };

  const openFolder = () => {
    setFailure(null);
    api.openDataFolder().catch(fail);
  };

  const saveUsageLog = () => {
    setFailure(null);
    api.saveUsageLog().catch(fail);
  };

  const toggle = (which: Exclude<LongText, null>) => {
    setOpened((current) => (current === which ? null : which));
    if (which !== 'licenses' || licencesAsked.current) return;
    licencesAsked.current = true;
    void (async () => {
      try {
        setThirdParty(await loadThirdParty());
        setFontLicense(await loadFontLicense().catch(() => ''));
      } catch (error) {
        // The next opening tries again.
        licencesAsked.current = false;
        fail(error);
      }
    })();
  };

  // Escape anywhere closes the page, unless something else took the key or needs it.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented || event.isComposing || recording.current) return;
      if (document.querySelector('dialog[open]')) return;
      onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  // The failure line floats over the bottom of the column; the body keeps room for it.
  const body = useRef<HTMLDivElement>(null);
  const failureLine = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const element = failureLine.current;
    const page = body.current;
    if (!page) return;
    if (!element) {
      page.style.removeProperty('--feedback-height');
      return;
    }
    const keepRoom = () => page.style.setProperty('--feedback-height', `${element.offsetHeight + FAILURE_ROOM}px`);
    keepRoom();
    const observer = new ResizeObserver(keepRoom);
    observer.observe(element);
    return () => observer.disconnect();
  }, [failure]);

  const busy = updating !== null;
  const policy = privacyPolicy(locale);
  return (
    <div className="ds-page settings-page" data-page="settings">
      <header className="ds-page-header">
        <div className="ds-column settings-header">
          <h1 className="settings-title">{settings.title}</h1>
          <IconButton icon="close" label={t('설정 닫기', 'Close settings')} onclick={onClose} />
        </div>
      </header>
      <div className="ds-page-body" ref={body}>
        <div className="ds-column settings-column">
          <Section title={settings.general}>
            <Row name="startup" icon={UI_ICONS.power} label={startup.label} note={settings.startupNote}>
              <Switch
                checked={autostart}
                label={startup.label}
                disabled={!ready || busy}
                onchange={() => void toggleAutostart()}
              />
            </Row>
            <Row name="language" icon={UI_ICONS.languages} label={settings.language} note={settings.languageNote}>
              <Segmented
                label={settings.language}
                value={locale}
                disabled={busy}
                options={[
                  { value: 'ko', label: '한국어' },
                  { value: 'en', label: 'English' },
                ]}
                onchange={(value) => void chooseLanguage(value)}
              />
            </Row>
            <Row name="theme" icon={SKILL_ICONS.contrast} label={settings.theme} note={settings.themeNote}>
              <Segmented
                label={settings.theme}
                value={theme.choice}
                disabled={updating === 'theme'}
                options={[
                  { value: 'system', label: settings.themeSystem },
                  { value: 'light', label: settings.themeLight },
                  { value: 'dark', label: settings.themeDark },
                ]}
                onchange={(value) => void chooseTheme(value)}
              />
            </Row>
          </Section>

          <Section title={settings.quick}>
            <KeyRow
              which="bar"
              copy={bar}
              keys={barKeys}
              error={barError}
              ready={ready}
              onRecordingChange={setRecording}
              onShortcut={(keys) => void setKeys('bar', keys, api.setBarHotkey, setBarKeys, setBarError)}
            />
            <KeyRow
              which="pad"
              copy={pad}
              keys={padKeys}
              error={padError}
              ready={ready}
              onRecordingChange={setRecording}
              onShortcut={(keys) => void setKeys('pad', keys, api.setPadHotkey, setPadKeys, setPadError)}
            />
          </Section>

          <Section title={settings.data}>
            <Row name="usage" icon={SKILL_ICONS.history} label={settings.usage} note={settings.usageNote}>
              <button type="button" className="ui-button" data-size="small" onClick={saveUsageLog}>
                {settings.usageSave}
              </button>
            </Row>
            <Row
              name="data"
              icon={SKILL_ICONS.folder}
              label={settings.dataLabel}
              note={settings.dataNote}
              title={about?.library_path}
            >
              <button type="button" className="ui-button" data-size="small" disabled={!about} onClick={openFolder}>
                {settings.openFolder}
              </button>
            </Row>
          </Section>

          <Section title={settings.info}>
            <Row
              name="program"
              icon={UI_ICONS.info}
              label={settings.appName}
              note={about ? `${t('버전 ', 'Version ')}${about.version}` : settings.checking}
            >
              <ExternalButton label={settings.checkUpdates} onClick={() => openSite('updates')} />
            </Row>
            <Row name="website" icon={SKILL_ICONS.globe} label={settings.website} note={SITE_HOST}>
              <ExternalButton label={settings.openSite} onClick={() => openSite('home')} />
            </Row>
            <Row name="contact" icon={SKILL_ICONS.mail} label={settings.contact} note={settings.contactNote}>
              <ExternalButton label={settings.openSite} onClick={() => openSite('support')} />
            </Row>
            <Row name="privacy" icon={UI_ICONS.shield} label={settings.privacy} note={settings.privacyNote}>
              <LongTextToggle open={opened === 'privacy'} controls={privacyId} onClick={() => toggle('privacy')} />
            </Row>
            {opened === 'privacy' && (
              <div className="settings-long-text" id={privacyId} data-text="privacy">
                <p className="settings-policy-effective">{policy.effective}</p>
                {policy.sections.map((section) => (
                  <div className="settings-policy-section" key={section.title}>
                    <h3>{section.title}</h3>
                    {section.body.map((paragraph) => (
                      <p key={paragraph}>{paragraph}</p>
                    ))}
                  </div>
                ))}
                <ExternalButton label={settings.privacyWeb} onClick={() => openSite('privacy')} />
              </div>
            )}
            <Row name="licenses" icon={UI_ICONS.fileText} label={settings.licenses} note={settings.licensesNote}>
              <LongTextToggle open={opened === 'licenses'} controls={licencesId} onClick={() => toggle('licenses')} />
            </Row>
            {opened === 'licenses' && (
              <div className="settings-long-text" id={licencesId} data-text="licenses">
                {thirdParty ? (
                  <>
                    <LicenceGroup title={settings.licensesCopied} entries={thirdParty.assets} />
                    <LicenceGroup title={settings.licensesScreen} entries={thirdParty.pages} />
                    <LicenceGroup title={settings.licensesNative} entries={thirdParty.native} />
                    {fontLicense !== '' && (
                      <details className="settings-font-license">
                        <summary>SUIT · SIL Open Font License 1.1</summary>
                        <pre>{fontLicense}</pre>
                      </details>
                    )}
                  </>
                ) : (
                  <p role="status">{settings.licensesLoading}</p>
                )}
              </div>
            )}
          </Section>
        </div>
      </div>
      {failure !== null && (
        <div className="settings-failure-layer">
          <div className="ds-column settings-failure" role="alert" ref={failureLine}>
            <span>{failure}</span>
            {!ready && (
              <button type="button" className="ui-button" data-size="small" onClick={() => void loadSettings()}>
                {t('다시 불러오기', 'Reload')}
              </button>
            )}
          </div>
        </div>
      )}
    </div>
  );
}
