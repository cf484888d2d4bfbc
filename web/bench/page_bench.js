// The page against the native tool: 10,000 payments written in the page
// (the WebAssembly module in Chromium's worker) and by the native vekbatch,
// and 32,767 (bank 01's most in one file) with the page's main thread timed
// between frames, to show it never freezes. Prints the .wasm's size. A
// benchmark, not a test: it prints figures and fails only when a run fails.
// VEK_BENCH_SMOKE=1 runs each size once.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');
const s = require('../tests/support.js');

const runs = process.env.VEK_BENCH_SMOKE ? 1 : 5;

function paymentsFile(count) {
  const file = path.join(os.tmpdir(), 'vek-bench-' + count + '.csv');
  let text = 'account,amount,name,reference\n';
  for (let i = 0; i < count; ++i) {
    text += '12-3140-0123452-00,' + (1 + i % 5000) + '.' + String(i % 100).padStart(2, '0') +
        ',Payee number ' + i + ',Inv ' + i + '\n';
  }
  fs.writeFileSync(file, text);
  return file;
}

function nativeMilliseconds(file, account) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vek-bench-native-'));
    const started = process.hrtime.bigint();
    const result = spawnSync(s.vekbatchPath, ['write', '--from-account', account, '--file', 'pay',
      '--folder', work, '--due-date', '2049-03-15', file]);
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
    if (result.status !== 0) throw new Error('native vekbatch failed: ' + result.stderr);
    fs.rmSync(work, {recursive: true});
  }
  return Math.min(...times);
}

// Writes the batch in the page: the worker's time in vekbatch write, the
// whole time from the click to the download offered, and the longest the
// main thread went without a frame.
async function pageRun(page, file, account) {
  await s.fillBatch(page, {'--from-account': account, '--file': 'pay', '--due-date': '2049-03-15'});
  await s.givePayments(page, file);
  await page.evaluate(() => {
    window.benchGap = 0;
    let last = performance.now();
    const tick = (now) => {
      window.benchGap = Math.max(window.benchGap, now - last);
      last = now;
      if (window.benchTicking) requestAnimationFrame(tick);
    };
    window.benchTicking = true;
    requestAnimationFrame(tick);
  });
  const started = Date.now();
  await page.click('#write');
  await page.waitForSelector('#write-result a.download', {timeout: 300000});
  const whole = Date.now() - started;
  const status = await page.textContent('#payments-status');
  const gap = await page.evaluate(() => {
    window.benchTicking = false;
    return window.benchGap;
  });
  return {worker: Number(/written in (\d+) ms/.exec(status)[1]), whole, gap};
}

(async () => {
  const wasm = path.join(s.root, 'build/wasm/web/vekturo.wasm');
  console.log('vekturo.wasm: ' + fs.statSync(wasm).size + ' bytes');
  const served = await s.startServer();
  const browser = await s.launch();
  try {
    const {page, context} = await s.openPage(browser, served.origin + '/');
    for (const [count, account] of [[10000, '12-3140-0123452-00'], [32767, '01-0902-0123456-00']]) {
      const file = paymentsFile(count);
      const native = nativeMilliseconds(file, account);
      const inPage = [];
      for (let run = 0; run < runs; ++run) inPage.push(await pageRun(page, file, account));
      const best = inPage.reduce((a, b) => (a.worker <= b.worker ? a : b));
      console.log(count + ' payments: page ' + best.worker + ' ms in the worker (' + best.whole +
          ' ms from the click to the download), native vekbatch ' + native.toFixed(0) +
          ' ms: ' + (best.worker / native).toFixed(2) + 'x; longest frame gap on the page ' +
          Math.max(...inPage.map((r) => r.gap)).toFixed(0) + ' ms');
    }
    await context.close();
  } finally {
    await browser.close();
    served.server.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
