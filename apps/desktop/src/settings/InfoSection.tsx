// The settings' section about the program: its version and the way to updates, the website and
// contact, and the privacy policy and the third-party licences opened under their rows.
import { useId, useRef, useState } from 'react';
import type { SitePage } from '../shared/api';
import { settings } from '../shared/text/copy-settings';
import { t, type UiLocale } from '../shared/text/i18n';
import { SKILL_ICONS, UI_ICONS } from '../shared/ui/icons';
import { privacyPolicy, SITE_HOST } from './privacy-policy';
import type { About } from '../shared/types';
import { ExternalButton, LongTextToggle, Row, Section } from './rows';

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

const loadThirdParty = (): Promise<ThirdParty> =>
  import('./third-party.json').then((module) => module.default as ThirdParty);

// The font's licence text; any answer that is not a success leaves it out.
async function loadFontLicense(): Promise<string> {
  const response = await fetch(FONT_LICENSE);
  return response.ok ? response.text() : '';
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

export interface InfoSectionProps {
  locale: UiLocale;
  about: About | null;
  openSite(page: SitePage): void;
  fail(error: unknown): void;
}

export function InfoSection({ locale, about, openSite, fail }: InfoSectionProps) {
  const [opened, setOpened] = useState<LongText>(null);
  const [thirdParty, setThirdParty] = useState<ThirdParty | null>(null);
  const [fontLicense, setFontLicense] = useState('');
  const licencesAsked = useRef(false);
  const privacyId = useId();
  const licencesId = useId();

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

  const policy = privacyPolicy(locale);
  return (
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
  );
}
