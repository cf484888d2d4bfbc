'use strict';
// Refusals throw VekturoError with the library's status; an exception inside
// writeBatch writes no trailer and puts a continued file back.
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');
const vekturo = require('vekturo');
const { GOLDEN_DIR } = require('./cases');

const scratch = () => fs.mkdtempSync(path.join(os.tmpdir(), 'vekturo-'));
const values = (folder, more = {}) => ({ folder, fileName: 'wages',
  originatorAccount: '01-0902-1234560-00', ...more });
const refusal = (status, property) => (error) => error instanceof vekturo.VekturoError
  && error.status === status && error.property === property && error.problem !== ''
  && error.message.includes(error.problem);

test('a refused batch value names its property and writes nothing', () => {
  const cases = [
    [{ originatorAccount: '01-0902-1234561-00' }, 2, 14],
    [{ processDate: '20100229' }, 14, 5],
    [{ transactionCode: '99' }, 21, 13],
  ];
  for (const [more, status, property] of cases) {
    const folder = scratch();
    assert.throws(() => vekturo.writeBatch(values(folder, more), () => assert.fail('ran')),
      refusal(status, property));
    assert.deepStrictEqual(fs.readdirSync(folder), []);
  }
});

test("a refusal's problem quotes the value in the batch's encoding", () => {
  assert.throws(() => vekturo.writeBatch(values(scratch(), { transactionCode: 'é9' }), () => {},
    { encoding: 'latin1' }), (error) => refusal(21, 13)(error) && error.problem.includes('"é9"'));
});

test('a refused payment throws and leaves no trailer', () => {
  const cases = [
    [{ account: '12-3140-0123452-0', amount: '1.00' }, 3, 20],
    [{ account: '12-3140-0123452-00', amount: '1.5' }, 18, 16],
    [{ account: '12-3140-0123452-00', amount: '-1.00' }, 19, 16],
    [{ account: '', amount: '1.00' }, 19, 20],
  ];
  for (const [payment, status, property] of cases) {
    const folder = scratch();
    assert.throws(() => vekturo.writeBatch(values(folder), (batch) => batch.add(payment)),
      refusal(status, property));
    assert.strictEqual(fs.readFileSync(path.join(folder, 'wages.txt'), 'latin1').split('\r\n').length, 2);
  }
});

test('a file that cannot be created blames no property', () => {
  assert.throws(() => vekturo.writeBatch(values(path.join(scratch(), 'missing')), () => {}),
    refusal(12, null));
});

test('an exception inside puts a continued file back', () => {
  const folder = scratch();
  vekturo.writeBatch(values(folder), (b) => b.add({ account: '12-3140-0123452-00', amount: '1.00' }));
  const before = fs.readFileSync(path.join(folder, 'wages.txt'));
  assert.throws(() => vekturo.writeBatch(values(folder, { continueFile: true }), (batch) => {
    batch.add({ account: '12-3140-0123452-00', amount: '2.00' });
    throw new RangeError('stopped');
  }), RangeError);
  assert.ok(fs.readFileSync(path.join(folder, 'wages.txt')).equals(before));
  assert.deepStrictEqual(fs.readdirSync(folder), ['wages.txt']); // no journal left
});

test('the library holds one batch at a time', () => {
  const folder = scratch();
  const batch = new vekturo.Batch(values(folder)).open();
  assert.throws(() => new vekturo.Batch(values(folder)).open(), /one batch at a time/);
  batch.close();
  new vekturo.Batch(values(folder, { continueFile: true })).open().close();
});

test('stopping a batch that is not open leaves the open one alone', () => {
  const folder = scratch();
  const batch = new vekturo.Batch(values(folder)).open();
  const refused = new vekturo.Batch(values(path.join(folder, 'other')));
  assert.throws(() => refused.open(), /one batch at a time/);
  refused.abort(); // a cleanup of the refused one
  batch.add({ account: '12-3140-0123452-00', amount: '1.00' });
  batch.close();
  assert.strictEqual(vekturo.read(path.join(folder, 'wages.txt')).payments.length, 1);
});

test('reading while a batch is open disturbs neither', () => {
  const folder = scratch();
  const account = '12-3140-0123452-00';
  vekturo.writeBatch(values(folder), (b) => b.add({ account, amount: '1.00' }));
  vekturo.writeBatch(values(folder, { continueFile: true }), (b) => {
    b.add({ account, amount: '2.00' });
    const unfinished = vekturo.read(path.join(folder, 'wages.txt'), { check: false });
    assert.deepStrictEqual([unfinished.status, unfinished.payments.length], [13, 2]);
    assert.strictEqual(vekturo.read(path.join(GOLDEN_DIR, 'bank01/small_batch.txt')).payments.length, 4);
    b.add({ account, amount: '3.00' });
  });
  assert.deepStrictEqual(vekturo.read(path.join(folder, 'wages.txt')).payments.map((p) => p.amount),
    ['1.00', '2.00', '3.00']);
});

