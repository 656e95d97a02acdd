// The shared entry of every window. It prepares the document once, then mounts the root that the
// window's label asks for (./window-start). Each root is a chunk of its own, loaded while the display
// language is asked for, so a window loads the code of its own page only. The sheets below are those
// the home draws as it opens, which the pad and the bar share; the styles of the other surfaces come
// with the chunks that draw them: the pad's own window and controls, the bar's island and keys, the
// home's side column and its quick-access bar editing, the editors, the settings page, the browser
// connection and the tab shelf.
import { windowLabel, windowLocale, windowPage } from './window-start';
import './styles/tokens.css';
import './styles/base.css';
import './styles/classes.css';
import './styles/kit.css';
import './styles/components.css';
import './styles/library.css';
import './styles/home.css';
import './styles/pad.css';
import './styles/functions.css';

import { createRoot } from 'react-dom/client';
import { reportFailure } from './shared/failure';
import { t } from './shared/text/i18n';
import { installMotionTokens } from './shared/ui/motion';

const MODIFIER_KEYS = new Set(['Control', 'Shift', 'Alt', 'Meta']);

function isEditable(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  if (target.closest('input, textarea')) return true;
  return target instanceof HTMLElement && target.isContentEditable;
}

async function start(): Promise<void> {
  const root = document.documentElement;
  installMotionTokens(root);

  window.addEventListener('error', (event) =>
    reportFailure(t('화면을 그리는', 'drawing the screen'), event.error ?? event.message),
  );
  window.addEventListener('unhandledrejection', (event) =>
    reportFailure(t('작업을 처리하는', 'handling the task'), event.reason),
  );

  // The focus ring shows only for keyboard use; modifier keys alone change nothing, so Shift after a
  // click keeps the pointer look. Seen in the capture phase, before the page's own handlers.
  root.dataset.input = 'pointer';
  window.addEventListener('pointerdown', () => (root.dataset.input = 'pointer'), true);
  window.addEventListener(
    'keydown',
    (event) => {
      if (!MODIFIER_KEYS.has(event.key)) root.dataset.input = 'keyboard';
    },
    true,
  );

  // The webview's own menu is for text fields only (cut, copy, paste).
  window.addEventListener('contextmenu', (event) => {
    if (!isEditable(event.target)) event.preventDefault();
  });

  const stopLocale = await windowLocale;
  window.addEventListener('pagehide', (event) => {
    if (!event.persisted) stopLocale();
  });

  const preparing = t('화면을 준비하는', 'preparing the screen');
  const target = document.getElementById('app');
  if (!target) {
    reportFailure(preparing, new Error('mount target #app is missing from index.html'));
    return;
  }
  root.dataset.window = windowLabel;
  try {
    const Page = await windowPage;
    createRoot(target, { onUncaughtError: (error) => reportFailure(preparing, error) }).render(<Page />);
  } catch (error) {
    reportFailure(preparing, error);
  }
}

void start();
