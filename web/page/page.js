// The page: the form, the tables and the downloads. All work is done by the
// worker (worker.js), which holds the library and vekbatch as WebAssembly.
/* global createVekturo, vekturoWasmBase64, vekturoWorker */
'use strict';

// The text properties a layout writes (VekGetLayoutInfo item 9) by the names
// the page's fields and the payments file's columns give them.
const kTextNames = {
  7: 'your name', 8: 'particulars', 9: 'code', 10: 'reference', 11: 'batch description',
  12: 'customer number', 15: 'name', 17: 'code column', 18: 'particulars column',
  19: 'reference column', 21: 'your name on each payment', 22: 'your code on each payment',
  23: 'your reference on each payment', 25: 'name on each payment',
  29: 'transaction code on each payment',
};
const kShownRowsAtMost = 2000;

const $ = (id) => document.getElementById(id);

// ---- the worker ----

function startWorker() {
  const source = 'var vekturoWasmBase64 = ' + JSON.stringify(vekturoWasmBase64) + ';\n' +
      'var _scriptDir;\nvar createVekturo = ' + createVekturo.toString() + ';\n(' +
      vekturoWorker.toString() + ')(self);\n';
  const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
  return new Worker(url);
}

const worker = startWorker();
const waiting = new Map();
let nextId = 1;
let onProgress = null;
const workerReady = new Promise((resolve, reject) => {
  worker.onmessage = (event) => {
    const message = event.data;
    if (message.ready) return resolve();
    if (message.failed) return reject(new Error(message.failed));
    if (message.progress) {
      if (onProgress) onProgress(message.progress);
      return;
    }
    const pending = waiting.get(message.id);
    waiting.delete(message.id);
    if (message.error) pending.reject(new Error(message.error));
    else pending.resolve(message.result);
  };
});

function ask(op, request) {
  return workerReady.then(() => new Promise((resolve, reject) => {
    const id = nextId++;
    waiting.set(id, {resolve, reject});
    worker.postMessage(Object.assign({id, op}, request));
  }));
}

// ---- small helpers ----

function element(tag, text, className) {
  const made = document.createElement(tag);
  if (text !== undefined) made.textContent = text;
  if (className) made.className = className;
  return made;
}

function lines(text) {
  return text.split('\n').map((line) => line.trim()).filter((line) => line !== '');
}

function downloadLink(file) {
  const link = element('a', 'Download ' + file.name);
  link.href = URL.createObjectURL(new Blob([file.bytes], {type: 'application/octet-stream'}));
  link.download = file.name;
  link.className = 'download';
  return link;
}

// The tool's messages on a payments file: refusals by line, warnings, the rest.
function sortMessages(err, paymentsName) {
  const sorted = {rows: new Map(), warnings: [], general: []};
  const prefix = paymentsName + ':';
  for (const line of lines(err)) {
    if (/^\d+ warnings?\.$/.test(line)) continue;  // the count after the warnings
    if (line.startsWith('warning: ')) {
      sorted.warnings.push(line.slice(9));
      continue;
    }
    const match = line.startsWith(prefix) && /^(\d+): (.*)$/.exec(line.slice(prefix.length));
    if (match) {
      const at = Number(match[1]);
      if (!sorted.rows.has(at)) sorted.rows.set(at, []);
      sorted.rows.get(at).push(match[2]);
    } else {
      sorted.general.push(line);
    }
  }
  return sorted;
}

function list(items, className) {
  const made = element('ul', undefined, className);
  for (const item of items) made.appendChild(element('li', item));
  return made;
}

// ---- the banks and layouts ----

function showLayouts(info) {
  const body = $('layouts').querySelector('tbody');
  for (const layout of info.layouts) {
    const row = document.createElement('tr');
    const texts = layout.texts.split(',').filter((n) => n !== '')
        .map((n) => kTextNames[n] || 'property ' + n).join(', ');
    for (const cell of [layout.name, layout.extension, layout.ownBanks || '—',
      layout.alternativeBanks || '—', layout.condition || '—',
      layout.maxPayments || 'no limit', layout.maxAmount || 'no limit',
      layout.maxTotal || 'no limit', texts]) {
      row.appendChild(element('td', cell));
    }
    row.firstChild.scope = 'row';
    body.appendChild(row);
  }
  $('engine').textContent = 'Ready: Vekturo ' + info.version + ', running in this page.';
}

