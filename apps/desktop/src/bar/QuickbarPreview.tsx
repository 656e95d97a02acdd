// The quick-access bar at its real size, docked to an example screen that can be turned between a
// horizontal and a vertical example. Only the example turns; the real bar stays where it was put.
import '../styles/home-panel.css';
import { useState } from 'react';
import { t, useLocale } from '../shared/text/i18n';
import type { PadItem, PadLook } from '../pad/layout';
import type { QuickbarEdit } from './edit';
import { QuickbarEditStrip, type QuickbarEdge } from './QuickbarEditStrip';

export interface QuickbarPreviewProps {
  items: readonly PadItem[];
  look: PadLook | null | undefined;
  busy: boolean;
  size: number;
  edit: QuickbarEdit;
  onSelect(item: PadItem): void;
  onOptions(): void;
  onMove(item: PadItem, offset: number): void;
}

export function QuickbarPreview({ items, look, busy, size, edit, onSelect, onOptions, onMove }: QuickbarPreviewProps) {
  useLocale();
  const [edge, setEdge] = useState<QuickbarEdge>('top');
  return (
    <section className="quickbar-preview" aria-label={t('빠른 실행바 미리보기', 'Quick access bar preview')}>
      <div className="quickbar-preview-turn ds-segmented" role="group" aria-label={t('빠른 실행바 방향', 'Quick access bar orientation')}>
        <button type="button" aria-pressed={edge === 'top'} onClick={() => setEdge('top')}>
          {t('가로 예시', 'Horizontal preview')}
        </button>
        <button type="button" aria-pressed={edge === 'right'} onClick={() => setEdge('right')}>
          {t('세로 예시', 'Vertical preview')}
        </button>
        <button type="button" onClick={onOptions}>
          {t('옵션', 'Options')}
        </button>
      </div>
      <div className="quickbar-screen" data-edge={edge}>
        <QuickbarEditStrip
          items={items}
          look={look}
          edge={edge}
          size={size}
          busy={busy}
          edit={edit}
          onSelect={onSelect}
          onMove={onMove}
        />
        {items.length === 0 && <p className="quickbar-screen-empty">{t('왼쪽에서 버튼을 끌어 담으세요', 'Drag buttons in from the list')}</p>}
      </div>
      <p className="quickbar-preview-note">
        {t(
          '예시 화면입니다. 왼쪽에서 끌어 담고, 키를 끌어 순서를 바꾸세요. 클릭하면 편집합니다.',
          'An example screen. Drag buttons in from the list and drag keys to reorder. Click a key to edit.',
        )}
      </p>
    </section>
  );
}
