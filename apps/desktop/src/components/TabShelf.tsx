// The tab shelf page of the home window. The shelf is switched off in this version and built with its
// own feature; until then it only knows how to leave.
import { forwardRef, useImperativeHandle } from 'react';

export interface TabShelfHandle {
  // Finishes or abandons the shelf's work, then runs `then`.
  leave(then: () => void): void;
}

export interface TabShelfProps {
  onClose: () => void;
}

export const TabShelf = forwardRef<TabShelfHandle, TabShelfProps>(function TabShelf(_props, ref) {
  useImperativeHandle(ref, () => ({ leave: (then) => then() }), []);
  return <div className="ds-page" data-page="shelf" />;
});
