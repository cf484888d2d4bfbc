'use strict';
// read() gives every golden file's batch values, trailer and payments.
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const test = require('node:test');
const vekturo = require('vekturo');
const { GOLDEN_DIR } = require('./cases');

// file, layout, written count, written total, written hash, first payee, third payee
const GOLDENS = [
  ['bank01/small_batch.txt', '01', 4, '1334.85', '30654547122', 'Smith  John', 'Line  Break Ltd'],
  ['bank02/small_batch.afi', '02csv', 4, '1334.85', '30654547122', 'Smith  John', 'Line  Break Ltd'],
  ['bank02/small_batch.dat', '02fixed', 4, '1334.85', '0002', 'Smith, John', 'Line  Break Ltd'],
  ['bank03/small_batch.dbk', '03', null, null, '', '  SMITH, JOHN', 'LINE  BREAK LTD'],
  ['bank03_branch1353/small_batch.aba', '03-1353', 4, '1334.85', '', 'Smith, John', 'Line  Break Ltd'],
  ['bank06/small_batch.blk', '06', null, null, '', 'Smith  John', 'Line  Break Ltd'],
  ['bank12/small_batch.csv', '12', null, null, '', 'Smith  John', 'Line  Break Ltd'],
  ['bank15/small_batch.tsb', '15', 4, '1334.85', '0002', 'Smith, John', 'Line  Break Ltd'],
  ['bank30/small_batch.txt', '30', 4, '1334.85', '7122', 'Smith, John', 'Line  Break Ltd'],
  ['bank31/small_batch.txt', '31', null, null, '', 'Smith, John', 'Line  Break Ltd'],
  ['bank38/small_batch.kbb', '38', 4, '1334.85', '30654547122', '  Smith  John  ', 'Line  Break Ltd'],
  ['imp/small_batch.imp', 'imp', 4, '1334.85', '', 'Smith, John', 'Line  Break Ltd'],
  ['mt9/small_batch.mt9', 'mt9', null, '1334.85', '30654547122', 'Smith, John', 'Line  Break Ltd'],
  ['pc1/small_batch.pc1', 'pc1', null, '1334.85', '30654547122', 'Smith, John', 'Line  Break Ltd'],
];
const ACCOUNTS = ['1231400123452000', '0109021234560000', '0865231954520001', '2525001234590001'];
const AMOUNTS = ['1234.56', '0.29', '100.00', '0.00'];
const golden = (relative) => path.join(GOLDEN_DIR, relative);
const scratch = () => fs.mkdtempSync(path.join(os.tmpdir(), 'vekturo-'));

for (const [relative, layout, count, total, hash, first, third] of GOLDENS) {
  test(`layout ${layout} reads back`, () => {
    const batch = vekturo.read(golden(relative));
    assert.deepStrictEqual([batch.status, batch.problem, batch.layout], [0, '', layout]);
    assert.deepStrictEqual(batch.written, { count, total, hash });
    assert.strictEqual(batch.computed.total, '1334.85');
    assert.deepStrictEqual(batch.payments.map((p) => p.account), ACCOUNTS);
    assert.deepStrictEqual(batch.payments.map((p) => p.amount), AMOUNTS);
    const name = (p) => (layout === '38' ? p.otherPartyName : p.name);
    assert.deepStrictEqual([name(batch.payments[0]), name(batch.payments[2])], [first, third]);
  });
}

test('batch values and payment texts', () => {
  const batch = vekturo.read(golden('bank01/small_batch.txt'));
  assert.deepStrictEqual([batch.processDate, batch.dueDate], ['20900701', '20900702']);
  const [p] = batch.payments;
  assert.deepStrictEqual([p.line, p.particulars, p.code, p.reference],
    [2, 'Wages', 'EMP001', 'June week 26']);
  assert.strictEqual(vekturo.read(golden('bank38/small_batch.kbb')).payments[1].originatorCode,
    'CODE WRITTEN WHOLE HOWEVER LONG');
});

test('a missing file throws status 12', () => {
  assert.throws(() => vekturo.read(path.join(scratch(), 'none.txt')),
    (error) => error instanceof vekturo.VekturoError && error.status === 12
      && error.statusText === vekturo.statusText(12) && error.statusText !== '');
});

