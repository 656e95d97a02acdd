// Whether the tab shelf can be reached: off in this version (a browser test may switch it on). Apart
// from the page itself, so a caller that only asks does not load the page.
import { switchedOn } from '../shared/features';

export const TAB_SHELF_ENABLED = switchedOn('tab-shelf');
