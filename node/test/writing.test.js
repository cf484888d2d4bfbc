'use strict';
// Writing through the package gives, byte for byte, the files the C
// library's own tests write for every layout (the golden files).
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');
const vekturo = require('vekturo');
const { LAYOUTS, batchValues, golden, payments, withoutWritingTime } = require('./cases');

const scratch = () => fs.mkdtempSync(path.join(os.tmpdir(), 'vekturo-'));
const two = (n) => String(n).padStart(2, '0');

function writeSmallBatch(folder, [layout, , account, ownLayout, fileName], first = 0, last,
  continueFile = false) {
  return vekturo.writeBatch({ folder, originatorAccount: account, ownLayout, fileName,
    continueFile, ...batchValues(layout) }, (batch) => {
    for (const payment of payments(layout).slice(first, last)) batch.add(payment);
  });
}

function expectGolden(layout, written, relative) {
  const [expected] = withoutWritingTime(layout, golden(relative));
  const [got, stamp] = withoutWritingTime(layout, written);
  assert.strictEqual(got, expected);
  const today = new Date();
  const ymd = `${today.getFullYear()}${two(today.getMonth() + 1)}${two(today.getDate())}`;
  if (layout === '38') assert.strictEqual(stamp, ymd.slice(2).repeat(2));
  if (layout === '30') assert.match(stamp, new RegExp(`^${ymd}[0-9]{6}$`));
}

for (const layoutCase of LAYOUTS) {
  const [layout, relative, , , , written] = layoutCase;
  test(`layout ${layout}: the whole batch is the golden file`, () => {
    const folder = scratch();
    const batch = writeSmallBatch(folder, layoutCase);
    assert.deepStrictEqual([batch.fileName, batch.layout], [written, layout]);
    expectGolden(layout, fs.readFileSync(path.join(folder, written)), relative);
  });
  test(`layout ${layout}: two runs continuing the file write the same batch`, () => {
    const folder = scratch();
    writeSmallBatch(folder, layoutCase, 0, 2);
    writeSmallBatch(folder, layoutCase, 2, undefined, true);
    // Each run of bank 38 writes its own trailer.
    const expected = layout === '38' ? 'bank38/continued_after_two.kbb' : relative;
    expectGolden(layout, fs.readFileSync(path.join(folder, written)), expected);
  });
}

test('the trailer figures are those written', () => {
  const batch = writeSmallBatch(scratch(), LAYOUTS.find((c) => c[0] === '15'));
  assert.deepStrictEqual([batch.trailerCount, batch.trailerTotal, batch.trailerHash],
    ['0004', '1334.85', '0002']);
});

test('texts: strings in the encoding asked for, Buffers as they are', () => {
  const cases = [
    ['Māori Café', {}, Buffer.from('Māori Café', 'utf8')],
    ['Café', { encoding: 'latin1' }, Buffer.from([0x43, 0x61, 0x66, 0xe9])],
    [Buffer.from([0x43, 0xe9, 0xff]), {}, Buffer.from([0x43, 0xe9, 0xff])],
  ];
  for (const [name, options, bytes] of cases) {
    const folder = scratch();
    vekturo.writeBatch({ folder, fileName: 't', originatorAccount: '12-3140-0123452-00' },
      (batch) => batch.add({ account: '01-0902-1234560-00', amount: '1.00', name }), options);
    const file = fs.readFileSync(path.join(folder, 't.csv'));
    assert.ok(file.subarray(file.length - bytes.length).equals(bytes), `${name}: ${file}`);
    assert.ok(vekturo.read(path.join(folder, 't.csv'), { encoding: 'buffer' }).payments[0].name
      .equals(bytes));
  }
});

test("the folder and file name are paths whatever the texts' encoding", () => {
  // Named as Node's file functions name them: in the texts' latin1 the folder
  // would be another name, and the file could not be created.
  const folder = path.join(scratch(), 'Café Māori');
  fs.mkdirSync(folder);
  const batch = vekturo.writeBatch({ folder, fileName: 'wäges', originatorAccount: '01-0902-1234560-00' },
    (b) => b.add({ account: '12-3140-0123452-00', amount: '1.00', name: 'Café' }), { encoding: 'latin1' });
  assert.strictEqual(batch.fileName, 'wäges.txt');
  assert.ok(fs.readFileSync(path.join(folder, 'wäges.txt')).includes(Buffer.from(',Caf\xe9,', 'latin1')));
});

test('an amount that is not whole dollars as a number is refused', () => {
  const folder = scratch();
  assert.throws(() => vekturo.writeBatch({ folder, fileName: 'one',
    originatorAccount: '01-0902-1234560-00' },
  (batch) => batch.add({ account: '12-3140-0123452-00', amount: 0.29 })), TypeError);
  // The header is all the file holds: no trailer after the refusal.
  assert.strictEqual(fs.readFileSync(path.join(folder, 'one.txt'), 'latin1').split('\r\n').length, 2);
});

test('a text the encoding cannot hold, or holding a NUL, is refused, not written otherwise', () => {
  const cases = [
    ['Āpiata Zoë', { encoding: 'latin1' }, RangeError], // Ā would be written as 0x00
    ['Zoë', { encoding: 'ascii' }, RangeError],
    ['lone \ud800', {}, RangeError],
    ['J\u0000Smith', {}, TypeError],
    [Buffer.from('J\u0000Smith'), {}, TypeError],
  ];
  for (const [name, options, refusal] of cases) {
    const folder = scratch();
    assert.throws(() => vekturo.writeBatch({ folder, fileName: 't', originatorAccount: '01-0902-1234560-00' },
      (batch) => batch.add({ account: '12-3140-0123452-00', amount: '1.00', name }), options), refusal);
    // The header is all the file holds.
    assert.strictEqual(fs.readFileSync(path.join(folder, 't.txt'), 'latin1').split('\r\n').length, 2);
  }
  assert.throws(() => vekturo.read(`${path.join(scratch(), 't.txt')}\u0000.old`), TypeError);
});

test('an async fill is awaited before the trailer', async () => {
  const folder = scratch();
  const values = { folder, fileName: 'later', originatorAccount: '01-0902-1234560-00' };
  const batch = await vekturo.writeBatch(values, async (b) => {
    await new Promise((resolve) => setImmediate(resolve));
    b.add({ account: '12-3140-0123452-00', amount: '1.00', name: 'Later' });
  });
  assert.strictEqual(batch.fileName, 'later.txt');
  assert.deepStrictEqual(vekturo.read(path.join(folder, 'later.txt')).payments.map((p) => p.name), ['Later']);
  // A rejected fill writes no trailer and puts a continued file back.
  const before = fs.readFileSync(path.join(folder, 'later.txt'));
  await assert.rejects(vekturo.writeBatch({ ...values, continueFile: true }, async (b) => {
    b.add({ account: '12-3140-0123452-00', amount: '2.00' });
    await null;
    throw new RangeError('stopped');
  }), RangeError);
  assert.ok(fs.readFileSync(path.join(folder, 'later.txt')).equals(before));
  assert.deepStrictEqual(fs.readdirSync(folder), ['later.txt']);
});
