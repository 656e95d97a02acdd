// The names the pages show for buttons, devices and pad controls. A name that is still one of the
// program's own defaults follows the language switch; a name the person chose stays as written.
import {
  BUILTIN_SKILL_TEXTS,
  DEVICE_NAME_TEXTS,
  PAD_CONTROL_NAMES,
  type BilingualText,
  type PadControlName,
} from '../generated/builtin-texts';
import { t } from './i18n';
import { builtInNames, templateFor } from '../templates';
import type { Action } from '../types';

function shown(text: BilingualText): string {
  return t(text.ko, text.en);
}

function builtInTexts(id: string | undefined) {
  return id !== undefined && Object.hasOwn(BUILTIN_SKILL_TEXTS, id) ? BUILTIN_SKILL_TEXTS[id] : undefined;
}

// A built-in button's name in the current language while it is still one of its two names (a pack's
// button carries its Korean name), else the name as it came: the name a run reports for a button.
export function builtInSkillName(id: string | null | undefined, name: string): string {
  const texts = builtInTexts(id ?? undefined);
  return texts && (name === texts.name.ko || name === texts.name.en) ? shown(texts.name) : name;
}

// A button's name. A built-in button (given by its id) shows its own name in the current language;
// another shows the template's name in the current language while the saved name is still one of that
// template's built-in names, else the saved name.
export function buttonDisplayName(name: string, action: Action | null | undefined, id?: string): string {
  const texts = builtInTexts(id);
  if (texts && (name === texts.name.ko || name === texts.name.en)) return shown(texts.name);
  const template = templateFor(action);
  if (template && builtInNames.get(template.id)?.includes(name)) return template.name;
  return name;
}

// A built-in button's description: the pack's own text in the current language; for a button that is
// not one of the packs', the description of the template the button still is, where it is one.
export function builtInDescription(
  description: string,
  name: string,
  action: Action | null | undefined,
  id?: string,
): string {
  const texts = builtInTexts(id);
  if (texts && description === texts.description.ko) return shown(texts.description);
  const template = templateFor(action);
  if (!template || !builtInNames.get(template.id)?.includes(name)) return description;
  return t(description, template.description);
}

// The names the program gives devices that tell none of their own come in the device's record as the
// Korean of their row (../generated/builtin-texts); a row with a "{number}" slot matches any number there.
const SLOT = '{number}';
const escaped = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/gu, '\\$&');
const MADE_UP_NAMES = Object.values(DEVICE_NAME_TEXTS).map((row) => {
  const at = row.ko.indexOf(SLOT);
  const pattern =
    at < 0 ? null : new RegExp(`^${escaped(row.ko.slice(0, at))}(\\d+)${escaped(row.ko.slice(at + SLOT.length))}$`, 'u');
  return { row, pattern };
});

// The names the program makes up for unnamed devices, in the current language.
export function deviceDisplayName(name: string): string {
  for (const { row, pattern } of MADE_UP_NAMES) {
    if (pattern === null) {
      if (name === row.ko) return t(row.ko, row.en);
      continue;
    }
    const number = pattern.exec(name)?.[1];
    if (number !== undefined) return t(name, row.en.replace(SLOT, number));
  }
  return name;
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

// The shown names of listed devices: each one's short name, numbered in list order among those that
// share it.
export function deviceLabels(devices: readonly { name: string }[]): string[] {
  const shorts = devices.map((device) => shortDeviceName(device.name));
  return shorts.map((short, index) => {
    if (shorts.filter((other) => other === short).length < 2) return short;
    return `${short} · ${shorts.slice(0, index + 1).filter((other) => other === short).length}`;
  });
}

export type ControlKind = PadControlName;

// A control's name as stored, unless it is empty or one of its kind's two names: then the kind's
// name in the current language.
export function controlDisplayName(kind: ControlKind, name?: string | null): string {
  const names = PAD_CONTROL_NAMES[kind];
  if (!name || name === names.ko || name === names.en) return shown(names);
  return name;
}
