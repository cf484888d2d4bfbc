#!/usr/bin/env bash
# Builds the Python package's wheel and sdist from a copy of python/ with
# Debian's python3-build, offline, installs the wheel into a fresh virtual
# environment and runs the package's tests and its README's example there.
# Usage: test_package.sh LIBRARY WORK_DIR VERSION GOLDEN_DIR [DIST_DIR]
#   LIBRARY    the shared library the wheel carries (bundled/libvekturo.so.1)
#   DIST_DIR   where the wheel and the sdist are left (default WORK_DIR/dist)
set -euo pipefail
library=$(realpath "$1")
work=$2
version=$3
golden=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
dist=${5:-$work/dist}
mkdir -p "$dist"
dist=$(realpath "$dist")

# The system's Python: Debian's build, setuptools, wheel and pytest are its.
python=/usr/bin/python3
cp -r "$here" "$work/source"
(cd "$work/source" && VEKTURO_LIBRARY="$library" "$python" -m build --wheel --sdist \
   --no-isolation --outdir "$dist" > "$work/build.log" 2>&1) || { cat "$work/build.log" >&2; exit 1; }
wheel=$(ls "$dist"/vekturo-"$version"-*.whl)
sdist=$dist/vekturo-$version.tar.gz
test -f "$sdist"

# The sdist builds, offline too, a wheel without the library: one for any
# platform, which loads the system's libvekturo.so.1.
mkdir -p "$work/from-sdist"
tar -xzf "$sdist" -C "$work/from-sdist"
(cd "$work/from-sdist/vekturo-$version" && env -u VEKTURO_LIBRARY "$python" -m build --wheel \
   --no-isolation --outdir "$work/from-sdist/dist" > "$work/from-sdist/build.log" 2>&1) ||
  { cat "$work/from-sdist/build.log" >&2; exit 1; }
if [ ! -f "$work/from-sdist/dist/vekturo-$version-py3-none-any.whl" ] ||
   unzip -l "$work/from-sdist/dist/vekturo-$version-py3-none-any.whl" | grep -q libvekturo; then
  echo "the sdist did not build a wheel for any platform without the library" >&2
  exit 1
fi

# The type hints hold, checked strictly (py.typed promises them to callers).
"$python" -m mypy --strict --no-incremental --cache-dir /dev/null "$work/source/src/vekturo" \
  > "$work/mypy.log" 2>&1 || { cat "$work/mypy.log" >&2; exit 1; }

"$python" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/python" -m pip install --quiet --no-index --no-build-isolation "$wheel"

# Run from a folder without the sources, so that only the installed package is found.
mkdir -p "$work/run"
cp -r "$here/tests" "$work/run/tests"
cd "$work/run"
VEKTURO_GOLDEN_DIR=$golden VEKTURO_VERSION=$version VEKTURO_WHEEL=$wheel \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider tests

# The README's example, in an empty folder.
mkdir -p example/out
sed -n '/<!-- example: python -->/,/^```$/p' "$here/README.md" | sed '1,2d;$d' > example/example.py
expected=$(sed -n 's/^It prints `\(.*\)`.*$/\1/p' "$here/README.md")
printed=$(cd example && "$work/venv/bin/python" example.py)
if [ "$printed" != "$expected" ] || [ ! -s example/out/wages.csv ]; then
  echo "the README's example printed '$printed', where the README says '$expected'" >&2
  exit 1
fi
# The README's second example, run after the first as it says: it reads the
# file the first wrote.
sed -n '/<!-- example: python, after the first -->/,/^```$/p' "$here/README.md" | sed '1,2d;$d' \
  > example/reading.py
expected=$(sed -n 's/^Run after the example above, its loop prints `\(.*\)`.*$/\1/p' "$here/README.md")
printed=$(cd example && cat example.py reading.py > both.py && "$work/venv/bin/python" both.py | sed 1d)
if [ ! -s example/reading.py ] || [ "$printed" != "$expected" ]; then
  echo "the README's second example printed '$printed', where the README says '$expected'" >&2
  exit 1
fi
# The top README shows the same example.
if ! /usr/bin/python3 -c 'import sys; sys.exit(open(sys.argv[2]).read() not in open(sys.argv[1]).read())' \
     "$here/../README.md" example/example.py; then
  echo "README.md does not show the example of python/README.md" >&2
  exit 1
fi
echo "wheel $(basename "$wheel") and sdist $(basename "$sdist"): tests and example passed"
