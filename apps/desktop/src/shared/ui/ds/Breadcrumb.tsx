import '../../../styles/breadcrumb.css';
import { Fragment, type ReactNode } from 'react';
import { MARK_PATHS } from '../icons';
import { t, useLocale } from '../../text/i18n';

export interface Crumb {
  label: string;
  onclick: () => void;
}

export interface BreadcrumbProps {
  trail?: Crumb[];
  title: string;
  onhome: () => void;
  homeLabel?: string;
  disabled?: boolean;
  actions?: ReactNode;
}

// The program's mark: drawn mitred with flat ends, unlike the rounded interface icons.
function Mark() {
  return (
    <svg
      width={24}
      height={24}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.5}
      strokeLinejoin="miter"
      strokeLinecap="butt"
      aria-hidden="true"
      focusable="false"
    >
      {MARK_PATHS.map((d) => (
        <path key={d} d={d} />
      ))}
    </svg>
  );
}

// Where the page is: the home crumb, the trail, and the page title as the page's main heading. The
// crumb that Escape and a back button mean carries data-back for the page to find.
export function Breadcrumb({ trail = [], title, onhome, homeLabel, disabled = false, actions }: BreadcrumbProps) {
  useLocale();
  const home = homeLabel ?? t('대시보드로 돌아가기', 'Back to the dashboard');
  return (
    <nav className="ds-breadcrumb" aria-label={t('현재 위치', 'Current location')}>
      <button
        type="button"
        className="ds-crumb ds-crumb-home"
        title={home}
        aria-label={`KESTOVAN · ${home}`}
        data-back={trail.length === 0 || undefined}
        disabled={disabled}
        onClick={onhome}
      >
        <Mark />
        <span>KESTOVAN</span>
      </button>
      {trail.map((crumb, i) => (
        <Fragment key={`${i}-${crumb.label}`}>
          <span className="ds-crumb-separator" aria-hidden="true">
            /
          </span>
          <button
            type="button"
            className="ds-crumb"
            data-back={i === trail.length - 1 || undefined}
            disabled={disabled}
            onClick={crumb.onclick}
          >
            {crumb.label}
          </button>
        </Fragment>
      ))}
      <span className="ds-crumb-separator" aria-hidden="true">
        /
      </span>
      <h1 className="ds-crumb-title" aria-current="page">
        {title}
      </h1>
      {actions && <div className="ds-breadcrumb-actions">{actions}</div>}
    </nav>
  );
}