// Every write of this process past `size` bytes fails (EFBIG), as on a full
// disk; Node ignores SIGXFSZ, so the write only fails.
function filesMayNotGrowPast(size, run) {
  const prlimit = (...args) => execFileSync('prlimit', [`--pid=${process.pid}`, ...args], { encoding: 'latin1' });
  const soft = prlimit('--fsize', '--output=SOFT', '--noheadings', '--raw').trim();
  prlimit(`--fsize=${size}:`);
  try {
    run();
  } finally {
    prlimit(`--fsize=${soft}:`);
  }
}

test('a trailer that cannot be written throws, and a continued file is put back', () => {
  for (const continued of [false, true]) {
    const folder = scratch();
    const file = path.join(folder, 'wages.txt');
    if (continued) vekturo.writeBatch(values(folder), (b) => b.add({ account: '12-3140-0123452-00', amount: '1.00' }));
    const before = continued ? fs.readFileSync(file) : null;
    const batch = new vekturo.Batch(values(folder, { continueFile: continued })).open();
    batch.add({ account: '12-3140-0123452-00', amount: '2.00' });
    assert.throws(() => filesMayNotGrowPast(fs.statSync(file).size, () => batch.close()),
      (error) => error instanceof vekturo.VekturoError && error.status === 13
        && /trailer/.test(error.problem) && error.message.includes(error.problem));
    if (continued) assert.ok(fs.readFileSync(file).equals(before));
    else assert.strictEqual(fs.readFileSync(file, 'latin1').split('\r\n').length, 3); // no trailer
    assert.deepStrictEqual(fs.readdirSync(folder), ['wages.txt']); // no journal left
    new vekturo.Batch(values(folder, { fileName: 'again' })).open().close(); // free again
  }
});

test('misspelt values are refused before the library is called', () => {
  assert.throws(() => new vekturo.Batch({ filename: 'x' }), TypeError);
  const folder = scratch();
  assert.throws(() => vekturo.writeBatch(values(folder),
    (b) => b.add({ account: '12-3140-0123452-00', amount: '1.00', referense: 'x' })), TypeError);
  assert.throws(() => new vekturo.Batch(values(folder)).add({ account: 'x', amount: '1.00' }),
    /not open/);
});

test('checkAccount gives the 16 digits or the refusal', () => {
  for (const [text, digits] of [['12-3140-0123452-00', '1231400123452000'],
    ['12 3140 0123452 00', '1231400123452000'], [Buffer.from(' 08-6523-1954520-001 '), '0865231954520001']]) {
    assert.strictEqual(vekturo.checkAccount(text), digits);
  }
  for (const [text, status] of [['12-3140-0123453-00', 2], ['12-3140-012345', 3],
    ['12-3140-0123452-00000', 4], ['99-3140-0123452-00', 5]]) {
    assert.throws(() => vekturo.checkAccount(text), refusal(status, 20));
  }
  assert.throws(() => vekturo.checkAccount('  '), TypeError);
});

test('the layout table', () => {
  const rows = vekturo.layouts();
  const table = Object.fromEntries(rows.map((l) => [l.name, l]));
  assert.deepStrictEqual(rows.map((l) => l.name), ['01', '02csv', '02fixed', '03', '03-1353', '06',
    '12', '15', '30', '31', '38', 'imp', 'mt9', 'pc1']);
  assert.deepStrictEqual(table.pc1.alternativeBanks, ['01', '03', '06']);
  assert.strictEqual(table['02fixed'].maxPayments, 9999);
  assert.deepStrictEqual([table['06'].maxAmount, table['06'].maxTotal], [null, null]);
  assert.deepStrictEqual(table['38'].texts, [12, 21, 22, 23, 25, 29]);
});

test('the package carries the library of its version', () => {
  const expected = process.env.VEKTURO_VERSION;
  assert.strictEqual(vekturo.libraryVersion(), expected);
  const manifest = require('vekturo/package.json');
  assert.strictEqual(manifest.vekturo.libraryVersion, expected);
  // npm's version: major.minor, then 1000 x patch + build.
  const [major, minor, patch, build] = expected.split('.').map(Number);
  assert.strictEqual(manifest.version, `${major}.${minor}.${patch * 1000 + build}`);
});
