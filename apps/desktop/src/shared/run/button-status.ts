// The statuses a button can show, their words in each language, and how a mode's status follows
// from the active mode and the last mode change.
import { t } from '../text/i18n';
import type { ActiveMode, ModeTransition } from '../types';

export type ButtonStatus =
  | 'idle'
  | 'running'
  | 'succeeded'
  | 'failed'
  | 'partial'
  | 'cancelled'
  | 'off'
  | 'on'
  | 'applying'
  | 'restoring'
  | 'attention'
  | 'changing'
  | 'unavailable';

const LABELS: Record<ButtonStatus, [string, string]> = {
  idle: ['기본', 'Ready'],
  running: ['실행 중', 'Running'],
  succeeded: ['완료', 'Done'],
  failed: ['실패', 'Failed'],
  partial: ['일부 완료', 'Partly done'],
  cancelled: ['중단', 'Canceled'],
  off: ['꺼짐', 'Off'],
  on: ['켜짐', 'On'],
  applying: ['켜는 중', 'Turning on'],
  restoring: ['끄는 중', 'Turning off'],
  attention: ['확인 필요', 'Needs attention'],
  changing: ['변경 중', 'Changing'],
  unavailable: ['확인 불가', 'Unavailable'],
};

// In the interface language at the moment of the call.
export function statusLabel(status: ButtonStatus): string {
  const [korean, english] = LABELS[status];
  return t(korean, english);
}

export function statusBusy(status: ButtonStatus): boolean {
  return status === 'running' || status === 'applying' || status === 'restoring' || status === 'changing';
}

export function modeButtonStatus(
  id: string,
  mode: ActiveMode | null,
  transition: ModeTransition | null,
): ButtonStatus {
  const own = transition?.id === id ? transition : null;
  if (own && !own.finished) return own.phase;
  if (mode?.id === id) return mode.state === 'needs_attention' ? 'attention' : 'on';
  if (own?.error) return 'attention';
  return 'off';
}

export type PreviewKind = 'mode' | 'skill' | 'mute' | 'output' | 'volume' | 'open' | 'brightness' | 'capture';

// The statuses an editor's preview cycles through.
export function previewStatuses(kind: PreviewKind): readonly ButtonStatus[] {
  switch (kind) {
    case 'mode':
      return ['off', 'applying', 'on', 'restoring', 'attention'];
    case 'mute':
      return ['off', 'on', 'changing', 'unavailable', 'failed'];
    case 'output':
    case 'volume':
      return ['idle', 'changing', 'unavailable', 'failed'];
    case 'open':
      return ['idle', 'failed'];
    default:
      return ['idle', 'running', 'succeeded', 'failed', 'partial', 'cancelled'];
  }
}
