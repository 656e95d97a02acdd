// The program's own file dialog, through the shell's dialog service: one path, or null when the person
// closed it without choosing.
import { invoke } from './transport';

export interface OpenDialogOptions {
  title: string;
  directory?: boolean;
  filters?: { name: string; extensions: string[] }[];
}

export async function chooseOnePath({ title, directory = false, filters = [] }: OpenDialogOptions): Promise<string | null> {
  const answer = await invoke('plugin:dialog|open', { options: { title, directory, multiple: false, filters } });
  return typeof answer === 'string' && answer !== '' ? answer : null;
}
