// The home's first-run guide: how far the person has come through it. The stage is read once when
// the home opens and only ever raised; a failed read counts as finished, so no tour shows by mistake.
// With environment setups switched off (as in this version) the guide never shows, but the stage is
// still kept, so a saved button and a reset move it as they would.
import { api, type PadOnboarding } from '../shared/api';
import { Observable } from '../shared/observable';
import { listen, type Unlisten } from '../shared/transport';
import { EVENT_ONBOARDING_RESET } from '../shared/types';

export const GUIDE_DONE = 3;

// The stage the stored state stands for.
export function guideStage(onboarding: Partial<PadOnboarding>): number {
  if (typeof onboarding.tip_stage === 'number') return onboarding.tip_stage;
  if (onboarding.after_success_tip) return 3;
  if (onboarding.first_success) return 2;
  return 0;
}

export class FirstRunGuide extends Observable {
  // Unknown until the first read answers.
  stage: number | null = null;

  constructor(
    private readonly setups: boolean,
    private readonly onReset: () => void = () => {},
  ) {
    super();
  }

  // Whether the setup introduction shows, the rest of the page permitting.
  get showing(): boolean {
    return this.setups && this.stage !== null && this.stage < GUIDE_DONE;
  }

  start(): () => void {
    let alive = true;
    let stop: Unlisten | null = null;
    void listen(EVENT_ONBOARDING_RESET, () => {
      this.stage = 0;
      this.publish();
      this.onReset();
      this.markSeen();
    }).then((unlisten) => (alive ? (stop = unlisten) : unlisten()));
    api.getPadOnboarding().then(
      (onboarding) => alive && this.begin(guideStage(onboarding)),
      () => alive && this.begin(GUIDE_DONE),
    );
    return () => {
      alive = false;
      stop?.();
    };
  }

  private begin(stage: number): void {
    this.stage = stage;
    this.publish();
    if (this.setups && stage < GUIDE_DONE) this.markSeen();
  }

  // Stores the guide as seen while this home still shows it, so a reopened home does not repeat it.
  private markSeen(): void {
    api.advancePadOnboarding(GUIDE_DONE).catch(() => {});
  }

  advance(to: number): void {
    if (this.stage === null) return;
    this.stage = Math.max(this.stage, to);
    this.publish();
    api.advancePadOnboarding(this.stage).catch(() => {});
  }
}
