#!/usr/bin/env bash
# Builds the API fuzzer, the reader fuzzer and the journal fuzzer (preset "fuzz": clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each for the given number of seconds
# from its committed corpus, side by side as far as the cores go (each is one
# process; the API and reader fuzzers first, given two cores). Fails on any
# crash, leak, undefined behaviour or broken promise the fuzzer checks; the
# input that caused it is left in build/fuzz/artifacts/. New inputs it finds
# stay in build/fuzz/*corpus-run/. Each fuzzer's output is shown when it ends.
#   fuzz/run.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS}

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j"$(nproc)"

artifacts=build/fuzz/artifacts
mkdir -p "$artifacts"
running=()

# Starts fuzzer NAME in the background: fuzz NAME SECONDS MAX_LEN WORK CORPUS PREFIX
fuzz() {
  mkdir -p "$4"
  build/fuzz/fuzz/"$1" -max_total_time="$2" -max_len="$3" -print_final_stats=1 \
    -artifact_prefix="$artifacts/$6" "$4" "$5" > "build/fuzz/$1.log" 2>&1 &
  running+=("$1:$!")
}

# Waits for every fuzzer started, shows its output, and fails if any failed.
finish() {
  local failed=0 entry
  for entry in "${running[@]}"; do
    if wait "${entry#*:}"; then
      cat "build/fuzz/${entry%%:*}.log"
    else
      cat "build/fuzz/${entry%%:*}.log"
      echo "fuzz/run.sh: ${entry%%:*} failed" >&2
      failed=1
    fi
  done
  running=()
  [ "$failed" -eq 0 ]
}

fuzz api_fuzzer "$seconds" 4096 build/fuzz/corpus-run fuzz/corpus ""
# The reader, for as long, from the layouts' files.
fuzz read_fuzzer "$seconds" 4096 build/fuzz/read-corpus-run fuzz/read_corpus read-
[ "$(nproc)" -ge 3 ] || finish
# The journal beside a batch of every layout, for half as long: its input is
# small and each run short.
fuzz journal_fuzzer "$(( (seconds + 1) / 2 ))" 2048 build/fuzz/journal-corpus-run \
  fuzz/journal_corpus journal-
finish
