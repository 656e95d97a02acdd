// The names the pages show for buttons and pad controls (./device-name has the devices'). A name that
// is still one of the program's own defaults follows the language switch; a name the person chose
// stays as written.
import {
  BUILTIN_SKILL_TEXTS,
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

export type ControlKind = PadControlName;

// A control's name as stored, unless it is empty or one of its kind's two names: then the kind's
// name in the current language.
export function controlDisplayName(kind: ControlKind, name?: string | null): string {
  const names = PAD_CONTROL_NAMES[kind];
  if (!name || name === names.ko || name === names.en) return shown(names);
  return name;
}
