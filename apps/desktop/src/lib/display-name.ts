// The names the pages show for buttons, devices and pad controls. A name that is still one of the
// program's own defaults follows the language switch; a name the person chose stays as written.
import { t } from './i18n';
import { builtInNames, templateFor } from './templates';
import type { Action } from './types';

// A button's name: the template's name in the current language while the saved name is still one of
// that template's built-in names, else the saved name.
export function buttonDisplayName(name: string, action: Action | null | undefined): string {
  const template = templateFor(action);
  if (template && builtInNames.get(template.id)?.includes(name)) return template.name;
  return name;
}

// A built-in button's description: the pack's own text, which is Korean; in English the description of
// the template the button still is, where it is one.
export function builtInDescription(description: string, name: string, action: Action | null | undefined): string {
  const template = templateFor(action);
  if (!template || !builtInNames.get(template.id)?.includes(name)) return description;
  return t(description, template.description);
}

const MONITOR = /^모니터 (\d+)$/u;
const DEVICE_NAMES: Readonly<Record<string, string>> = {
  '내장 디스플레이': 'Built-in display',
  스피커: 'Speakers',
  마이크: 'Microphone',
};

// The names the program makes up for unnamed devices, in the current language.
export function deviceDisplayName(name: string): string {
  const monitor = MONITOR.exec(name);
  if (monitor) return t(name, `Monitor ${monitor[1]}`);
  return Object.hasOwn(DEVICE_NAMES, name) ? t(name, DEVICE_NAMES[name]) : name;
}

const BRACKETED = /\s*(?:\([^()]*\)|\[[^[\]]*\])/gu;

// A device name without its bracketed parts (innermost first, until none is left), unless nothing
// else would remain.
export function shortDeviceName(name: string): string {
  let short = name;
  for (;;) {
    const next = short.replace(BRACKETED, '');
    if (next === short) break;
    short = next;
  }
  short = short.trim();
  return deviceDisplayName(short === '' ? name : short);
}

export type ControlKind = 'volume' | 'brightness' | 'mute' | 'capture' | 'open' | 'output';

const CONTROL_NAMES: Record<ControlKind, [string, string]> = {
  volume: ['음량', 'Volume'],
  brightness: ['밝기', 'Brightness'],
  mute: ['음소거', 'Mute'],
  capture: ['캡처', 'Capture'],
  open: ['열기', 'Open'],
  output: ['출력 장치', 'Audio output'],
};

export function controlDisplayName(kind: ControlKind, name?: string | null): string {
  const [korean, english] = CONTROL_NAMES[kind];
  if (!name || name === korean || name === english) return t(korean, english);
  return name;
}
