// The setup screen of a button: its name, the one setting its function still needs, its look and its
// shortcut.
// It calls no command itself; every change goes to the editor through the callbacks.
import { useEffect, useId, useRef, useState } from 'react';
import { skillFlow } from '../shared/text/copy-editor';
import { buttonDisplayName } from '../shared/text/display-name';
import { t, useLocale } from '../shared/text/i18n';
import { NAME_LIMIT, type FailureTarget } from './model';
import type { SkillTemplate } from '../shared/templates';
import type { Action, AppChoice, ButtonAppearance, CaptureOutput, Skill } from '../shared/types';
import { ReservationStatus } from './ReservationStatus';
import { ShortcutField } from '../settings/ShortcutField';
import { SimpleAppearance } from './SimpleAppearance';
import { SkillSetting } from './SkillSetting';

export interface SkillSetupProps {
  template: SkillTemplate | undefined;
  skill: Skill;
  appearance: ButtonAppearance;
  shortcut: string;
  fullCaptureOutput: CaptureOutput;
  legacy: boolean;
  problem: string | null;
  failureTarget: FailureTarget;
  failure: string;
  // Moved whenever the name field should take the focus.
  focusName?: number;
  onName: (name: string) => void;
  onAction: (action: Action, suggestedName?: string, choice?: AppChoice) => void;
  onAppIcon: (url: string | null) => void;
  onShortcut: (shortcut: string) => void;
  onFieldFocus?: (field: 'name' | 'shortcut') => void;
  onRecordingChange?: (recording: boolean) => void;
  // The look rows show when the editor takes their choices.
  onIcon?: (name: string) => void;
  onColor?: (colour: string) => void;
  onIconColor?: (colour: string) => void;
}

export function SkillSetup({
  template,
  skill,
  appearance,
  shortcut,
  fullCaptureOutput,
  legacy,
  problem,
  failureTarget,
  failure,
  focusName = 0,
  onName,
  onAction,
  onAppIcon,
  onShortcut,
  onFieldFocus,
  onRecordingChange,
  onIcon,
  onColor,
  onIconColor,
}: SkillSetupProps) {
  useLocale();
  const nameId = useId();
  const shortcutId = useId();
  const nameField = useRef<HTMLInputElement>(null);
  const [nameEdited, setNameEdited] = useState(false);
  const [shortcutOpen, setShortcutOpen] = useState(false);
  const action = skill.actions[0];
  const schedule = action?.type === 'program_schedule';

  useEffect(() => {
    if (failureTarget === 'shortcut') setShortcutOpen(true);
  }, [failureTarget, failure]);
  useEffect(() => {
    if (focusName > 0) nameField.current?.focus();
  }, [focusName]);

  const asks = action !== undefined && template !== undefined && (template.setting !== 'none' || Boolean(template.usageNote));
  const actionFailure = failureTarget === 'action' ? failure : '';

  return (
    <div className="skill-setup">
      <div className="setup-field">
        <label className="setting-label" htmlFor={nameId}>
          {skillFlow.nameLabel}
        </label>
        <input
          ref={nameField}
          id={nameId}
          className="cn-input"
          maxLength={NAME_LIMIT}
          value={nameEdited ? skill.name : buttonDisplayName(skill.name, action)}
          aria-invalid={failureTarget === 'name' || undefined}
          onFocus={() => onFieldFocus?.('name')}
          onChange={(event) => {
            setNameEdited(true);
            onName(event.currentTarget.value);
          }}
        />
        {failureTarget === 'name' && failure && (
          <p className="setting-problem" data-danger role="alert">
            {failure}
          </p>
        )}
      </div>

      {legacy ? (
        <p className="setting-note">{skillFlow.legacy}</p>
      ) : (
        asks && (
          <SkillSetting
            template={template}
            action={action}
            fullCaptureOutput={fullCaptureOutput}
            problem={problem !== null && problem === actionFailure ? null : problem}
            appIcon={appearance.app_icon_data_url ?? null}
            onChange={onAction}
            onAppIcon={onAppIcon}
          />
        )
      )}
      {actionFailure && (
        <p className="setting-problem" data-danger role="alert">
          {actionFailure}
        </p>
      )}

      {onColor && (
        <SimpleAppearance
          icon={skill.icon.kind === 'builtin' ? skill.icon.value : null}
          background={appearance.background}
          iconColor={appearance.icon_color}
          onIcon={onIcon}
          onColor={onColor}
          onIconColor={onIconColor}
        />
      )}

      {schedule && <ReservationStatus id={skill.id} />}
      {!schedule && (
        <section className="setup-shortcut" data-open={shortcutOpen || undefined}>
          <button
            type="button"
            className="setup-section-toggle"
            aria-expanded={shortcutOpen}
            aria-controls={shortcutId}
            onClick={() => setShortcutOpen((open) => !open)}
          >
            <span>{skillFlow.shortcutLabel}</span>
            <span className="setup-section-value">{shortcut || t('선택', 'Optional')}</span>
          </button>
          {shortcutOpen && (
            <div id={shortcutId} className="setup-section-body">
              <ShortcutField
                kind="기능"
                shortcut={shortcut}
                exceptId={skill.id}
                labelled={false}
                failureTarget={failureTarget}
                failure={failure}
                onFieldFocus={() => onFieldFocus?.('shortcut')}
                onRecordingChange={onRecordingChange}
                onShortcut={onShortcut}
              />
              {template?.systemShortcut && (
                <p className="setting-note">
                  {skillFlow.windowsShortcut} {template.systemShortcut}
                </p>
              )}
            </div>
          )}
        </section>
      )}
    </div>
  );
}
