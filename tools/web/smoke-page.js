// The browser page's smoke test: loads the served page in headless Chromium (Debian's package) as
// a touch-only phone, waits for the main menu, taps Play with the page's touch events and checks
// the next screen and that the tap started the sound, chooses an avatar there and checks that a
// reloaded page gets it back from IndexedDB, then goes through the garage to level 1 and checks
// that it is drawn and that the phone's tilt reaches the game, logs its frame rate at 1280x720 and
// at a phone's 915x412 (2.625 device pixels a point), reloads the page with the server gone (the
// service worker's copy) and leaves the game from the main menu, which starts it over; keeps the
// screenshots. Chromium is driven over its DevTools protocol on a pipe (no network port, no extra
// packages).
//   node tools/web/smoke-page.js URL OUT_DIR
// VORN_SMOKE_SERVER_PID names the server's process, stopped for the offline reload.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node tools/web/smoke-page.js URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const WIDTH = 1280, HEIGHT = 720;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-chromium-'));
const browser = spawn(process.env.CHROMIUM || 'chromium', [
  '--headless=new', '--no-sandbox', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
  // No GPU here: WebGL 2 on the software rasterizer.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  // Sound as a phone has it: the page may start it only from a tap (no autoplay policy given).
  '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--mute-audio',
  `--window-size=${WIDTH},${HEIGHT}`, 'about:blank',
], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserLog = '';
browser.stderr.on('data', (d) => { browserLog += d; });

// ---- the protocol: NUL-terminated JSON messages on fds 3 (to Chromium) and 4 (from it)
let nextId = 1;
const waiting = new Map();
const listeners = [];
let input = Buffer.alloc(0);
browser.stdio[4].on('data', (chunk) => {
  input = Buffer.concat([input, chunk]);
  for (let end; (end = input.indexOf(0)) >= 0;) {
    const message = JSON.parse(input.subarray(0, end).toString());
    input = input.subarray(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject, method } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
    } else if (message.method) {
      for (const listen of listeners) listen(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  const message = { id, method, params };
  if (sessionId) message.sessionId = sessionId;
  browser.stdio[3].write(JSON.stringify(message) + '\0');
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject, method }));
}

// Chromium's screenshots: 8-bit RGB or RGBA PNG, not interlaced. Returns { width, height, rgb(x, y) }.
function decodePng(png) {
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels, pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + i] = (line[i] + predictor) & 0xff;
    }
  }
  const rgb = (x, y) => [...pixels.subarray(y * stride + x * channels, y * stride + x * channels + 3)];
  return { width, height, rgb };
}
// How many different colours a coarse grid over the picture meets: a blank or failed page has few.
function colourCount(image) {
  const seen = new Set();
  for (let y = 0; y < image.height; y += 8)
    for (let x = 0; x < image.width; x += 8) seen.add(image.rgb(x, y).join(','));
  return seen.size;
}
const isPlayGreen = ([r, g, b]) => g > r + 60 && g > b + 60;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const consoleLines = [];
function finish(status, why) {
  if (why) console.error(`smoke-page: ${why}`);
  fs.writeFileSync(path.join(outDir, 'console.log'), consoleLines.join('\n') + '\n');
  if (status !== 0) {
    console.error('smoke-page: the page said:\n' + consoleLines.slice(-40).join('\n'));
    if (browserLog) console.error('smoke-page: Chromium said:\n' + browserLog.slice(-3000));
  }
  browser.removeAllListeners('exit');
  browser.on('exit', () => {
    fs.rmSync(profile, { recursive: true, force: true });
    process.exit(status);
  });
  browser.kill('SIGKILL');
}
setTimeout(() => finish(1, 'timed out'), Number(process.env.VORN_SMOKE_TIMEOUT || 400) * 1000);
browser.on('exit', (code) => finish(1, `Chromium exited (${code})`));

