// The question before a key leaves the pad, with what goes with it (its schedules or shortcuts).
import { itemName } from './HomeBoardCells';
import { Modal } from '../shared/ui/Modal';
import { t } from '../shared/text/i18n';
import type { PadLook } from '../pad/layout';
import { padStore } from '../pad/store';
import type { HomeModels } from './use-home-models';

export function HomeDeleteQuestion({ home, look }: { home: HomeModels; look: PadLook | null | undefined }) {
  const { arrange, trouble } = home;
  if (!arrange.deleting) return null;
  return (
    <Modal
      title={t(`${itemName(arrange.deleting, look)} 삭제하시겠습니까?`, `Delete ${itemName(arrange.deleting, look)}?`)}
      onClose={() => arrange.dismiss()}
      busy={arrange.removing}
    >
      <p>
        {arrange.deleting.skill?.is_schedule
          ? t('이 버튼과 연결된 예약도 취소됩니다.', 'Schedules linked to this button will also be canceled.')
          : t('이 항목과 연결된 단축키도 삭제됩니다.', 'Shortcuts linked to this item will also be removed.')}
      </p>
      {(trouble || padStore.error) && <p className="home-dialog-failure" role="alert">{trouble || padStore.error}</p>}
      <div className="home-dialog-actions">
        <button type="button" className="cn-button" data-variant="outline" disabled={arrange.removing} onClick={() => arrange.dismiss()}>
          {t('취소', 'Cancel')}
        </button>
        <button type="button" className="cn-button" data-variant="destructive" disabled={arrange.removing} onClick={() => void arrange.remove()}>
          {arrange.removing ? t('삭제 중…', 'Deleting…') : t('삭제', 'Delete')}
        </button>
      </div>
    </Modal>
  );
}
