// The host the page tests run against: the desktop program when it is built, else the stand-in host
// of the same wire contract serving the page build. Tests print which one they had.
//
// `updated` starts the host as on the first start after an update: a library that existed before,
// whose last announced version is not this one. `missing` lists the commands, of those a start asks
// about, that the host does not know yet. `control` starts the program's test build, whose control
// channel the host then offers as `control(request)` (the stand-in host has none).
import { resolve } from 'node:path';
import { findProgram, startProgram } from './program.mjs';
import { startStandInHost } from './stand-in-host.mjs';
import { settingsCommands } from './stand-in-settings.mjs';

export const DIST = resolve(new URL('.', import.meta.url).pathname, '../../../dist');

export async function startHost({ updated = false, control = false } = {}) {
  const program = findProgram();
  const host = program
    ? await startProgram(program, { updated, control })
    : await startStandInHost({ root: DIST, commands: settingsCommands({ updated }).commands });
  console.log(`# pages served by ${host.kind}`);
  return { missing: [], ...host };
}
