#!/usr/bin/env bash
# Unpacks libcsv's Debian source package, the version of the Linux package,
# into the folder given (inside the build folder, never the source tree), for
# the builds whose target Debian ships no libcsv for: the Windows DLLs' and
# the WebAssembly module's. Does nothing when that version is there already;
# a failed fetch fails the script (run as root).
set -euo pipefail
libcsv_version=3.0.3+dfsg-6
libcsv_dir=$1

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
      echo "cmake/fetch_libcsv.sh: apt finds no source package libcsv $libcsv_version;" \
           "it needs a deb-src entry for Debian bookworm main" >&2
      exit 1
    fi
  fi
  local download=$libcsv_dir.download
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
  mkdir -p "$(dirname "$libcsv_dir")"
  fetch_libcsv
fi
