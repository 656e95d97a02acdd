// The flow, device and start records of the skill model and the desktop program, as they cross the
// command channel, from the generated contract.
export type {
  BatchFileOperation,
  Condition,
  DeviceInfo,
  DeviceSetting,
  DeviceValue,
  FailurePolicy,
  Flow,
  FlowStep,
  SetDevice,
  StartMethod,
  Starts,
  TabOperation,
  TargetDeviceOperation,
  TargetKind,
  TargetSlot,
  TargetValue,
} from './generated/contract';
