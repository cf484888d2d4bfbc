#!/usr/bin/env bash
# Builds vekturo.dll and vekbatch.exe for 32-bit (preset "mingw") and 64-bit
# Windows (preset "mingw64") with mingw-w64 and runs the whole test suite of each
# under Wine. Installs the cross compilers and Wine when they are missing, and
# fetches libcsv's Debian source package for vekbatch. Run from anywhere; fails
# when anything fails. With --build-only (scripts/release.sh) it builds both
# and runs no test.
set -euo pipefail
build_only=0
[ "${1:-}" = "--build-only" ] && build_only=1
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
export WINEDEBUG=-all

missing=()
for package in g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 googletest \
               libcli11-dev dpkg-dev; do
  dpkg -s "$package" > /dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

# vekbatch reads CSV with libcsv, which Debian ships built for Linux only. The
# cross build compiles it from Debian's source package, unpacked into the
# build folder. Without it there would be no vekbatch.exe, so a failed fetch
# stops the script.
libcsv_dir=$PWD/build/mingw-deps/libcsv
cmake/fetch_libcsv.sh "$libcsv_dir"

# A 64-bit program needs a Wine prefix made by the 64-bit Wine: a prefix made
# before wine64 was installed is 32-bit only (its system.reg says
# "#arch=win32") and answers "Bad EXE format". Such a prefix is left alone and
# the suite runs in a fresh one inside the build folder.
prefix=${WINEPREFIX:-$HOME/.wine}
if grep -qs '^#arch=win32' "$prefix/system.reg"; then
  echo "cmake/ci_windows.sh: $prefix is a 32-bit-only Wine prefix; using build/wine-prefix" >&2
  prefix=$PWD/build/wine-prefix
fi
export WINEPREFIX=$prefix

# The first start of Wine creates its prefix, which takes a while; do it here
# rather than inside the first test, and wait until Wine has shut down again.
wineboot --init > /dev/null 2>&1 < /dev/null
wineserver --wait
if ! grep -qs '^#arch=win64' "$WINEPREFIX/system.reg"; then
  echo "cmake/ci_windows.sh: $WINEPREFIX is no 64-bit Wine prefix" >&2
  exit 1
fi

# One Wine server for each suite, up from before the first test to after the
# last. Without it the first program of each test's run starts the server and
# Wine's own processes (services.exe and the like), which take that run's
# output pipes with them: the test waits for them to end, seconds after the
# program has. Started here on /dev/null, they hold no test's pipe.
start_wine() {
  wineserver -p < /dev/null > /dev/null 2>&1
  wine cmd /c exit < /dev/null > /dev/null 2>&1
}
trap 'wineserver -k 2> /dev/null || true' EXIT

# Wine makes each file's access list from its Unix mode, so the umask narrows
# every list a test gives a new file or folder: the tests that check who may
# read a file need the usual 022, not whatever the calling shell has.
umask 022

jobs=${VEK_JOBS:-$(nproc)}
for preset in mingw mingw64; do
  echo "== $preset"
  cmake --preset "$preset" -DVEK_LIBCSV_SOURCE_DIR="$libcsv_dir"
  cmake --build --preset "$preset" -j"$jobs"
  if [ "$build_only" -eq 0 ]; then
    start_wine
    ctest --preset "$preset" -j"$jobs"
    wineserver -k && wineserver -w
  fi
done
