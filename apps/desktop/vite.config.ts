import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';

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

export default defineConfig({
  plugins: [react(), shippedFiles()],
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
