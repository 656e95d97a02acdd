import '../../styles/modal.css';
import { useEffect, useId, useRef, type KeyboardEvent, type MouseEvent, type ReactNode } from 'react';

export interface ModalProps {
  title: string;
  onClose: () => void;
  children?: ReactNode;
  busy?: boolean;
  wide?: boolean;
  medium?: boolean;
  gallery?: boolean;
  staticBackdrop?: boolean;
  headed?: boolean;
}

const FOCUSABLE =
  'button:not(:disabled), input:not(:disabled), select:not(:disabled), textarea:not(:disabled), a[href], [tabindex="0"]';

// The controls Tab may reach: laid out (not hidden) and outside any inert region.
function focusables(dialog: HTMLElement): HTMLElement[] {
  return [...dialog.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (el) => el.getClientRects().length > 0 && !el.closest('[inert]'),
  );
}

// A modal dialog: open exactly while it is on the page. It never closes by itself: Escape and a press
// on the backdrop ask the owner through onClose, unless it is busy (and, for the backdrop, unless the
// backdrop is static).
export function Modal({
  title,
  onClose,
  children,
  busy = false,
  wide = false,
  medium = false,
  gallery = false,
  staticBackdrop = false,
  headed = true,
}: ModalProps) {
  const ref = useRef<HTMLDialogElement>(null);
  const titleId = useId();
  const latest = useRef({ onClose, busy, staticBackdrop });
  latest.current = { onClose, busy, staticBackdrop };

  useEffect(() => {
    const dialog = ref.current;
    if (!dialog) return;
    const before = document.activeElement as HTMLElement | null;
    if (!dialog.open) dialog.showModal();
    return () => {
      if (dialog.open) dialog.close();
      if (before?.isConnected) before.focus();
    };
  }, []);

  useEffect(() => {
    const dialog = ref.current;
    if (!dialog) return;
    // The dialog's own cancel (Escape) would close it behind the owner's back.
    const cancel = (event: Event) => event.preventDefault();
    dialog.addEventListener('cancel', cancel);
    return () => dialog.removeEventListener('cancel', cancel);
  }, []);

  const onKeyDown = (event: KeyboardEvent<HTMLDialogElement>) => {
    const dialog = event.currentTarget;
    if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      if (!latest.current.busy) latest.current.onClose();
      return;
    }
    if (event.key !== 'Tab') return;
    const candidates = focusables(dialog);
    event.preventDefault();
    if (candidates.length === 0) {
      dialog.focus();
      return;
    }
    const at = candidates.indexOf(document.activeElement as HTMLElement);
    const next = event.shiftKey
      ? at <= 0
        ? candidates.length - 1
        : at - 1
      : at < 0 || at === candidates.length - 1
        ? 0
        : at + 1;
    candidates[next].focus();
  };

  // A click that lands on the dialog element itself, outside its box, is a press on the backdrop.
  const onClick = (event: MouseEvent<HTMLDialogElement>) => {
    if (event.target !== event.currentTarget) return;
    const box = event.currentTarget.getBoundingClientRect();
    const inside =
      event.clientX >= box.left &&
      event.clientX <= box.right &&
      event.clientY >= box.top &&
      event.clientY <= box.bottom;
    if (inside || latest.current.busy || latest.current.staticBackdrop) return;
    latest.current.onClose();
  };

  const width = wide ? 'wide' : medium ? 'medium' : gallery ? 'gallery' : 'standard';
  return (
    <dialog
      ref={ref}
      className="ds-modal"
      data-width={width}
      aria-labelledby={headed ? titleId : undefined}
      aria-label={headed ? undefined : title}
      aria-busy={busy || undefined}
      tabIndex={-1}
      onKeyDown={onKeyDown}
      onClick={onClick}
    >
      {headed && (
        <h2 id={titleId} className="ds-modal-title">
          {title}
        </h2>
      )}
      <div className="ds-modal-body">{children}</div>
    </dialog>
  );
}
