// The page in the system's Chromium: its files are the native library's
// bytes for every layout, it refuses, warns, splits, inspects and moves a
// batch as vekbatch does, from a server and from file://, and asks for
// nothing but its own files.
'use strict';
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const s = require('./support.js');

const data = path.join(s.root, 'tests/cli/data');
// The batch values of the tool's every-layout case.
const kBatch = {'--name': 'Kowhai Ltd', '--particulars': 'Payroll', '--code': 'C1',
  '--reference': 'Mar 2049', '--description': 'March wages', '--customer-number': '12',
  '--transaction-code': '52', '--process-date': '2049-03-14', '--due-date': '2049-03-15'};

// The bytes a layout fills with the time of writing ("offset:length,..."),
// checked to be digits and then blanked in both files.
function masked(bytes, ranges) {
  const copy = Buffer.from(bytes);
  for (const range of ranges.split(',').filter((r) => r !== '')) {
    const [offset, length] = range.split(':').map(Number);
    const digits = copy.subarray(offset, offset + length).toString('latin1');
    assert.match(digits, /^\d+$/, 'the time of writing at ' + range);
    copy.fill(0x30, offset, offset + length);
  }
  return copy;
}

function firstDifference(a, b) {
  const length = Math.min(a.length, b.length);
  for (let i = 0; i < length; ++i) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : length;
}

function assertSameBytes(pageBytes, nativeBytes, what) {
  const at = firstDifference(pageBytes, nativeBytes);
  assert.strictEqual(at, -1, what + ': the page\'s file differs from the native one at byte ' +
      at + ': ' + JSON.stringify(pageBytes.subarray(Math.max(0, at - 20), at + 20).toString('latin1')) +
      ' against ' + JSON.stringify(nativeBytes.subarray(Math.max(0, at - 20), at + 20).toString('latin1')));
}

// Writes `csv` in the page and natively with the same values, and holds the
// files against each other.
async function writeBoth(page, values, csv, masks) {
  await s.fillBatch(page, values);
  const status = await s.givePayments(page, csv);
  assert.match(status, /every one accepted/, 'the page\'s check: ' + status + ' ' +
      await page.textContent('#write-result'));
  const native = s.runNative(['write'].concat(s.words(values), ['--folder', 'out',
    path.basename(csv)]), [csv]);
  assert.strictEqual(native.status, 0, native.stderr);
  const names = Object.keys(native.files).sort();
  const files = await s.writeAndDownload(page, names.length);
  assert.deepStrictEqual(files.map((f) => f.name).sort(), names, 'the files offered and their names');
  for (const file of files) {
    assertSameBytes(masked(file.bytes, masks || ''), masked(native.files[file.name], masks || ''),
        file.name);
  }
  return {files, native};
}

let browser;
let served;

before(async () => {
  served = await s.startServer();
  browser = await s.launch();
});

after(async () => {
  await browser.close();
  served.server.close();
});

