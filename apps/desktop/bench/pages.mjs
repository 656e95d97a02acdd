#!/usr/bin/env node
// The page benchmark: the size of the page build (raw, gzip and Brotli, source maps left out), the code
// the home window fetches as it opens, and the time to first render of the home window in headless
// Chromium, each beside a bare React page built the same way. Run by scripts/run-benchmarks; never a test.
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { launchBrowser } from '../tests/e2e/support/browser.mjs';
import { startStandInHost } from '../tests/e2e/support/stand-in-host.mjs';

const here = new URL('.', import.meta.url).pathname;
const DIST = resolve(here, '../dist');
const RUNS = Number(process.env.OSTREL_BENCH_RUNS ?? 20);

function files(dir) {
  return readdirSync(dir, { recursive: true })
    .map((name) => join(dir, name))
    .filter((path) => statSync(path).isFile() && !path.endsWith('.map'));
}

function sizes(dir) {
  const rows = files(dir).map((path) => {
    const bytes = readFileSync(path);
    return {
      file: relative(dir, path),
      raw: bytes.length,
      gzip: gzipSync(bytes, { level: 9 }).length,
      brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
  });
  const sum = (rs, key) => rs.reduce((n, r) => n + r[key], 0);
  const code = rows.filter((r) => /\.(js|css|html)$/.test(r.file));
  return { rows, total: ['raw', 'gzip', 'brotli'].map((k) => sum(rows, k)), code: ['raw', 'gzip', 'brotli'].map((k) => sum(code, k)) };
}

const kb = (n) => `${(n / 1024).toFixed(1)} KiB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The code files (html, js, css) a window fetched, by their paths under the build's root.
function fetchedCode(page) {
  const paths = new Set();
  page.on('request', (request) => {
    const path = new URL(request.url()).pathname;
    if (/\.(js|css|html)$/.test(path) || path === '/') paths.add(path === '/' ? '/index.html' : path);
  });
  return paths;
}

// The Brotli bytes of the files a window fetched.
function brotliOf(dir, paths) {
  let bytes = 0;
  for (const path of paths) {
    const file = join(dir, path);
    if (!statSync(file, { throwIfNoEntry: false })?.isFile()) continue;
    bytes += brotliCompressSync(readFileSync(file), { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }
  return bytes;
}

// Milliseconds from the start of navigation to the first contentful paint, to the largest one (the
// page's main content on screen), to the moment the home page's element is in the document, to the
// moment its first web font is in (none for a page without one), and to the page's last change once
// the answers to its first calls have landed (half a second without one), on a fresh page with the
// HTTP cache off. The page watches itself and the figures are read once it has gone quiet, so nothing
// of the driver's runs in the page while it loads.
async function loadOnce(context, url, fetched) {
  const page = await context.newPage();
  const paths = fetched ? fetchedCode(page) : null;
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.addInitScript(() => {
    let mounted = 0;
    let lastChange = 0;
    let largest = 0;
    // Text in a web font is not drawn, and so not a contentful paint, until its face is in.
    let fontReady = NaN;
    document.fonts.addEventListener('loadingdone', () => {
      if (Number.isNaN(fontReady)) fontReady = performance.now();
    });
    new MutationObserver(() => {
      lastChange = performance.now();
      if (!mounted && document.querySelector('[data-page="home"]')) mounted = lastChange;
    }).observe(document, { childList: true, subtree: true, attributes: true, characterData: true });
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) largest = entry.startTime;
    }).observe({ type: 'largest-contentful-paint', buffered: true });
    // A page that never goes quiet for half a second is taken as it stands after ten.
    window.__measured = new Promise((resolve) => {
      const check = setInterval(() => {
        const paint = performance.getEntriesByName('first-contentful-paint')[0]?.startTime;
        const now = performance.now();
        if ((mounted && paint !== undefined && now - lastChange > 500) || now > 10000) {
          clearInterval(check);
          resolve({ paint: paint ?? NaN, largest, mark: mounted, settled: lastChange, font: fontReady });
        }
      }, 100);
    });
  });
  await page.goto(url, { waitUntil: 'commit' });
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', {
    expression: 'window.__measured',
    awaitPromise: true,
    returnByValue: true,
  });
  if (exceptionDetails) throw new Error(`measuring ${url}: ${exceptionDetails.text}`);
  await page.close();
  return { ...result.value, paths };
}

// The medians of RUNS loads of each address, and the code each one's first load fetched. The loads
// take turns (one of each address, then the next round) in the same browser context, so a change in
// the machine's load during the run weighs on every address alike instead of on whichever ran then.
async function firstRenders(context, urls) {
  const results = urls.map(() => ({ fcp: [], lcp: [], mounted: [], font: [], settled: [], fetched: new Set() }));
  for (let i = 0; i < RUNS; i++) {
    for (const [n, url] of urls.entries()) {
      const { paint, largest, mark, settled, font, paths } = await loadOnce(context, url, i === 0);
      if (paths) results[n].fetched = paths;
      results[n].fcp.push(paint);
      results[n].lcp.push(largest);
      results[n].mounted.push(mark);
      if (Number.isFinite(font)) results[n].font.push(font);
      results[n].settled.push(settled);
    }
  }
  return results.map((r) => ({
    fcp: median(r.fcp),
    lcp: median(r.lcp),
    mounted: median(r.mounted),
    font: r.font.length ? median(r.font) : NaN,
    settled: median(r.settled),
    fetched: r.fetched,
  }));
}

const bareOut = mkdtempSync(join(tmpdir(), 'ostrel-bare-'));
await build({
  root: resolve(here, 'bare'),
  configFile: false,
  logLevel: 'warn',
  plugins: [react()],
  build: { outDir: bareOut, emptyOutDir: true, target: 'chrome120', modulePreload: { polyfill: false } },
});

const ours = sizes(DIST);
const bare = sizes(bareOut);
console.log('== page build size (source maps left out)');
console.log('file'.padEnd(44), 'raw'.padStart(12), 'gzip'.padStart(12), 'brotli'.padStart(12));
for (const r of ours.rows) console.log(r.file.padEnd(44), kb(r.raw).padStart(12), kb(r.gzip).padStart(12), kb(r.brotli).padStart(12));
const line = (name, [raw, gzip, brotli]) => console.log(name.padEnd(44), kb(raw).padStart(12), kb(gzip).padStart(12), kb(brotli).padStart(12));
line('pages, all files', ours.total);
line('pages, code (html, js, css)', ours.code);
line('bare React page, all files', bare.total);
console.log(`pages code / bare page, Brotli: ${(ours.code[2] / bare.code[2]).toFixed(2)}x`);

// A library of 500 saved skills, as the program lists it.
const skills = Array.from({ length: 500 }, (_, n) => ({
  id: `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`,
  name: `Start of the day ${n}`,
  icon: { kind: 'builtin', value: 'play' },
  action_count: 1,
  kind: 'skill',
  created_at: 1_700_000_000_000 + n,
  updated_at: 1_700_000_000_000 + n,
  wants_document: false,
  is_schedule: false,
}));
const libraryCommands = {
  startup: () => ({ skills, apps_ready: true }),
  list_skills: () => skills,
  list_button_details: () => [],
};

const browser = await launchBrowser();
const pagesHost = await startStandInHost({ root: DIST });
const fullHost = await startStandInHost({ root: DIST, commands: libraryCommands });
const bareHost = await startStandInHost({ root: bareOut });
try {
  const [pages, full, reference] = await firstRenders(browser.context, [
    pagesHost.url('main'),
    fullHost.url('main'),
    bareHost.url('main'),
  ]);
  console.log(`== time to first render of the home window, median of ${RUNS} loads of each, taking turns (loopback, cache off)`);
  const firstRender = (name, r) =>
    console.log(
      `${name}: first contentful paint ${r.fcp.toFixed(1)} ms, largest ${r.lcp.toFixed(1)} ms, mounted ${r.mounted.toFixed(1)} ms` +
        (Number.isFinite(r.font) ? `, font in ${r.font.toFixed(1)} ms` : ''),
    );
  firstRender('home window', pages);
  firstRender('bare React page', reference);
  firstRender('home window with 500 skills', full);
  console.log(`home window settled ${pages.settled.toFixed(1)} ms, with 500 skills ${full.settled.toFixed(1)} ms`);
  console.log(`home window / bare page, first contentful paint: ${(pages.fcp / reference.fcp).toFixed(2)}x`);
  console.log(`with 500 skills / bare page, first contentful paint: ${(full.fcp / reference.fcp).toFixed(2)}x`);
  const homeCode = brotliOf(DIST, pages.fetched);
  const bareCode = brotliOf(bareOut, reference.fetched);
  console.log(`code the home window loads, Brotli: ${kb(homeCode)} (${[...pages.fetched].join(', ')})`);
  console.log(`home window's code / bare page's, Brotli: ${(homeCode / bareCode).toFixed(2)}x`);
  // For the closing table of scripts/run-benchmarks, in the shape of a benchmark program's results.
  if (process.env.OSTREL_BENCH_OUT) {
    const entry = (run_name, fields) => ({ run_name, run_type: 'iteration', ...fields });
    const benchmarks = [
      entry('code_brotli', { kib: ours.code[2] / 1024, bare_kib: bare.code[2] / 1024 }),
      entry('home_code_brotli', { kib: homeCode / 1024, bare_kib: bareCode / 1024 }),
      entry('first_contentful_paint', { ms: pages.fcp, bare_ms: reference.fcp }),
      entry('first_contentful_paint_500_skills', { ms: full.fcp, bare_ms: reference.fcp }),
      entry('home_settled_500_skills', { ms: full.settled, empty_ms: pages.settled }),
    ];
    writeFileSync(process.env.OSTREL_BENCH_OUT, JSON.stringify({ benchmarks }));
  }
} finally {
  // The browser first: its pages hold connections to the hosts, which a host's close waits for.
  await browser.close();
  await pagesHost.close();
  await fullHost.close();
  await bareHost.close();
  rmSync(bareOut, { recursive: true, force: true });
}
