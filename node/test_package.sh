#!/usr/bin/env bash
# Packs the Node package with npm pack from a copy of node/ holding the
# libraries it carries, installs the packed file into an empty folder, and
# runs the package's tests and its README's example there with node --test.
# Usage: test_package.sh LIBRARY WORK_DIR VERSION GOLDEN_DIR [DIST_DIR]
#   LIBRARY   the Linux library (bundled/libvekturo.so.1, C++ runtime inside)
#   VEKTURO_DLL32, VEKTURO_DLL64 in the environment: the 32-bit and 64-bit
#             vekturo.dll; with both the package carries them and the tests
#             check them, without them it carries the Linux library only.
#   DIST_DIR  where the packed file is left (default WORK_DIR/dist)
set -euo pipefail
library=$(realpath "$1")
work=$2
version=$3
golden=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
dist=${5:-$work/dist}
mkdir -p "$dist"
dist=$(realpath "$dist")

mkdir -p "$work/package"
cp -r "$here/index.js" "$here/index.d.ts" "$here/lib" "$here/package.json" "$here/README.md" \
  "$work/package/"
install -D -m 755 "$library" "$work/package/prebuilt/linux-x64/libvekturo.so.1"
expect_windows=0
if [ -n "${VEKTURO_DLL32:-}" ] && [ -n "${VEKTURO_DLL64:-}" ]; then
  install -D -m 644 "$VEKTURO_DLL32" "$work/package/prebuilt/win32-ia32/vekturo.dll"
  install -D -m 644 "$VEKTURO_DLL64" "$work/package/prebuilt/win32-x64/vekturo.dll"
  expect_windows=1
fi
packed=$(cd "$work/package" && npm pack --silent --pack-destination "$dist")
packed=$dist/$packed

# An empty folder, as a user's project starts.
mkdir -p "$work/project"
cd "$work/project"
echo '{"name": "try-vekturo", "version": "1.0.0", "private": true}' > package.json
npm install --no-audit --no-fund --loglevel=error "$packed"
cp -r "$here/test" test
VEKTURO_GOLDEN_DIR=$golden VEKTURO_VERSION=$version VEKTURO_EXPECT_WINDOWS=$expect_windows \
  node --test test/

# The README's example, in an empty folder beside it.
mkdir -p example/out
sed -n '/<!-- example: node -->/,/^```$/p' "$here/README.md" | sed '1,2d;$d' > example/example.js
expected=$(sed -n 's/^It prints `\(.*\)`.*$/\1/p' "$here/README.md")
printed=$(cd example && node example.js)
if [ "$printed" != "$expected" ] || [ ! -s example/out/wages.csv ]; then
  echo "the README's example printed '$printed', where the README says '$expected'" >&2
  exit 1
fi
# The README's second example, run after the first as it says: it reads the
# file the first wrote.
sed -n '/<!-- example: node, after the first -->/,/^```$/p' "$here/README.md" | sed '1,2d;$d' \
  > example/reading.js
expected=$(sed -n 's/^Run after the example above, its loop prints `\(.*\)`.*$/\1/p' "$here/README.md")
printed=$(cd example && cat example.js reading.js > both.js && node both.js | sed 1d)
if [ ! -s example/reading.js ] || [ "$printed" != "$expected" ]; then
  echo "the README's second example printed '$printed', where the README says '$expected'" >&2
  exit 1
fi
# The top README shows the same example.
if ! /usr/bin/python3 -c 'import sys; sys.exit(open(sys.argv[2]).read() not in open(sys.argv[1]).read())' \
     "$here/../README.md" example/example.js; then
  echo "README.md does not show the example of node/README.md" >&2
  exit 1
fi
echo "$(basename "$packed"): tests and example passed"
