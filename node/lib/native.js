'use strict';
// The library's C functions through koffi, as the manual declares them.
// Texts go in as NUL-terminated Buffers and come out as Buffers, so that
// every byte passes unchanged; index.js converts them.
const koffi = require('koffi');
const { libraryFile } = require('./library_file');

const libraryPath = libraryFile(process.platform, process.arch);
const library = koffi.load(libraryPath);
// The C runtime's strlen finds the end of a returned text.
const runtime = koffi.load(process.platform === 'win32' ? 'msvcrt.dll' : 'libc.so.6');
const strlen = runtime.func('size_t strlen(const uint8_t *text)');

const declare = (prototype) => library.func(prototype);

const raw = {
  VekSetProperty: declare('int16_t __stdcall VekSetProperty(int16_t property, const uint8_t *text)'),
  VekGetProperty: declare('const uint8_t * __stdcall VekGetProperty(int16_t property)'),
  VekAddHeader: declare('int16_t __stdcall VekAddHeader(void)'),
  VekAddDetail: declare('int16_t __stdcall VekAddDetail(void)'),
  VekAddTrailer: declare('int16_t __stdcall VekAddTrailer(void)'),
  VekResetDetailProperties: declare('void __stdcall VekResetDetailProperties(void)'),
  VekResetAllProperties: declare('void __stdcall VekResetAllProperties(void)'),
  VekGetVersion: declare('const uint8_t * __stdcall VekGetVersion(void)'),
  VekGetLayoutInfo: declare('const uint8_t * __stdcall VekGetLayoutInfo(int16_t row, int16_t item)'),
  VekGetStatusText: declare('const uint8_t * __stdcall VekGetStatusText(int16_t status)'),
  VekReadFile: declare('int16_t __stdcall VekReadFile(const uint8_t *path)'),
  VekGetReadCount: declare('int32_t __stdcall VekGetReadCount(void)'),
  VekGetReadProperty: declare('const uint8_t * __stdcall VekGetReadProperty(int32_t payment, int16_t property)'),
};

/** A copy of the NUL-terminated text at `pointer`; an empty Buffer for null. */
function copied(pointer) {
  if (!pointer) return Buffer.alloc(0);
  const length = Number(strlen(pointer));
  if (length === 0) return Buffer.alloc(0);
  return Buffer.from(koffi.view(pointer, length).slice(0));
}

/**
 * `bytes` with the NUL the library expects after a text. One inside is
 * refused: the library's text would end there and the rest be lost.
 */
function terminated(bytes) {
  if (bytes.includes(0)) throw new TypeError(`a text or path cannot hold a NUL character: ${JSON.stringify(bytes.toString('latin1'))}`);
  return Buffer.concat([bytes, Buffer.alloc(1)]);
}

module.exports = {
  raw,
  setProperty: (number, bytes) => raw.VekSetProperty(number, terminated(bytes)),
  getProperty: (number) => copied(raw.VekGetProperty(number)),
  readFile: (pathBytes) => raw.VekReadFile(terminated(pathBytes)),
  readCount: () => raw.VekGetReadCount(),
  getReadProperty: (payment, number) => copied(raw.VekGetReadProperty(payment, number)),
  layoutInfo: (row, item) => copied(raw.VekGetLayoutInfo(row, item)).toString('latin1'),
  statusText: (status) => copied(raw.VekGetStatusText(status)).toString('latin1'),
  version: () => copied(raw.VekGetVersion()).toString('latin1'),
  libraryPath,
};
