#!/usr/bin/env bash
# Builds the API fuzzer, the reader fuzzer and the journal fuzzer (preset "fuzz": clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each for the given number of seconds
# from its committed corpus. Fails on any crash, leak, undefined behaviour or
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

# The reader, for as long again, from the layouts' files.
read_work=build/fuzz/read-corpus-run
mkdir -p "$read_work"
build/fuzz/fuzz/read_fuzzer -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$artifacts/read-" "$read_work" fuzz/read_corpus

# The journal beside a batch of every layout, for half as long: its input is
# small and each run short.
journal_work=build/fuzz/journal-corpus-run
mkdir -p "$journal_work"
build/fuzz/fuzz/journal_fuzzer -max_total_time="$(( (seconds + 1) / 2 ))" -max_len=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/journal-" "$journal_work" fuzz/journal_corpus
