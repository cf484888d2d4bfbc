#!/usr/bin/env bash
# Checks the release files scripts/release.sh left in dist/: every file is
# named with the version and listed in SHA256SUMS; the archives and the .deb
# hold exactly what the manual's section 1 lists; the .deb installs with
# dpkg -i, its vekbatch --version and the consumer example (built through
# pkg-config) run against it, and it is purged again; the wheel installs into
# a fresh virtual environment and the Node package into an empty folder, and
# each runs its README's example. Needs root for dpkg.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
version=$(sed -n 's/^project(vekturo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=$root/dist
work=$root/build/release-check
rm -rf "$work"
mkdir -p "$work"

fail() { echo "scripts/check_release.sh: $*" >&2; exit 1; }

echo "== SHA256SUMS and names"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS)
for file in "$dist"/*; do
  name=$(basename "$file")
  [ "$name" = SHA256SUMS ] && continue
  [[ "$name" == *"$version"* ]] || fail "$name does not carry the version $version"
  grep -q "  $name\$" "$dist/SHA256SUMS" || [ -d "$file" ] || fail "$name is not in SHA256SUMS"
done

# The manual's list of what a release file holds, VERSION replaced.
listed() {
  sed -n "/<!-- release contents: $1 -->/,/^\`\`\`\$/p" docs/manual.md | sed '1,2d;$d' |
    sed "s/VERSION/$version/g" | sort
}
compare() {
  if ! diff <(listed "$1") <(sort "$2") > "$work/$1.diff"; then
    cat "$work/$1.diff" >&2
    fail "$1 does not hold what the manual lists (< manual, > file)"
  fi
}
echo "== contents"
tar -tzf "$dist/vekturo-$version-linux-x86_64.tar.gz" | grep -v '/$' > "$work/linux.txt"
compare linux "$work/linux.txt"
unzip -Z1 "$dist/vekturo-$version-windows.zip" | grep -v '/$' > "$work/windows.txt"
compare windows "$work/windows.txt"
dpkg-deb -c "$dist/vekturo_${version}_amd64.deb" | awk '$1 !~ /^d/ {print $6}' |
  sed 's|^\./|/|' > "$work/deb.txt"
compare deb "$work/deb.txt"
for bits in x86:i386 x64:x86-64; do
  for program in vekturo.dll vekbatch.exe; do
    unzip -p "$dist/vekturo-$version-windows.zip" "vekturo-$version-windows/${bits%%:*}/$program" \
      > "$work/$program"
    objdump -f "$work/$program" | grep -q "file format pei-${bits##*:}" ||
      fail "${bits%%:*}/$program is not built for ${bits##*:}"
  done
done

web=vekturo-$version-web
if [ -e "$dist/$web.tar.gz" ] || [ -e "$dist/$web" ]; then
  # The page's folder and its archive hold the same files.
  tar -tzf "$dist/$web.tar.gz" | grep -v '/$' | sort > "$work/web-archive.txt"
  (cd "$dist" && find "$web" -type f | sort) > "$work/web-folder.txt"
  diff "$work/web-archive.txt" "$work/web-folder.txt" || fail "$web.tar.gz and $web/ differ"
  [ -s "$work/web-folder.txt" ] || fail "$web/ is empty"
fi

echo "== .deb: install, run, remove"
if [ "$(dpkg-query -W -f='${Status}' vekturo 2> /dev/null)" = "install ok installed" ]; then
  fail "a vekturo package is installed already"
fi
dpkg -i "$dist/vekturo_${version}_amd64.deb" > "$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
installed_ok=1
(
  set -e
  [ "$(vekbatch --version)" = "vekbatch $version" ]
  cc tests/consumer/consumer.c $(pkg-config --cflags --libs vekturo) \
    "-DVEK_EXPECTED_VERSION=\"$version\"" -o "$work/consumer"
  mkdir -p "$work/consumer-out"
  "$work/consumer" "$work/consumer-out"
) || installed_ok=0
dpkg --purge vekturo > "$work/dpkg-remove.log" 2>&1 ||
  { cat "$work/dpkg-remove.log" >&2; fail "dpkg --purge failed"; }
[ "$installed_ok" -eq 1 ] || fail "vekbatch --version or the consumer failed against the .deb"
[ ! -e /usr/lib/libvekturo.so.1 ] && [ ! -e /usr/bin/vekbatch ] || fail "dpkg --purge left files"

echo "== wheel: fresh virtual environment"
/usr/bin/python3 -m venv "$work/venv"
"$work/venv/bin/python" -m pip install --quiet --no-index --no-build-isolation \
  "$dist"/vekturo-"$version"-py3-none-manylinux_*.whl
mkdir -p "$work/python/out"
sed -n '/<!-- example: python -->/,/^```$/p' python/README.md | sed '1,2d;$d' > "$work/python/example.py"
(cd "$work/python" && "$work/venv/bin/python" example.py) > "$work/python.txt"
grep -qx "$(sed -n 's/^It prints `\(.*\)`.*$/\1/p' python/README.md)" "$work/python.txt" ||
  fail "the wheel's example printed $(cat "$work/python.txt")"

echo "== Node package: an empty folder"
mkdir -p "$work/node/out"
(cd "$work/node" && echo '{"name": "check", "version": "1.0.0", "private": true}' > package.json &&
  npm install --no-audit --no-fund --loglevel=error "$dist/vekturo-$version-node.tgz" > /dev/null)
sed -n '/<!-- example: node -->/,/^```$/p' node/README.md | sed '1,2d;$d' > "$work/node/example.js"
(cd "$work/node" && node example.js) > "$work/node.txt"
grep -qx "$(sed -n 's/^It prints `\(.*\)`.*$/\1/p' node/README.md)" "$work/node.txt" ||
  fail "the Node package's example printed $(cat "$work/node.txt")"
tar -tzf "$dist/vekturo-$version-node.tgz" | sort > "$work/node-files.txt"
compare node "$work/node-files.txt"
echo "release files checked"
