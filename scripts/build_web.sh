#!/usr/bin/env bash
# Fills the folder DEST with the browser page as it ships: its HTML, CSS and
# scripts and vekturo.js with the WebAssembly module inside, built by
# cmake/ci_wasm.sh --page (which installs emscripten when it is missing).
# Used by scripts/release.sh for vekturo-V-web/.
set -euo pipefail
dest=${1:?usage: scripts/build_web.sh DEST}
cd "$(dirname "$0")/.."
cmake/ci_wasm.sh --page > /dev/null
mkdir -p "$dest"
cp build/wasm/web-page/* "$dest/"
