// The one setting a function still asks for, drawn by the form that fits the function's setting and
// the action it made; a pair no form is made for draws nothing. The function's usage note follows.
import { skillFlow } from '../shared/text/copy-editor';
import { useLocale } from '../shared/text/i18n';
import type { SkillTemplate } from '../shared/templates';
import type { Action, AppChoice, CaptureOutput } from '../shared/types';
import { AppScheduleSetting } from './forms/AppScheduleSetting';
import { AudioToggleSetting } from './forms/AudioToggleSetting';
import { DeviceSetting } from './forms/DeviceSetting';
import { KeepAwakeShutdownSetting } from './forms/KeepAwakeShutdownSetting';
import { PathCaptureSetting } from './forms/PathCaptureSetting';
import { SnippetSetting } from './forms/SnippetSetting';
import { WebTabsLinksSetting } from './forms/WebTabsLinksSetting';
import { WindowPlacementSetting } from './forms/WindowPlacementSetting';

export interface SkillSettingProps {
  template: SkillTemplate | undefined;
  action: Action;
  fullCaptureOutput: CaptureOutput;
  problem: string | null;
  appIcon: string | null;
  onChange: (action: Action, suggestedName?: string, choice?: AppChoice) => void;
  onAppIcon?: (url: string | null) => void;
}

export function SkillSetting({ template, action, fullCaptureOutput, problem, appIcon, onChange, onAppIcon }: SkillSettingProps) {
  useLocale();
  if (!template) {
    return (
      <div className="setting-form">
        <p className="setting-note">{skillFlow.legacy}</p>
        {problem && <p className="setting-problem">{problem}</p>}
      </div>
    );
  }
  let form: React.ReactNode = null;
  switch (template.setting) {
    case 'app':
    case 'schedule':
      if ((template.setting === 'app' && action.type === 'open_app') || (template.setting === 'schedule' && action.type === 'program_schedule'))
        form = <AppScheduleSetting action={action} appIcon={appIcon} problem={problem} onChange={onChange} onAppIcon={onAppIcon} />;
      break;
    case 'snippet':
      if (action.type === 'type_text' || action.type === 'copy_text')
        form = <SnippetSetting action={action} problem={problem} onChange={onChange} />;
      break;
    case 'wallpaper':
      if (action.type === 'windows_utility' && action.params.command === 'wallpaper')
        form = <PathCaptureSetting action={action} fullCaptureOutput={fullCaptureOutput} problem={problem} onChange={onChange} />;
      break;
    case 'path':
      if (action.type === 'open_file_or_folder')
        form = <PathCaptureSetting action={action} fullCaptureOutput={fullCaptureOutput} problem={problem} onChange={onChange} />;
      break;
    case 'capture':
      if (action.type === 'capture')
        form = <PathCaptureSetting action={action} fullCaptureOutput={fullCaptureOutput} problem={problem} onChange={onChange} />;
      break;
    case 'web':
    case 'links':
    case 'tab_set':
      if (action.type === 'open_web' || action.type === 'open_tab_set' || action.type === 'browser_utility')
        form = <WebTabsLinksSetting action={action} problem={problem} onChange={onChange} appIcon={appIcon} onAppIcon={onAppIcon} />;
      break;
    case 'output_device':
    case 'microphone':
    case 'brightness':
    case 'volume':
      if (action.type === 'set_device')
        form = (
          <DeviceSetting
            action={action.params}
            problem={problem}
            onChange={(params, name) => onChange({ type: 'set_device', params }, name)}
          />
        );
      break;
    case 'audio_toggle':
      if (action.type === 'toggle_audio_device')
        form = (
          <AudioToggleSetting
            command={action.params}
            problem={problem}
            onChange={(params) => onChange({ type: 'toggle_audio_device', params })}
          />
        );
      break;
    case 'window_placement':
      if (action.type === 'send_hotkey' || action.type === 'windows_utility')
        form = <WindowPlacementSetting action={action} onChange={onChange} />;
      break;
    case 'keep_awake':
      if (action.type === 'study_mode') form = <KeepAwakeShutdownSetting action={action} onChange={onChange} />;
      break;
    case 'shutdown_timer':
      if (action.type === 'windows_utility') form = <KeepAwakeShutdownSetting action={action} onChange={onChange} />;
      break;
    default:
      break;
  }
  return (
    <>
      {form}
      {template.usageNote && <p className="setting-note">{template.usageNote}</p>}
    </>
  );
}
