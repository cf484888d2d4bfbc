#!/usr/bin/env bash
# Builds vekturo.dll for 32-bit Windows with mingw-w64 and runs the whole test
# suite under Wine (preset "mingw"). Installs the cross compiler and Wine when
# they are missing. Run from anywhere; fails when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
export WINEDEBUG=-all

missing=()
for package in g++-mingw-w64-i686 wine wine32:i386 googletest; do
  dpkg -s "$package" > /dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

# The first start of Wine creates its prefix (~/.wine, or $WINEPREFIX), which
# takes a while; do it here rather than inside the first test, and wait until
# Wine has shut down again.
wineboot --init > /dev/null 2>&1 < /dev/null
wineserver --wait

jobs=$(nproc)
cmake --preset mingw
cmake --build --preset mingw -j"$jobs"
ctest --preset mingw -j"$jobs"
