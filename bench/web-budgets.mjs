// Measures the browser build's budgets in Debian's headless Chromium, in a phone's viewport:
//   node bench/web-budgets.mjs WEB_FOLDER NODE_MODULES_PARENT
// (bench/web-budgets.sh builds the page and sets these up.) Prints, one line each:
//  - the download: the page's files compressed as a web server sends them (gzip -9);
//  - from the page's load to the song list's first frame (the launch splash included);
//  - a match on the real clock with the autoplayer: frames per second and the longest frame
//    after the match's first second, from the browser's animation-frame times;
//  - the page's own run of Low Tide on the manual clock: game seconds per wall second.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [folder, modulesParent] = process.argv.slice(2);
const require = createRequire(path.join(modulesParent, 'package.json'));
const puppeteer = require('puppeteer-core');
const sourceDir = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function gamePoint(x, y) {
  const width = Math.min(phone.width, phone.height * 9 / 16), height = width * 16 / 9;
  return { x: (phone.width - width) / 2 + x * width / 540, y: (phone.height - height) / 2 + y * height / 960 };
}

function download() {
  const files = ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'icon-256.png', 'icon-512.png'];
  let raw = 0, sent = 0;
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(folder, file));
    raw += bytes.length;
    sent += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`download: ${(sent / 1e6).toFixed(2)} MB compressed (gzip -9), ${(raw / 1e6).toFixed(2)} MB as built`);
}

async function main() {
  download();
  const server = spawn('python3', [path.join(sourceDir, 'scripts/serve-web.py'), folder, '--port', '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((resolve) => server.stdout.on('data', (chunk) => {
    const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
    if (found) resolve(found[0]);
  }));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rallybeat-bench-'));
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'];
  if (process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args });
  const lines = [];
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => lines.push('page error: ' + error.stack));
    const listShows = () => window.rallyBeatReport && window.rallyBeatReport.screens.includes('songList') &&
      window.rallyBeatReport.catalog.length > 0;

    // The page's load to the song list, over three loads (the files then come from the cache).
    // Each load's tally says whether its list came from the song index.
    const loads = [], tallies = [];
    for (let i = 0; i < 3; i++) {
      const start = Date.now(), seen = lines.length;
      await page.goto(base + '?realtime=1&autoplay=1&seed=' + (i + 1));
      await page.waitForFunction(listShows, { timeout: 60000, polling: 'raf' });
      loads.push(Date.now() - start);
      const tally = lines.slice(seen).find((line) => line.includes(' listed from the song index, ')) || 'no tally';
      tallies.push(tally.replace(/^.*SONGS: /, ''));
    }
    console.log(`page load to song list: ${loads.join(', ')} ms (first load, then two reloads)`);
    console.log(`song list per load: ${tallies.join('; ')}`);

    // A match on the real clock: the browser's frame times from the second second on.
    await sleep(1500);
    const play = gamePoint(430, 258);
    await page.touchscreen.tap(play.x, play.y);
    await page.waitForFunction(() => window.rallyBeatReport && window.rallyBeatReport.flights.length > 0 ||
      (window.rallyBeatReport && window.rallyBeatReport.song === 'Low Tide'), { timeout: 60000 });
    await sleep(1000);
    const frames = await page.evaluate(() => new Promise((done) => {
      const times = [];
      const step = (now) => { times.push(now); if (times.length < 1201) requestAnimationFrame(step); else done(times); };
      requestAnimationFrame(step);
    }));
    const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
    const seconds = (frames[frames.length - 1] - frames[0]) / 1000;
    console.log(`match on the real clock: ${(gaps.length / seconds).toFixed(1)} frames/s over ${seconds.toFixed(1)} s; ` +
                `frame median ${gaps[gaps.length >> 1].toFixed(1)} ms, p99 ${gaps[Math.floor(gaps.length * 0.99)].toFixed(1)} ms, ` +
                `longest ${gaps[gaps.length - 1].toFixed(1)} ms`);

    // The page's own run of a bundled song.
    const start = Date.now();
    await page.goto(base + '?song=Low%20Tide&autoplay=1&seed=1');
    await page.waitForFunction(() => window.rallyBeatReport && window.rallyBeatReport.endReason, { timeout: 240000 });
    const wall = (Date.now() - start) / 1000;
    const report = await page.evaluate(() => window.rallyBeatReport);
    console.log(`headless run of Low Tide: ${report.simulatedSeconds.toFixed(1)} s of game in ${wall.toFixed(2)} s from ` +
                `the page's load (${(report.simulatedSeconds / wall).toFixed(1)}x real time), the run alone ` +
                `${(report.simulatedSeconds / report.wallSeconds).toFixed(1)}x`);
  } catch (error) {
    console.error('the measurement stopped: ' + error.message + '\nthe page said, last:\n' + lines.slice(-15).join('\n'));
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main();
