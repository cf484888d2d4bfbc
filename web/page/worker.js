// The page's worker: it holds the WebAssembly module (the library and
// vekbatch) and does all of the work, so that the page never freezes. The
// page starts it from this function's own text (a worker from a file is
// refused under file://), with the module's script before it.
/* exported vekturoWorker */
function vekturoWorker(scope) {
  'use strict';
  const kPayments = '/work';  // the payments file, named as the user's file
  const kOut = '/out';        // the files written
  const kInspect = '/inspect';

  let module = null;
  let progress = null;  // {file, size, pass} while the tool reads the payments

  function base64Bytes(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // The library's text at `at`, its bytes read as UTF-8 (the page shows it).
  function textAt(at) {
    let end = at;
    while (module.HEAPU8[end] !== 0) ++end;
    return new TextDecoder('utf-8').decode(module.HEAPU8.subarray(at, end));
  }

  // Runs one of vekbatch's commands with its words, as on the command line;
  // gives its exit status and what it printed.
  function runTool(words) {
    const status = module.ccall('VekWebRun', 'number', ['string', 'string'],
                                [words[0], words.slice(1).join('\n')]);
    const output = (which) => textAt(module.ccall('VekWebOutput', 'number', ['number'],
                                                  [which]));
    return {status: status, out: output(0), err: output(1)};
  }

  function emptyFolder(path) {
    const fs = module.FS;
    try {
      for (const name of fs.readdir(path)) {
        if (name === '.' || name === '..') continue;
        const inner = path + '/' + name;
        if (fs.isDir(fs.stat(inner).mode)) {
          emptyFolder(inner);
          fs.rmdir(inner);
        } else {
          fs.unlink(inner);
        }
      }
    } catch (error) {
      fs.mkdirTree(path);
    }
  }

  // A plain file name for the in-memory file system, as the messages name it.
  function safeName(name, fallback) {
    const plain = String(name || '').replace(/^.*[\\/]/, '').replace(/[^\w.\- ]/g, '_');
    return plain === '' || plain === '.' || plain === '..' ? fallback : plain;
  }

  function putPayments(name, bytes) {
    emptyFolder(kPayments);
    const path = kPayments + '/' + safeName(name, 'payments.csv');
    module.FS.writeFile(path, bytes);
    module.FS.chdir(kPayments);
    return path;
  }

  // Reports how far the tool has read the payments file: it reads it once to
  // check every row, once to write and once to compare with the files read
  // back.
  function watchReads() {
    const fs = module.FS;
    const read = fs.read;
    let last = 0;
    fs.read = function(stream, buffer, offset, length, position) {
      const got = read.call(fs, stream, buffer, offset, length, position);
      if (progress && stream.path === progress.file) {
        if (stream.position < progress.position) progress.pass += 1;
        progress.position = stream.position;
        const now = Date.now();
        if (now - last > 100) {
          last = now;
          scope.postMessage({progress: {pass: Math.min(progress.pass, 3), passes: 3,
                                        done: stream.position, size: progress.size}});
        }
      }
      return got;
    };
  }

  function layouts() {
    const info = module.cwrap('VekGetLayoutInfo', 'string', ['number', 'number']);
    const rows = [];
    for (let row = 1; info(row, 1) !== ''; ++row) {
      rows.push({name: info(row, 1), extension: info(row, 2), ownBanks: info(row, 3),
                 alternativeBanks: info(row, 4), condition: info(row, 5),
                 maxPayments: info(row, 6), maxAmount: info(row, 7), maxTotal: info(row, 8),
                 texts: info(row, 9)});
    }
    return {layouts: rows, version: module.ccall('VekGetVersion', 'string', [], [])};
  }

  // The paying account as the library takes it, and the layout it chooses.
  function account(request) {
    const set = module.cwrap('VekSetProperty', 'number', ['number', 'string']);
    const get = module.cwrap('VekGetProperty', 'string', ['number']);
    module.ccall('VekResetAllProperties', null, [], []);
    if (request.alternative) set(3, 'F');
    if (request.fileName) set(1, request.fileName);
    const status = set(14, request.text);
    const result = {status: status, text: module.ccall('VekGetStatusText', 'string', ['number'],
                                                       [status]),
                    account: get(14), layout: get(30), fileName: get(1)};
    module.ccall('VekResetAllProperties', null, [], []);
    return result;
  }

  function table(request) {
    const path = putPayments(request.name, request.bytes);
    const read = module.cwrap('VekWebPaymentTable', 'number',
                              ['string', 'string', 'string', 'string']);
    return JSON.parse(textAt(read(path.replace(/^.*\//, ''), request.delimiter,
                                  request.columns, request.ignored)));
  }

  // Every file in the folder, read back with the library before it is
  // offered: its bytes and what the file holds as written.
  function filesWritten(folder) {
    const fs = module.FS;
    const readFile = module.cwrap('VekReadFile', 'number', ['string']);
    const readProperty = module.cwrap('VekGetReadProperty', 'string', ['number', 'number']);
    const files = [];
    for (const name of fs.readdir(folder).sort()) {
      if (name === '.' || name === '..') continue;
      const path = folder + '/' + name;
      if (!fs.isFile(fs.stat(path).mode)) continue;
      const status = readFile(path);
      files.push({name: name, bytes: fs.readFile(path), status: status,
                  problem: readProperty(0, 37), layout: readProperty(0, 30),
                  count: readProperty(0, 31) || readProperty(0, 34),
                  total: readProperty(0, 32) || readProperty(0, 35),
                  hash: readProperty(0, 33), computedHash: readProperty(0, 36),
                  writtenCount: readProperty(0, 31), writtenTotal: readProperty(0, 32)});
    }
    return files;
  }

  function write(request) {
    const path = putPayments(request.name, request.bytes);
    emptyFolder(kOut);
    const file = path.replace(/^.*\//, '');
    progress = {file: path, size: request.bytes.length, pass: 1, position: 0};
    const started = performance.now();
    const result = runTool(['write'].concat(request.words, ['--folder', kOut, file]));
    const milliseconds = performance.now() - started;
    progress = null;
    result.files = result.status === 0 ? filesWritten(kOut) : [];
    result.milliseconds = milliseconds;
    result.paymentsName = file;
    return result;
  }

  function putInspected(request) {
    emptyFolder(kInspect);
    const path = kInspect + '/' + safeName(request.name, 'batch.txt');
    module.FS.writeFile(path, request.bytes);
    return path;
  }

  function inspect(request) {
    const path = putInspected(request);
    const json = runTool(['inspect', '--json', path]);
    const text = runTool(['inspect', path]);
    let report = null;
    try {
      report = JSON.parse(json.out);
    } catch (error) {
      report = null;
    }
    return {status: json.status, report: report, text: text.out, err: json.err || text.err};
  }

  // Another bank's layout, by vekbatch convert: the batch values and every
  // payment of the file, written with the new paying account and read back.
  function convert(request) {
    const path = putInspected(request);
    emptyFolder(kOut);
    const result = runTool(['convert'].concat(request.words, ['--folder', kOut, path]));
    result.files = result.status === 0 ? filesWritten(kOut) : [];
    result.paymentsName = path;
    return result;
  }

  const operations = {layouts, account, table, write, inspect, convert};

  scope.onmessage = function(event) {
    const request = event.data;
    ready.then(function() {
      let answer;
      try {
        answer = {id: request.id, result: operations[request.op](request)};
      } catch (error) {
        answer = {id: request.id, error: String(error && error.message || error)};
      }
      scope.postMessage(answer);
    });
  };

  const ready = createVekturo({
    wasmBinary: base64Bytes(vekturoWasmBase64),
    print: function() {},
    printErr: function(line) { console.warn(line); },
  }).then(function(instance) {
    module = instance;
    // The in-memory file system is the page's alone: its permission bits,
    // which it checks against no real user (a staged file's sync is refused
    // after its mode is set), guard nothing here.
    module.FS.ignorePermissions = true;
    module.FS.mkdirTree(kPayments);
    module.FS.mkdirTree(kOut);
    module.FS.mkdirTree(kInspect);
    watchReads();
    scope.postMessage({ready: true});
  }, function(error) {
    scope.postMessage({failed: String(error)});
  });
}
