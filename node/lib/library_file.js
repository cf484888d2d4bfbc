'use strict';
// Which of the libraries the package carries a process loads: the one built
// for its platform and for its own bitness (a 32-bit Node on 64-bit Windows
// needs the 32-bit DLL).
const path = require('path');

const FILES = {
  'linux-x64': 'linux-x64/libvekturo.so.1',
  'win32-ia32': 'win32-ia32/vekturo.dll',
  'win32-x64': 'win32-x64/vekturo.dll',
};

/** The glibc version this process runs on ("2.36"); null on another C library (musl) or system. */
function runtimeGlibc() {
  if (process.platform !== 'linux') return null;
  return process.report.getReport().header.glibcVersionRuntime || null;
}

/**
 * The path of the library for `platform` and `arch` (as process.platform and
 * process.arch), on a Linux whose glibc is `glibc`. npm's os and cpu fields
 * cannot tell a Linux of another C library (Alpine's musl), whose loader would
 * refuse the glibc library with a message about its symbols: it is named here.
 */
function libraryFile(platform, arch, root = path.join(__dirname, '..', 'prebuilt'), glibc = runtimeGlibc()) {
  const file = FILES[`${platform}-${arch}`];
  if (!file) {
    const carried = Object.keys(FILES).join(', ');
    throw new Error(`vekturo carries no library for ${platform}-${arch}; it carries ${carried}`);
  }
  if (platform === 'linux' && !glibc) {
    throw new Error('vekturo carries a Linux library built for glibc; this process runs on another C library (musl?)');
  }
  return path.join(root, ...file.split('/'));
}

module.exports = { libraryFile, FILES };
