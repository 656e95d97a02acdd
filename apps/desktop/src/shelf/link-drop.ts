// Web links that arrive by drag and drop, and link bundles: a tab set together with the one button
// that opens it. The reader takes only an http or https address and never fetches anything; the
// title comes from the anchor the drag carried, if any.
import { api } from '../shared/api';
import { DEFAULT_BUTTON_APPEARANCE } from '../shared/button-appearance';
import { newGallerySkill } from '../shared/draft';
import { templateById } from '../shared/templates';
import type { ButtonDetail, Skill } from '../shared/types';

// Bundles are kept from links dropped on the bar only while this is on; it is off in this version.
export const LINK_BUNDLES_ENABLED = false;

export interface DroppedLink {
  url: string;
  title: string | null;
}

export interface StashedResult {
  name: string;
  count: number;
  added: boolean;
  // The id of the button made for a new bundle.
  created: string | null;
}

// What a drop hands over: the data of one type, or "" when it has none.
export interface DropData {
  getData(type: string): string;
}

const WEB_ADDRESS = /^https?:\/\/\S+$/iu;
const ANCHOR = /<a(?:\s[^>]*)?>([\s\S]*?)<\/a\s*>/iu;
const TAG = /<[^>]*>/gu;
const ENTITY = /&(amp|lt|gt|quot|#39|nbsp);/gu;
const ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', '#39': "'", nbsp: ' ' };

export function carriesLink(types: readonly string[]): boolean {
  return types.includes('text/uri-list') || types.includes('text/plain');
}

// The bar while bundles are switched off: a link dragged over it is taken by the page and refused, so
// the webview neither keeps the drop nor opens the dropped page in the bar.
export function refuseLinkDrag(event: Pick<DragEvent, 'preventDefault'> & { dataTransfer: Pick<DataTransfer, 'types' | 'dropEffect'> | null }): void {
  const transfer = event.dataTransfer;
  if (!transfer || !carriesLink([...transfer.types])) return;
  event.preventDefault();
  transfer.dropEffect = 'none';
}

// The lines of a uri-list that name addresses: not blank and not comments.
export function uriListLines(text: string): string[] {
  return text
    .split(/\r?\n/u)
    .map((line) => line.trim())
    .filter((line) => line !== '' && !line.startsWith('#'));
}

function anchorTitle(html: string): string | null {
  const anchor = ANCHOR.exec(html);
  if (!anchor) return null;
  const text = anchor[1]
    .replace(TAG, '')
    .replace(ENTITY, (_, name: string) => ENTITIES[name])
    .replace(/\s+/gu, ' ')
    .trim();
  return text === '' ? null : text;
}

// The link a drop carries: the first address of its uri-list, else its plain text, when that is an
// http or https address and nothing else.
export function droppedLink(data: DropData): DroppedLink | null {
  const url = uriListLines(data.getData('text/uri-list'))[0] ?? data.getData('text/plain').trim();
  if (!WEB_ADDRESS.test(url)) return null;
  const title = anchorTitle(data.getData('text/html'));
  return { url, title: title === url ? null : title };
}

// The tab set a button opens, when its one action opens one.
export function bundleOf(detail: ButtonDetail | null | undefined): string | null {
  const action = detail?.action;
  return action?.type === 'open_tab_set' ? action.params.tab_set_id : null;
}

export function bundleSkill(tabSetId: string, name: string): Skill {
  const skill = newGallerySkill(templateById('tab-set')!);
  return {
    ...skill,
    name,
    actions: [{ type: 'open_tab_set', params: { tab_set_id: tabSetId, display_name: name } }],
  };
}

// Keeps a dropped link in the bundle of tab set `into`, or in a new bundle with a button of its own.
// A failure of either command rejects; a tab set made before a failed button save stays without one.
export async function stashLink(link: DroppedLink, into: string | null): Promise<StashedResult> {
  const reply = await api.stashLink(link.url, link.title, into);
  if (into !== null) return { name: reply.display_name, count: reply.count, added: reply.added, created: null };
  const skill = bundleSkill(reply.id, reply.display_name);
  await api.saveSkillSetup(skill, { ...DEFAULT_BUTTON_APPEARANCE }, null, null);
  return { name: reply.display_name, count: reply.count, added: true, created: skill.id };
}
