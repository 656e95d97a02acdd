import { useEffect } from 'react';
import { startThemeStore } from './lib/theme';

// The root of the quick-access bar (`bar`). The bar itself is built with its own feature; until then
// the window draws nothing.
export function Pill() {
  // The pad and the bar paint in the theme chosen in the home window, and follow its changes.
  useEffect(startThemeStore, []);
  return <main className="root-placeholder" data-root="bar" />;
}
