// Plays the browser build in Debian's headless Chromium, held like a phone (412 x 915 CSS pixels,
// device pixel ratio 2.625, touch): the page loads and shows the song list; a touch on Low Tide's
// PLAY starts it with the autoplayer at the paddle; the page's own run (?song=&autoplay=1, on the
// manual clock, undrawn) plays it to its end, every flight landing on its onset, and stores 3
// stars; after a reload the song list shows them (the store lived through it in IndexedDB);
// ?screen=songList hands over a picture of the song list; in a match on the real clock a finger's
// drag moves the paddle, and leaving the tab pauses the match.
//   node browser-test.mjs WEB_FOLDER NODE_MODULES_PARENT SOURCE_DIR OUT_DIR
// Prints one "ok"/"FAIL" line per check, the measured times, and "N passed, N failed".
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const [folder, modulesParent, sourceDir, outDir] = process.argv.slice(2);
const require = createRequire(path.join(modulesParent, 'package.json'));
const puppeteer = require('puppeteer-core');

const phone = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
let passed = 0, failed = 0;
function check(condition, what) {
  if (condition) { passed++; console.log('ok ' + what); } else { failed++; console.log('FAIL ' + what); }
  return condition;
}

// The game keeps 9:16 in the middle of the page; a point of its 540 x 960 layout in CSS pixels.
function gamePoint(x, y) {
  const width = Math.min(phone.width, phone.height * 9 / 16);
  const height = width * 16 / 9;
  const left = (phone.width - width) / 2, top = (phone.height - height) / 2;
  return { x: left + x * width / 540, y: top + y * height / 960 };
}

function startServer() {
  const server = spawn('python3', [path.join(sourceDir, 'scripts/serve-web.py'), folder, '--port', '0'],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
      if (found) resolve({ server, base: found[0] });
    });
    server.on('exit', (code) => reject(new Error('the web server stopped (' + code + ')')));
  });
}

async function waitForReport(page, test, timeout) {
  await page.waitForFunction(test, { timeout, polling: 100 });
  return page.evaluate(() => window.rallyBeatReport);
}

