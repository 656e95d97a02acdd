// Saves a button whose one action types TEXT and runs it in the program running under Wine, over the
// pages' channel as a page would: node scripts/wine-run-skill.mjs HOME_URL TEXT
import { callCommands } from '../apps/desktop/tests/e2e/support/probe.mjs';

const home = new URL(process.argv[2]);
const token = home.searchParams.get('token');
const host = {
  origin: home.origin,
  url: (label) => `${home.origin}/index.html?label=${encodeURIComponent(label)}&token=${token}`,
};
const skill = {
  schema_version: 9,
  id: '6b1f0c52-3c1e-4d8a-9a51-0d3c7f6e2a57',
  name: 'Type a greeting',
  icon: { kind: 'builtin', value: 'note' },
  kind: 'skill',
  actions: [{ type: 'type_text', params: { text: process.argv[3] } }],
};
const [saved] = await callCommands(host, [['save_skill', { skill }]]);
if (!saved.ok) throw new Error(`save_skill: ${JSON.stringify(saved)}`);
const [ran] = await callCommands(host, [['run_skill', { id: skill.id, document: null, targets: {} }]]);
if (!ran.ok || ran.value.succeeded !== 1) throw new Error(`run_skill: ${JSON.stringify(ran)}`);
console.log('the typing button ran');
