#!/usr/bin/env bash
# Builds the API fuzzer (preset "fuzz": clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes for the given number of seconds from
# the committed corpus. Fails on any crash, leak, undefined behaviour or
# broken promise the fuzzer checks; the input that caused it is left in
# build/fuzz/artifacts/. New inputs it finds stay in build/fuzz/corpus-run/.
#   fuzz/run.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS}

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j"$(nproc)"

work=build/fuzz/corpus-run
artifacts=build/fuzz/artifacts
mkdir -p "$work" "$artifacts"
build/fuzz/fuzz/api_fuzzer -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$work" fuzz/corpus
