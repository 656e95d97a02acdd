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

// The font blocks text until it has loaded, and a style sheet asks for it only once a text needs it,
// after the code has run. A preload in the page's head starts its download with the code's instead.
function preloadFont(): Plugin {
  let base = '/';
  return {
    name: 'ostrel-preload-font',
    apply: 'build',
    configResolved(config) {
      base = config.base;
    },
    transformIndexHtml: {
      order: 'post',
      handler(_html, { bundle }) {
        const font = Object.values(bundle ?? {}).find(
          (file) => file.type === 'asset' && /\/SUIT-Variable-[\w-]+\.woff2$/.test(`/${file.fileName}`),
        );
        if (!font) throw new Error('the build holds no SUIT Variable font to preload');
        return [
          {
            tag: 'link',
            attrs: { rel: 'preload', as: 'font', type: 'font/woff2', crossorigin: '', href: `${base}${font.fileName}` },
            injectTo: 'head',
          },
        ];
      },
    },
  };
}

export default defineConfig({
  plugins: [react(), shippedFiles(), preloadFont()],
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
