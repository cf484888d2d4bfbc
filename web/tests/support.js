// What the page's tests share: a static server of the page's folder on
// 127.0.0.1 that records every request, the system's Chromium driven by
// playwright-core, the native vekbatch to hold the page against, and the
// page's form filled as a person would.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {spawnSync} = require('node:child_process');

const root = path.resolve(__dirname, '../..');
const pageDir = process.env.VEK_WEB_PAGE || path.join(root, 'build/wasm/web-page');
const vekbatchPath = process.env.VEK_NATIVE_VEKBATCH || path.join(root, 'build/default/cli/vekbatch');
const nodeModules = process.env.VEK_NODE_MODULES || path.join(root, 'build/npm-web/node_modules');
const screenshotDir = process.env.VEK_SCREENSHOTS || path.join(root, 'build/wasm/web-screenshots');
const chromiumPath = process.env.VEK_CHROMIUM || '/usr/bin/chromium';
const {chromium} = require(path.join(nodeModules, 'playwright-core'));

const kTypes = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css'};

// Serves the page's folder; `requests` lists every path asked for.
function startServer() {
  const requests = [];
  const server = http.createServer((request, response) => {
    requests.push(request.url);
    const name = decodeURIComponent(request.url.split('?')[0]).replace(/^\/+/, '') || 'index.html';
    const file = path.join(pageDir, path.normalize(name));
    if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({server, requests, origin: 'http://127.0.0.1:' + server.address().port});
  }));
}

function launch() {
  // Root (as in CI) needs --no-sandbox.
  return chromium.launch({executablePath: chromiumPath, args: ['--no-sandbox']});
}

// A page of its own, with every request it makes recorded, waiting until the
// library is running.
async function openPage(browser, url, viewport) {
  const context = await browser.newContext({acceptDownloads: true,
    viewport: viewport || {width: 1280, height: 900},
    deviceScaleFactor: viewport && viewport.deviceScaleFactor || 1});
  const requested = [];
  const errors = [];
  context.on('request', (request) => requested.push(request.url()));
  const page = await context.newPage();
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById('engine').textContent.startsWith('Ready'),
      null, {timeout: 30000});
  return {context, page, requested, errors};
}

function screenshot(page, name) {
  fs.mkdirSync(screenshotDir, {recursive: true});
  return page.screenshot({path: path.join(screenshotDir, name + '.png'), fullPage: true});
}

// The batch values as the tool's options name them, into the page's form.
async function fillBatch(page, values) {
  const fields = {'--from-account': '#from-account', '--file': '#file-name',
    '--name': '#originator-name', '--particulars': '#particulars', '--code': '#code',
    '--reference': '#reference', '--description': '#description',
    '--customer-number': '#customer-number', '--due-date': '#due-date',
    '--process-date': '#process-date'};
  for (const [option, selector] of Object.entries(fields)) {
    await page.fill(selector, values[option] || '');
  }
  await page.check('input[name="transaction-code"][value="' + (values['--transaction-code'] || '50') + '"]');
  await page.setChecked('#alternative-layout', Boolean(values['--alternative-layout']));
  await page.setChecked('#split', Boolean(values['--split']));
}

// The same values as the words of `vekbatch write`.
function words(values) {
  const list = [];
  for (const [option, value] of Object.entries(values)) {
    if (value === true) list.push(option);
    else if (value !== '' && value !== false && value !== undefined) list.push(option, value);
  }
  return list;
}

// Gives the payments file to the page and waits for its check.
async function givePayments(page, file) {
  await page.setInputFiles('#payments-file', file);
  await page.waitForFunction(() => /accepted|no file written|cannot be read/i.test(
      document.getElementById('payments-status').textContent), null, {timeout: 120000});
  return page.textContent('#payments-status');
}

// Writes the batch and gives each file offered for download: its name and
// bytes.
async function writeAndDownload(page, expectedFiles) {
  const downloads = [];
  const done = new Promise((resolve) => {
    page.on('download', async function onDownload(download) {
      const file = path.join(os.tmpdir(), 'vek-download-' + process.pid + '-' + downloads.length);
      downloads.push({name: download.suggestedFilename(), file});
      if (downloads.length === expectedFiles) page.off('download', onDownload);
      await download.saveAs(file);
      if (downloads.length === expectedFiles) resolve();
    });
  });
  await page.click('#write');
  await page.waitForSelector('#write-result a.download', {timeout: 120000});
  const links = await page.$$('#write-result a.download');
  for (const link of links) await link.click();
  await done;
  await new Promise((resolve) => setTimeout(resolve, 200));
  return downloads.map((d) => ({name: d.name, bytes: fs.readFileSync(d.file)}));
}

// Runs the native vekbatch in a fresh folder holding `inputs` (copied by
// their names); gives its status, output and the files in out/.
function runNative(args, inputs) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vek-native-'));
  for (const input of inputs) fs.copyFileSync(input, path.join(work, path.basename(input)));
  const run = spawnSync(vekbatchPath, args, {cwd: work, encoding: 'utf8'});
  const out = path.join(work, 'out');
  const files = {};
  if (fs.existsSync(out)) {
    for (const name of fs.readdirSync(out)) files[name] = fs.readFileSync(path.join(out, name));
  }
  return {status: run.status, stdout: run.stdout, stderr: run.stderr, files, work};
}

// Every request was for the page's own files: its folder (or the server of
// it) and the worker it makes from its own scripts.
function ownRequestsOnly(requested, base) {
  return requested.filter((url) => !url.startsWith(base) && !url.startsWith('blob:'));
}

// The layouts of tests/cli/cases/every_layout.cmake, one per row: the
// tool's end-to-end table, read rather than copied.
function everyLayoutRows() {
  const text = fs.readFileSync(path.join(root, 'tests/cli/cases/every_layout.cmake'), 'utf8');
  return [...text.matchAll(/^ {2}"([^"|]+)\|([^|]*)\|([^|]*)\|([^|]*)\|([^|]*)\|([^|]*)\|([^|]*)\|[^"]*"/gm)]
      .map((m) => ({layout: m[1], account: m[2], alternative: m[3] !== '', file: m[4],
                    written: m[5], masked: m[7]}));
}

module.exports = {root, pageDir, startServer, launch, openPage, screenshot, fillBatch, words,
                  givePayments, writeAndDownload, runNative, ownRequestsOnly, everyLayoutRows,
                  vekbatchPath};
