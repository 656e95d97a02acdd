// The root of the pad windows (`panel` and `popup`). The pad itself is built with its own feature;
// until then the windows draw an empty pad frame.
export function Pad() {
  return <main className="root-placeholder" data-root="pad" />;
}