describe('from a server on 127.0.0.1', () => {
  test('every layout of the table writes the native library\'s bytes', async () => {
    const {page, context, requested, errors} = await s.openPage(browser, served.origin + '/');
    const rows = s.everyLayoutRows();
    const shown = await page.$$eval('#layouts tbody tr', (trs) => trs.map((tr) => tr.firstChild.textContent));
    assert.deepStrictEqual(rows.map((r) => r.layout).sort(), shown.slice().sort(),
        'the page lists the library\'s layouts, each of them written here');
    await s.screenshot(page, '1-ready');
    for (const row of rows) {
      const values = Object.assign({'--from-account': row.account, '--file': row.file,
        '--alternative-layout': row.alternative}, kBatch);
      await writeBoth(page, values, path.join(data, 'layouts.csv'), row.masked);
      if (row.layout === '12') await s.screenshot(page, '2-written');
    }
    assert.deepStrictEqual(s.ownRequestsOnly(requested, served.origin + '/'), []);
    assert.deepStrictEqual(errors, []);
    await context.close();
  });

  test('refused rows are marked with the tool\'s reasons and nothing is offered', async () => {
    const {page, context} = await s.openPage(browser, served.origin + '/');
    const csv = path.join(data, 'refused_rows.csv');
    await s.fillBatch(page, {'--from-account': '12-3140-0123452-00', '--file': 'pay'});
    const status = await s.givePayments(page, csv);
    assert.match(status, /refused: no file written/);
    assert.strictEqual(await page.isDisabled('#write'), true);
    const native = s.runNative(['write', '--from-account', '12-3140-0123452-00', '--file', 'pay',
      '--folder', 'out', 'refused_rows.csv'], [csv]);
    assert.strictEqual(native.status, 1);
    const reasons = new Map();
    for (const line of native.stderr.split('\n')) {
      const match = /^refused_rows\.csv:(\d+): (.*)$/.exec(line);
      if (match) reasons.set(match[1], (reasons.has(match[1]) ? reasons.get(match[1]) + '; ' : '') + match[2]);
    }
    assert.ok(reasons.size > 0, 'the native tool refuses rows of ' + csv);
    const marked = await page.$$eval('#rows tbody tr.refused', (trs) =>
      trs.map((tr) => [tr.firstChild.textContent, tr.lastChild.textContent]));
    assert.deepStrictEqual(new Map(marked), reasons);
    assert.strictEqual(await page.$$eval('a.download', (a) => a.length), 0);
    await s.screenshot(page, '3-refused');
    await context.close();
  });

  test('the warnings are the tool\'s', async () => {
    const {page, context} = await s.openPage(browser, served.origin + '/');
    // The same account and amount twice, bytes outside ASCII, a name the
    // layout cuts, separators written as spaces, a value the layout does
    // not write.
    const csv = path.join(os.tmpdir(), 'warned.csv');
    fs.writeFileSync(csv, 'account,amount,name,particulars\n' +
        '01-0902-0123456-00,10.00,A name far longer than any layout keeps of it,Caf\u00e9\n' +
        '01-0902-0123456-00,10.00,"Two\nlines",Wages\n');
    const values = Object.assign({'--from-account': '12-3140-0123452-00', '--file': 'pay'}, kBatch);
    await s.fillBatch(page, values);
    await s.givePayments(page, csv);
    const native = s.runNative(['write'].concat(s.words(values), ['--dry-run', '--folder', 'out',
      'warned.csv']), [csv]);
    const expected = native.stderr.split('\n').filter((l) => l.startsWith('warning: '))
        .map((l) => l.slice(9));
    assert.ok(expected.length > 0, 'the native tool warns of ' + csv);
    const shown = await page.$$eval('#write-result ul.warnings li', (lis) => lis.map((li) => li.textContent));
    assert.deepStrictEqual(shown, expected);
    await s.screenshot(page, '4-warnings');
    await context.close();
  });

  test('a batch over the layout\'s count is split as --split splits it', async () => {
    const {page, context} = await s.openPage(browser, served.origin + '/');
    const csv = path.join(os.tmpdir(), 'vek-split-' + process.pid + '.csv');
    let text = 'account,amount,name\n';
    for (let i = 0; i < 10050; ++i) text += '01-0902-0123456-00,' + (1 + i % 97) + '.25,Payee ' + i + '\n';
    fs.writeFileSync(csv, text);
    const values = {'--from-account': '02-0123-0123457-00', '--file': 'pay',
      '--alternative-layout': true, '--split': true, '--due-date': '2049-03-15'};
    const {files} = await writeBoth(page, values, csv, '');
    assert.strictEqual(files.length, 2, 'layout 02fixed holds 9,999 payments a file');
    await context.close();
  });

  test('a dropped bank file is inspected and moved to another bank', async () => {
    const {page, context, requested} = await s.openPage(browser, served.origin + '/');
    // A batch of layout 02csv written natively, then moved to bank 01 by the
    // page and by the native vekbatch convert.
    const csv = path.join(data, 'layouts.csv');
    // Only values that both layouts write, so that the moved file carries them all.
    const original = {'--from-account': '02-0123-0123457-00', '--file': 'pay',
      '--name': 'Acme Ltd', '--particulars': 'Payroll', '--code': 'C1', '--reference': 'Mar 2049',
      '--due-date': '2049-03-15'};
    const first = s.runNative(['write'].concat(s.words(original), ['--folder', 'out', 'layouts.csv']), [csv]);
    assert.strictEqual(first.status, 0, first.stderr);
    const batchFile = path.join(first.work, 'out', 'pay.afi');
    await page.setInputFiles('#inspect-file', batchFile);
    await page.waitForSelector('#inspect-result pre', {state: 'attached'});
    assert.match(await page.textContent('#inspect-result'), /A complete batch of layout 02csv/);
    const nativeText = s.runNative(['inspect', 'pay.afi'], [batchFile]).stdout;
    const pageText = await page.textContent('#inspect-result pre');
    assert.strictEqual(pageText.trim(), nativeText.replace(/pay\.afi/g, '/inspect/pay.afi').trim());
    await s.screenshot(page, '5-inspect');

    await page.fill('#convert-account', '01-0902-0123456-00');
    await page.fill('#convert-file-name', 'moved');
    const download = page.waitForEvent('download');
    await page.click('#convert-button');
    await page.waitForSelector('#convert-result a.download', {timeout: 60000});
    await page.click('#convert-result a.download');
    const got = await download;
    const moved = s.runNative(['convert', 'pay.afi', '--from-account', '01-0902-0123456-00',
      '--file', 'moved', '--folder', 'out'], [batchFile]);
    assert.strictEqual(moved.status, 0, moved.stderr);
    assert.strictEqual(got.suggestedFilename(), 'moved.txt');
    const file = path.join(os.tmpdir(), 'vek-moved-' + process.pid);
    await got.saveAs(file);
    assertSameBytes(fs.readFileSync(file), moved.files['moved.txt'], 'the batch moved to bank 01');
    // The batch values travel with the payments.
    const movedBatch = JSON.parse(s.runNative(['inspect', '--json', path.basename(file)],
        [file]).stdout).batch;
    assert.strictEqual(movedBatch.due_date, '20490315');
    assert.strictEqual(movedBatch.originator_name, 'Acme Ltd');
    assert.strictEqual(movedBatch.originator_reference, 'Mar 2049');
    await s.screenshot(page, '6-moved');
    assert.deepStrictEqual(s.ownRequestsOnly(requested, served.origin + '/'), []);
    await context.close();
  });

  test('a batch is moved into a bank\'s alternative layout, or refused as vekbatch convert refuses it', async () => {
    const {page, context} = await s.openPage(browser, served.origin + '/');
    const csv = path.join(data, 'layouts.csv');
    const original = {'--from-account': '12-3140-0123452-00', '--file': 'pay', '--name': 'Acme Ltd',
      '--particulars': 'Payroll', '--code': 'C1', '--reference': 'Mar 2049', '--due-date': '2049-03-15'};
    const first = s.runNative(['write'].concat(s.words(original), ['--folder', 'out', 'layouts.csv']), [csv]);
    assert.strictEqual(first.status, 0, first.stderr);
    const batchFile = path.join(first.work, 'out', 'pay.csv');
    await page.setInputFiles('#inspect-file', batchFile);
    await page.waitForSelector('#convert:not([hidden])');
    await page.fill('#convert-file-name', 'moved');
    await page.check('#convert-alternative-layout');
    // The two alternative layouts, and two accounts whose bank (or branch)
    // writes one layout only.
    for (const [account, layout] of [['02-0123-0123457-00', '02fixed'], ['06-0501-0123455-00', 'pc1'],
      ['12-3140-0123452-00', null], ['03-1353-0123457-00', null]]) {
      await page.fill('#convert-account', account);
      // The account's check names the layout the alternative gives.
      const note = await page.waitForFunction((typed) => {
        const text = document.getElementById('convert-account-check').textContent;
        return text.includes('bank ' + typed.slice(0, 2) + ' writes') && text;
      }, account, {timeout: 30000});
      if (layout) assert.match(await note.jsonValue(), new RegExp('writes layout ' + layout + ' '));
      const native = s.runNative(['convert', 'pay.csv', '--from-account', account,
        '--alternative-layout', '--file', 'moved', '--folder', 'out'], [batchFile]);
      await page.click('#convert-button');
      await page.waitForFunction(() => !/^Writing/.test(
          document.getElementById('convert-result').textContent), null, {timeout: 60000});
      if (!layout) {
        assert.strictEqual(native.status, 1, account + ': ' + native.stderr);
        const refusal = native.stderr.split('\n').filter((l) => l !== '' && !l.startsWith('warning: ') &&
            !/^\d+ warnings?\.$/.test(l));
        assert.match(refusal[0], /has no alternative layout/);
        const shown = await page.$$eval('#convert-result ul.problems li', (lis) => lis.map((li) => li.textContent));
        assert.deepStrictEqual(shown, refusal, account + ': the tool\'s refusal');
        assert.strictEqual(await page.$$eval('#convert-result a.download', (a) => a.length), 0);
        continue;
      }
      assert.strictEqual(native.status, 0, account + ': ' + native.stderr);
      assert.match(await page.textContent('#convert-result'), new RegExp('Layout' + layout));
      const [name] = Object.keys(native.files);
      const download = page.waitForEvent('download');
      await page.click('#convert-result a.download');
      const got = await download;
      assert.strictEqual(got.suggestedFilename(), name);
      const file = path.join(os.tmpdir(), 'vek-moved-' + process.pid + '-' + layout);
      await got.saveAs(file);
      assertSameBytes(fs.readFileSync(file), native.files[name], account + ' in layout ' + layout);
    }
    await s.screenshot(page, '6-moved-alternative');
    await context.close();
  });

  test('a phone-sized window and 200 % zoom keep every control in reach', async () => {
    for (const [name, viewport] of [['7-phone', {width: 360, height: 740, deviceScaleFactor: 2}],
      ['8-zoom-200', {width: 640, height: 450, deviceScaleFactor: 2}]]) {
      const {page, context} = await s.openPage(browser, served.origin + '/', viewport);
      await s.fillBatch(page, {'--from-account': '12-3140-0123452-00', '--file': 'pay'});
      await s.givePayments(page, path.join(data, 'layouts.csv'));
      const wide = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(wide <= viewport.width, name + ': the page is ' + wide + ' px wide, no sideways scrolling');
      // Every control is reached with the keyboard.
      await page.focus('#from-account');
      await page.keyboard.press('Tab');
      assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'file-name');
      await s.screenshot(page, name);
      await context.close();
    }
  });
});

describe('from file://', () => {
  test('the page works from its folder and asks only for its own files', async () => {
    const base = 'file://' + s.pageDir + '/';
    const {page, context, requested, errors} = await s.openPage(browser, base + 'index.html');
    const row = s.everyLayoutRows().find((r) => r.layout === '38');
    const values = Object.assign({'--from-account': row.account, '--file': row.file}, kBatch);
    await writeBoth(page, values, path.join(data, 'layouts.csv'), row.masked);
    assert.deepStrictEqual(s.ownRequestsOnly(requested, base), []);
    assert.deepStrictEqual(errors, []);
    await s.screenshot(page, '9-file-url');
    await context.close();
  });
});
