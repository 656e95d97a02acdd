// What a window asks for before anything else of the entry runs: the code of its own page (the
// quick-access bar for `bar`, the pad for `panel` and `popup`, the home for every other label), the
// display language, and the font (the home's at once, the other windows' once their document has
// loaded). All are then on their way while React itself is being read.
import './shared/transport/web-socket';
import type { ComponentType } from 'react';
import { initializeLocale } from './shared/text/i18n';
import { currentLabel } from './shared/transport';

function pageFor(label: string): Promise<ComponentType> {
  if (label === 'bar') return import('./bar/Pill').then(({ Pill }) => Pill);
  if (label === 'panel' || label === 'popup') return import('./pad/Pad').then(({ Pad }) => Pad);
  return import('./App').then(({ App }) => App);
}

export const windowLabel = currentLabel();

// The font blocks text until it is ready. The home's first page is mostly text: laid out before the
// font is in, it is laid out twice, the first time in stand-in faces looked up glyph by glyph. So the
// home asks for its font (the small one of the program's own words, styles/tokens.css) at once, and
// its download and decoding run while React and the page's code are read; the page's load event then
// waits for it. The bar and the pad ask once their document has loaded, so their load event never
// waits for the font.
function readFont(): void {
  void document.fonts?.load('1em "Kestovan UI"').catch(() => undefined);
}
const ownPage = windowLabel === 'bar' || windowLabel === 'panel' || windowLabel === 'popup';
if (!ownPage || document.readyState === 'complete') readFont();
else window.addEventListener('load', readFont, { once: true });

// The window's page. A failed load is reported once, by the entry that awaits it.
export const windowPage = pageFor(windowLabel);
windowPage.catch(() => undefined);

// Settles once the language is known (or could not be read); gives the function that stops following it.
export const windowLocale = initializeLocale();
