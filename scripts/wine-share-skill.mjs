// In the program running under Wine, over the pages' channel as a page would: saves a button that
// opens SITE and runs it, then writes it to a skill file through the program's save dialog and reads
// it back through its open dialog, the probe (run under WINE) playing the person at each dialog with
// the Windows path FILE; the imported button must stand in the library beside the first.
//   node scripts/wine-share-skill.mjs HOME_URL SITE WINE PROBE FILE
import { spawn } from 'node:child_process';
import { callCommands } from '../apps/desktop/tests/e2e/support/probe.mjs';

const [homeUrl, site, wine, probe, file] = process.argv.slice(2);
const home = new URL(homeUrl);
const token = home.searchParams.get('token');
const host = {
  origin: home.origin,
  url: (label) => `${home.origin}/index.html?label=${encodeURIComponent(label)}&token=${token}`,
};

async function call(cmd, args) {
  const [reply] = await callCommands(host, [[cmd, args]]);
  if (!reply.ok) throw new Error(`${cmd}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

// The probe types the path into the next file dialog and presses its OK button.
function answerDialog(path) {
  return new Promise((done, fail) => {
    const person = spawn(wine, [probe, 'dialog', path], { stdio: ['ignore', 'pipe', 'inherit'] });
    let said = '';
    person.stdout.on('data', (data) => {
      said += data;
    });
    person.on('error', fail);
    person.on('exit', (code) => {
      const words = said.replace(/\r/g, '').trim();
      if (code === 0) done(words);
      else fail(new Error(`the probe at the dialog: ${words}`));
    });
  });
}

async function throughDialog(kind, options) {
  const [chosen, said] = await Promise.all([call(`plugin:dialog|${kind}`, { options }), answerDialog(file)]);
  console.log(`the probe ${said}`);
  if (typeof chosen !== 'string' || chosen.toLowerCase() !== file.toLowerCase())
    throw new Error(`the ${kind} dialog answered ${JSON.stringify(chosen)}, not ${file}`);
  return chosen;
}

const skill = {
  schema_version: 9,
  id: '3f0a1c7e-5b2d-4e8f-9c61-7d2b4a9e0f13',
  name: 'Open the probe site',
  icon: { kind: 'builtin', value: 'globe' },
  kind: 'skill',
  actions: [{ type: 'open_web', params: { url: site } }],
};
await call('save_skill', { skill });
const ran = await call('run_skill', { id: skill.id, document: null, targets: {} });
if (ran.succeeded !== 1) throw new Error(`run_skill: ${JSON.stringify(ran)}`);
console.log('the site button ran');

const filters = [{ name: 'KESTOVAN skill', extensions: ['ostrel'] }];
const saved = await throughDialog('save', { title: 'Export the button', filters });
await call('export_skill', { id: skill.id, path: saved });
console.log('the button was written through the save dialog');

const opened = await throughDialog('open', { title: 'Import a button', directory: false, multiple: false, filters });
const preview = await call('inspect_skill_file', { path: opened });
const imported = preview.skill;
if (imported.name !== skill.name || imported.id === skill.id || imported.actions[0]?.params?.url !== site)
  throw new Error(`the file read back another button: ${JSON.stringify(imported)}`);
await call('import_skill', { skill: imported });
const ids = (await call('list_skills', {})).map((entry) => entry.id);
if (!ids.includes(skill.id) || !ids.includes(imported.id))
  throw new Error(`the library holds ${JSON.stringify(ids)} after the import`);
console.log('the button was read back through the open dialog');
