// What a window asks for before anything else of the entry runs: the code of its own page (the
// quick-access bar for `bar`, the pad for `panel` and `popup`, the home for every other label), the
// display language, and the font once the document has loaded. All are then on their way while React
// itself is being read.
import './shared/transport/web-socket';
import type { ComponentType } from 'react';
import { initializeLocale } from './shared/text/i18n';
import { currentLabel } from './shared/transport';

function pageFor(label: string): Promise<ComponentType> {
  if (label === 'bar') return import('./bar/Pill').then(({ Pill }) => Pill);
  if (label === 'panel' || label === 'popup') return import('./pad/Pad').then(({ Pad }) => Pad);
  return import('./App').then(({ App }) => App);
}

// The font blocks text until it is ready. Asked for as soon as the document has loaded, it is read
// while the page's own code is still arriving, not once the first page is laid out; asked for before,
// it would hold the window's load event back until it is in.
function readFont(): void {
  void document.fonts?.load('1em "SUIT Variable"').catch(() => undefined);
}
if (document.readyState === 'complete') readFont();
else window.addEventListener('load', readFont, { once: true });

export const windowLabel = currentLabel();

// The window's page. A failed load is reported once, by the entry that awaits it.
export const windowPage = pageFor(windowLabel);
windowPage.catch(() => undefined);

// Settles once the language is known (or could not be read); gives the function that stops following it.
export const windowLocale = initializeLocale();
