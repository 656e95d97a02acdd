import { useEffect } from 'react';
import { startThemeStore } from './lib/theme';

// The root of the pad windows (`panel` and `popup`). The pad itself is built with its own feature;
// until then the windows draw an empty pad frame.
export function Pad() {
  // The pad and the bar paint in the theme chosen in the home window, and follow its changes.
  useEffect(startThemeStore, []);
  return <main className="root-placeholder" data-root="pad" />;
}