const songListShows = () => window.rallyBeatReport && window.rallyBeatReport.screens.includes('songList') &&
  window.rallyBeatReport.catalog.length > 0;

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const onsets = JSON.parse(fs.readFileSync(path.join(sourceDir, 'assets/songs/low-tide/song.json'))).onsets
    .map((onset) => onset.timestamp);
  const { server, base } = await startServer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'rallybeat-chromium-'));
  const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args });
  const lines = [];
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => lines.push('page error: ' + error.message + '\n' + (error.stack || '')));

    // The page loads and shows the song list.
    const loadStart = Date.now();
    await page.goto(base + '?autoplay=1&seed=5');
    let report = await waitForReport(page, songListShows, 60000);
    console.log('page load to song list: ' + (Date.now() - loadStart) + ' ms');
    const lowTide = report.catalog.find((song) => song.title === 'Low Tide');
    check(lowTide && lowTide.unlocked && lowTide.stars === 0, 'the song list shows Low Tide, unlocked, without stars');
    await new Promise((done) => setTimeout(done, 1500));  // the list's entrance has settled
    await page.screenshot({ path: path.join(outDir, 'web-song-list.png') });

    // A touch on PLAY starts Low Tide, with the autoplayer at the paddle.
    const play = gamePoint(430, 258);  // Low Tide's PLAY, the first panel of the list
    await page.touchscreen.tap(play.x, play.y);
    report = await waitForReport(page, () => {
      const r = window.rallyBeatReport;
      return r && r.song === 'Low Tide';
    }, 60000);
    check(report.song === 'Low Tide', 'the touch on PLAY started Low Tide');
    await new Promise((done) => setTimeout(done, 4000));  // the match has begun
    await page.screenshot({ path: path.join(outDir, 'web-match.png') });

    // The page plays Low Tide by itself to its end (chosen in the song list, on the manual clock).
    const runStart = Date.now();
    await page.goto(base + '?song=Low%20Tide&autoplay=1&seed=5');
    report = await waitForReport(page, () => window.rallyBeatReport && window.rallyBeatReport.endReason, 240000);
    const wall = (Date.now() - runStart) / 1000;
    console.log(`Low Tide played in the page: ${report.simulatedSeconds.toFixed(1)} s of game in ${wall.toFixed(1)} s ` +
                `from the page's load (${(report.simulatedSeconds / wall).toFixed(1)}x real time; the run itself ` +
                `${(report.simulatedSeconds / report.wallSeconds).toFixed(1)}x)`);
    check(report.song === 'Low Tide' && report.endReason === 'completed', 'the autoplayer played Low Tide to its end');
    const onsetFlights = report.flights.filter((flight) => flight.kind === 'onset');
    const frame = 1 / 60;
    const offBeat = onsetFlights.filter((flight) =>
      !onsets.some((onset) => Math.abs(onset - flight.aimedAudioTime) < 1e-3) || flight.arrivalAudioTime === null ||
      flight.arrivalAudioTime < flight.aimedAudioTime - 1e-4 || flight.arrivalAudioTime > flight.aimedAudioTime + frame + 1e-6);
    check(onsetFlights.length > 20 && offBeat.length === 0,
          `every one of ${onsetFlights.length} flights landed on its onset (${offBeat.length} did not)`);
    check(report.stars === 3 && (report.storedRecord || '').endsWith('title:Low Tide,stars:3;'),
          `the result stored 3 stars (stars ${report.stars}, stored ${report.storedRecord})`);
    check(lines.some((line) => line.startsWith('RALLYBEAT REPORT ')), 'the report came as one console line');
    await page.waitForFunction(() => (window.rallyBeatSaves || 0) > 0, { timeout: 10000 });

    // After a reload the song list shows the stars: the store lived through it. The song index
    // came through too, and the bundled songs' files still match it, so none is read whole.
    const linesAtReload = lines.length;
    await page.goto(base + '?autoplay=1&seed=5');
    report = await waitForReport(page, songListShows, 60000);
    const again = report.catalog.find((song) => song.title === 'Low Tide');
    check(again && again.stars === 3, 'after a reload the song list shows Low Tide with 3 stars');
    const tally = lines.slice(linesAtReload).find((line) => line.includes(' listed from the song index, ')) || '';
    const fromIndex = /SONGS: (\d+) listed from the song index, (\d+) read whole/.exec(tally);
    check(fromIndex && Number(fromIndex[1]) >= 4 && fromIndex[2] === '0',
          `after a reload the song list came from the song index (${tally || 'no tally logged'})`);
    await new Promise((done) => setTimeout(done, 1500));
    await page.screenshot({ path: path.join(outDir, 'web-song-list-stars.png') });

    // ?screen=NAME hands over a picture of that screen, a PNG the test can read.
    await page.goto(base + '?screen=songList');
    await page.waitForFunction(() => window.rallyBeatScreenshot || window.rallyBeatError, { timeout: 60000 });
    const shot = await page.evaluate(() => window.rallyBeatScreenshot || '');
    const png = Buffer.from(shot.replace(/^data:image\/png;base64,/, ''), 'base64');
    const size = png.length > 24 ? [png.readUInt32BE(16), png.readUInt32BE(20)] : [0, 0];
    check(png.subarray(1, 4).toString() === 'PNG' && size[0] === 540 && size[1] === 960,
          `?screen=songList gave a ${size[0]} x ${size[1]} PNG`);
    fs.writeFileSync(path.join(outDir, 'web-screen-songList.png'), png);

    // In a match on the real clock, a finger's drag moves the paddle as the mouse does.
    await page.goto(base + '?song=Low%20Tide');
    await page.waitForFunction(() => window.rallyBeatPaddle !== undefined, { timeout: 60000 });
    await new Promise((done) => setTimeout(done, 3000));  // the serve is under way
    const from = gamePoint(270, 800), to = gamePoint(120, 780);
    await page.touchscreen.touchStart(from.x, from.y);
    const before = await page.evaluate(() => window.rallyBeatPaddle.x);
    for (let step = 1; step <= 10; step++) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10);
      await new Promise((done) => setTimeout(done, 50));
    }
    await new Promise((done) => setTimeout(done, 300));
    const after = await page.evaluate(() => window.rallyBeatPaddle.x);
    await page.touchscreen.touchEnd();
    check(after < before - 0.5, `a finger's drag to the left moved the paddle left (x ${before.toFixed(2)} -> ${after.toFixed(2)})`);

    // Leaving the tab pauses the match then and there: a hidden page gets no animation frames, so
    // a pause that waited for the next frame would come only once the player is back.
    const linesBefore = lines.length;
    const otherTab = await browser.newPage();
    await otherTab.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: 10000, polling: 100 });
    await new Promise((done) => setTimeout(done, 500));
    const pausedAway = lines.slice(linesBefore).some((line) => line.includes('the match waits on the pause card'));
    await page.bringToFront();
    await otherTab.close();
    report = await waitForReport(page, () => window.rallyBeatReport.screens.includes('pause'), 10000);
    check(pausedAway && report.screens.includes('pause'),
          `leaving the tab paused the match while it was away (${pausedAway ? 'paused' : 'not paused'} while hidden)`);
  } catch (error) {
    check(false, 'the run went through: ' + error.message);
    console.log('the page said, last:\n  ' + lines.slice(-25).join('\n  '));
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

main();
