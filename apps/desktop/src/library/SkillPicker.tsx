// The function catalogue the button editor shows first for a new button: the offered templates by
// deck, or every match of a search over all of them, the ones recommended for this PC first. The open
// deck and the search text belong to the caller, which keeps them across the setup screen.
import { useEffect, useRef } from 'react';
import { skillFlow } from '../shared/text/copy-editor';
import { t, useLocale } from '../shared/text/i18n';
import { skillIconPaths } from '../shared/ui/icons';
import {
  deckName,
  SKILL_DECKS,
  type SkillDeck,
  type SkillEnvironment,
  type SkillTemplate,
} from '../shared/templates';
import {
  availableSkillTemplates,
  isRecommended,
  matchesSkillSearch,
  unavailableReason,
} from '../shared/template-setup';
import { SearchField } from '../shared/ui/ds/SearchField';
import { Icon } from '../shared/ui/Icon';

export const ALL_DECKS = '전체';
export type PickerDeck = SkillDeck | typeof ALL_DECKS;

export interface SkillPickerProps {
  chosen: string | null;
  environment: SkillEnvironment;
  onPick: (template: SkillTemplate) => void;
  deck: PickerDeck;
  onDeck: (deck: PickerDeck) => void;
  query: string;
  onQuery: (query: string) => void;
}

// The decks that hold at least one offered template, in deck order, after "All".
export const pickerDecks = (): PickerDeck[] => [
  ALL_DECKS,
  ...SKILL_DECKS.filter((deck) => availableSkillTemplates.some((template) => template.deck === deck)),
];

// What the picker lists: a search over every offered template, else the open deck; the usable
// recommended ones first, each group in catalogue order.
export function pickerTemplates(deck: PickerDeck, query: string, environment: SkillEnvironment): SkillTemplate[] {
  const searching = query.trim() !== '';
  const listed = availableSkillTemplates.filter((template) =>
    searching ? matchesSkillSearch(template, query) : deck === ALL_DECKS || template.deck === deck,
  );
  const first = (template: SkillTemplate) =>
    unavailableReason(template, environment) === null && isRecommended(template, environment);
  return [...listed.filter(first), ...listed.filter((template) => !first(template))];
}

export function SkillPicker({ chosen, environment, onPick, deck, onDeck, query, onQuery }: SkillPickerProps) {
  useLocale();
  const list = useRef<HTMLUListElement>(null);
  const searching = query.trim() !== '';
  const templates = pickerTemplates(deck, query, environment);

  // On opening, the card of the chosen template takes the focus and comes into view.
  useEffect(() => {
    const card = chosen ? list.current?.querySelector<HTMLButtonElement>(`[data-template="${CSS.escape(chosen)}"]`) : null;
    card?.focus({ preventScroll: true });
    card?.scrollIntoView?.({ block: 'nearest' });
    // Only on opening: a later choice is the person's own press.
  }, []);

  return (
    <div className="skill-picker" data-skill-picker>
      <SearchField
        value={query}
        label={skillFlow.searchLabel}
        placeholder={skillFlow.searchPlaceholder}
        oninput={onQuery}
        clearLabel={skillFlow.clearSearch}
      />
      {searching ? (
        <p className="skill-picker-searching">{skillFlow.searchingAll}</p>
      ) : (
        <div className="ui-tabs" role="tablist" aria-label={t('기능 묶음', 'Categories')}>
          {pickerDecks().map((entry) => (
            <button
              key={entry}
              type="button"
              role="tab"
              aria-selected={entry === deck}
              onClick={() => onDeck(entry)}
            >
              {entry === ALL_DECKS ? skillFlow.allDeck : deckName(entry)}
            </button>
          ))}
        </div>
      )}
      {templates.length === 0 ? (
        <div className="skill-picker-empty">
          <p>{skillFlow.noResult}</p>
          {searching && (
            <button type="button" className="ui-button" data-size="small" onClick={() => onQuery('')}>
              {skillFlow.clearSearch}
            </button>
          )}
        </div>
      ) : (
        <ul className="library-grid" ref={list}>
          {templates.map((template) => {
            const reason = unavailableReason(template, environment);
            return (
              <li key={template.id}>
                <button
                  type="button"
                  className="ds-key library-key"
                  data-template={template.id}
                  aria-pressed={template.id === chosen}
                  disabled={reason !== null}
                  onClick={() => onPick(template)}
                >
                  <span className="library-key-icon">
                    <Icon path={skillIconPaths(template.iconName)} size={24} />
                  </span>
                  <span className="library-key-text">
                    <span className="library-key-name">
                      {template.name}
                      {reason === null && template.systemShortcut && (
                        <span className="skill-picker-chord" title={skillFlow.windowsShortcut}>
                          <span className="sr-only">{skillFlow.windowsShortcut} </span>
                          {template.systemShortcut}
                        </span>
                      )}
                    </span>
                    <span className="library-key-note">{reason ?? template.description}</span>
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
