// The flow, device and start records of the skill model and the desktop program, as they cross the
// command channel. Declarations only; the JSON forms are the native side's.
import type { Action, AppRef, WindowPreset } from './types';

export type TargetKind = 'app' | 'files' | 'device';

export type TargetValue =
  | { kind: 'app'; app: AppRef }
  | { kind: 'files'; paths: string[] }
  | { kind: 'device'; id: string };

// A named placeholder of a flow: fixed in advance, or bound when the flow runs.
export interface TargetSlot {
  id: string;
  name: string;
  kind: TargetKind;
  fixed?: TargetValue | null;
}

export type FailurePolicy = 'stop' | 'continue';

export type Condition =
  | { kind: 'app_available'; app: AppRef }
  | { kind: 'app_running'; app: AppRef }
  | { kind: 'device_connected'; id: string }
  | { kind: 'input_provided'; slot: string }
  | { kind: 'current_tab_duplicate' };

export type BatchFileOperation =
  | { kind: 'copy'; folder: string }
  | { kind: 'move'; folder: string }
  | { kind: 'rename'; prefix: string; suffix: string; start: number };

export type TargetDeviceOperation =
  | { kind: 'volume'; percent: number }
  | { kind: 'output_mute'; muted: boolean }
  | { kind: 'microphone_mute'; muted: boolean }
  | { kind: 'brightness'; percent: number }
  | { kind: 'select_output' };

export type TabOperation = 'close' | 'pin' | 'unpin' | 'mute' | 'unmute' | 'collect_links';

export type FlowStep =
  | { kind: 'each_tab'; operation: TabOperation; duplicates_only: boolean }
  | { kind: 'action'; action: Action; on_error?: FailurePolicy }
  | { kind: 'parallel'; actions: Action[] }
  | { kind: 'if'; condition: Condition; then_steps: FlowStep[]; else_steps?: FlowStep[] }
  | { kind: 'target_app'; slot: string; preset?: WindowPreset | null }
  | { kind: 'target_device'; slot: string; operation: TargetDeviceOperation; on_error?: FailurePolicy }
  | { kind: 'each_file'; slot: string; operation: BatchFileOperation; on_error?: FailurePolicy }
  | { kind: 'call'; skill_id: string }
  | { kind: 'wait'; milliseconds: number }
  | { kind: 'remember'; name: string; settings: DeviceSetting[] }
  | { kind: 'restore'; name: string };

export interface Flow {
  targets?: TargetSlot[];
  steps: FlowStep[];
}

// One setting of one device; `output_device` is the system's default playback device.
export type DeviceSetting =
  | { kind: 'volume'; device_id: string }
  | { kind: 'output_mute'; device_id: string }
  | { kind: 'microphone_mute'; device_id: string }
  | { kind: 'brightness'; device_id: string }
  | { kind: 'output_device' };

// Adjacently tagged: the tag under `kind`, the content under `value`.
export type DeviceValue =
  | { kind: 'percent'; value: number }
  | { kind: 'toggle'; value: boolean }
  | { kind: 'output_roles'; value: string[] };

export interface SetDevice {
  setting: DeviceSetting;
  value: DeviceValue;
}

export interface DeviceInfo {
  id: string;
  name: string;
  kind: 'output' | 'microphone' | 'brightness';
  // Left out when the listing has no answer.
  supported?: boolean;
}

export type StartMethod =
  | { kind: 'shortcut'; keys: string }
  | { kind: 'app'; app: AppRef; running: boolean }
  | { kind: 'device'; id: string; connected: boolean }
  | { kind: 'time'; days: number[]; hour: number; minute: number };

export interface Starts {
  enabled: boolean;
  methods: StartMethod[];
}
