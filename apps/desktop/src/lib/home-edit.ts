// How the home window lays out its workbench: the function list on the left when there is room for
// it, the canvas in the middle, and the side panel as a column when the window is wide, else as a
// sheet over the canvas.
import { padExtent, PAD_GRID_COLUMNS } from './pad-layout';

export type PreviewTarget = 'pad' | 'quickbar';

export const SIDE_COLUMN = 320;
export const QUICKBAR_CANVAS = 272;
export const CANVAS_MARGIN = 48;
export const QUICKBAR_WIDE = 960;

export interface HomeStage {
  canvas: number;
  // The side panel is a column, not a sheet over the canvas.
  wide: boolean;
  // The function list has its own column.
  library: boolean;
}

// `aside`: whether the side column is shown.
export function homeStage(width: number, target: PreviewTarget, aside: boolean): HomeStage {
  const frame = target === 'pad' ? padExtent(PAD_GRID_COLUMNS) : QUICKBAR_CANVAS;
  const canvas = frame + CANVAS_MARGIN;
  const wide = target === 'quickbar' ? width >= QUICKBAR_WIDE : width >= canvas + SIDE_COLUMN;
  const library = width >= canvas + (aside ? SIDE_COLUMN : 0) + SIDE_COLUMN;
  return { canvas, wide, library };
}

// The grid columns of the stage, in CSS.
export function stageColumns(stage: HomeStage, aside: boolean): string {
  return [stage.library ? `${SIDE_COLUMN}px` : null, 'minmax(0, 1fr)', stage.wide && aside ? `${SIDE_COLUMN}px` : null]
    .filter(Boolean)
    .join(' ');
}
