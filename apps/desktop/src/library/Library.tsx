// The library on the home page: the person's own buttons, then the built-in buttons of the packs,
// each pressed in place with its progress and outcome on its face. Everything is drawn from the
// window's stores and searched in memory; the program is asked again only when it says the library
// changed, or when the window comes back into use.
import { memo, useEffect, useMemo, useRef, useState } from 'react';
import { padCopy } from '../shared/text/copy';
import { builtInDescription, buttonDisplayName } from '../shared/text/display-name';
import { t, useLocale } from '../shared/text/i18n';
import { skillIconPaths, UI_ICONS } from '../shared/ui/icons';
import { useModel } from '../shared/observable';
import type { ButtonStatus } from '../shared/run/button-status';
import { PadRun, type PadRunHost } from '../shared/run/run';
import { runState } from '../shared/run/state';
import {
  appearanceStore,
  builtinSummary,
  deckStore,
  modeStore,
  skillStore,
  userSkills,
  useStore,
} from '../shared/store';
import { visibleAppearance, faceStyle } from '../shared/button-appearance';
import type { ButtonAppearance, SkillSummary } from '../shared/types';
import { SearchField } from '../shared/ui/ds/SearchField';
import { Icon } from '../shared/ui/Icon';
import { StatusBadge } from '../shared/ui/StatusBadge';

export interface LibraryProps {
  // Opens the editor of a saved button (a schedule is set there, a missing target chosen again).
  onEdit?: (id: string) => void;
}

interface Entry {
  skill: SkillSummary;
  name: string;
  description: string;
  builtIn: boolean;
}

const matches = (entry: Entry, words: string[]) => {
  const text = `${entry.name} ${entry.description}`.toLowerCase();
  return words.every((word) => text.includes(word));
};

// Starts the window's stores for the life of the page that shows them.
function useLibraryStores(): void {
  useEffect(() => {
    const stops = [runState.start(), skillStore.follow(), appearanceStore.follow(), modeStore.follow()];
    void skillStore.load();
    void deckStore.load();
    void appearanceStore.load();
    return () => {
      for (const stop of stops) stop();
    };
  }, []);
}

// Drawn from its own stores only: the page around it redraws often while the home opens (every answer
// that lands moves one of its models), and a library of hundreds of buttons is not drawn again for it.
export const Library = memo(function Library({ onEdit }: LibraryProps) {
  const locale = useLocale();
  useLibraryStores();
  const skills = useStore(skillStore);
  const decks = useStore(deckStore);
  const appearances = useStore(appearanceStore);
  useStore(modeStore);
  useModel(runState);
  const [query, setQuery] = useState('');
  const [reminded, setReminded] = useState<string | null>(null);
  const editRef = useRef(onEdit);
  editRef.current = onEdit;

  const pad = useMemo(() => {
    const host: PadRunHost = {
      paused: false,
      get unavailable() {
        return runState.busy || modeStore.busy;
      },
      name: (skill) => buttonDisplayName(skill.name, skillStore.state.details.get(skill.id)?.action, skill.id),
      edit: (id) => editRef.current?.(id),
      closeMenu: () => {},
      asked: () => {},
      remind: (id) => setReminded(id),
      reload: async () => {
        await Promise.all([skillStore.load(), deckStore.load()]);
      },
    };
    return new PadRun(host);
  }, []);
  useEffect(() => () => pad.dispose(), [pad]);
  useModel(pad);

  // The entries move only with the lists, their details and the language, not with every run state.
  const own: Entry[] = useMemo(
    () =>
      userSkills(skills.skills, decks.templates).map((skill) => ({
        skill,
        name: buttonDisplayName(skill.name, skills.details.get(skill.id)?.action, skill.id),
        description: skills.details.get(skill.id)?.shortcut ?? '',
        builtIn: false,
      })),
    [skills.skills, skills.details, decks.templates, locale],
  );
  // The program lists the built-in buttons it offers after the own ones; a pack's other templates
  // (those that need the browser extension) are left out here as they are there.
  const builtIn: Entry[] = useMemo(() => {
    const offered = new Set(skills.skills.map((skill) => skill.id));
    return decks.templates
      .filter((template) => offered.has(template.skill.id))
      .map((template) => {
        const { actions, name } = template.skill;
        const action = actions.length === 1 ? actions[0] : undefined;
        return {
          skill: builtinSummary(template),
          name: buttonDisplayName(name, action, template.skill.id),
          description: builtInDescription(template.description, name, action, template.skill.id),
          builtIn: true,
        };
      });
  }, [skills.skills, decks.templates, locale]);
  const words = query.trim().toLowerCase().split(/\s+/u).filter(Boolean);
  const shownOwn = own.filter((entry) => matches(entry, words));
  const shownBuiltIn = builtIn.filter((entry) => matches(entry, words));
  const failure = skills.error ?? decks.error;

  const key = (entry: Entry) => {
    const { skill } = entry;
    const note = pad.note(skill);
    return (
      <LibraryKey
        key={skill.id}
        entry={entry}
        status={pad.status(skill)}
        label={`${entry.name} ${pad.verb(skill, skills.details.get(skill.id)?.action)}${note ? ` · ${note}` : ''}`}
        appearance={appearances.items[skill.id]}
        working={pad.working(skill)}
        reminded={runState.busy && reminded === skill.id}
        pad={pad}
      />
    );
  };

  const section = (title: string, entries: Entry[], empty: string) => (
    <section className="library-section" aria-label={title}>
      <h2 className="library-heading">{title}</h2>
      {entries.length === 0 ? <p className="library-empty">{empty}</p> : <ul className="library-grid">{entries.map(key)}</ul>}
    </section>
  );

  return (
    <div className="library" data-library>
      <SearchField
        value={query}
        label={t('버튼 검색', 'Search buttons')}
        placeholder={t('버튼 검색', 'Search buttons')}
        oninput={setQuery}
        className="library-search"
      />
      {failure && (
        <div className="library-notice" role="alert">
          <Icon path={UI_ICONS.alert} size={16} />
          <span>{failure}</span>
          <button type="button" className="ui-button" data-size="small" onClick={() => void pad.retry()}>
            {padCopy.retry}
          </button>
        </div>
      )}
      <div className="library-status" role="status" aria-live="polite">
        {pad.trouble && (
          <div className="library-notice" data-kind="trouble">
            <span>{pad.trouble}</span>
            {(pad.retrySkill || !pad.fixSkill) && (
              <button type="button" className="ui-button" data-size="small" onClick={() => void pad.retry()}>
                {padCopy.retry}
              </button>
            )}
            {pad.fixSkill && (
              <button type="button" className="ui-button" data-size="small" onClick={() => onEdit?.(pad.fixSkill!.id)}>
                {padCopy.edit}
              </button>
            )}
            <button type="button" className="ui-button" data-variant="ghost" data-size="small" onClick={() => pad.dismiss()}>
              {t('닫기', 'Close')}
            </button>
          </div>
        )}
        {pad.blocked && !pad.trouble && <p className="library-blocked">{pad.blocked}</p>}
      </div>
      {section(
        t('내 버튼', 'My buttons'),
        shownOwn,
        words.length ? t('일치하는 버튼이 없습니다.', 'No matching buttons.') : padCopy.emptySaved,
      )}
      {section(
        t('기본 버튼', 'Built-in buttons'),
        shownBuiltIn,
        decks.loading || (decks.templates.length === 0 && !decks.error) ? padCopy.loading : t('일치하는 버튼이 없습니다.', 'No matching buttons.'),
      )}
    </div>
  );
});

