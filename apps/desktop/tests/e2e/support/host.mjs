// The host the page tests run against: the desktop program when it is built, else the stand-in host
// of the same wire contract serving the page build. Tests print which one they had.
import { resolve } from 'node:path';
import { findProgram, startProgram } from './program.mjs';
import { startStandInHost } from './stand-in-host.mjs';

export const DIST = resolve(new URL('.', import.meta.url).pathname, '../../../dist');

export async function startHost() {
  const program = findProgram();
  const host = program ? await startProgram(program) : await startStandInHost({ root: DIST });
  console.log(`# pages served by ${host.kind}`);
  return host;
}
