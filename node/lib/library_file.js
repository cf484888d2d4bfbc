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

/** The path of the library for `platform` and `arch` (as process.platform and process.arch). */
function libraryFile(platform, arch, root = path.join(__dirname, '..', 'prebuilt')) {
  const file = FILES[`${platform}-${arch}`];
  if (!file) {
    const carried = Object.keys(FILES).join(', ');
    throw new Error(`vekturo carries no library for ${platform}-${arch}; it carries ${carried}`);
  }
  return path.join(root, ...file.split('/'));
}

module.exports = { libraryFile, FILES };
