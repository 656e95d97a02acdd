// What the pad and bar cases share: a saved button's summary, the five buttons they draw, and an
// answer for the page's channel.
export const summary = (id, name, icon = 'bolt') => ({
  id,
  name,
  icon: { kind: 'builtin', value: icon },
  action_count: 1,
  kind: 'skill',
  created_at: 1,
  updated_at: 1,
  wants_document: false,
  is_schedule: false,
});

export const FIVE = [
  summary('00000000-0000-4000-8000-000000000001', 'Notes', 'note'),
  summary('00000000-0000-4000-8000-000000000002', 'Mail', 'mail'),
  summary('00000000-0000-4000-8000-000000000003', 'Calendar', 'calendar'),
  summary('00000000-0000-4000-8000-000000000004', 'Music', 'music'),
  summary('00000000-0000-4000-8000-000000000005', 'A rather long button name', 'globe'),
];

export const ok = (value) => () => ({ ok: true, value });

export const until = (page, condition, arg) => page.waitForFunction(condition, arg, { polling: 50 });
