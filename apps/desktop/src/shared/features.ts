// Features this version keeps switched off. A browser test may switch one on for the window it opens,
// and for that window only, by adding "test-features=NAME" (names joined by commas) to the window's
// address, read once when the page starts; the program never opens a window with it, so for everyone
// else every feature here stays off.
export type Feature = 'tab-shelf';

const KNOWN: readonly Feature[] = ['tab-shelf'];

// The known features that an address's query asks for; unknown names are ignored.
export function featuresIn(search: string): ReadonlySet<Feature> {
  const asked = (new URLSearchParams(search).get('test-features') ?? '').split(',').map((name) => name.trim());
  return new Set(KNOWN.filter((feature) => asked.includes(feature)));
}

const started = featuresIn(typeof location === 'undefined' ? '' : location.search);

export const switchedOn = (feature: Feature): boolean => started.has(feature);
