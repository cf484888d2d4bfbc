#!/usr/bin/env bash
# Installs the Debian packages that building the library and the tool and
# running the tests need, when any is missing (run as root, or with sudo
# available). Does nothing when all are there. The sanitizer, fuzzing and
# benchmark packages are cmake/install_ci_packages.sh's.
set -euo pipefail
packages=(cmake g++ libgtest-dev libgmock-dev libcli11-dev libcsv-dev locales pkg-config)
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" > /dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
run_as_root=()
[ "$(id -u)" -eq 0 ] || run_as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -qq
"${run_as_root[@]}" apt-get install -y -qq "${missing[@]}"
