// The one reactive base of the page's long-lived models (the pad store, the device states, the pad
// session, the run state, and the stores of one state value built on it): a model changes its own
// fields and then calls `publish`; components follow it with `useModel`, which re-renders on every
// publish. `version` moves with each publish, so a snapshot comparison sees every change even though
// the model itself stays the same object.
import { useSyncExternalStore } from 'react';

export class Observable {
  private readonly watchers = new Set<() => void>();
  private revisionSeen = 0;

  get version(): number {
    return this.revisionSeen;
  }

  subscribe = (watcher: () => void): (() => void) => {
    this.watchers.add(watcher);
    return () => this.watchers.delete(watcher);
  };

  protected publish(): void {
    this.revisionSeen += 1;
    for (const watcher of [...this.watchers]) watcher();
  }
}

// Re-renders the component whenever the model publishes; answers the model's version.
export function useModel(model: Observable | null | undefined): number {
  return useSyncExternalStore(
    model ? model.subscribe : noSubscription,
    () => model?.version ?? 0,
  );
}

function noSubscription(): () => void {
  return () => {};
}
