#!/usr/bin/env bash
# Runs the test suite of the default build (build/default, built before) under
# Valgrind's memcheck; fails on any error or leak Valgrind finds and on any
# failed test. The library's own tests (the CTest label vekturo_tests, over a
# thousand) run in a few processes of vekturo_tests, each given a share of them
# (GoogleTest's sharding), as a start under Valgrind costs about two seconds;
# every other test of CTest runs as CTest runs it. Not run under Valgrind: the
# vekbatch cases, the manual's snippets and the package tests (scripts and
# other interpreters around the programs) and the checks of the built files.
#   cmake/memcheck.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
build=$PWD/build/default
valgrind=$(command -v valgrind)
options=(--error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible)

ctest --test-dir "$build" -T memcheck -LE '^vekturo_tests$' \
  -E '^(vekbatch\.|manual_snippets\.|exported_symbols$|consumer$|python_package$|node_package$)' \
  --overwrite MemoryCheckCommand="$valgrind" \
  --overwrite "MemoryCheckCommandOptions=${options[*]}" \
  -j"$jobs"

# Three shares a job, so that no long share is left running alone at the end.
logs=$build/memcheck
rm -rf "$logs"
mkdir -p "$logs"
shares=$((jobs * 3))
export shares valgrind logs
export options_text="${options[*]}"
seq 0 $((shares - 1)) | xargs -P "$jobs" -I{} bash -c '
  cd "$0/tests"
  read -r -a options <<< "$options_text"
  if GTEST_TOTAL_SHARDS=$shares GTEST_SHARD_INDEX={} \
       "$valgrind" "${options[@]}" ./vekturo_tests > "$logs/share-{}.log" 2>&1; then
    echo "memcheck of vekturo_tests, share {} of $shares: $(grep -c "^\[       OK \]" "$logs/share-{}.log") tests passed"
  else
    cat "$logs/share-{}.log" >&2
    echo "memcheck of vekturo_tests, share {} of $shares failed" >&2
    exit 1
  fi' "$build"
