// The tab shelf's records as the pages hold them.
import type { BrowserKind } from './types';

export interface ShelfTab {
  url: string;
  title: string;
}

export interface ShelfEntry {
  id: string;
  name: string;
  note: string;
  tabs: ShelfTab[];
  source: BrowserKind | null;
  created_at: number;
  last_opened_at: number | null;
}

export interface ShelfCapture {
  token: string;
  browser: BrowserKind;
  tabs: ShelfTab[];
}

export type ShelfInput =
  | { kind: 'links'; tabs: ShelfTab[] }
  | { kind: 'capture'; token: string; indices: number[] };
