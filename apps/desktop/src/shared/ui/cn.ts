// Joins class names for the page kit's primitives: texts, lists, and names switched on by a condition.
// Where two utility classes set the same style property, the later one is kept, so a class passed by
// the caller overrides the primitive's own.

export type ClassValue = string | null | undefined | false | ClassValue[] | Record<string, unknown>;

// The style property each utility family sets (the utilities of styles/kit.css). A family that sets a
// shorthand also covers the longhands an earlier class of another family set.
const families: readonly { pattern: RegExp; property: string; covers?: readonly string[] }[] = [
  { pattern: /^w-/, property: 'width' },
  { pattern: /^h-/, property: 'height' },
  { pattern: /^justify-/, property: 'justify-content' },
  { pattern: /^text-(left|center|right)$/, property: 'text-align' },
  { pattern: /^rounded(-|$)/, property: 'border-radius' },
  { pattern: /^p-/, property: 'padding', covers: ['padding-inline'] },
  { pattern: /^px-/, property: 'padding-inline' },
  { pattern: /^gap-/, property: 'gap' },
  { pattern: /^shrink(-|$)/, property: 'flex-shrink' },
  { pattern: /^grow(-|$)/, property: 'flex-grow' },
];

function flatten(input: ClassValue, out: string[]): void {
  if (!input) return;
  if (typeof input === 'string') {
    for (const name of input.split(/\s+/)) if (name) out.push(name);
  } else if (Array.isArray(input)) {
    for (const item of input) flatten(item, out);
  } else {
    for (const [name, on] of Object.entries(input)) if (on) flatten(name, out);
  }
}

export function cn(...inputs: ClassValue[]): string {
  const names: string[] = [];
  flatten(inputs, names);
  const claimed = new Set<string>();
  const kept: string[] = [];
  for (let i = names.length - 1; i >= 0; i--) {
    const name = names[i];
    const family = families.find((f) => f.pattern.test(name));
    if (family) {
      if (claimed.has(family.property)) continue;
      claimed.add(family.property);
      for (const longhand of family.covers ?? []) claimed.add(longhand);
    } else if (kept.includes(name)) {
      continue;
    }
    kept.push(name);
  }
  return kept.reverse().join(' ');
}
