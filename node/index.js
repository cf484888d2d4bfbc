'use strict';
// Vekturo: New Zealand bank direct-credit batch files from Node. The
// library's manual (docs/manual.md) is the reference for every value, status
// and layout; index.d.ts declares this interface.
const native = require('./lib/native');

const DEFAULT_ENCODING = 'utf8';
// Linux paths are bytes, taken here as UTF-8 as Node's own file functions
// take them; the Windows DLL opens the path in the ANSI code page, which holds
// ASCII alike.
const PATH_ENCODING = 'utf8';

// The batch values with their property numbers, in the order they are set:
// the folder and the switches, the originating account (which chooses the
// layout), the header's texts and last the file name, so that it gets the
// layout's extension at once.
const BATCH_VALUES = {
  folder: 2,
  ownLayout: 3,
  continueFile: 4,
  originatorAccount: 14,
  processDate: 5,
  dueDate: 6,
  originatorName: 7,
  originatorParticulars: 8,
  originatorCode: 9,
  originatorReference: 10,
  batchDescription: 11,
  customerNumber: 12,
  transactionCode: 13,
  fileName: 1,
};

// The payment values with their property numbers; 21-29 are the payment's
// own texts, which bank 38 writes.
const PAYMENT_VALUES = {
  account: 20,
  amount: 16,
  name: 15,
  code: 17,
  particulars: 18,
  reference: 19,
  originatorName: 21,
  originatorCode: 22,
  originatorReference: 23,
  text24: 24,
  otherPartyName: 25,
  text26: 26,
  text27: 27,
  text28: 28,
  transactionCode: 29,
};

/** A refusal of the library: its status, the status's text and the library's own account. */
class VekturoError extends Error {
  constructor(action, status, { problem = '', property = null, result = null } = {}) {
    const statusText = native.statusText(status);
    super(`${action}: ${statusText} (status ${status})${problem ? `: ${problem}` : ''}`);
    this.name = 'VekturoError';
    this.status = status;
    this.statusText = statusText;
    this.problem = problem;
    this.property = property;
    this.result = result;
  }
}

// A string is refused where the encoding cannot hold one of its characters:
// Buffer.from would write another byte in its place ('latin1' keeps the low
// 8 bits, so the ā of a Māori name would become 0x01) without a word.
function textBytes(value, encoding) {
  if (Buffer.isBuffer(value) || value instanceof Uint8Array) return Buffer.from(value);
  if (typeof value !== 'string') {
    throw new TypeError(`a text must be a string or a Buffer, not ${typeof value}`);
  }
  const bytes = Buffer.from(value, encoding);
  if (bytes.toString(encoding) !== value) {
    throw new RangeError(`"${value}" holds a character that ${encoding} cannot write`);
  }
  return bytes;
}

function dateBytes(value) {
  if (value instanceof Date) {
    const two = (n) => String(n).padStart(2, '0');
    return Buffer.from(`${value.getFullYear()}${two(value.getMonth() + 1)}${two(value.getDate())}`);
  }
  return textBytes(value, 'latin1');
}

// Dollars with two decimals as a text, or whole dollars as an integer: a
// fractional number cannot hold most amounts in cents exactly.
function amountBytes(value) {
  if (typeof value === 'number') {
    if (!Number.isSafeInteger(value)) {
      throw new TypeError(`the amount ${value} must be a text such as "1234.56" or whole dollars`);
    }
    return Buffer.from(`${value}.00`);
  }
  return textBytes(value, 'latin1');
}

function problemText(encoding = DEFAULT_ENCODING) {
  // The library's account of its last refusal, "" where it gives none; it
  // quotes the value refused, in the encoding it was given in.
  return native.getProperty(37).toString(encoding);
}

function blamedProperty() {
  // The property the library's last refusal blames, null for none.
  const number = native.getProperty(39).toString('latin1');
  return number === '' ? null : Number(number);
}

let openBatch = null; // the library holds one batch per process

/**
 * One batch file: `open()` writes the header, `add()` one payment, `close()`
 * the trailer; `abort()` stops without one and puts a continued file back.
 */
class Batch {
  constructor(values = {}, { encoding = DEFAULT_ENCODING } = {}) {
    for (const name of Object.keys(values)) {
      if (!(name in BATCH_VALUES)) throw new TypeError(`a batch has no value ${name}`);
    }
    this.values = { ...values };
    this.encoding = encoding;
    this.isOpen = false;
    this.fileName = '';
    this.layout = '';
    this.trailerCount = '';
    this.trailerTotal = '';
    this.trailerHash = '';
  }