test('a damaged file keeps the payments before the damage and names the line', () => {
  const lines = fs.readFileSync(golden('bank01/small_batch.txt'), 'latin1').split('\r\n');
  lines[3] = '2,not an account';
  const file = path.join(scratch(), 'pay.txt');
  fs.writeFileSync(file, lines.join('\r\n'), 'latin1');
  assert.throws(() => vekturo.read(file), (error) => {
    assert.strictEqual(error.status, 13);
    assert.match(error.problem, /^line 4: /);
    assert.ok(error.message.includes(error.problem));
    assert.deepStrictEqual(error.result.payments.map((p) => p.account), ACCOUNTS.slice(0, 2));
    return true;
  });
  assert.strictEqual(vekturo.read(file, { check: false }).status, 13);
});

test('a trailer that disagrees gives status 24 with every payment', () => {
  const text = fs.readFileSync(golden('bank01/small_batch.txt'), 'latin1');
  const file = path.join(scratch(), 'pay.txt');
  fs.writeFileSync(file, text.replace('\r\n3,133485,', '\r\n3,133486,'), 'latin1');
  const batch = vekturo.read(file, { check: false });
  assert.deepStrictEqual([batch.status, batch.payments.length, batch.written.total,
    batch.computed.total], [24, 4, '1334.86', '1334.85']);
});

test('bytes above 127: latin1 keeps each, utf8 never throws', () => {
  const text = fs.readFileSync(golden('bank12/small_batch.csv'), 'latin1');
  const file = path.join(scratch(), 'pay.csv');
  fs.writeFileSync(file, text.replace('Zero Test', 'Zero\xe9\x80\xff'), 'latin1');
  assert.strictEqual(vekturo.read(file, { encoding: 'latin1' }).payments[3].name, 'Zero\xe9\x80\xff');
  // E9 80 is the start of a character cut short, FF no UTF-8 at all.
  assert.strictEqual(vekturo.read(file).payments[3].name, 'Zero\ufffd\ufffd');
  // Node's 'ascii' would read E9 as "i": refused, as is any encoding of no 8-bit text.
  for (const encoding of ['ascii', 'utf16le', 'hex']) {
    assert.throws(() => vekturo.read(file, { encoding }), RangeError);
  }
});

// The library serves the payments of a block changed since it read the file
// as "": those must never be given as the file's.
test('a file changed while it is read is read again, or throws when it keeps changing', () => {
  const native = require('vekturo/lib/native');
  const folder = scratch();
  vekturo.writeBatch({ folder, fileName: 'big', originatorAccount: '01-0902-1234560-00' }, (batch) => {
    for (let n = 0; n < 600; n += 1) batch.add({ account: '12-3140-0123452-00', amount: '1.00', name: `N${n}` });
  });
  const file = path.join(folder, 'big.txt');
  const realRead = native.readFile;
  // Changes payment 301's name just after each of the first `changes` reads.
  const readChanging = (changes) => (bytes) => {
    const status = realRead(bytes);
    if (changes > 0) {
      changes -= 1;
      const text = fs.readFileSync(file, 'latin1');
      fs.writeFileSync(file, text.includes(',N300,') ? text.replace(',N300,', ',X300,')
        : text.replace(',X300,', ',N300,'), 'latin1');
    }
    return status;
  };
  try {
    native.readFile = readChanging(1);
    const batch = vekturo.read(file);
    assert.deepStrictEqual([batch.status, batch.problem], [0, '']);
    assert.deepStrictEqual(batch.payments.slice(299, 302).map((p) => p.name), ['N299', 'X300', 'N301']);
    assert.ok(batch.payments.every((p) => p.amount === '1.00'));
    for (const check of [true, false]) {
      native.readFile = readChanging(100);
      assert.throws(() => vekturo.read(file, { check }), (error) => error instanceof vekturo.VekturoError
        && error.status === 13 && error.problem === 'the file changed while it was read');
    }
  } finally {
    native.readFile = realRead;
  }
});
