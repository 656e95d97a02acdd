// The pages' one road to the program's own commands: `api`, one typed wrapper per command, named after
// it in lower camel case, sending exactly the command's argument object (./commands). No page
// component names a command itself (the locale store's two commands are the one exception), so
// renaming a command changes one line there. The wrappers keep no state, catch nothing and retry
// nothing: each resolves with the reply value or rejects with the failure exactly as native code sent
// it, and the caller decides what a failure means. Beside them, what a page needs to read a failure.
import { errorText, TASK_FAILED } from './text/native-text';
import type { UiError } from './types';

export type { HotkeyState, PadOnboarding, ShortcutStatus, TabStash } from './generated/contract';

export type { DeviceKind, OnboardingPart, Reservation, SitePage, SurfaceLabel } from './commands';
export * as api from './commands';

export type Api = typeof import('./commands');

// True for a failure that came from the program's own failure mapping. `repairable` and `code` are
// not looked at.
export function isUiError(value: unknown): value is UiError {
  return (
    typeof value === 'object' &&
    value !== null &&
    typeof (value as { message?: unknown }).message === 'string'
  );
}

// The program's answer to a command it does not serve: the dispatcher's plain text, never a UiError.
export function isUnknownCommand(value: unknown, cmd: string): boolean {
  return value === `Command ${cmd} not found`;
}

// Another action holds the exclusive-action slot: shown as guidance, not as a failure.
export function isBusyError(value: unknown): boolean {
  return isUiError(value) && value.code === 'busy';
}

// The sentence to show for any failure. Only a UiError's own message, or one fixed sentence, reaches a
// screen; anything else (an argument the shell refused, an unknown command, a lost connection) goes to
// the console for diagnosis.
export function errorMessage(value: unknown): string {
  if (isUiError(value)) return errorText(value);
  console.error('ostrel: unexpected error', value);
  return errorText(TASK_FAILED);
}