  open() {
    if (openBatch) throw new Error('another batch is open: the library holds one batch at a time');
    native.raw.VekResetAllProperties();
    openBatch = this;
    this.isOpen = true;
    try {
      for (const [name, number] of Object.entries(BATCH_VALUES)) {
        const value = this.values[name];
        if (value !== undefined && value !== null) this.set(number, this.valueBytes(number, value), name);
      }
      this.check(native.raw.VekAddHeader(), 'the header');
    } catch (error) {
      this.abort();
      throw error;
    }
    return this;
  }

  add(payment) {
    if (!this.isOpen) throw new Error('the batch is not open');
    for (const name of Object.keys(payment)) {
      if (!(name in PAYMENT_VALUES)) throw new TypeError(`a payment has no value ${name}`);
    }
    native.raw.VekResetDetailProperties();
    for (const [name, number] of Object.entries(PAYMENT_VALUES)) {
      const value = payment[name];
      if (value === undefined || value === null) continue;
      this.set(number, number === 16 ? amountBytes(value) : textBytes(value, this.encoding), name);
    }
    this.check(native.raw.VekAddDetail(), 'a payment');
  }

  close() {
    if (!this.isOpen) throw new Error('the batch is not open');
    try {
      this.check(native.raw.VekAddTrailer(), 'the trailer');
      this.fileName = native.getProperty(1).toString(PATH_ENCODING);
      this.layout = native.getProperty(30).toString('latin1');
      this.trailerCount = native.getProperty(31).toString('latin1');
      this.trailerTotal = native.getProperty(32).toString('latin1');
      this.trailerHash = native.getProperty(33).toString('latin1');
    } finally {
      this.abort();
    }
    return this;
  }

  abort() {
    // A batch that is not open has nothing to stop: the library's batch is another's.
    if (openBatch !== this) return;
    native.raw.VekResetAllProperties();
    openBatch = null;
    this.isOpen = false;
  }

  valueBytes(number, value) {
    if (number === 3) return Buffer.from(value ? 'T' : 'F');
    if (number === 4) return Buffer.from(value ? 'F' : 'T');
    if (number === 5 || number === 6) return dateBytes(value);
    // The file name and the folder name a file as read() does, whatever
    // encoding the batch's texts take.
    if (number === 1 || number === 2) return pathBytes(value);
    return textBytes(value, this.encoding);
  }

  set(number, bytes, name) {
    const status = native.setProperty(number, bytes);
    // Property 1 gives 10 while no layout can name the file; the header then
    // refuses the batch with the reason.
    if (status !== 0 && !(number === 1 && status === 10)) {
      const shown = bytes.toString(number === 1 || number === 2 ? PATH_ENCODING : this.encoding);
      throw new VekturoError(`${name} "${shown}"`, status,
        { problem: problemText(this.encoding), property: number });
    }
  }

  check(status, action) {
    if (status !== 0) {
      throw new VekturoError(action, status,
        { problem: problemText(this.encoding), property: blamedProperty() });
    }
  }
}

/**
 * Writes one batch: opens it with `values`, lets `fill(batch)` add the
 * payments and writes the trailer; when `fill` throws, no trailer is written
 * and a continued file is put back. Returns the closed batch, or for a `fill`
 * that returns a promise (an async function) a promise of it, closed once the
 * promise is fulfilled.
 */
function writeBatch(values, fill, options) {
  const batch = new Batch(values, options).open();
  let filled;
  try {
    filled = fill(batch);
  } catch (error) {
    batch.abort();
    throw error;
  }
  if (filled && typeof filled.then === 'function') {
    return Promise.resolve(filled).then(() => batch.close(), (error) => {
      batch.abort();
      throw error;
    });
  }
  return batch.close();
}

function totals(first, decode) {
  const text = (number) => decode(native.getReadProperty(0, number), 'latin1');
  const count = text(first);
  return { count: count === '' ? null : Number(count), total: text(first + 1) || null,
    hash: text(first + 2) };
}

function payment(n, text) {
  const value = (number) => native.getReadProperty(n, number);
  return {
    line: Number(value(38).toString('latin1') || 0),
    account: value(20).toString('latin1'),
    amount: value(16).toString('latin1') || null,
    name: text(value(15)),
    particulars: text(value(18)),
    code: text(value(17)),
    reference: text(value(19)),
    originatorName: text(value(21)),
    originatorCode: text(value(22)),
    originatorReference: text(value(23)),
    otherPartyName: text(value(25)),
    transactionCode: value(29).toString('latin1'),
  };
}

function pathBytes(path) {
  if (Buffer.isBuffer(path) || path instanceof Uint8Array) return Buffer.from(path);
  return Buffer.from(String(path), PATH_ENCODING);
}

// The encodings a file's 8-bit texts are read in. Node's 'ascii' decoder
// drops the high bit (E9 would read as "i"), and the others are no 8-bit text.
const READ_ENCODINGS = ['utf8', 'utf-8', 'latin1', 'binary', 'buffer'];

