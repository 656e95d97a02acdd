// The pad's records as the pages hold them. Declarations only here; the pad's own code builds on them.

export type PadTileSize = '1x1' | '2x1' | '3x1' | '2x2' | '4x1';

export interface PadPosition {
  column: number;
  row: number;
}

// Every field may be absent.
export interface PadDecoration {
  name?: string | null;
  background?: string | null;
  radius?: number | null;
  icon?: string | null;
  icon_color?: string | null;
  device_id?: string | null;
}

export interface PadLook {
  frame: PadDecoration;
  controls: Record<string, PadDecoration>;
}

export interface PadLayout {
  version: number;
  // Control refs: a control kind, optionally ":" and a UUID.
  controls: string[];
  // Pad item ids: "control:" + a control ref, or "skill:" + a skill id.
  order: string[];
  sizes: Record<string, PadTileSize>;
  columns?: number | null;
  look?: PadLook | null;
  positions?: Record<string, PadPosition>;
}

// The arrangement part of a layout: everything but its decorations.
export type PadPlacement = Omit<PadLayout, 'look'>;

export interface PadFrame {
  columns: number;
  rows: number;
  reserved?: boolean;
}

export interface QuickbarLayout {
  ids: string[];
}
