'use strict';
// The small batch every layout's golden file holds, and how each layout is
// chosen: the values the library's own tests write the golden files with.
const fs = require('fs');
const path = require('path');

const GOLDEN_DIR = process.env.VEKTURO_GOLDEN_DIR;

const BATCH_VALUES = {
  processDate: '20900701',
  dueDate: new Date(2090, 6, 2),
  originatorName: '  Acme Payroll Services Limited  ',
  originatorParticulars: 'Wages June',
  originatorCode: '  JUN90 ',
  originatorReference: 'Week 26, pay',
  customerNumber: '1234',
  transactionCode: '50',
};

const PAYMENTS = [
  { account: '12-3140-0123452-00', amount: '1234.56', name: '  Smith, John  ', code: 'EMP001',
    particulars: 'Wages', reference: 'June week 26 pay' },
  { account: '01-0902-1234560-00', amount: '0.29', name: 'A very long payee name that runs on' },
  { account: '08-6523-1954520-001', amount: 100, name: 'Line\r\nBreak Ltd', code: 'C3',
    particulars: 'Inv 4471', reference: 'PO-88' },
  { account: '25-2500-1234590-001', amount: '-0.00', name: 'Zero Test' },
];

// Bank 38 writes each payment's own texts in place of the batch's.
const BANK38_TEXTS = [
  { transactionCode: '50', otherPartyName: '  Smith, John  ',
    originatorName: 'Acme Payroll Services Limited', originatorCode: '  JUN90 ',
    originatorReference: 'Week 26, pay' },
  { transactionCode: '52', otherPartyName: 'A very long payee name that runs on',
    originatorCode: 'CODE WRITTEN WHOLE HOWEVER LONG' },
  { transactionCode: '50', otherPartyName: 'Line\r\nBreak Ltd', originatorName: 'Acme,Payroll',
    originatorCode: 'C,3', originatorReference: 'Inv\n4471' },
  { transactionCode: '50', otherPartyName: 'Zero Test' },
];

// layout, golden file, originating account, own layout, file name given, file written
const LAYOUTS = [
  ['01', 'bank01/small_batch.txt', '01-0902-1234560-00', true, 'wages', 'wages.txt'],
  ['02csv', 'bank02/small_batch.afi', '02-0123-0456788-012', true, 'wages', 'wages.afi'],
  ['02fixed', 'bank02/small_batch.dat', '02-0123-0456788-012', false, 'wages', 'wages.dat'],
  ['03', 'bank03/small_batch.dbk', '03-0123-1234560-00', true, 'wages', 'wages.dbk'],
  ['03-1353', 'bank03_branch1353/small_batch.aba', '03-1353-1234560-00', true, 'wages', 'wages.aba'],
  ['06', 'bank06/small_batch.blk', '06-0501-1234560-00', true, 'wages', 'wages.blk'],
  ['12', 'bank12/small_batch.csv', '12-3140-1234560-00', true, 'wages', 'wages.csv'],
  ['15', 'bank15/small_batch.tsb', '15-3900-1234560-00', true, 'wages', 'wages.tsb'],
  ['30', 'bank30/small_batch.txt', '30-2900-1234560-00', true, 'wages', 'wages.txt'],
  ['31', 'bank31/small_batch.txt', '31-2800-1234560-00', true, 'wages', 'wages.txt'],
  ['38', 'bank38/small_batch.kbb', '38-9000-1234560-00', true, 'wages', 'wages.kbb'],
  ['imp', 'imp/small_batch.imp', '30-2900-1234560-00', true, 'wages.imp', 'wages.imp'],
  ['mt9', 'mt9/small_batch.mt9', '08-6523-1954520-025', true, 'wages.mt9', 'wages.mt9'],
  ['pc1', 'pc1/small_batch.pc1', '01-0902-1234560-00', false, 'wages', 'wages.pc1'],
];

const golden = (relative) => fs.readFileSync(path.join(GOLDEN_DIR, relative));

const payments = (layout) =>
  (layout === '38' ? PAYMENTS.map((p, i) => ({ ...p, ...BANK38_TEXTS[i] })) : PAYMENTS);

// The file with the day (and time) it was written blanked out, as latin1
// text: the golden files were written on the test clock's day, 2090-06-15.
// Also returns what was blanked, to be checked against today.
function withoutWritingTime(layout, bytes) {
  const lines = bytes.toString('latin1').split('\r\n');
  let stamp = '';
  if (layout === '38') {
    const fields = lines[0].split(',');
    stamp = fields[6] + fields[7];
    fields[6] = 'DAY';
    fields[7] = 'DAY';
    lines[0] = fields.join(',');
  } else if (layout === '30') {
    stamp = lines[0].slice(10, 24);
    lines[0] = `${lines[0].slice(0, 10)}WRITTEN-AT${lines[0].slice(24)}`;
  }
  return [lines.join('\r\n'), stamp];
}

// Bank 38's batch sets no originator texts: an empty text of a payment would
// be written as the batch's, and its golden file shows the payments' own alone.
const batchValues = (layout) => {
  if (layout !== '38') return BATCH_VALUES;
  const { originatorName, originatorCode, originatorReference, ...rest } = BATCH_VALUES;
  return rest;
};

module.exports = { GOLDEN_DIR, BATCH_VALUES, LAYOUTS, batchValues, golden, payments,
  withoutWritingTime };