// ---- the batch values ----

function formWords(form) {
  const words = [];
  const value = (id) => $(id).value.trim();
  words.push('--from-account', value('from-account'), '--file', value('file-name'));
  const optional = [['due-date', '--due-date'], ['process-date', '--process-date'],
    ['originator-name', '--name'], ['particulars', '--particulars'], ['code', '--code'],
    ['reference', '--reference'], ['description', '--description'],
    ['customer-number', '--customer-number']];
  for (const [id, option] of optional) {
    if ($(id).value !== '') words.push(option, $(id).value);
  }
  const code = form.querySelector('input[name="transaction-code"]:checked').value;
  if (code !== '50') words.push('--transaction-code', code);
  if ($('alternative-layout').checked) words.push('--alternative-layout');
  if ($('split').checked) words.push('--split');
  for (const flag of ['ignore-other-columns', 'amounts-in-cents', 'plain-letters']) {
    if ($(flag).checked) words.push('--' + flag);
  }
  if ($('delimiter').value !== ',') words.push('--delimiter', $('delimiter').value);
  for (const line of lines($('columns').value)) words.push('--column', line);
  for (const line of lines($('ignored').value)) words.push('--ignore-column', line);
  return words;
}

// Checks a paying account as it is typed, and again when the alternative
// layout is chosen or left, with the library's reason.
function watchAccount(input, note, alternative) {
  let asked = 0;
  const check = () => {
    const mine = ++asked;
    const text = input.value;
    if (text.trim() === '') {
      note.textContent = '';
      input.removeAttribute('aria-invalid');
      return;
    }
    ask('account', {text, alternative: alternative.checked, fileName: 'x'}).then((answer) => {
      if (mine !== asked) return;
      const ok = answer.status === 0 && answer.account !== '';
      input.setAttribute('aria-invalid', ok ? 'false' : 'true');
      note.className = 'check ' + (ok ? 'good' : 'bad');
      note.textContent = ok ? 'Account ' + answer.account + ': bank ' +
          answer.account.slice(0, 2) + ' writes layout ' + answer.layout + ' (file .' +
          answer.fileName.replace(/^.*\./, '') + ').' :
          (answer.status === 0 ? 'No account yet.' : answer.text);
    });
  };
  input.addEventListener('input', check);
  alternative.addEventListener('change', check);
}

// ---- the payments file ----

let payments = null;  // {name, bytes}
let lastTable = null;  // the rows of the payments file as the last check read them
let lastShown = 0;

function showRows(table, refusals) {
  const body = $('rows').querySelector('tbody');
  body.textContent = '';
  let shown = 0;
  for (const row of table.rows) {
    const reasons = refusals.get(row.line);
    if (shown >= kShownRowsAtMost && !reasons) continue;
    ++shown;
    const tr = document.createElement('tr');
    const line = element('th', String(row.line));
    line.scope = 'row';
    tr.appendChild(line);
    for (const value of row.values) tr.appendChild(element('td', value));
    const why = element('td', reasons ? reasons.join('; ') : '');
    tr.appendChild(why);
    if (reasons) tr.className = 'refused';
    body.appendChild(tr);
  }
  $('rows-holder').hidden = false;
  return shown;
}

function showProgress(progress) {
  const bar = $('progress');
  bar.hidden = false;
  const part = progress.size > 0 ? progress.done / progress.size : 1;
  bar.value = Math.round(((progress.pass - 1 + part) / progress.passes) * 100);
}

