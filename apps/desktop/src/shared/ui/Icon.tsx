import type { IconPaths } from './icons';

export interface IconProps {
  path: IconPaths;
  size?: number;
  // Stroke width; 2 for large icons, 1.5 otherwise.
  width?: number;
  className?: string;
}

// Each string is its own path: joined into one, every later subpath would start relative to the end
// of the one before.
export function Icon({ path, size = 20, width, className }: IconProps) {
  const stroke = width ?? (size >= 48 ? 2 : 1.5);
  return (
    <svg
      className={className}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={stroke}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
      style={{ display: 'block', flexShrink: 0 }}
    >
      {path.map((d, i) => (
        <path key={i} d={d} vectorEffect="non-scaling-stroke" />
      ))}
    </svg>
  );
}
