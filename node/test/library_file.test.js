'use strict';
// The package chooses the library built for the process's platform and
// bitness, and carries each one it names.
const assert = require('assert');
const fs = require('fs');
const path = require('path');
const test = require('node:test');

const packageDir = path.dirname(require.resolve('vekturo/package.json'));
const { libraryFile } = require('vekturo/lib/library_file');

test('each platform and bitness gets its own file', () => {
  const root = path.join('R');
  assert.strictEqual(libraryFile('linux', 'x64', root), path.join('R', 'linux-x64', 'libvekturo.so.1'));
  assert.strictEqual(libraryFile('win32', 'ia32', root), path.join('R', 'win32-ia32', 'vekturo.dll'));
  assert.strictEqual(libraryFile('win32', 'x64', root), path.join('R', 'win32-x64', 'vekturo.dll'));
});

test('a platform the package has no library for is named in the error', () => {
  for (const [platform, arch] of [['linux', 'ia32'], ['win32', 'arm64'], ['darwin', 'x64']]) {
    assert.throws(() => libraryFile(platform, arch), new RegExp(`no library for ${platform}-${arch}`));
  }
  // A Linux without glibc (Alpine's musl): npm's os and cpu fields let it install.
  assert.throws(() => libraryFile('linux', 'x64', 'R', null), /built for glibc; .* another C library/);
  assert.strictEqual(libraryFile('win32', 'x64', 'R', null), path.join('R', 'win32-x64', 'vekturo.dll'));
});

// The machine a PE file (a DLL) is built for: 0x14c x86, 0x8664 x64.
function peMachine(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.readUInt32LE(0x3c);
  assert.strictEqual(bytes.toString('latin1', header, header + 4), 'PE\0\0');
  return bytes.readUInt16LE(header + 4);
}

const expectWindows = process.env.VEKTURO_EXPECT_WINDOWS === '1';
test('the Windows DLL chosen for each bitness is built for it', { skip: !expectWindows &&
  'this package was packed without the Windows DLLs' }, () => {
  assert.strictEqual(peMachine(libraryFile('win32', 'ia32')), 0x14c);
  assert.strictEqual(peMachine(libraryFile('win32', 'x64')), 0x8664);
});

test('the Linux library is an x86-64 ELF file', () => {
  const bytes = fs.readFileSync(libraryFile('linux', 'x64'));
  assert.strictEqual(bytes.toString('latin1', 0, 4), '\x7fELF');
  assert.strictEqual(bytes.readUInt16LE(18), 62); // EM_X86_64
  assert.ok(libraryFile('linux', 'x64').startsWith(packageDir));
});
