// The settings page's pieces: a section, a row with its icon, label and note, a button that opens a
// page on the web, a summoning key's row, and the toggle of a long text under a row.
import { useId, type ReactNode } from 'react';
import { Icon } from '../shared/ui/Icon';
import { ShortcutField } from './ShortcutField';
import { settings } from '../shared/text/copy-settings';
import { UI_ICONS, type IconPaths } from '../shared/ui/icons';

export function Row({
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

export function Section({ title, children }: { title: string; children: ReactNode }) {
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

export function ExternalButton({ label, onClick, disabled }: { label: string; onClick: () => void; disabled?: boolean }) {
  return (
    <button type="button" className="ui-button" data-size="small" disabled={disabled} onClick={onClick}>
      {label}
      <Icon path={UI_ICONS.externalLink} size={16} />
    </button>
  );
}

// One summoning key: its name, a note that says what the key does (or what setting one would do),
// and, once the page is ready, the key field with the last refusal under it.
export function KeyRow({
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
export function LongTextToggle({ open, controls, onClick }: { open: boolean; controls: string; onClick: () => void }) {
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
