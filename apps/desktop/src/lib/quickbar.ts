// The quick-access bar's options as the pages hold them.

export interface QuickbarOptions {
  // 32 small, 40 normal, 48 large.
  size: number;
  position_locked: boolean;
}