// How often a file that keeps changing while it is read is read before giving up.
const READS = 3;
// The library's status for a file that is damaged or unfinished.
const UNFINISHED = 13;

// The status of reading the file and its payments. A file changed after the
// library read it serves a changed block's payments as "" and says so in
// payment 0's problem: those are not the file's, so it is read again.
function readPayments(path, text) {
  for (let attempt = 0; attempt < READS; attempt += 1) {
    const status = native.readFile(pathBytes(path));
    const problem = native.getReadProperty(0, 37);
    const count = native.readCount();
    const payments = [];
    for (let n = 1; n <= count; n += 1) payments.push(payment(n, text));
    if (native.getReadProperty(0, 37).equals(problem)) return { status, payments };
  }
  throw new VekturoError(`reading ${path}`, UNFINISHED, { problem: problemOfReading() });
}

function problemOfReading() {
  return native.getReadProperty(0, 37).toString('utf8');
}

/**
 * Reads the batch file at `path`, of any layout, and checks it whole. Texts
 * are decoded with `encoding` ('utf8' unless given; 'latin1' keeps every
 * byte; 'buffer' gives Buffers). A file that is not a complete batch agreeing
 * with its trailer throws VekturoError (status 12, 13 or 24) with what could
 * be read as `result`; with `check: false` it is returned with its status. A
 * file that changes while it is read is read again; one that keeps changing
 * throws status 13 whatever `check` says, since no payments read are the file's.
 */
function read(path, { encoding = DEFAULT_ENCODING, check = true } = {}) {
  if (!READ_ENCODINGS.includes(String(encoding).toLowerCase())) {
    throw new RangeError(`read() decodes texts as ${READ_ENCODINGS.join(', ')}, not ${encoding}`);
  }
  const text = encoding === 'buffer' ? (bytes) => bytes : (bytes) => bytes.toString(encoding);
  const { status, payments } = readPayments(path, text);
  const batch = (number) => native.getReadProperty(0, number);
  const result = {
    status,
    problem: problemOfReading(),
    layout: batch(30).toString('latin1'),
    processDate: batch(5).toString('latin1'),
    dueDate: batch(6).toString('latin1'),
    originatorName: text(batch(7)),
    originatorParticulars: text(batch(8)),
    originatorCode: text(batch(9)),
    originatorReference: text(batch(10)),
    batchDescription: text(batch(11)),
    customerNumber: text(batch(12)),
    transactionCode: batch(13).toString('latin1'),
    originatorAccount: batch(14).toString('latin1'),
    written: totals(31, (bytes, enc) => bytes.toString(enc)),
    computed: totals(34, (bytes, enc) => bytes.toString(enc)),
    payments,
  };
  if (check && status !== 0) {
    throw new VekturoError(`reading ${path}`, status, { problem: result.problem, result });
  }
  return result;
}

/**
 * The 16 digits of a valid New Zealand account number ("12-3140-0123452-00",
 * blanks between its parts read as "-"); throws VekturoError with status 2-7
 * for a number the library refuses.
 */
function checkAccount(text) {
  let bytes = textBytes(text, 'utf8');
  let shown = bytes.toString('latin1').trim();
  if (!shown.includes('-') && shown.split(/\s+/).length > 1) shown = shown.split(/\s+/).join('-');
  if (shown === '') throw new TypeError('no account number');
  bytes = Buffer.from(shown, 'latin1');
  const status = native.setProperty(20, bytes);
  const digits = native.getProperty(20).toString('latin1');
  native.raw.VekResetDetailProperties();
  if (status !== 0) {
    throw new VekturoError(`account "${text}"`, status, { problem: problemText(), property: 20 });
  }
  return digits;
}

const list = (text) => (text === '' ? [] : text.split(','));

/** Every row of the library's table of layouts, in its order. */
function layouts() {
  const rows = [];
  for (let row = 1; native.layoutInfo(row, 1) !== ''; row += 1) {
    const item = (n) => native.layoutInfo(row, n);
    rows.push({
      name: item(1),
      extension: item(2),
      ownBanks: list(item(3)),
      alternativeBanks: list(item(4)),
      condition: item(5),
      maxPayments: item(6) === '' ? null : Number(item(6)),
      maxAmount: item(7) || null,
      maxTotal: item(8) || null,
      texts: list(item(9)).map(Number),
    });
  }
  return rows;
}

module.exports = {
  Batch,
  VekturoError,
  writeBatch,
  read,
  checkAccount,
  layouts,
  statusText: native.statusText,
  libraryVersion: native.version,
  libraryPath: native.libraryPath,
  BATCH_VALUES,
  PAYMENT_VALUES,
  DEFAULT_ENCODING,
};
