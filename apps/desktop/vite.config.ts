import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { cachedUiFont, uiCharacters } from './scripts/ui-font';

const require = createRequire(import.meta.url);
const pkg = JSON.parse(readFileSync(new URL('./package.json', import.meta.url), 'utf8')) as {
  version: string;
};

// The two plain files that ship beside the hashed assets: the font's licence, which the settings page
// shows, copied from the font package itself so the text always matches the font that is embedded;
// and the version record.
function shippedFiles(): Plugin {
  return {
    name: 'ostrel-shipped-files',
    apply: 'build',
    generateBundle() {
      const licence = require.resolve('@sun-typeface/suit/LICENSE');
      this.emitFile({ type: 'asset', fileName: 'fonts/OFL.txt', source: readFileSync(licence) });
      this.emitFile({
        type: 'asset',
        fileName: 'version.json',
        source: `${JSON.stringify({ version: pkg.version })}\n`,
      });
    },
  };
}

// The interface's own letters as a small font of their own (./scripts/ui-font), made before anything
// reads the stylesheet, which names it `@ostrel/ui-font`. Made again only when a source file brings a
// new character or the font changes.
function uiFont(): Plugin {
  const here = (path: string) => fileURLToPath(new URL(path, import.meta.url));
  return {
    name: 'ostrel-ui-font',
    async config() {
      const source = {
        font: readFileSync(require.resolve('@sun-typeface/suit/fonts/variable/woff2/SUIT-Variable.woff2')),
        family: 'SUIT Variable',
        reserved: 'SUIT',
      };
      const characters = uiCharacters([here('./src'), here('./native'), here('../../libs')]);
      const path = await cachedUiFont(source, characters, here('./node_modules/.cache/ostrel-ui-font'));
      return { resolve: { alias: [{ find: /^@ostrel\/ui-font$/, replacement: path }] } };
    },
  };
}

export default defineConfig({
  plugins: [react(), shippedFiles(), uiFont()],
  publicDir: false,
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    sourcemap: true,
    target: 'chrome120',
    // Every browser the pages run in loads module preloads itself.
    modulePreload: { polyfill: false },
    // The font is served as its own file, never inlined as a data URL.
    assetsInlineLimit: 0,
    // The pages load from the program's embedded table over loopback, not over a network, so a window's
    // chunk costs no download; `make bench` watches the first render instead. The limit sits above
    // today's largest chunk, so real growth past it still warns.
    chunkSizeWarningLimit: 800,
  },
  server: { port: 1420, strictPort: true },
});
