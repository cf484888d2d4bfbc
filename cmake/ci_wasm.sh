#!/usr/bin/env bash
# Builds the library, vekbatch and their tests as WebAssembly (preset "wasm")
# with Debian's emscripten, runs the unit suites under Node, and runs the
# browser page's tests (web/tests) in Debian's Chromium, driven by the pinned
# playwright-core from npm, against the native vekbatch of the default build.
# With --page it only builds the page (build/wasm/web-page). Installs what is
# missing (emscripten, chromium, playwright-core into build/npm-web) and
# fetches libcsv's Debian source package, which the module compiles with the
# tool's CSV code. Run from anywhere (as root, or with sudo available); fails
# when anything fails.
set -euo pipefail
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
# em++ loads its JavaScript tools (acorn among them) from Debian's Node folder.
export NODE_PATH=/usr/share/nodejs
page_only=false
[ "${1:-}" = "--page" ] && page_only=true

packages=(emscripten libcli11-dev dpkg-dev)
$page_only || packages+=(googletest chromium)
missing=()
for package in "${packages[@]}"; do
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
cmake --preset wasm > /dev/null
if $page_only; then
  cmake --build --preset wasm --target web_page -j"$jobs"
  echo "The page: $PWD/build/wasm/web-page/index.html"
  exit 0
fi
cmake --build --preset wasm -j"$jobs"
ctest --preset wasm -j"$jobs"

# The page's tests drive the system's Chromium (never a browser of npm's).
playwright_version=1.66.1
if [ "$(node -p "require('./build/npm-web/node_modules/playwright-core/package.json').version" \
        2> /dev/null)" != "$playwright_version" ]; then
  mkdir -p build/npm-web
  npm install --prefix build/npm-web --no-save --no-audit --no-fund --loglevel=error \
    "playwright-core@$playwright_version"
fi
if [ ! -x build/default/cli/vekbatch ]; then
  cmake --preset default > /dev/null && cmake --build --preset default --target vekbatch -j"$jobs"
fi
node --test web/tests/
# The page against the native tool, once: its times, the frame gaps and the .wasm size.
VEK_BENCH_SMOKE=1 node web/bench/page_bench.js
