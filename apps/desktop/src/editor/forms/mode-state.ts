// How a device is named where a button switches to it: the system's name without its last bracketed
// group, which is usually the driver or the connection ("Speakers (High Definition Audio)"). Only a
// group that ends the name goes; brackets in the middle are part of the name.
const CLOSERS: Readonly<Record<string, string>> = { ')': '(', ']': '[' };
const OPENERS = new Set(Object.values(CLOSERS));

export function friendlyDeviceName(name: string): string {
  const whole = name.trim();
  if (!(whole.at(-1)! in CLOSERS)) return whole;
  const open: string[] = [];
  for (let i = whole.length - 1; i >= 0; i -= 1) {
    const char = whole[i];
    if (char in CLOSERS) open.push(CLOSERS[char]);
    else if (OPENERS.has(char)) {
      if (open.pop() !== char) return whole;
      if (open.length === 0) {
        const short = whole.slice(0, i).trimEnd();
        return short === '' ? whole : short;
      }
    }
  }
  return whole;
}
