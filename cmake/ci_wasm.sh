#!/usr/bin/env bash
# Builds the library, vekbatch and their tests as WebAssembly (preset "wasm")
# with Debian's emscripten and runs the unit suites under Node. Installs
# emscripten when it is missing and fetches libcsv's Debian source package,
# which the module compiles with the tool's CSV code. Run from anywhere (as
# root, or with sudo available); fails when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
# em++ loads its JavaScript tools (acorn among them) from Debian's Node folder.
export NODE_PATH=/usr/share/nodejs

missing=()
for package in emscripten googletest libcli11-dev dpkg-dev; do
  dpkg -s "$package" > /dev/null 2>&1 || missing+=("$package")
done
run_as_root=()
[ "$(id -u)" -eq 0 ] || run_as_root=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  "${run_as_root[@]}" apt-get update -qq
  "${run_as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi
cmake/fetch_libcsv.sh "$PWD/build/wasm-deps/libcsv"

jobs=${VEK_JOBS:-$(nproc)}
cmake --preset wasm
cmake --build --preset wasm -j"$jobs"
ctest --preset wasm -j"$jobs"