interface LibraryKeyProps {
  entry: Entry;
  status: ButtonStatus;
  // The key's accessible name: the button's name, what a press does, and its note.
  label: string;
  appearance: ButtonAppearance | undefined;
  working: boolean;
  reminded: boolean;
  pad: PadRun;
}

// Whether a key's props show the same: its entry is compared by what it holds, since the list is
// worked out anew whenever the buttons' details arrive, and most of its entries come out the same;
// every other prop as `memo` would.
function sameKey({ entry: a, ...before }: LibraryKeyProps, { entry: b, ...after }: LibraryKeyProps): boolean {
  if (a.skill !== b.skill || a.name !== b.name || a.description !== b.description || a.builtIn !== b.builtIn)
    return false;
  const names = Object.keys(before) as (keyof typeof before)[];
  return names.length === Object.keys(after).length && names.every((name) => before[name] === after[name]);
}

// One key of the library, drawn again only when what it shows changes: a run, a look or a name.
const LibraryKey = memo(function LibraryKey({ entry, status, label, appearance, working, reminded, pad }: LibraryKeyProps) {
  const { skill } = entry;
  const look = faceStyle(visibleAppearance(appearance));
  const embedded = skill.icon.kind === 'embedded';
  return (
    <li>
      <button
        type="button"
        className="ds-key library-key"
        data-status={status}
        data-face={look.color ? 'colour' : undefined}
        data-reminded={reminded || undefined}
        aria-busy={working || undefined}
        aria-label={label}
        style={{ background: look.background === 'transparent' ? undefined : look.background, color: look.color ?? undefined }}
        onClick={() => void pad.run(skill)}
      >
        <span className="library-key-icon" style={{ color: look.iconColor ?? undefined }}>
          {embedded ? <img src={skill.icon.value} alt="" /> : <Icon path={skillIconPaths(skill.icon.value)} size={24} />}
        </span>
        <span className="library-key-text">
          <span className="library-key-name">{entry.name}</span>
          {entry.description && <span className="library-key-note">{entry.description}</span>}
        </span>
        <StatusBadge status={status} />
      </button>
    </li>
  );
}, sameKey);