function runWrite(dryRun) {
  if (!payments) return Promise.resolve();
  const words = formWords($('batch'));
  if (dryRun) words.push('--dry-run');
  const result = $('write-result');
  const status = $('payments-status');
  status.textContent = dryRun ? 'Checking every payment…' : 'Writing…';
  onProgress = payments.bytes.length > 100000 ? showProgress : null;
  // The rows are read and shown by the check; the write that follows it
  // leaves them as they are.
  const reading = dryRun || !lastTable ?
    ask('table', {name: payments.name, bytes: payments.bytes, delimiter: $('delimiter').value,
                  columns: $('columns').value, ignored: $('ignored').value}) :
    Promise.resolve(lastTable);
  return reading
      .then((table) => ask('write', {name: payments.name, bytes: payments.bytes, words})
          .then((written) => ({table, written})))
      .then(({table, written}) => {
        $('progress').hidden = true;
        onProgress = null;
        const messages = sortMessages(written.err, written.paymentsName || payments.shownName);
        if (dryRun || table !== lastTable) lastShown = table.ok ? showRows(table, messages.rows) : 0;
        lastTable = table;
        const shown = lastShown;
        result.textContent = '';
        if (!table.ok) result.appendChild(list(lines(table.messages), 'problems'));
        if (messages.general.length > 0) result.appendChild(list(messages.general, 'problems'));
        if (messages.warnings.length > 0) {
          result.appendChild(element('h3', 'Warnings'));
          result.appendChild(list(messages.warnings, 'warnings'));
        }
        const refused = messages.rows.size;
        const rowsText = table.ok ? table.rows.length + (table.rows.length === 1 ?
          ' payment' : ' payments') + (shown < table.rows.length ? ' (' + shown + ' shown)' : '') :
          'The payments file cannot be read';
        if (written.status !== 0) {
          status.textContent = rowsText + (refused > 0 ? ', ' + refused + ' refused' : '') +
              ': no file written.';
          $('write').disabled = true;
          return;
        }
        if (dryRun) {
          status.textContent = rowsText + ', every one accepted.';
          $('write').disabled = false;
          return;
        }
        status.textContent = rowsText + ' written in ' + Math.round(written.milliseconds) + ' ms.';
        for (const file of written.files) showFile(result, file);
        for (const line of lines(written.out)) result.appendChild(element('p', line.replace('/out/', '')));
      })
      .catch((error) => {
        $('progress').hidden = true;
        status.textContent = 'The page failed: ' + error.message;
      });
}

function showFile(holder, file) {
  const box = element('div', undefined, 'file');
  box.appendChild(element('h3', file.name));
  if (file.status !== 0) {
    box.appendChild(element('p', 'Read back, the file is refused: ' + file.problem, 'bad'));
    holder.appendChild(box);
    return;
  }
  const facts = element('dl');
  for (const [term, value] of [['Layout', file.layout], ['Payments', file.count],
    ['Total', file.total], ['Hash total', file.hash || '(not written)']]) {
    facts.appendChild(element('dt', term));
    facts.appendChild(element('dd', value));
  }
  box.appendChild(facts);
  box.appendChild(element('p', 'Read back with the library: a complete batch.', 'good'));
  box.appendChild(downloadLink(file));
  holder.appendChild(box);
}

function takePayments(file) {
  file.arrayBuffer().then((buffer) => {
    lastTable = null;
    payments = {name: file.name, bytes: new Uint8Array(buffer),
                shownName: file.name.replace(/[^\w.\- ]/g, '_') || 'payments.csv'};
    $('write').disabled = true;
    runWrite(true);
  });
}

// ---- a bank file ----

let inspected = null;

