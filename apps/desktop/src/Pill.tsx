// The root of the quick-access bar (`bar`). The bar itself is built with its own feature; until then
// the window draws nothing.
export function Pill() {
  return <main className="root-placeholder" data-root="bar" />;
}
