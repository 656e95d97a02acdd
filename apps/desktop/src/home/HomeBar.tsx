// The home's window bar: the two surfaces to edit as tabs, the switch that shows the chosen one on the
// desktop, and the settings button. And the home's first frame, which is this bar over an empty
// stage.
import type { ReactNode, Ref } from 'react';
import { t } from '../shared/text/i18n';
import { IconButton } from '../shared/ui/ds/IconButton';
import type { PreviewTarget } from './edit';
import { SurfaceSwitch } from './SurfaceVisibility';

export interface HomeBarProps {
  target: PreviewTarget;
  onTarget: (target: PreviewTarget) => void;
  onSettings: () => void;
  // The switch beside the tabs.
  visibility: ReactNode;
  settingsRef?: Ref<HTMLDivElement>;
}

const TARGETS = ['pad', 'quickbar'] as const;

export function HomeBar({ target, onTarget, onSettings, visibility, settingsRef }: HomeBarProps) {
  return (
    <header className="home-bar">
      <h1 className="sr-only">{t('홈', 'Home')}</h1>
      <div className="home-tabs" role="tablist" aria-label={t('편집할 화면', 'Surface to edit')}>
        {TARGETS.map((value) => (
          <button
            key={value}
            type="button"
            role="tab"
            aria-selected={target === value}
            tabIndex={target === value ? 0 : -1}
            onClick={() => onTarget(value)}
            onKeyDown={(event) => {
              if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
              onTarget(target === 'pad' ? 'quickbar' : 'pad');
              requestAnimationFrame(() => document.querySelector<HTMLElement>('.home-tabs [aria-selected="true"]')?.focus());
            }}
          >
            {value === 'pad' ? t('패드', 'Pad') : t('빠른 실행바', 'Quick access bar')}
          </button>
        ))}
      </div>
      {visibility}
      <div className="home-bar-end" ref={settingsRef}>
        <IconButton icon="settings" label={t('설정', 'Settings')} onclick={onSettings} />
      </div>
    </header>
  );
}

const nothing = () => {};

// What a home window that opens in view draws first: the bar as the page starts, over an empty stage,
// made without any of the page's models, so the window shows it while the page itself is being made
// for the next frame. It is a picture only, out of reach of the pointer, the keyboard and assistive
// technology, and it names no page: what waits for the home waits for the page itself.
export function HomeFirstFrame() {
  return (
    <div className="ds-page home-page" inert aria-hidden="true">
      <HomeBar
        target="pad"
        onTarget={nothing}
        onSettings={nothing}
        visibility={<SurfaceSwitch surface="pad" checked={false} onFlip={nothing} />}
      />
      <div className="home-stage" />
    </div>
  );
}
