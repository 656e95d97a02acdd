// The reference a skill keeps to a program it opens: a binding id that stands for the program on this
// machine. Choosing a program reuses the id of an existing binding of the very same program, so two
// buttons that open it share one binding; otherwise a new random id is made. The id never carries the
// path or the application id, since it travels inside shared skill files.
import { api } from '../shared/api';
import type { AppChoice, AppRef } from '../shared/types';

export async function prepareApp(choice: AppChoice): Promise<AppRef> {
  const bindings = await api.listAppBindings();
  const same = bindings.find((binding) => binding.target === choice.target && binding.kind === choice.kind);
  return { binding_id: same?.binding_id ?? crypto.randomUUID(), display_name: choice.display_name };
}

// Prepares the reference and writes the binding at once, with the program's current name.
export async function bindApp(choice: AppChoice): Promise<AppRef> {
  const ref = await prepareApp(choice);
  await api.saveAppBinding({ binding_id: ref.binding_id, display_name: choice.display_name, target: choice.target, kind: choice.kind });
  return ref;
}

// What tells two programs of one name apart: the folder that holds a program file, or the front part
// of a store app's identifier.
export function whereabouts(choice: AppChoice): string {
  if (choice.kind === 'apps_folder') return choice.target.split('!')[0].split('_')[0];
  const pieces = choice.target.split(/[\\/]/).filter((piece) => piece !== '');
  return pieces.length >= 2 ? pieces[pieces.length - 2] : choice.target;
}
