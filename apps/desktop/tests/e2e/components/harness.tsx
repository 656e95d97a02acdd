// A page of the shared components for the browser tests: each modal variant behind a button, and a
// pad key. Built with the pages' own styles.
import '../../../src/styles/tokens.css';
import '../../../src/styles/base.css';
import '../../../src/styles/classes.css';
import '../../../src/styles/kit.css';
import '../../../src/styles/components.css';

import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { Modal } from '../../../src/shared/ui/Modal';
import { installMotionTokens } from '../../../src/shared/ui/motion';

type Variant = 'plain' | 'busy' | 'static' | 'empty';

function Harness() {
  const [open, setOpen] = useState<Variant | null>(null);
  const [closes, setCloses] = useState(0);
  const close = () => {
    setCloses((n) => n + 1);
    if (open !== 'busy') setOpen(null);
  };
  return (
    <main style={{ padding: 24, display: 'flex', gap: 8, flexWrap: 'wrap' }}>
      {(['plain', 'busy', 'static', 'empty'] as const).map((v) => (
        <button key={v} type="button" className="ui-button" id={`open-${v}`} onClick={() => setOpen(v)}>
          {v}
        </button>
      ))}
      <button type="button" className="ds-key" id="key" style={{ width: 96, height: 96 }}>
        key
      </button>
      <output id="closes">{closes}</output>
      {open && (
        <Modal
          title={`${open} dialog`}
          onClose={close}
          busy={open === 'busy'}
          staticBackdrop={open === 'static'}
        >
          {open !== 'empty' && (
            <>
              <button type="button" className="ui-button" id="first">
                first
              </button>
              <button type="button" style={{ display: 'none' }} id="hidden">
                hidden
              </button>
              <div inert>
                <button type="button" id="inert">
                  inert
                </button>
              </div>
              <input className="ui-input" id="field" />
              <button type="button" className="ui-button" disabled id="disabled">
                disabled
              </button>
              <button type="button" className="ui-button" id="last">
                last
              </button>
            </>
          )}
          {open === 'empty' && <p>Nothing to press.</p>}
        </Modal>
      )}
    </main>
  );
}

installMotionTokens();
createRoot(document.getElementById('app')!).render(<Harness />);
