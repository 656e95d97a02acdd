// The names the pages show for devices: the program's made-up names of unnamed devices in the
// current language, and the short names a list of devices shows.
import { DEVICE_NAME_TEXTS } from '../generated/builtin-texts';
import { t } from './i18n';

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
