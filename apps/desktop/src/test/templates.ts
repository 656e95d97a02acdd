// The template of an id, for the tests that read the template library.
import { templateById } from '../shared/templates';

export function template(id: string) {
  const found = templateById(id);
  if (!found) throw new Error(`no template ${id}`);
  return found;
}
