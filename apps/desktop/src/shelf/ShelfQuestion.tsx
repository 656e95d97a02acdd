// The shelf's questions before it discards changes, deletes a saved copy, or keeps and closes tabs.
import { Modal } from '../shared/ui/Modal';
import { t } from '../shared/text/i18n';
import type { TabShelf as ShelfState } from './page';

export function ShelfQuestion({ shelf }: { shelf: ShelfState }) {
  const dialogs = {
    discard: {
      title: t('저장하지 않은 변경', 'Unsaved changes'),
      text: t('변경 사항을 버리고 이동하시겠습니까?', 'Discard these changes and leave?'),
      confirm: t('버리고 이동', 'Discard and leave'),
      run: () => shelf.discardAndGo(),
    },
    delete: {
      title: t('보관본 삭제', 'Delete saved copy'),
      text: t('이 보관본을 삭제하시겠습니까? 열린 탭은 닫지 않습니다.', 'Delete this saved copy? Open tabs will stay open.'),
      confirm: t('삭제', 'Delete'),
      run: () => void shelf.remove(),
    },
    close: {
      title: t('보관하고 탭 닫기', 'Keep and close tabs'),
      text: t(
        `선택한 ${shelf.indices.length}개 탭의 주소·제목을 저장한 뒤 닫습니다. 작성 중인 내용은 먼저 저장하세요.`,
        `Save the links and titles of ${shelf.indices.length} selected tabs, then close them. Save any unfinished page input first.`,
      ),
      confirm: t('보관하고 닫기', 'Keep and close'),
      run: () => void shelf.save(true),
    },
  };
  const dialog = dialogs[shelf.confirm!];
  return (
    <Modal title={dialog.title} onClose={() => shelf.dismiss()} busy={shelf.busy} staticBackdrop>
      <p>{dialog.text}</p>
      <div className="home-dialog-actions">
        <button type="button" className="cn-button" data-variant="outline" disabled={shelf.busy} onClick={() => shelf.dismiss()}>
          {t('취소', 'Cancel')}
        </button>
        <button
          type="button"
          className="cn-button"
          data-variant={shelf.confirm === 'discard' ? 'default' : 'destructive'}
          disabled={shelf.busy}
          onClick={dialog.run}
        >
          {dialog.confirm}
        </button>
      </div>
    </Modal>
  );
}
