// The one menu a pad has open (a key's, a device list, or the pad's own) and the question a mode asks
// before it replaces another. Every entry's action comes from the page that opened the menu.
import '../styles/menus.css';
import type { KeyboardEvent, Ref } from 'react';
import type { DeviceInfo } from '../shared/flow';
import { t } from '../shared/text/i18n';
import { UI_ICONS } from '../shared/ui/icons';
import { menuKeydown } from '../shared/ui/menu';
import type { Point } from '../shared/ui/menu-position';
import { padResizable, padSizeOptions, type PadItem, type PadTileSize } from './layout';
import type { SkillSummary } from '../shared/types';
import { Icon } from '../shared/ui/Icon';
import { deviceLabels } from '../shared/text/device-name';

export type PadMenu =
  | { kind: 'item'; item: PadItem; earlier: boolean; later: boolean; name: string; verb: string | null }
  | { kind: 'skill'; skill: SkillSummary; name: string; verb: string }
  | { kind: 'devices'; display: boolean; devices: DeviceInfo[]; currentId: string | null; linked?: boolean }
  | { kind: 'frame' };

export interface PadMenusProps {
  box: Ref<HTMLDivElement>;
  menu: PadMenu | null;
  position: Point;
  question?: { from: string; to: string } | null;
  busy?: boolean;
  runDisabled?: boolean;
  onClose: () => void;
  onRun?: () => void;
  onEditItem?: () => void;
  onEditSkill?: () => void;
  onSize?: (size: PadTileSize) => void;
  onStep?: (step: 'earlier' | 'later') => void;
  onDelete?: () => void;
  onDevice?: (kind: 'brightness' | 'volume', device: DeviceInfo) => void;
  onEditPad?: () => void;
  onHome?: () => void;
  onSettings?: () => void;
  onHide?: () => void;
  onKeep?: () => void;
  onSwitch?: () => void;
}

const sizeText = (size: PadTileSize) => size.replace('x', '×');

function Entry({ label, onClick, disabled, marked, danger, role = 'menuitem', checked }: {
  label: string;
  onClick?: () => void;
  disabled?: boolean;
  marked?: boolean;
  danger?: boolean;
  role?: 'menuitem' | 'menuitemradio';
  checked?: boolean;
}) {
  return (
    <button
      type="button"
      role={role}
      className="ds-menu-item"
      data-danger={danger || undefined}
      disabled={disabled}
      aria-disabled={marked || undefined}
      aria-checked={role === 'menuitemradio' ? Boolean(checked) : undefined}
      onClick={marked ? undefined : onClick}
    >
      <span className="pad-menu-label">{label}</span>
      {checked && <Icon path={UI_ICONS.check} size={14} />}
    </button>
  );
}

const Separator = () => <div role="separator" className="ds-menu-separator" />;

export function PadMenus(props: PadMenusProps) {
  const { menu, position, question, busy = false, runDisabled = false } = props;
  const keydown = (event: KeyboardEvent<HTMLDivElement>) => menuKeydown(event, props.onClose);
  let body = null;
  let label = '';
  let className = 'pad-menu ds-menu';
  if (menu?.kind === 'item') {
    const { item } = menu;
    label = menu.name;
    body = (
      <>
        {item.skill && menu.verb && <Entry label={menu.verb} marked={runDisabled} onClick={props.onRun} />}
        <Entry label={t('편집', 'Edit')} onClick={props.onEditItem} />
        <Separator />
        {padResizable(item.id) && (
          <>
            {padSizeOptions(item.id).map((size) => (
              <Entry
                key={size}
                role="menuitemradio"
                checked={size === item.size}
                label={`${t('크기', 'Size')} ${sizeText(size)}`}
                disabled={busy}
                onClick={() => props.onSize?.(size)}
              />
            ))}
            <Separator />
          </>
        )}
        <Entry label={t('앞으로 이동', 'Move earlier')} disabled={busy || !menu.earlier} onClick={() => props.onStep?.('earlier')} />
        <Entry label={t('뒤로 이동', 'Move later')} disabled={busy || !menu.later} onClick={() => props.onStep?.('later')} />
        <Separator />
        <Entry label={t('삭제', 'Delete')} danger onClick={props.onDelete} />
      </>
    );
  } else if (menu?.kind === 'skill') {
    label = menu.name;
    body = (
      <>
        <div className="pad-menu-heading" id="pad-menu-heading">
          {menu.name}
        </div>
        <Entry label={menu.verb} marked={runDisabled} onClick={props.onRun} />
        <Entry label={t('편집', 'Edit')} onClick={props.onEditSkill} />
      </>
    );
  } else if (menu?.kind === 'devices') {
    label = menu.display ? t('모니터', 'Monitor') : t('출력 장치', 'Output device');
    className += ' pad-device-menu';
    const labels = deviceLabels(menu.devices);
    body = (
      <>
        <div className="pad-menu-heading">{label}</div>
        {menu.devices.map((device, index) => (
          <button
            key={device.id}
            type="button"
            role="menuitemradio"
            className="ds-menu-item"
            aria-checked={device.id === menu.currentId}
            disabled={device.supported === false}
            onClick={() => props.onDevice?.(menu.display ? 'brightness' : 'volume', device)}
          >
            <span className="pad-menu-label">{labels[index]}</span>
            {device.supported === false && <span className="pad-menu-note">{t('조절 미지원', 'Control unavailable')}</span>}
            {menu.linked && device.supported !== false && (
              <span className="pad-menu-link" title={t('함께 조절', 'Adjusted together')}>
                <Icon path={UI_ICONS.cycle} size={12} />
              </span>
            )}
            {device.id === menu.currentId && <Icon path={UI_ICONS.check} size={14} />}
          </button>
        ))}
      </>
    );
  } else if (menu?.kind === 'frame') {
    label = t('패드', 'Pad');
    body = (
      <>
        <Entry label={t('패드 편집', 'Edit pad')} onClick={props.onEditPad} />
        <Entry label={t('홈', 'Home')} onClick={props.onHome} />
        <Entry label={t('설정', 'Settings')} onClick={props.onSettings} />
        <Separator />
        <Entry label={t('패드 숨기기', 'Hide pad')} onClick={props.onHide} />
      </>
    );
  }
  return (
    <>
      {menu && (
        <div
          ref={props.box}
          role="menu"
          aria-label={label}
          className={className}
          data-menu={menu.kind}
          style={{ left: position.left, top: position.top }}
          onKeyDown={keydown}
        >
          {body}
        </div>
      )}
      {question && (
        <div role="dialog" aria-modal="false" aria-labelledby="pad-question-title" className="pad-question ds-menu">
          <p id="pad-question-title" className="pad-question-title">
            {t(`현재 ‘${question.from}’가 켜져 있습니다.`, `'${question.from}' is currently on.`)}
          </p>
          <p className="pad-question-body">{t(`‘${question.to}’로 바꾸시겠습니까?`, `Switch to '${question.to}'?`)}</p>
          <div className="pad-question-actions">
            <button type="button" className="pad-notice-button" onClick={props.onKeep}>
              {t('취소', 'Cancel')}
            </button>
            <button type="button" className="pad-notice-button" data-strong="true" onClick={props.onSwitch}>
              {t('바꾸기', 'Change')}
            </button>
          </div>
        </div>
      )}
    </>
  );
}
