// The editor's questions: before another function replaces the one set up, before leaving with
// changes unsaved, and before deleting the button.
import { Modal } from '../shared/ui/Modal';
import type { ButtonEditorModel } from './model';
import { objectParticle } from '../shared/text/copy';
import { skillFlow } from '../shared/text/copy-editor';
import { t } from '../shared/text/i18n';

export function EditorQuestions({ model }: { model: ButtonEditorModel }) {
  const leave = model.leave ? model.leaveQuestion : null;
  return (
    <>
      {model.switchTo && (
        <Modal title={skillFlow.switchTitle} onClose={() => model.answerSwitch(false)}>
          <p>{t('다른 기능으로 바꾸면 지금 입력한 설정이 사라집니다.', 'Changing the function will discard the settings you entered.')}</p>
          <div className="home-dialog-actions">
            <button type="button" className="cn-button" data-variant="outline" onClick={() => model.answerSwitch(false)}>
              {skillFlow.switchKeep}
            </button>
            <button type="button" className="cn-button" onClick={() => model.answerSwitch(true)}>
              {t('바꾸기', 'Change')}
            </button>
          </div>
        </Modal>
      )}
      {leave && (
        <Modal title={leave.title} onClose={() => model.answerLeave(true)}>
          <p>{leave.body}</p>
          <div className="home-dialog-actions">
            <button type="button" className="cn-button" data-variant="outline" onClick={() => model.answerLeave(true)}>
              {leave.keep}
            </button>
            <button type="button" className="cn-button" data-variant="destructive" onClick={() => model.answerLeave(false)}>
              {leave.leave}
            </button>
          </div>
        </Modal>
      )}
      {model.deleting && (
        <Modal title={t(`이 기능${objectParticle('기능')} 삭제하시겠습니까?`, 'Delete this function?')} onClose={() => model.cancelDelete()}>
          <p>
            {t(
              '홈과 패드에서 사라지고, 버튼 모양과 실행 단축키도 함께 지워집니다.',
              'This removes the button from home and the pad, along with its appearance and shortcut.',
            )}
          </p>
          <div className="home-dialog-actions">
            <button type="button" className="cn-button" data-variant="outline" onClick={() => model.cancelDelete()}>
              {t('취소', 'Cancel')}
            </button>
            <button type="button" className="cn-button" data-variant="destructive" onClick={() => void model.confirmDelete()}>
              {t('삭제', 'Delete')}
            </button>
          </div>
        </Modal>
      )}
    </>
  );
}