// Waits until the page has logged a line matching `pattern`.
function waitForLog(pattern, seconds) {
  return new Promise((resolve, reject) => {
    const found = () => consoleLines.find((l) => pattern.test(l));
    if (found()) return resolve(found());
    const timer = setTimeout(() => reject(new Error(`no log line like ${pattern} in ${seconds} s`)),
                             seconds * 1000);
    listeners.push(() => {
      const line = found();
      if (line) { clearTimeout(timer); resolve(line); }
    });
  });
}

let tapPage = null;
async function tap(x, y) {
  await tapPage('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 3 }] });
  await sleep(100);
  await tapPage('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function main() {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  tapPage = page;
  listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === 'Runtime.consoleAPICalled')
      consoleLines.push(m.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    if (m.method === 'Runtime.exceptionThrown')
      consoleLines.push('exception: ' + (m.params.exceptionDetails.exception?.description ||
                                         m.params.exceptionDetails.text));
  });
  await page('Runtime.enable');
  await page('Page.enable');
  // A phone held across: touch input, landscape screen.
  await page('Emulation.setDeviceMetricsOverride',
             { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: true,
               screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page('Page.navigate', { url });

  const shot = async (name) => {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    const png = Buffer.from(data, 'base64');
    fs.writeFileSync(path.join(outDir, name), png);
    console.log(`smoke-page: ${path.join(outDir, name)}`);
    return decodePng(png);
  };
  const evaluate = async (expression) =>
    (await page('Runtime.evaluate', { expression, returnByValue: true })).result.value;

  // The splash is the first screen; the menu follows it after the splash's own 4 s.
  const loadStart = Date.now();
  const since = () => ((Date.now() - loadStart) / 1000).toFixed(2);
  await waitForLog(/^scene: Splash/i, 120);
  console.log(`smoke-page: the splash is up ${since()} s after the load began`);
  await waitForLog(/^scene: .*main_?menu/i, 120);
  console.log(`smoke-page: the main menu is up ${since()} s after the load began`);
  const sizes = await evaluate(`performance.getEntriesByType('resource').concat(
    performance.getEntriesByType('navigation')).map((e) => e.name.replace(/^.*\\//, '') + ' ' +
    e.transferSize + ' ' + e.decodedBodySize).join('; ')`);
  console.log(`smoke-page: downloaded (name, bytes sent, bytes): ${sizes}`);
  await sleep(1500);  // the menu's first frames
  const soundState = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"';
  const soundBefore = await evaluate(soundState);
  if (soundBefore !== 'suspended')
    throw new Error(`the sound is "${soundBefore}" before any tap, not "suspended" (as a phone has it)`);
  const menu = await shot('main_menu.png');
  // Play, where the main menu lays it out on a 16:9 screen (its green button in the middle).
  const [fx, fy] = (process.env.VORN_SMOKE_PLAY || '0.5,0.6').split(',').map(Number);
  // The page's own view of the tap, for the log kept beside the screenshots.
  await evaluate(`for (const t of ['touchstart', 'touchend'])
    canvas.addEventListener(t, (e) => console.log('page: ' + t + ' at ' +
      [...e.changedTouches].map((p) => p.clientX + ',' + p.clientY).join(' ')));`);
  const point = { x: Math.round(fx * WIDTH), y: Math.round(fy * HEIGHT), id: 1 };
  if (colourCount(menu) < 12) throw new Error('the main menu screenshot is nearly blank');
  if (!isPlayGreen(menu.rgb(point.x, point.y)))
    throw new Error(`no Play button at ${point.x},${point.y}: ${menu.rgb(point.x, point.y)}`);
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(120);
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  // A new player is asked for a profile first: the screen in front changes, the scene does not.
  let after;
  for (let i = 0; i < 20; ++i) {
    await sleep(250);
    after = await shot('after_play.png');
    if (!isPlayGreen(after.rgb(point.x, point.y))) break;
  }
  if (isPlayGreen(after.rgb(point.x, point.y))) throw new Error('the tap on Play changed nothing');
  const soundAfter = await evaluate(soundState);
  if (soundAfter !== 'running') throw new Error(`the sound is "${soundAfter}" after a tap, not "running"`);
  console.log('smoke-page: the first tap started the sound (suspended, then running)');
  if (colourCount(after) < 12) throw new Error('the screen after Play is nearly blank');

  // Saves: a tap on an avatar of the profile screen stores it; the page writes the store back to
  // IndexedDB, and a reloaded page finds it there.
  const avatar = { x: Math.round(0.54 * WIDTH), y: Math.round(0.64 * HEIGHT), id: 2 };
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [avatar] });
  await sleep(120);
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  for (let i = 0; i < 40 && !(await evaluate('Module.vornSavesWritten || 0')); ++i) await sleep(250);
  if (!(await evaluate('Module.vornSavesWritten || 0')))
    throw new Error('the avatar tap wrote nothing back to IndexedDB');
  await shot('profile.png');
  consoleLines.length = 0;
  await page('Page.reload', { ignoreCache: true });
  const restored = await waitForLog(/^saves: restored \d+ files/, 120);
  if (/restored 0 files/.test(restored)) throw new Error('the reloaded page found no saves');
  await waitForLog(/^scene: .*main_?menu/i, 120);
  const kept = await evaluate(`(() => {
    const dir = '/home/web_user/.local/share/vorn-offroad';
    let text = '';
    for (const f of FS.readdir(dir))
      if (FS.isFile(FS.stat(dir + '/' + f).mode))
        text += new TextDecoder('latin1').decode(FS.readFile(dir + '/' + f));
    return /(Girl|Boy)[123]/.exec(text)?.[0] || '';
  })()`);
  if (!kept) throw new Error('the reloaded saves do not hold the chosen avatar');
  console.log(`smoke-page: the avatar ${kept} came back from IndexedDB after a reload`);
  await sleep(1500);
  await shot('main_menu_reloaded.png');

  // On to a level, as a new player goes: Play, the profile kept as it is (Edit, Save), Play
  // again, the garage's Select and Play, level 1. Points on a 1280x720 screen, from the scenes'
  // layouts; the interstitials before the garage and the level are closed by their corner button.
  const steps = (process.env.VORN_SMOKE_STEPS ||
                 'play 640,418;edit 510,605;save 770,605;play 640,418;ad 1236,44;' +
                 'select 640,654;go 1140,650;level 200,306;ad 1236,44').split(';');
  let n = 0;
  for (const step of steps) {
    const [name, at] = step.split(' ');
    const [x, y] = at.split(',').map(Number);
    // An interstitial comes up a moment after the tap that calls it: wait for its grey close box.
    // (Sampled beside the box's middle: its X may lie on the middle.)
    const isGrey = ([r, g, b]) => r > 180 && Math.abs(r - g) < 12 && Math.abs(g - b) < 12;
    for (let i = 0; name === 'ad' && i < 40; ++i) {
      const waiting = await shot(`step${n + 1}_waiting.png`);
      if ([[-16, 0], [16, 0], [0, -16], [0, 16]].some(([dx, dy]) => isGrey(waiting.rgb(x + dx, y + dy)))) break;
      await sleep(250);
    }
    await tap(x, y);
    await sleep(name === 'ad' ? 1500 : 700);
    await shot(`step${++n}_${name}.png`);
  }
  const level = await waitForLog(/^scene: GamePlay/i, Number(process.env.VORN_SMOKE_LEVEL_WAIT || 150));
  console.log(`smoke-page: ${level}`);
  await sleep(5000);  // the countdown and the first seconds of the level
  const drive = await shot('level.png');
  if (colourCount(drive) < 40) throw new Error('the level screenshot is nearly blank');
  // Tilt: the phone turned a quarter to the left (as the screen's angle says) and its right end
  // dipped by 20 degrees, which lifts the top of its upright form: the game reads gravity's
  // pull along the screen's horizontal axis, 9.81 sin 20 = +3.35 m/s^2 (to the right).
  await evaluate(`window.dispatchEvent(new DeviceOrientationEvent('deviceorientation',
    { alpha: 0, beta: 20, gamma: 0, absolute: false }))`);
  const tilt = await waitForLog(/^tilt: /, 10);
  console.log(`smoke-page: ${tilt}`);
  const lateral = Number(/lateral (-?[\d.]+)/.exec(tilt)?.[1]);
  if (!(Math.abs(lateral - 3.35) < 0.05)) throw new Error(`the tilt reads ${lateral}, not +3.35`);
  // For the log: the frame rate here (software WebGL, a loaded machine), once the drawing
  // resolution has followed the frame time for a while, at this size and at a phone's.
  const frameRate = async (what) => {
    await sleep(6000);
    const fps = await page('Runtime.evaluate', { awaitPromise: true, returnByValue: true, expression:
      'new Promise((done) => { let n = 0; const t0 = performance.now(); const f = () => ' +
      '{ if (performance.now() - t0 < 4000) { ++n; requestAnimationFrame(f); } else done(n / 4); }; ' +
      'requestAnimationFrame(f); })' });
    const drawing = await evaluate(`Module.canvas.width + 'x' + Module.canvas.height + ' pixels, ' +
      'graphics at most ' + ['high', 'medium', 'low'][Module.vornGraphicsFloor | 0]`);
    console.log(`smoke-page: level 1 runs at ${fps.result.value} frames a second at ${what} ` +
                `(drawing ${drawing})`);
  };
  await frameRate(`${WIDTH}x${HEIGHT}`);
  await page('Emulation.setDeviceMetricsOverride',
             { width: 915, height: 412, deviceScaleFactor: 2.625, mobile: true,
               screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  await frameRate('915x412 with 2.625 device pixels a point');
  await shot('level_phone.png');
  const hidden = await evaluate('document.getElementById("fullscreen").hidden');
  if (!hidden) throw new Error('the fullscreen button shows during a level (over its buttons)');
  await page('Emulation.setDeviceMetricsOverride',
             { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: true,
               screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  const errors = consoleLines.filter((l) => /^exception:|error/i.test(l));
  if (errors.length) throw new Error('the page reported errors:\n' + errors.join('\n'));

  // Offline: the service worker has kept the page; with the server gone a reload reaches the menu.
  const cached = await page('Runtime.evaluate', { awaitPromise: true, returnByValue: true, expression:
    `navigator.serviceWorker.ready.then(() => caches.open('vorn-offroad')).then((c) => c.keys())
       .then((keys) => keys.map((k) => k.url.replace(/^.*\\//, '')).join(' '))` });
  console.log(`smoke-page: the service worker keeps: ${cached.result.value}`);
  if (process.env.VORN_SMOKE_SERVER_PID) process.kill(Number(process.env.VORN_SMOKE_SERVER_PID));
  else await page('Network.emulateNetworkConditions',
                  { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await sleep(300);
  consoleLines.length = 0;
  await page('Page.reload', {});
  await waitForLog(/^scene: .*main_?menu/i, 120);
  console.log('smoke-page: the page reloaded offline reached the main menu');
  await sleep(1500);
  await shot('main_menu_offline.png');

  // Exit: a page cannot close its tab; leaving the game (the back key, then Yes) starts it over.
  await page('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Escape', code: 'Escape',
                                         windowsVirtualKeyCode: 27 });
  await page('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Escape', code: 'Escape',
                                         windowsVirtualKeyCode: 27 });
  await sleep(700);
  await shot('exit_dialog.png');
  consoleLines.length = 0;
  const [yx, yy] = (process.env.VORN_SMOKE_YES || '0.4,0.62').split(',').map(Number);
  await tap(Math.round(yx * WIDTH), Math.round(yy * HEIGHT));
  await waitForLog(/^scene: Splash/i, 20);
  await waitForLog(/^scene: .*main_?menu/i, 60);
  await sleep(1500);
  const again = await shot('after_exit.png');
  if (colourCount(again) < 12) throw new Error('the screen after Exit is nearly blank');
  console.log('smoke-page: Exit started the game over at its splash, then the main menu');
}

main().then(() => finish(0), (e) => finish(1, e.message));
