// Every copy table, for the checks that the English side covers them all.
import { actionForm, execution, grid, modeFlow, modeLinksCopy, padCopy } from './copy';
import { skillFlow } from './copy-editor';
import { actionNames, bar } from './copy-bar';
import { pad, settings, startup } from './copy-settings';

export const copyTables = {
  grid,
  settings,
  skillFlow,
  modeFlow,
  actionNames,
  actionForm,
  pad,
  bar,
  startup,
  padCopy,
  execution,
  modeLinksCopy,
} as const;
