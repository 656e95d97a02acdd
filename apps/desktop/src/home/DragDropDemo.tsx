// The setup introduction under the home board: how an environment is saved as a setup and applied
// from the desktop pad.
import '../styles/home-panel.css';
import { t, useLocale } from '../shared/text/i18n';

export function DragDropDemo({ onClose, onSave }: { onClose(): void; onSave(): void }) {
  useLocale();
  return (
    <section className="home-intro" aria-labelledby="home-intro-title">
      <h2 id="home-intro-title">{t('지금 환경을 Setup으로 저장합니다', 'Save this environment as a setup')}</h2>
      <ol>
        <li>{t('앱과 창을 원하는 위치에 배치합니다.', 'Arrange your apps and windows.')}</li>
        <li>{t('이 환경 저장을 누르고 이름을 붙입니다.', 'Save the environment and give it a name.')}</li>
        <li>{t('홈 창을 닫고 바탕화면 패드에서 불러옵니다.', 'Close Home and apply it from your desktop pad.')}</li>
      </ol>
      <p>{t('이 홈 화면에서는 버튼을 만들고 편집합니다.', 'Use this Home screen to create and edit buttons.')}</p>
      <div className="home-dialog-actions">
        <button type="button" className="cn-button" data-variant="outline" onClick={onClose}>
          {t('처음 안내 닫기', 'Close introduction')}
        </button>
        <button type="button" className="cn-button" onClick={onSave}>
          {t('이 환경 저장', 'Save this environment')}
        </button>
      </div>
    </section>
  );
}
