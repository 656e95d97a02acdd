// The home page of the main window. Its screens (the board, the gallery, the editor, the quick-bar
// page) are built with their own features; until then it draws the page frame, the what's-new strip
// under its top bar, and answers the operations the main window's root calls on it, so navigation and
// close requests already work.
import { forwardRef, useImperativeHandle, useRef } from 'react';
import { api } from '../lib/api';
import { t, useLocale } from '../lib/i18n';
import { Breadcrumb } from './ds/Breadcrumb';
import { IconButton } from './ds/IconButton';
import { Library } from './Library';
import { UpdateNotice } from './UpdateNotice';

export interface HomeHandle {
  openHome(): void;
  openQuickbar(): void;
  beginEditing(): void;
  openGallery(category: string | null): void;
  openEditor(id: string): void;
  // Whether a navigation may go ahead now. A page with a question to ask first keeps the action and
  // runs it itself later (or drops it), answering false.
  prepareNavigation(action: () => void): boolean;
  requestWindowClose(): void;
  focusSettings(): void;
  focusShelf(): void;
}

export interface HomeProps {
  onSettings: () => void;
  onShelf: () => void;
}

export const Home = forwardRef<HomeHandle, HomeProps>(function Home({ onSettings }, ref) {
  useLocale();
  const settingsButton = useRef<HTMLDivElement>(null);
  useImperativeHandle(
    ref,
    () => ({
      openHome() {},
      openQuickbar() {},
      beginEditing() {},
      openGallery() {},
      openEditor() {},
      prepareNavigation: () => true,
      requestWindowClose() {
        void api.closeMainWindow();
      },
      focusSettings() {
        settingsButton.current?.querySelector('button')?.focus();
      },
      focusShelf() {},
    }),
    [],
  );
  return (
    <div className="ds-page" data-page="home">
      <header className="ds-page-header">
        <div className="ds-column">
          <Breadcrumb
            title={t('홈', 'Home')}
            onhome={() => {}}
            actions={
              <div ref={settingsButton}>
                <IconButton icon="settings" label={t('설정', 'Settings')} onclick={onSettings} />
              </div>
            }
          />
        </div>
      </header>
      <UpdateNotice />
      <div className="ds-page-body">
        <div className="ds-column">
          <Library />
        </div>
      </div>
    </div>
  );
});
