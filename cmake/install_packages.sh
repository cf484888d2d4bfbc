#!/usr/bin/env bash
# Installs the Debian packages that building the library and the tool and
# running the tests need, when any is missing (run as root, or with sudo
# available), and the npm package koffi that the manual's Node example loads
# the library with, into build/npm of the source tree. Does nothing when all
# are there. The sanitizer, fuzzing and benchmark packages are
# cmake/install_ci_packages.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
# mono-mcs, mono-runtime, fpc, python3 and Node run the manual's examples;
# python3-build and the rest build the Python package's wheel offline, check
# its type hints and test it in a virtual environment; zip, unzip and dpkg-dev
# (dpkg-shlibdeps, for the .deb's dependencies) make and check the release
# files.
packages=(cmake g++ libgtest-dev libgmock-dev libcli11-dev libcsv-dev locales pkg-config
          mono-mcs mono-runtime fpc python3 python3-build python3-setuptools python3-wheel
          python3-venv python3-pip python3-pytest python3-mypy zip unzip dpkg-dev)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" > /dev/null 2>&1 || missing+=("$package")
done
# Node may come from another source than Debian's packages; only a missing
# node or npm asks for Debian's.
if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
  missing+=(nodejs npm)
fi
run_as_root=()
[ "$(id -u)" -eq 0 ] || run_as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  "${run_as_root[@]}" apt-get update -qq
  "${run_as_root[@]}" apt-get install -y -qq "${missing[@]}"
fi

koffi_version=3.3.6
if [ "$(node -p "require('./build/npm/node_modules/koffi/package.json').version" 2> /dev/null)" \
     != "$koffi_version" ]; then
  mkdir -p build/npm
  npm install --prefix build/npm --no-save --no-audit --no-fund --loglevel=error \
    "koffi@$koffi_version"
fi