function showInspect(answer) {
  const holder = $('inspect-result');
  holder.textContent = '';
  const report = answer.report;
  if (!report) {
    holder.appendChild(list(lines(answer.err || answer.text), 'problems'));
    return;
  }
  holder.appendChild(element('p', report.status === 0 ?
    'A complete batch of layout ' + report.layout + '.' :
    'Not a complete batch: ' + (report.problem || 'it does not read'),
  report.status === 0 ? 'good' : 'bad'));
  const facts = element('dl');
  const batch = report.batch || {};
  for (const key of Object.keys(batch)) {
    facts.appendChild(element('dt', key.replace(/_/g, ' ')));
    facts.appendChild(element('dd', batch[key]));
  }
  for (const [term, written, computed] of [
    ['count', report.written && report.written.count, report.computed && report.computed.count],
    ['total', report.written && report.written.total, report.computed && report.computed.total],
    ['hash total', report.written && report.written.hash, report.computed && report.computed.hash]]) {
    facts.appendChild(element('dt', term + ' (as written / as computed)'));
    facts.appendChild(element('dd', (written || '—') + ' / ' + (computed || '—')));
  }
  holder.appendChild(facts);
  if (report.warnings && report.warnings.length > 0) {
    holder.appendChild(element('h3', 'Warnings'));
    holder.appendChild(list(report.warnings.map((w) => 'line ' + w.line + ': ' + w.text),
        'warnings'));
  }
  const table = element('table');
  table.appendChild(element('caption', 'Payments in the file'));
  const head = element('tr');
  for (const name of ['Line', 'Account', 'Amount', 'Name', 'Particulars', 'Code', 'Reference']) {
    const th = element('th', name);
    th.scope = 'col';
    head.appendChild(th);
  }
  table.appendChild(element('thead')).appendChild(head);
  const body = table.appendChild(element('tbody'));
  for (const payment of (report.payments || []).slice(0, kShownRowsAtMost)) {
    const tr = element('tr');
    for (const value of [payment.line, payment.account, payment.amount, payment.name,
      payment.particulars, payment.code, payment.reference]) {
      tr.appendChild(element('td', String(value)));
    }
    body.appendChild(tr);
  }
  const scroller = element('div', undefined, 'table-holder');
  scroller.tabIndex = 0;
  scroller.appendChild(table);
  holder.appendChild(scroller);
  const text = element('details');
  text.appendChild(element('summary', 'As vekbatch inspect shows it'));
  text.appendChild(element('pre', answer.text));
  holder.appendChild(text);
  $('convert').hidden = report.status !== 0;
}

function takeInspected(file) {
  file.arrayBuffer().then((buffer) => {
    inspected = {name: file.name, bytes: new Uint8Array(buffer)};
    $('convert-result').textContent = '';
    return ask('inspect', inspected).then(showInspect);
  });
}

function convert(event) {
  event.preventDefault();
  if (!inspected) return;
  const words = ['--from-account', $('convert-account').value.trim(), '--file',
    $('convert-file-name').value.trim()];
  if ($('convert-alternative-layout').checked) words.push('--alternative-layout');
  const holder = $('convert-result');
  holder.textContent = 'Writing…';
  ask('convert', Object.assign({words}, inspected)).then((written) => {
    holder.textContent = '';
    const messages = sortMessages(written.err, written.paymentsName || '');
    const problems = messages.general.concat(...[...messages.rows.entries()].map(
        ([line, reasons]) => reasons.map((reason) => 'payment on line ' + line + ': ' + reason)));
    if (written.status !== 0) {
      holder.appendChild(list(problems.length > 0 ? problems : ['No file written.'], 'problems'));
      return;
    }
    if (messages.warnings.length > 0) holder.appendChild(list(messages.warnings, 'warnings'));
    for (const file of written.files) showFile(holder, file);
  });
}

// ---- drops and pickers ----

function dropZone(zone, input, take) {
  input.addEventListener('change', () => {
    if (input.files.length > 0) take(input.files[0]);
  });
  zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('over');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('over'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('over');
    if (event.dataTransfer.files.length > 0) take(event.dataTransfer.files[0]);
  });
}

dropZone($('payments-drop'), $('payments-file'), takePayments);
dropZone($('inspect-drop'), $('inspect-file'), takeInspected);
watchAccount($('from-account'), $('from-account-check'), $('alternative-layout'));
watchAccount($('convert-account'), $('convert-account-check'), $('convert-alternative-layout'));
$('write').addEventListener('click', () => runWrite(false));
$('convert').addEventListener('submit', convert);
// A changed batch value checks the payments again.
$('batch').addEventListener('change', () => {
  if (payments) {
    $('write').disabled = true;
    runWrite(true);
  }
});
ask('layouts', {}).then(showLayouts, (error) => {
  $('engine').textContent = 'The library cannot start in this browser: ' + error.message;
});
