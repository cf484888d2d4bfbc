#!/usr/bin/env bash
# Builds the library of another commit (default: the last before amounts were
# held as whole cents) from a clean copy in build/reference, runs amount_stream
# against it and against this tree's build (build/default), and shows every
# line that differs. Usage: tests/money/compare_with_reference.sh [COMMIT]
set -euo pipefail
cd "$(dirname "$0")/../.."
commit=${1:-2bdaccd}
reference=$PWD/build/reference
rm -rf "$reference" && mkdir -p "$reference/src" "$reference/work"
git archive "$commit" | tar -x -C "$reference/src"
cmake -S "$reference/src" -B "$reference/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVEK_BUILD_TESTS=OFF > /dev/null
cmake --build "$reference/build" -j6 --target vekturo > /dev/null
cmake --build --preset default -j6 --target vekturo > /dev/null
for side in reference:"$reference/src/include":"$reference/build" \
            this:"$PWD/include":"$PWD/build/default"; do
  IFS=: read -r name include lib <<< "$side"
  g++ -std=c++17 -O2 -I"$include" tests/money/amount_stream.cc -L"$lib" -lvekturo \
      -Wl,-rpath,"$lib" -o "$reference/amount_stream_$name"
  "$reference/amount_stream_$name" "$reference/work/" > "$reference/$name.txt"
done
if cmp -s "$reference/reference.txt" "$reference/this.txt"; then
  echo "the same, byte for byte: $(wc -l < "$reference/this.txt") lines"
else
  diff "$reference/reference.txt" "$reference/this.txt" | head -200 || true
  exit 1
fi
