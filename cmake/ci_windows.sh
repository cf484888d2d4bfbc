#!/usr/bin/env bash
# Builds vekturo.dll and vekbatch.exe for 32-bit (preset "mingw") and 64-bit
# Windows (preset "mingw64") with mingw-w64 and runs the whole test suite of each
# under Wine. Installs the cross compilers and Wine when they are missing, and
# fetches libcsv's Debian source package for vekbatch. Run from anywhere; fails
# when anything fails. With --build-only (scripts/release.sh) it builds both
# and runs no test.
set -euo pipefail
build_only=0
[ "${1:-}" = "--build-only" ] && build_only=1
cd "$(dirname "$0")/.."
export DEBIAN_FRONTEND=noninteractive
export WINEDEBUG=-all

missing=()
for package in g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 googletest \
               libcli11-dev dpkg-dev; do
  dpkg -s "$package" > /dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  dpkg --add-architecture i386
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi

# vekbatch reads CSV with libcsv, which Debian ships built for Linux only. The
# cross build compiles it from Debian's source package, the version of the
# Linux package, unpacked into the build folder (never into the source tree).
# Without it there would be no vekbatch.exe, so a failed fetch stops the script.
libcsv_version=3.0.3+dfsg-6
libcsv_dir=$PWD/build/mingw-deps/libcsv

libcsv_source_known() {
  local found
  found=$(apt-cache showsrc libcsv 2> /dev/null || true)
  grep -qx "Version: $libcsv_version" <<< "$found"
}

# Adds Debian's source archive to apt's sources when none is there yet.
add_source_archive() {
  local lists=()
  shopt -s nullglob
  lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
  shopt -u nullglob
  if [ ${#lists[@]} -gt 0 ] &&
     grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${lists[@]}"; then
    return
  fi
  cat > /etc/apt/sources.list.d/vekturo-src.sources << 'END'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
END
}

fetch_libcsv() {
  if ! libcsv_source_known; then
    add_source_archive
    apt-get update -qq
    if ! libcsv_source_known; then
      echo "cmake/ci_windows.sh: apt finds no source package libcsv $libcsv_version;" \
           "it needs a deb-src entry for Debian bookworm main" >&2
      exit 1
    fi
  fi
  local download=$PWD/build/mingw-deps/download
  rm -rf "$download" "$libcsv_dir"
  mkdir -p "$download"
  # apt downloads as its own user where it can write the folder.
  if id _apt > /dev/null 2>&1; then chown _apt "$download"; fi
  # apt checks the files against the signed index; dpkg-source unpacks them
  # and applies Debian's patches. Its output (among it a warning that the
  # maintainer's own signature cannot be checked without the Debian
  # developers' keyring) is shown only when it fails.
  (cd "$download" && apt-get source -qq --download-only "libcsv=$libcsv_version")
  if ! dpkg-source -x "$download/libcsv_$libcsv_version.dsc" "$libcsv_dir" \
         > "$download/dpkg-source.log" 2>&1; then
    cat "$download/dpkg-source.log" >&2
    exit 1
  fi
  echo "$libcsv_version" > "$libcsv_dir/.vekturo-version"
}

if [ "$(cat "$libcsv_dir/.vekturo-version" 2> /dev/null)" != "$libcsv_version" ]; then
  fetch_libcsv
fi

# A 64-bit program needs a Wine prefix made by the 64-bit Wine: a prefix made
# before wine64 was installed is 32-bit only (its system.reg says
# "#arch=win32") and answers "Bad EXE format". Such a prefix is left alone and
# the suite runs in a fresh one inside the build folder.
prefix=${WINEPREFIX:-$HOME/.wine}
if grep -qs '^#arch=win32' "$prefix/system.reg"; then
  echo "cmake/ci_windows.sh: $prefix is a 32-bit-only Wine prefix; using build/wine-prefix" >&2
  prefix=$PWD/build/wine-prefix
fi
export WINEPREFIX=$prefix

# The first start of Wine creates its prefix, which takes a while; do it here
# rather than inside the first test, and wait until Wine has shut down again.
wineboot --init > /dev/null 2>&1 < /dev/null
wineserver --wait
if ! grep -qs '^#arch=win64' "$WINEPREFIX/system.reg"; then
  echo "cmake/ci_windows.sh: $WINEPREFIX is no 64-bit Wine prefix" >&2
  exit 1
fi

jobs=${VEK_JOBS:-$(nproc)}
for preset in mingw mingw64; do
  echo "== $preset"
  cmake --preset "$preset" -DVEK_LIBCSV_SOURCE_DIR="$libcsv_dir"
  cmake --build --preset "$preset" -j"$jobs"
  [ "$build_only" -eq 1 ] || ctest --preset "$preset" -j"$jobs"
done
