// The settings page of the home window: one column of four sections (what the person changes first,
// the two summoning keys, what the program keeps, what the program is). Every control takes effect at
// once; there is no save button, and nothing here quits the program. The home root creates the page
// when it opens and drops it when it closes, so each opening reads its values again.
import '../styles/settings.css';
import { api } from '../shared/api';
import { bar } from '../shared/text/copy-bar';
import { pad, settings, startup } from '../shared/text/copy-settings';
import { t, useLocale } from '../shared/text/i18n';
import { SKILL_ICONS, UI_ICONS } from '../shared/ui/icons';
import { useThemeStore } from '../shared/theme';
import { InfoSection } from './InfoSection';
import { KeyRow, Row, Section } from './rows';
import { useSettings } from './use-settings';
import { IconButton } from '../shared/ui/ds/IconButton';
import { Segmented } from '../shared/ui/ds/Segmented';
import { Switch } from '../shared/ui/ds/Switch';

export interface SettingsProps {
  onClose: () => void;
}

export function Settings({ onClose }: SettingsProps) {
  const locale = useLocale();
  const theme = useThemeStore();
  const {
    about,
    autostart,
    barKeys,
    padKeys,
    barError,
    padError,
    setBarKeys,
    setPadKeys,
    setBarError,
    setPadError,
    ready,
    updating,
    failure,
    fail,
    setRecording,
    loadSettings,
    toggleAutostart,
    chooseLanguage,
    chooseTheme,
    setKeys,
    openSite,
    openFolder,
    saveUsageLog,
    body,
    failureLine,
  } = useSettings(onClose);

  const busy = updating !== null;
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

          <InfoSection locale={locale} about={about} openSite={openSite} fail={fail} />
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
