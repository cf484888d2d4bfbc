#!/usr/bin/env bash
# Installs, when any is missing, the Debian packages that .ci/run needs beyond
# cmake/install_packages.sh's: clang and its runtime for the fuzzer,
# clang-format-14 for the formatting check, Google Benchmark for the
# benchmarks and Valgrind for the memory check (run as root, or with sudo
# available).
set -euo pipefail
"$(dirname "$0")/install_packages.sh"
packages=(clang clang-format-14 libclang-rt-14-dev libbenchmark-dev valgrind)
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
